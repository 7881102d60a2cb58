/*
 * Declares the creation dialog with its widgets as public pointers, null until the constructor
 * builds them, so the page that opens it presets and reads them directly.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QToolButton;
class Prompts;

// The inputs of the automatic creation of specifications.
class TAddSpec final : public QDialog {
    Q_OBJECT
public:
    explicit TAddSpec(Prompts& prompts, QWidget* parent = nullptr);

    void BitBtn1Click();
    void SpeedButton6Click();
    void SpeedButton8Click();

    QComboBox* cbFirmaSpec = nullptr;
    QComboBox* cbBankeSpec = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QDateEdit* dODSpec = nullptr;
    QDateEdit* dDOSpec = nullptr;
    QDateEdit* dDOSpec1 = nullptr;
    QDateEdit* ValutaNaloga = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    // A reference: the Prompts object must outlive the dialog.
    Prompts& prompts_;
};
