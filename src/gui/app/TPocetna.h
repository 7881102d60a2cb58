#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

#include "core/data/DatotekaBaze.h"
#include "core/data/ProveraBaze.h"
#include "core/data/Registar.h"
#include "gui/app/Okruzenje.h"

class IniFile;
struct Podesavanja;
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

// The main window: hosts the tabs, shows what the start-up finds, reloads a tab
// whenever it becomes active and writes the settings when it is destroyed.
// The database objects, the options and the remembered ids come from the
// composition root in the Okruzenje; the window adds its please-wait window,
// its status bar and its closing to it.
class TPocetna final : public QMainWindow {
    Q_OBJECT
public:
    TPocetna(Okruzenje& okruzenje, IniFile& podesavanja, QWidget* parent = nullptr);
    ~TPocetna() override;

    // The start-up steps (the composition root's Pokretanje, handed in with
    // postaviPokretanje). False when the program must end (no database).
    bool FormCreate();
    void postaviPokretanje(std::function<bool()> pokretanje);

    // The window's parts of the start, in the order Pokretanje runs them.
    void UcitajInfo();
    void PodesiPadajuceListe();
    void PopuniStampace();
    void IzaberiPregled();
    // The window's size and place and the Options tab, as the settings say.
    void PrimeniPodesavanja(const Podesavanja& p);
    void PostaviDatumeFiltera();
    // The register just opened: the dashboard filled, or an unusable file
    // told once (nothing is loaded then). True when it can be worked on.
    bool PrikaziRegistar(const Registar::Stanje& registar);
    // Offers only the commands the user's role on the server allows.
    void PrimeniOvlascenja(const Ovlascenja& o);
    // Starts the database check beside the window, on its own connection
    // with the password typed at this start (it never asks); its boxes come
    // when it is done (sacekajProveruBaze waits for them).
    void AutomatskaProveraBaze(const std::optional<QString>& lozinka);
    void UpozorenjeODospecu();
    // From here on a tab that becomes active is loaded.
    void PrikljuciStranice();
    void StraniceChange(int index);
    void sacekajProveruBaze();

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
    void UpisiPodesavanja();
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
    std::function<bool()> pokretanje_;
    ProveraUPozadini* proveraBaze_ = nullptr;
};
