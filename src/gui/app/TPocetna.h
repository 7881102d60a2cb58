#pragma once

#include <QMainWindow>
#include <memory>

#include "core/app/IniFile.h"
#include "gui/app/Okruzenje.h"
#include "core/app/ZapamceniId.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Transaction.h"

class QFrame;
class QLabel;
class QTabWidget;
class QToolButton;
class Prompts;
class TBankeStrana;
class TCekoviStrana;
class TFirmeStrana;
class TInfoStrana;
class TOpcijeStrana;
class TPregledStrana;
class TSpecifikacijeStrana;
class Tucitavanje;

// The main window: owns the database objects, the remembered ids and the
// tabs, runs the start-up steps and reloads a tab whenever it becomes active.
class TPocetna final : public QMainWindow {
    Q_OBJECT
public:
    // folderPrograma: the folder of the program file, where the database,
    // the settings and the help file are found.
    TPocetna(const QString& folderPrograma, Prompts& prompts, QWidget* parent = nullptr);
    ~TPocetna() override;

    // The start-up steps. False when the program must end (no database).
    bool FormCreate();
    void StraniceChange(int index);
    void UcitajInfo();
    void AutomatskaProveraBaze();
    Okruzenje& okruzenje() { return okruzenje_; }
    void UpozorenjeODospecu();

    Connection SQLite3Konekcija;
    Transaction Transakcije{SQLite3Konekcija};
    Query Upit{SQLite3Konekcija};
    Query Upit1{SQLite3Konekcija};
    ZapamceniId zapamceno;

    QFrame* Panel1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* JLabel1 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QTabWidget* Stranice = nullptr;
    Tucitavanje* ucitavanje = nullptr;

    TPregledStrana* pregled = nullptr;
    TFirmeStrana* firme = nullptr;
    TBankeStrana* banke = nullptr;
    TCekoviStrana* cekovi = nullptr;
    TSpecifikacijeStrana* specifikacije = nullptr;
    TOpcijeStrana* opcije = nullptr;
    TInfoStrana* info = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void napraviZaglavlje();
    void napraviStranice();
    void PodesiPadajuceListe();
    void PopuniStampace();
    void PostaviDatumeFiltera();
    bool OtvoriBazu();
    void UcitajPodesavanja();
    void UpisiPodesavanja();
    void NapraviPocetnuKopiju();
    void SpeedButton7Click();
    void Label2Click();

    QString folderPrograma_;
    Prompts& prompts_;
    Okruzenje okruzenje_;
    IniFile podesavanja_;
};
