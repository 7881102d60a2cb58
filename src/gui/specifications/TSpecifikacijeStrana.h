#pragma once

#include <QWidget>

#include "app/Okruzenje.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QToolButton;

// The "Specifikacije" tab: bank specifications and their cheques.
class TSpecifikacijeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TSpecifikacijeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

    void PostaviPocetneDatume(const QDate& today);
    void PopuniFilterSpecifikacija();
    void UcitajSpecifikacije();

    void cbBankeSpecChange();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton8Click();
    void SpeedButton9Click();

    QComboBox* cbFirmaSpec = nullptr;
    QComboBox* cbBankeSpec = nullptr;
    QComboBox* cbBankePM = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QDateEdit* dODSpec = nullptr;
    QDateEdit* dDOSpec = nullptr;
    QPushButton* SpeedButton5 = nullptr;

private:
    Okruzenje& okruzenje_;
};
