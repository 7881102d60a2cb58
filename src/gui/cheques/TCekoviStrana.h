#pragma once

#include <QWidget>

#include "app/Okruzenje.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The "Čekovi građana" tab: the cheque register with its filters.
class TCekoviStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TCekoviStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

    // The filter dates a new run starts with.
    void PostaviPocetneDatume(const QDate& today);
    void PopuniFilterCekova();
    void UcitajCekove();

    void cbFirmaChange();
    void RealizovaniChange();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    QGroupBox* GroupBox5 = nullptr;
    QComboBox* cbFirma = nullptr;
    QComboBox* cbJedinica = nullptr;
    QComboBox* cbBanke = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QDateEdit* dpOD = nullptr;
    QDateEdit* dpDO = nullptr;
    QDateEdit* ddOD = nullptr;
    QDateEdit* ddDO = nullptr;
    QLineEdit* ser_br = nullptr;
    QCheckBox* Realizovani = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* UveziExcel = nullptr;

private:
    bool autoFil() const;

    Okruzenje& okruzenje_;
};
