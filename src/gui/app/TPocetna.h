#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>

#include "core/data/DatotekaBaze.h"
#include "core/data/ProveraBaze.h"
#include "core/data/Registar.h"
#include "gui/app/Okruzenje.h"

class IniFile;
struct Ovlascenja;
class ProveraUPozadini;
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

// The main window: hosts the tabs, runs the start-up steps, reloads a tab
// whenever it becomes active and writes the settings when it is destroyed.
// The database objects, the options and the remembered ids come from the
// composition root in the Okruzenje; the window adds its please-wait window,
// its status bar and its closing to it.
class TPocetna final : public QMainWindow {
    Q_OBJECT
public:
    TPocetna(Okruzenje& okruzenje, IniFile& podesavanja, QWidget* parent = nullptr);
    ~TPocetna() override;

    // The start-up steps. False when the program must end (no database).
    bool FormCreate();
    // Offers only the commands the user's role on the server allows.
    void PrimeniOvlascenja(const Ovlascenja& o);
    void StraniceChange(int index);
    void UcitajInfo();
    // Starts the database check beside the window; its boxes come when it
    // is done (sacekajProveruBaze waits for them).
    void AutomatskaProveraBaze();
    void sacekajProveruBaze();
    void UpozorenjeODospecu();

    QFrame* Panel1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* JLabel1 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QTabWidget* Stranice = nullptr;
    // On a server: who works at this window, always in sight.
    QLabel* KorisnikServera = nullptr;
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
    // Registar::otvori on baza.db; false (told) when there is none or it
    // cannot be opened at all.
    bool OtvoriBazu();
    void UcitajPodesavanja();
    // Once at start: the remembered printers that are gone.
    void PrijaviNestaleStampace();
    // The register's server from the settings (a password in it is dropped
    // and told), and how its password is asked.
    void PostaviServer(const QString& server);
    void UpisiPodesavanja();
    // An installed program's first start without a register: an empty one,
    // one with sample data, or a copy of an existing file. False when the
    // user declines.
    bool NapraviPrviRegistar(const QString& path);
    void NapraviPocetnuKopiju();
    // baza.db is there but cannot be used: said once, nothing is loaded.
    void PrijaviNeupotrebljivuBazu(const DatotekaBaze::Stanje& stanje);
    void SpeedButton7Click();
    void Label2Click();
    void prikaziProveruBaze(const std::vector<ProveraBaze::Poruka>& poruke, bool prekinuta);

    Okruzenje& okruzenje_;
    IniFile& podesavanja_;
    bool bazaNeupotrebljiva_ = false;
    // A start that ended before a register was open changes nothing, not
    // even the settings file (its folder may not be there).
    bool bazaOtvorena_ = false;
    // The dashboard was filled at start-up and nothing has changed since:
    // the first showing does not compute it again.
    bool pregledUcitan_ = false;
    // A server's password as typed at this start; in memory only.
    std::optional<QString> lozinka_;
    Registar::Stanje registar_;
    ProveraUPozadini* proveraBaze_ = nullptr;
};
