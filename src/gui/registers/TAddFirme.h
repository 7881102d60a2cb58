/*
 * Declares the two-mode dialog for a firm or a business unit. Rezim is fixed at construction and
 * decides which fields are enabled, so postaviFirmu and firma() belong with Rezim::Firma, and
 * postaviJedinicu and jedinica() with Rezim::Jedinica. The constructor sets every public widget
 * pointer; prompts_ is a reference, so its Prompts object must outlive the dialog.
 */
#pragma once

#include <QDialog>

#include "core/registers/Registri.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Prompts;

// Edits a firm with its account numbers, or, in unit mode, a business unit.
class TAddFirme final : public QDialog {
    Q_OBJECT
public:
    enum class Rezim { Firma, Jedinica };
    TAddFirme(Rezim rezim, Prompts& prompts, QWidget* parent = nullptr);

    void postaviFirmu(const Registri::Firma& f);
    Registri::Firma firma() const;
    void postaviJedinicu(const Registri::Jedinica& j);
    Registri::Jedinica jedinica() const;

    void BitBtn1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    QLineEdit* naziv = nullptr;
    QLineEdit* adresa = nullptr;
    QLineEdit* mesto = nullptr;
    QComboBox* br_racuna = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QLineEdit* oznaka = nullptr;
    QLineEdit* ozn_wings = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    Prompts& prompts_;
};
