/*
 * Declares the bank dialog: postaviBanku loads a Registri::Banka into the three line edits,
 * banka() reads them back, and BitBtn1Click confirms. The Prompts reference must outlive the
 * dialog.
 */
#pragma once

#include <QDialog>

#include "core/registers/Registri.h"

class QLineEdit;
class QPushButton;
class Prompts;

// Edits a bank: name, place and its own account number.
class TAddBanke final : public QDialog {
    Q_OBJECT
public:
    explicit TAddBanke(Prompts& prompts, QWidget* parent = nullptr);

    void postaviBanku(const Registri::Banka& b);
    Registri::Banka banka() const;

    void BitBtn1Click();

    QLineEdit* naziv = nullptr;
    QLineEdit* mesto = nullptr;
    QLineEdit* br_racuna = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    Prompts& prompts_;
};
