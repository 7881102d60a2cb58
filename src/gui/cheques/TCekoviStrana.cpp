#include "cheques/TCekoviStrana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/TOpcijeStrana.h"
#include "app/Tucitavanje.h"
#include "common/ComboId.h"
#include "common/DatumPolje.h"
#include "common/FilterKutija.h"
#include "common/Hint.h"
#include "registers/Registri.h"
#include "registers/TFindObj.h"

TCekoviStrana::TCekoviStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet3"));
    auto* layout = new QVBoxLayout(this);
    GroupBox5 = new QGroupBox(QStringLiteral("Filer/pretraga: "), this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    GroupBox5->setFixedHeight(130);
    auto* grid = new QGridLayout(GroupBox5);
    grid->setVerticalSpacing(4);

    const FilterKutija firma =
        napraviFilterKutiju(GroupBox5, QStringLiteral("cbFirma"), QStringLiteral("SpeedButton2"));
    const FilterKutija jedinica = napraviFilterKutiju(GroupBox5, QStringLiteral("cbJedinica"),
                                                      QStringLiteral("SpeedButton3"));
    const FilterKutija banka =
        napraviFilterKutiju(GroupBox5, QStringLiteral("cbBanke"), QStringLiteral("SpeedButton4"));
    cbFirma = firma.box;
    cbJedinica = jedinica.box;
    cbBanke = banka.box;
    SpeedButton2 = firma.pretraga;
    SpeedButton3 = jedinica.pretraga;
    SpeedButton4 = banka.pretraga;
    dpOD = napraviDatumPolje(GroupBox5, QStringLiteral("dpOD"));
    dpDO = napraviDatumPolje(GroupBox5, QStringLiteral("dpDO"));
    ddOD = napraviDatumPolje(GroupBox5, QStringLiteral("ddOD"));
    ddDO = napraviDatumPolje(GroupBox5, QStringLiteral("ddDO"));
    ser_br = new QLineEdit(GroupBox5);
    ser_br->setObjectName(QStringLiteral("ser_br"));
    Realizovani = new QCheckBox(QStringLiteral("Prikaži samo nerealizovane"), GroupBox5);
    Realizovani->setObjectName(QStringLiteral("Realizovani"));
    Realizovani->setLayoutDirection(Qt::RightToLeft);
    QFont bold = Realizovani->font();
    bold.setBold(true);
    Realizovani->setFont(bold);
    Realizovani->setChecked(true);
    SpeedButton1 = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload),
                                   QStringLiteral("Filter"), GroupBox5);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    UveziExcel = new QPushButton(QStringLiteral("Uvoz Excel"), GroupBox5);
    UveziExcel->setObjectName(QStringLiteral("UveziExcel"));
    UveziExcel->setFixedSize(88, 25);
    postaviHint(UveziExcel, QStringLiteral("Uvoz čekova iz kontrolisanog Excel šablona"));
    // The import arrives with its own work; until then the button is inactive.
    UveziExcel->setEnabled(false);

    grid->addWidget(new QLabel(QStringLiteral("Firma:"), GroupBox5), 0, 0);
    grid->addLayout(firma.red, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Jedinica:"), GroupBox5), 1, 0);
    grid->addLayout(jedinica.red, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Banka:"), GroupBox5), 2, 0);
    grid->addLayout(banka.red, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Datum prijema od:"), GroupBox5), 0, 2);
    grid->addWidget(dpOD, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("do"), GroupBox5), 0, 4);
    grid->addWidget(dpDO, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Datum dospeća od:"), GroupBox5), 1, 2);
    grid->addWidget(ddOD, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("do"), GroupBox5), 1, 4);
    grid->addWidget(ddDO, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Ser.broj:"), GroupBox5), 2, 2);
    grid->addWidget(ser_br, 2, 3);
    grid->addWidget(Realizovani, 2, 4, 1, 2);
    grid->addWidget(SpeedButton1, 0, 6, 2, 1);
    grid->addWidget(UveziExcel, 2, 6);
    grid->setColumnStretch(1, 1);
    layout->addWidget(GroupBox5);
    layout->addStretch(1);

    connect(cbFirma, &QComboBox::activated, this, &TCekoviStrana::cbFirmaChange);
    for (QComboBox* box : {cbJedinica, cbBanke}) {
        connect(box, &QComboBox::activated, this, &TCekoviStrana::RealizovaniChange);
    }
    for (QDateEdit* date : {dpOD, dpDO, ddOD, ddDO}) {
        connect(date, &QDateEdit::userDateChanged, this, &TCekoviStrana::RealizovaniChange);
    }
    connect(Realizovani, &QCheckBox::clicked, this, &TCekoviStrana::RealizovaniChange);
    connect(ser_br, &QLineEdit::textEdited, this, &TCekoviStrana::RealizovaniChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &TCekoviStrana::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TCekoviStrana::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TCekoviStrana::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TCekoviStrana::SpeedButton4Click);
}

bool TCekoviStrana::autoFil() const {
    return okruzenje_.opcije && okruzenje_.opcije->AutoFil->isChecked();
}

void TCekoviStrana::PostaviPocetneDatume(const QDate& today) {
    dpOD->setDate(QDate(2018, 1, 1));
    dpDO->setDate(QDate(today.year(), 12, 31));
    ddOD->setDate(QDate(today.year(), 1, 1));
    ddDO->setDate(today);
}

void TCekoviStrana::PopuniFilterCekova() {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    auto fill = [](QComboBox* box, const std::vector<Registri::Naziv>& list) {
        const QSignalBlocker blocker(box);
        box->clear();
        ComboId::dodajSve(box);
        for (const Registri::Naziv& n : list) {
            ComboId::dodaj(box, n.naziv, n.id);
        }
        box->setCurrentIndex(0);
    };
    fill(cbFirma, Registri::naziviFirmi(okruzenje_.Upit));
    fill(cbBanke, Registri::naziviBanaka(okruzenje_.Upit));
    cbFirmaChange();
    UcitajCekove();
}

void TCekoviStrana::cbFirmaChange() {
    {
        const QSignalBlocker blocker(cbJedinica);
        cbJedinica->clear();
        ComboId::dodajSve(cbJedinica);
        cbJedinica->setCurrentIndex(0);
    }
    const int idFirme = ComboId::izabraniId(cbFirma);
    cbJedinica->setEnabled(idFirme != ComboId::sve);
    if (idFirme == ComboId::sve) {
        return;
    }
    {
        const QSignalBlocker blocker(cbJedinica);
        for (const Registri::Jedinica& j : Registri::ucitajJedinice(okruzenje_.Upit, idFirme)) {
            ComboId::dodaj(cbJedinica, j.naziv, j.id);
        }
    }
    if (autoFil()) {
        UcitajCekove();
    }
}

void TCekoviStrana::RealizovaniChange() {
    if (autoFil()) {
        UcitajCekove();
    }
}

void TCekoviStrana::SpeedButton1Click() {
    UcitajCekove();
}

void TCekoviStrana::SpeedButton2Click() {
    IzaberiPretragom(okruzenje_.prompts, window(), cbFirma, QStringLiteral("PRETAGA FIRMI"), true);
}

void TCekoviStrana::SpeedButton3Click() {
    if (cbJedinica->isEnabled()) {
        IzaberiPretragom(okruzenje_.prompts, window(), cbJedinica,
                         QStringLiteral("PRETAGA POSL.JEDINICE"), true);
    }
}

void TCekoviStrana::SpeedButton4Click() {
    IzaberiPretragom(okruzenje_.prompts, window(), cbBanke, QStringLiteral("PRETAGA BANAKA"), true);
}

void TCekoviStrana::UcitajCekove() {}
