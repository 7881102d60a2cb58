#pragma once

#include <QWidget>

#include "app/Okruzenje.h"

class QComboBox;
class QDateEdit;

// The "Specifikacije" tab: bank specifications and their cheques.
class TSpecifikacijeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TSpecifikacijeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

    void PopuniFilterSpecifikacija();
    void PostaviPocetneDatume(const QDate& today);

    QComboBox* cbFirmaSpec = nullptr;
    QComboBox* cbBankePM = nullptr;
    QDateEdit* dODSpec = nullptr;
    QDateEdit* dDOSpec = nullptr;

private:
    Okruzenje& okruzenje_;
};
