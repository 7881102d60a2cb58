#include "gui/app/TPocetna.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/InfoPrograma.h"
#include "core/app/Podesavanja.h"
#include "gui/app/TInfoStrana.h"
#include "gui/app/TOpcijeStrana.h"
#include "gui/app/Tucitavanje.h"
#include "core/app/VerzijaWindowsa.h"
#include "gui/cheques/TCekoviStrana.h"
#include "core/common/Error.h"
#include "core/common/Format.h"
#include "gui/common/Hint.h"
#include "gui/common/Prompts.h"
#include "core/data/DatabaseError.h"
#include "core/data/Indeksi.h"
#include "core/data/ProveraBaze.h"
#include "gui/overview/TPregledStrana.h"
#include "gui/registers/TBankeStrana.h"
#include "gui/registers/TFirmeStrana.h"
#include "gui/specifications/TSpecifikacijeStrana.h"

namespace {
enum Strana { StranaPregled, StranaFirme, StranaBanke, StranaCekovi, StranaSpecifikacije };
}

TPocetna::TPocetna(const QString& folderPrograma, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent),
      folderPrograma_(folderPrograma),
      prompts_(prompts),
      okruzenje_(SQLite3Konekcija, Transakcije, Upit, Upit1, prompts, zapamceno, folderPrograma),
      podesavanja_(QDir(folderPrograma).absoluteFilePath(QStringLiteral("Opcije.ini"))) {
    setObjectName(QStringLiteral("Pocetna"));
    setWindowTitle(QStringLiteral("ORVAKS"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    napraviZaglavlje();
    layout->addWidget(Panel1);
    napraviStranice();
    layout->addWidget(Stranice, 1);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    ucitavanje = new Tucitavanje(this);
    okruzenje_.ucitavanje = ucitavanje;
    okruzenje_.opcije = opcije;
    okruzenje_.StatusBar1 = statusBar();
    okruzenje_.NapraviRezervnuKopiju = [this] { return opcije->NapraviRezervnuKopiju(); };
    okruzenje_.ZavrsiProgram = [this] { close(); };

    setMinimumSize(840, 600);
    resize(840, 600);
}

TPocetna::~TPocetna() {
    UpisiPodesavanja();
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

    Label3 = new QLabel(QStringLiteral("EVIDENCIJA ČEKOVA GRAĐANA"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(20);
    title.setBold(true);
    Label3->setFont(title);
    row->addWidget(Label3);
    row->addStretch(1);

    const InfoPrograma build = InfoPrograma::izBuilda();
    SpeedButton7 = new QToolButton(Panel1);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton7->setAutoRaise(true);
    SpeedButton7->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    SpeedButton7->setIconSize(QSize(24, 24));
    postaviHint(SpeedButton7, QStringLiteral("Uputstvo za korišćenje programa"));
    connect(SpeedButton7, &QToolButton::clicked, this, &TPocetna::SpeedButton7Click);
    row->addWidget(SpeedButton7);

    auto* maker = new QVBoxLayout;
    maker->setSpacing(0);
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
    Label2->setText(QStringLiteral("<a href=\"%1\" style=\"color: white;\">%1</a>")
                        .arg(build.webAddress.toHtmlEscaped()));
    Label2->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setAlignment(Qt::AlignRight);
    postaviHint(Label2, build.webAddress);
    connect(Label2, &QLabel::linkActivated, this, &TPocetna::Label2Click);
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
    // "Pregled" goes first; the rest keep their designed order.
    Stranice->addTab(pregled, QStringLiteral("Pregled"));
    Stranice->addTab(firme, QStringLiteral("Firme/poslovne jedinice"));
    Stranice->addTab(banke, QStringLiteral("Banke"));
    Stranice->addTab(cekovi, QStringLiteral("Čekovi građana"));
    Stranice->addTab(specifikacije, QStringLiteral("Specifikacije"));
    Stranice->addTab(opcije, QStringLiteral("Opcije"));
    Stranice->addTab(info, QStringLiteral("Info"));
}

bool TPocetna::FormCreate() {
    UcitajInfo();
    PodesiPadajuceListe();
    PopuniStampace();
    podesavanja_.load();
    Stranice->setCurrentIndex(StranaPregled);
    UcitajPodesavanja();
    NapraviPocetnuKopiju();
    PostaviDatumeFiltera();
    if (!OtvoriBazu()) {
        return false;
    }
    pregled->PripremiDashListu();
    pregled->UcitajFirmePregleda();
    AutomatskaProveraBaze();
    UpozorenjeODospecu();
    // Tab changes load their tab from now on; the first load is FormShow's.
    connect(Stranice, &QTabWidget::currentChanged, this, &TPocetna::StraniceChange);
    return true;
}

void TPocetna::UcitajPodesavanja() {
    const Podesavanja p = Podesavanja::procitaj(podesavanja_, Format::regionalSeparators().decimal);
    zapamceno.IdFirmeDef = p.IdFirmeDef;
    zapamceno.DashboardFirmaId = p.DashboardFirmaId;
    zapamceno.IdJediniceDef = p.IdJediniceDef;
    zapamceno.idBankaPMDef = p.idBankaPMDef;
    resize(p.Width, p.Height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    if (p.WS) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    opcije->PrimeniPodesavanja(p);
}

void TPocetna::UpisiPodesavanja() {
    Podesavanja p;
    p.ActivePage = Stranice->currentIndex();
    p.IdFirmeDef = zapamceno.IdFirmeDef;
    p.DashboardFirmaId = zapamceno.DashboardFirmaId;
    p.IdJediniceDef = zapamceno.IdJediniceDef;
    p.idBankaPMDef = zapamceno.idBankaPMDef;
    p.Width = width();
    p.Height = height();
    p.WS = isMaximized();
    opcije->PreuzmiPodesavanja(p);
    p.upisi(podesavanja_, Format::regionalSeparators().decimal);
    try {
        podesavanja_.save();
    } catch (const Error& e) {
        prompts_.error(QStringLiteral("Greška"), e.text());
    }
}

void TPocetna::NapraviPocetnuKopiju() {
    // Start-up goes on without a copy when one cannot be made; the user is
    // told why.
    try {
        opcije->NapraviRezervnuKopiju();
    } catch (const Error& e) {
        prompts_.error(QStringLiteral("Greška"), e.text());
    }
}

void TPocetna::AutomatskaProveraBaze() {
    for (const ProveraBaze::Poruka& p : ProveraBaze::automatska(SQLite3Konekcija)) {
        if (p.vrsta == ProveraBaze::Poruka::Vrsta::Greska) {
            prompts_.error(QStringLiteral("Provera baze"), p.tekst);
        } else {
            prompts_.warning(QStringLiteral("Provera baze"), p.tekst);
        }
    }
}

void TPocetna::UpozorenjeODospecu() {
    try {
        const QString poruka = ProveraBaze::upozorenjeODospecu(
            SQLite3Konekcija, QDate::currentDate(), opcije->DaniUpozorenja->value(),
            Format::regionalSeparators());
        if (!poruka.isEmpty()) {
            prompts_.warning(QStringLiteral("Upozorenje o dospeću"), poruka);
        }
    } catch (const Error& e) {
        statusBar()->showMessage(QStringLiteral("Upozorenje o dospeću nije moguće učitati: ") +
                                 e.text());
    }
}

void TPocetna::UcitajInfo() {
    const InfoPrograma values = InfoPrograma::izBuilda().saZamenama();
    info->prikazi(values);
    setWindowTitle(
        values.naslovProzora(VerzijaWindowsa(procitajKljucVerzije()), bitnostPrograma()));
}

void TPocetna::PodesiPadajuceListe() {
    for (QComboBox* box : {cekovi->cbJedinica, specifikacije->cbBankePM, cekovi->cbBanke,
                           cekovi->cbFirma, specifikacije->cbFirmaSpec}) {
        box->view()->setMinimumWidth(400);
    }
}

void TPocetna::PopuniStampace() {
    opcije->PopuniStampace(QPrinterInfo::availablePrinterNames());
}

void TPocetna::PostaviDatumeFiltera() {
    const QDate today = QDate::currentDate();
    cekovi->PostaviPocetneDatume(today);
    specifikacije->PostaviPocetneDatume(today);
    pregled->PostaviPeriod(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
}

bool TPocetna::OtvoriBazu() {
    const QString path = QDir(folderPrograma_).absoluteFilePath(QStringLiteral("baza.db"));
    if (!QFileInfo(path).isFile()) {
        prompts_.message(
            QStringLiteral("Dogodila se greška prilikom otvaranja baze, program će biti ugašen!"));
        return false;
    }
    SQLite3Konekcija.setDatabaseName(path);
    // A file that cannot be opened at all is as good as a missing one; a
    // failure past the opening is left to the index creation, which goes on
    // silently.
    try {
        SQLite3Konekcija.open();
    } catch (const DatabaseError& e) {
        prompts_.message(
            QStringLiteral("Dogodila se greška prilikom otvaranja baze, program će biti ugašen!") +
            QStringLiteral("\r\n") + e.text());
        return false;
    }
    KreirajIndekse(SQLite3Konekcija, Transakcije);
    return true;
}

void TPocetna::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        StraniceChange(Stranice->currentIndex());
    }
}

void TPocetna::StraniceChange(int index) {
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
    prompts_.openUrl(
        QUrl::fromLocalFile(QDir(folderPrograma_).absoluteFilePath(QStringLiteral("help.pdf"))));
}

void TPocetna::Label2Click() {
    prompts_.openUrl(QUrl(InfoPrograma::izBuilda().webAddress));
}
