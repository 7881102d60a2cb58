#pragma once

#include <QWidget>

#include "app/Okruzenje.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;

// The "Čekovi građana" tab: the cheque register with its filters.
class TCekoviStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TCekoviStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

    void PopuniFilterCekova();
    // The filter dates a new run starts with.
    void PostaviPocetneDatume(const QDate& today);

    QGroupBox* GroupBox5 = nullptr;
    QComboBox* cbFirma = nullptr;
    QComboBox* cbJedinica = nullptr;
    QComboBox* cbBanke = nullptr;
    QDateEdit* dpOD = nullptr;
    QDateEdit* dpDO = nullptr;
    QDateEdit* ddOD = nullptr;
    QDateEdit* ddDO = nullptr;
    QPushButton* UveziExcel = nullptr;

private:
    Okruzenje& okruzenje_;
};
