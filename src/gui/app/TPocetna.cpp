/*
 * Builds the main window: a fixed-height header with the title, a help button and the maker's
 * link, a tab widget with seven pages, and a status bar with a server-user label that stays hidden
 * until a user name is known. The start-up code calls the public steps on the constructed window
 * before it is shown. showEvent then starts the scheduled background check and loads the current
 * tab. Two flags steer loading: bazaNeupotrebljiva_ stops every tab load, and pregledUcitan_
 * spares the dashboard a second fill at the first showing. The destructor writes the settings only
 * when a register was reached.
 */
#include "gui/app/TPocetna.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/InfoPrograma.h"
#include "core/app/IniFile.h"
#include "core/app/Opcije.h"
#include "core/app/Podesavanja.h"
#include "core/app/VerzijaWindowsa.h"
#include "core/cheques/Cekovi.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/DatotekaBaze.h"
#include "core/data/Ovlascenja.h"
#include "core/data/ProveraBaze.h"
#include "core/data/ProveraUPozadini.h"
#include "gui/app/TInfoStrana.h"
#include "gui/app/TOpcijeStrana.h"
#include "gui/app/Tucitavanje.h"
#include "gui/cheques/TCekoviStrana.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Hint.h"
#include "gui/common/Prompts.h"
#include "gui/overview/TPregledStrana.h"
#include "gui/registers/TBankeStrana.h"
#include "gui/registers/TFirmeStrana.h"
#include "gui/specifications/TSpecifikacijeStrana.h"

namespace {
// Tab indices. They must keep the order of the addTab calls in napraviStranice, because
// setCurrentIndex and StraniceChange compare raw indices. Info (index 6) has no entry and falls to
// the default branch.
enum Strana {
    StranaPregled,
    StranaFirme,
    StranaBanke,
    StranaCekovi,
    StranaSpecifikacije,
    StranaOpcije
};
}

TPocetna::TPocetna(Okruzenje& okruzenje, IniFile& podesavanja, QWidget* parent)
    : QMainWindow(parent), okruzenje_(okruzenje), podesavanja_(podesavanja) {
    setObjectName(QStringLiteral("Pocetna"));
    setWindowTitle(QStringLiteral("ORVAKS"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    // Each helper creates the widget added right after it (Panel1, then Stranice), so a helper
    // must run before its addWidget. The stretch factor 1 gives the tabs all spare height beside
    // the 50-pixel header.
    napraviZaglavlje();
    layout->addWidget(Panel1);
    napraviStranice();
    layout->addWidget(Stranice, 1);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    KorisnikServera = new QLabel(this);
    KorisnikServera->setObjectName(QStringLiteral("KorisnikServera"));
    statusBar()->addPermanentWidget(KorisnikServera);
    KorisnikServera->hide();

    // The please-wait window, the status message and the closing are lent to the shared Okruzenje
    // for the other parts to use. The destructor sets all three back to null so nothing calls into
    // a destroyed window.
    ucitavanje = new Tucitavanje(this);
    okruzenje_.ucitavanje = ucitavanje;
    okruzenje_.statusPoruka = [this](const QString& text) { statusBar()->showMessage(text); };
    okruzenje_.ZavrsiProgram = [this] { close(); };

    setMinimumSize(840, 600);
    resize(840, 600);
}

TPocetna::~TPocetna() {
    // The check stops before the connection it gives way to loses its handler.
    okruzenje_.SQLite3Konekcija.setBusyHandler({});
    // Destroys the check here, once its handler is gone and before the settings are written,
    // rather than later among the window's QObject children. When AutomatskaProveraBaze never ran,
    // the pointer is null and delete does nothing.
    delete proveraBaze_;
    // bazaOtvorena_ is set by PrikaziRegistar, even for an unusable register; a start that ended
    // earlier writes nothing.
    if (bazaOtvorena_) {
        UpisiPodesavanja();
    }
    okruzenje_.ucitavanje = nullptr;
    okruzenje_.statusPoruka = nullptr;
    okruzenje_.ZavrsiProgram = nullptr;
}

void TPocetna::napraviZaglavlje() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(50);
    Panel1->setStyleSheet(QStringLiteral(
        "#Panel1 { background-color: rgb(0, 82, 164); border: 1px solid rgb(0, 64, 128); }"
        "#Panel1 QLabel { color: white; }"));
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(12, 2, 12, 2);

    Label3 = new QLabel(ui("EVIDENCIJA ČEKOVA GRAĐANA"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(20);
    title.setBold(true);
    Label3->setFont(title);
    row->addWidget(Label3);
    row->addStretch(1);

    // Read once here for both the maker name and the web address.
    const InfoPrograma build = InfoPrograma::izBuilda();
    SpeedButton7 = new QToolButton(Panel1);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton7->setAutoRaise(true);
    SpeedButton7->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    SpeedButton7->setIconSize(QSize(24, 24));
    setHint(SpeedButton7, ui("Uputstvo za korišćenje programa"));
    connect(SpeedButton7, &QToolButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TPocetna::SpeedButton7Click));
    row->addWidget(SpeedButton7);

    auto* maker = new QVBoxLayout;
    maker->setSpacing(0);
    // A build without a company name shows a fixed fallback name.
    JLabel1 =
        new QLabel(build.company.isEmpty() ? QStringLiteral("Dravlin") : build.company, Panel1);
    JLabel1->setObjectName(QStringLiteral("JLabel1"));
    QFont makerFont = JLabel1->font();
    makerFont.setBold(true);
    makerFont.setPixelSize(16);
    JLabel1->setFont(makerFont);
    auto* shadow = new QGraphicsDropShadowEffect(JLabel1);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(2);
    shadow->setColor(QColor(0, 32, 64));
    JLabel1->setGraphicsEffect(shadow);
    JLabel1->setAlignment(Qt::AlignRight);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The address is HTML-escaped before it goes into the rich-text link, so characters such as &
    // or < cannot break it. Both %1 markers take the one argument. Label2Click ignores the link
    // text it receives and reads the address again.
    Label2->setText(QStringLiteral("<a href=\"%1\" style=\"color: white;\">%1</a>")
                        .arg(build.webAddress.toHtmlEscaped()));
    Label2->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setAlignment(Qt::AlignRight);
    setHint(Label2, build.webAddress);
    connect(Label2, &QLabel::linkActivated, this,
            guardedSlot(okruzenje_.prompts, this, &TPocetna::Label2Click));
    maker->addWidget(JLabel1);
    maker->addWidget(Label2);
    row->addLayout(maker);
}

void TPocetna::napraviStranice() {
    Stranice = new QTabWidget(this);
    Stranice->setObjectName(QStringLiteral("Stranice"));
    pregled = new TPregledStrana(okruzenje_, Stranice);
    firme = new TFirmeStrana(okruzenje_, Stranice);
    banke = new TBankeStrana(okruzenje_, Stranice);
    cekovi = new TCekoviStrana(okruzenje_, Stranice);
    specifikacije = new TSpecifikacijeStrana(okruzenje_, Stranice);
    opcije = new TOpcijeStrana(okruzenje_, Stranice);
    info = new TInfoStrana(Stranice);
    // An import on the cheques tab changes what the specifications filter and the dashboard show,
    // so both are refilled at once.
    connect(cekovi, &TCekoviStrana::uvezeniCekovi, this, [this] {
        specifikacije->PopuniFilterSpecifikacija();
        pregled->OsveziPregled();
    });
    // "Pregled" goes first; the rest keep their designed order.
    Stranice->addTab(pregled, ui("Pregled"));
    Stranice->addTab(firme, ui("Firme/poslovne jedinice"));
    Stranice->addTab(banke, ui("Banke"));
    Stranice->addTab(cekovi, ui("Čekovi građana"));
    Stranice->addTab(specifikacije, ui("Specifikacije"));
    Stranice->addTab(opcije, ui("Opcije"));
    Stranice->addTab(info, ui("Info"));
}

void TPocetna::PrimeniOvlascenja(const Ovlascenja& o) {
    // Each tab combines what the role allows with its own enabling.
    firme->PrimeniOvlascenja(o);
    banke->PrimeniOvlascenja(o);
    cekovi->PrimeniOvlascenja(o);
    specifikacije->PrimeniOvlascenja(o);
    opcije->PrimeniOvlascenja(o);
    // An empty user name, as with a register in a file, leaves the label hidden. The dashboard and
    // Info tabs take no permissions.
    if (!o.korisnik.isEmpty()) {
        KorisnikServera->setText(ui("Korisnik: %1").arg(o.korisnik));
        KorisnikServera->show();
    }
}

bool TPocetna::FormCreate() {
    // False when postaviPokretanje was never called, so the start ends rather than running
    // nothing.
    return pokretanje_ && pokretanje_();
}

void TPocetna::postaviPokretanje(std::function<bool()> pokretanje) {
    pokretanje_ = std::move(pokretanje);
}

void TPocetna::IzaberiPregled() {
    Stranice->setCurrentIndex(StranaPregled);
}

bool TPocetna::PrikaziRegistar(const Registar::Stanje& registar) {
    // Set before the usability check, so even an unusable register gets its settings written at
    // destruction.
    bazaOtvorena_ = true;
    pregled->PripremiDashListu();
    const DatotekaBaze::Stanje& stanje = registar.datoteka;
    if (!registar.upotrebljiv()) {
        PrijaviNeupotrebljivuBazu(stanje);
        return false;
    }
    // A read-only file is only warned about; the method still returns true and work goes on.
    if (stanje.vrsta == DatotekaBaze::Stanje::Vrsta::SamoZaCitanje) {
        okruzenje_.prompts.warning(
            ui("Baza podataka"),
            ui("Datoteka baze „%1“ je otvorena samo za čitanje: podaci se mogu "
               "pregledati, ali nijedna izmena neće biti sačuvana.\r\n%2\r\n\r\n"
               "Proverite dozvole za datoteku i fasciklu programa.")
                .arg(QDir::toNativeSeparators(okruzenje_.putanjaBaze()), stanje.opis));
    }
    // A failure of a start-up step is told and the start goes on.
    guarded(okruzenje_.prompts, [this] {
        // pregledUcitan_ is reached only when the load does not fail, so a failed load is tried
        // again by showEvent.
        pregled->UcitajFirmePregleda();
        pregledUcitan_ = true;
    });
    return true;
}

void TPocetna::PrikljuciStranice() {
    // Tab changes load their tab from now on; the first load is FormShow's.
    connect(Stranice, &QTabWidget::currentChanged, this, [this](int index) {
        guarded(okruzenje_.prompts, [this, index] { StraniceChange(index); });
    });
}

void TPocetna::PrijaviNeupotrebljivuBazu(const DatotekaBaze::Stanje& stanje) {
    // Said once; the lists stay empty and the Options tab is open.
    bazaNeupotrebljiva_ = true;
    const QString baza = QDir::toNativeSeparators(okruzenje_.putanjaBaze());
    // Three cases follow. A file held by another program gets a request to close it and restart,
    // and a server register gets a request to call its administrator. Only a file that is
    // otherwise unusable switches to the Options tab, where a backup can be restored.
    if (stanje.vrsta == DatotekaBaze::Stanje::Vrsta::Zauzeta) {
        okruzenje_.prompts.warning(
            ui("Baza podataka"),
            ui("Datoteku baze „%1“ trenutno drži drugi program, pa je ORVAKS ne može "
               "koristiti.\r\n%2\r\n\r\nZatvorite taj program, pa ponovo pokrenite "
               "ORVAKS.")
                .arg(baza, stanje.opis));
        statusBar()->showMessage(
            ui("Bazu drži drugi program; zatvorite ga i ponovo pokrenite ORVAKS."));
        return;
    }
    if (Connection::isServerAddress(okruzenje_.putanjaBaze())) {
        // A server's register is the administrator's to mend (its roles, its
        // version); a copy of a file is no answer to it.
        okruzenje_.prompts.warning(
            ui("Baza podataka"),
            ui("Registar na serveru nije moguće koristiti.\r\n%1").arg(stanje.opis));
        statusBar()->showMessage(
            ui("Registar na serveru nije upotrebljiv; javite administratoru servera."));
        return;
    }
    okruzenje_.prompts.warning(
        ui("Baza podataka"),
        ui("Datoteku baze „%1“ nije moguće koristiti.\r\n%2\r\n\r\nVratite ispravnu "
           "rezervnu kopiju: kartica „Opcije“, dugme „Vrati rezervnu kopiju“.")
            .arg(baza, stanje.opis));
    Stranice->setCurrentIndex(StranaOpcije);
    statusBar()->showMessage(
        ui("Baza podataka nije upotrebljiva; vratite rezervnu kopiju (Opcije)."));
}

void TPocetna::PrimeniPodesavanja(const Podesavanja& p) {
    // The window is centred on the primary screen's free area after the resize. For a free area of
    // 1920×1040 at the origin, the centre is (959,519). An 840×600 window has rect().center()
    // (419,299), so it moves to (540,220). Without a primary screen the window keeps its place.
    resize(p.Width, p.Height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    if (p.WS) {
        // Maximizing comes after centring, so the normal geometry behind the maximized state is
        // the centred one.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // The same settings object goes to the Options tab through its VrednostiOpcija part.
    opcije->PrimeniPodesavanja(p);
}

void TPocetna::UpisiPodesavanja() {
    // A fresh Podesavanja is filled by assigning into its base parts, the remembered ids and the
    // live option values. The window adds its page, size and maximized flag to it.
    Podesavanja p;
    static_cast<ZapamceniId&>(p) = okruzenje_.zapamceno;
    static_cast<VrednostiOpcija&>(p) = okruzenje_.opcije.vrednosti();
    p.ActivePage = Stranice->currentIndex();
    p.Width = width();
    p.Height = height();
    p.WS = isMaximized();
    // Numbers are written with the regional decimal separator.
    p.upisi(podesavanja_, Format::regionalSeparators().decimal);
    // Saving runs under guarded, like the start-up steps, so a failed save does not stop the
    // destructor.
    guarded(okruzenje_.prompts, [this] { podesavanja_.save(); });
}

void TPocetna::AutomatskaProveraBaze(const std::optional<QString>& lozinka) {
    // A full integrity check of a large file takes seconds: it runs on its
    // own read-only connection while the window is used. When the program's
    // connection must write, the check's read lock would refuse the commit;
    // the check then gives way and the write goes on.
    proveraBaze_ = new ProveraUPozadini(this);
    connect(proveraBaze_, &ProveraUPozadini::gotovo, this, &TPocetna::prikaziProveruBaze);
    // SQLite calls this each time the program's connection meets a lock. It stops a running check,
    // sleeps 10 ms and asks for a retry while count < 200. That gives up to 200 waits, about 2
    // seconds, before the statement fails as busy. proveraBaze_ is set just above, so the pointer
    // is never null here.
    okruzenje_.SQLite3Konekcija.setBusyHandler([this](int count) {
        if (proveraBaze_->radi()) {
            proveraBaze_->prekini();
        }
        QThread::msleep(10);
        return count < 200;
    });
    // Started once the window has shown and painted (showEvent): the first
    // paint does not share the machine with it.
    // The check's own connection takes the password already given, if
    // any (a copy: the check runs on its own thread); it never asks.
    proveraBaze_->setLozinka([lozinka](const QString&) { return lozinka; });
    // This only schedules the check; showEvent starts it.
    proveraBaze_->zakazi(okruzenje_.putanjaBaze());
}

void TPocetna::sacekajProveruBaze() {
    // Without AutomatskaProveraBaze there is nothing to wait for.
    if (proveraBaze_) {
        proveraBaze_->sacekaj();
    }
}

void TPocetna::prikaziProveruBaze(const std::vector<ProveraBaze::Poruka>& poruke, bool prekinuta) {
    // An interrupted check is reported only in the status bar. Otherwise each message becomes an
    // error or warning box in list order; an empty list shows nothing.
    if (prekinuta) {
        statusBar()->showMessage(
            ui("Automatska provera baze je prekinuta zbog upisa u bazu; pokrenite Opcije → "
               "Proveri bazu."));
        return;
    }
    for (const ProveraBaze::Poruka& p : poruke) {
        if (p.vrsta == ProveraBaze::Poruka::Vrsta::Greska) {
            okruzenje_.prompts.error(ui("Provera baze"), p.tekst);
        } else {
            okruzenje_.prompts.warning(ui("Provera baze"), p.tekst);
        }
    }
}

void TPocetna::UpozorenjeODospecu() {
    QString poruka;
    // A failure is told in the status bar only, never in a box.
    if (const auto error = failureOf([&] {
            poruka = ProveraBaze::upozorenjeODospecu(
                okruzenje_.SQLite3Konekcija, QDate::currentDate(),
                okruzenje_.opcije.vrednosti().DaniUpozorenja, Format::regionalSeparators());
        })) {
        statusBar()->showMessage(ui("Upozorenje o dospeću nije moguće učitati: ") + *error);
        return;
    }
    if (!poruka.isEmpty()) {
        okruzenje_.prompts.warning(ui("Upozorenje o dospeću"), poruka);
    }
}

void TPocetna::UcitajInfo() {
    const InfoPrograma values = InfoPrograma::izBuilda().saZamenama();
    info->prikazi(values);
    info->prikaziFolder(okruzenje_.folderPrograma);
    // The title combines the program values with the Windows version and the program's bitness.
    setWindowTitle(
        values.naslovProzora(VerzijaWindowsa(procitajKljucVerzije()), bitnostPrograma()));
}

void TPocetna::PodesiPadajuceListe() {
    cekovi->PodesiPadajuceListe();
    specifikacije->PodesiPadajuceListe();
}

void TPocetna::PopuniStampace() {
    // The options object takes the system's printer names and the default printer. The header
    // lists this step before PrimeniPodesavanja, which picks a printer from that list.
    okruzenje_.opcije.postaviStampace(QPrinterInfo::availablePrinterNames(),
                                      QPrinterInfo::defaultPrinterName());
}

void TPocetna::PostaviDatumeFiltera() {
    const QDate today = QDate::currentDate();
    cekovi->PostaviPocetneDatume(today);
    specifikacije->PostaviPocetneDatume(today);
    pregled->PostaviGodinu(today);
}

void TPocetna::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing.
    // They load nothing; only the program's own show acts.
    if (event->spontaneous()) {
        return;
    }
    // A zero timer runs after the paint the showing has just asked for.
    if (proveraBaze_) {
        // With proveraBaze_ as the timer's context, the call is dropped if the check object is
        // destroyed first.
        QTimer::singleShot(0, proveraBaze_, &ProveraUPozadini::pokreniZakazanu);
    }
    // The start-up has just filled the dashboard; on a large register a
    // second pass would keep the window from appearing for seconds.
    if (pregledUcitan_ && Stranice->currentIndex() == StranaPregled) {
        // Cleared in both branches, so any later non-spontaneous showing loads the current tab
        // again.
        pregledUcitan_ = false;
        return;
    }
    pregledUcitan_ = false;
    StraniceChange(Stranice->currentIndex());
}

void TPocetna::StraniceChange(int index) {
    // An unusable register loads nothing on any tab. The Options and Info tabs are never loaded
    // here.
    if (bazaNeupotrebljiva_) {
        return;
    }
    switch (index) {
        case StranaPregled:
            pregled->UcitajFirmePregleda();
            break;
        case StranaFirme:
            firme->UcitajFirme();
            break;
        case StranaBanke:
            banke->UcitajBanke();
            break;
        case StranaCekovi:
            cekovi->PopuniFilterCekova();
            break;
        case StranaSpecifikacije:
            specifikacije->PopuniFilterSpecifikacija();
            break;
        default:
            break;
    }
}

void TPocetna::SpeedButton7Click() {
    // The manual is looked up through okruzenje_.sablon. A missing file is warned about, and a
    // file no program opens is reported with its path.
    const QString uputstvo = okruzenje_.sablon(QStringLiteral("help.pdf"));
    if (!QFileInfo::exists(uputstvo)) {
        okruzenje_.prompts.warning(ui("Uputstvo"), ui("Uputstvo nije nađeno: nema datoteke\r\n%1")
                                                       .arg(QDir::toNativeSeparators(uputstvo)));
        return;
    }
    if (!okruzenje_.prompts.openUrl(QUrl::fromLocalFile(uputstvo))) {
        okruzenje_.prompts.information(ui("Uputstvo"),
                                       ui("Na ovom računaru nije nađen program za PDF "
                                          "datoteke.\r\nUputstvo je u datoteci:\r\n%1")
                                           .arg(QDir::toNativeSeparators(uputstvo)));
    }
}

void TPocetna::Label2Click() {
    const QString adresa = InfoPrograma::izBuilda().webAddress;
    // When no browser opens the address, the address is shown as text instead.
    if (!okruzenje_.prompts.openUrl(QUrl(adresa))) {
        okruzenje_.prompts.information(
            ui("Informacija"),
            ui("Na ovom računaru nije nađen pregledač veba.\r\nAdresa je:\r\n%1").arg(adresa));
    }
}
