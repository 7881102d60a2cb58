#include "specifications/TSpecifikacijeStrana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/TOpcijeStrana.h"
#include "app/Tucitavanje.h"
#include "app/ZapamceniId.h"
#include "common/ComboId.h"
#include "common/DatumPolje.h"
#include "common/FilterKutija.h"
#include "registers/Registri.h"
#include "registers/TFindObj.h"

TSpecifikacijeStrana::TSpecifikacijeStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet4"));
    auto* layout = new QVBoxLayout(this);
    auto* filter = new QGroupBox(QStringLiteral("Filer/pretraga: "), this);
    filter->setObjectName(QStringLiteral("GroupBox7"));
    auto* grid = new QGridLayout(filter);
    const auto reload = [this] { UcitajSpecifikacije(); };
    const FilterKutija firma = napraviFilterKutiju(filter, QStringLiteral("cbFirmaSpec"),
                                                   QStringLiteral("SpeedButton6"), reload);
    const FilterKutija trasat = napraviFilterKutiju(filter, QStringLiteral("cbBankeSpec"),
                                                    QStringLiteral("SpeedButton8"), reload);
    const FilterKutija prijemno = napraviFilterKutiju(filter, QStringLiteral("cbBankePM"),
                                                      QStringLiteral("SpeedButton9"), reload);
    cbFirmaSpec = firma.box;
    cbBankeSpec = trasat.box;
    cbBankePM = prijemno.box;
    SpeedButton6 = firma.pretraga;
    SpeedButton8 = trasat.pretraga;
    SpeedButton9 = prijemno.pretraga;
    dODSpec = napraviDatumPolje(filter, QStringLiteral("dODSpec"));
    dDOSpec = napraviDatumPolje(filter, QStringLiteral("dDOSpec"));
    SpeedButton5 = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload),
                                   QStringLiteral("Filter"), filter);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));

    grid->addWidget(new QLabel(QStringLiteral("Firma:"), filter), 0, 0);
    grid->addLayout(firma.red, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Trasat:"), filter), 1, 0);
    grid->addLayout(trasat.red, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Prijemno mesto:"), filter), 2, 0);
    grid->addLayout(prijemno.red, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Datum  od:"), filter), 0, 2);
    grid->addWidget(dODSpec, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("do"), filter), 1, 2);
    grid->addWidget(dDOSpec, 1, 3);
    grid->addWidget(SpeedButton5, 0, 4, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(filter);
    layout->addStretch(1);

    for (QComboBox* box : {cbFirmaSpec, cbBankeSpec, cbBankePM}) {
        connect(box, &QComboBox::activated, this, &TSpecifikacijeStrana::cbBankeSpecChange);
    }
    for (QDateEdit* date : {dODSpec, dDOSpec}) {
        connect(date, &QDateEdit::userDateChanged, this, &TSpecifikacijeStrana::cbBankeSpecChange);
    }
    connect(SpeedButton5, &QPushButton::clicked, this, &TSpecifikacijeStrana::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TSpecifikacijeStrana::SpeedButton6Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &TSpecifikacijeStrana::SpeedButton8Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &TSpecifikacijeStrana::SpeedButton9Click);
}

void TSpecifikacijeStrana::PostaviPocetneDatume(const QDate& today) {
    // Dates set from code are no change of the filter.
    const QSignalBlocker b1(dODSpec);
    const QSignalBlocker b2(dDOSpec);

    dODSpec->setDate(QDate(today.year(), 1, 1));
    dDOSpec->setDate(QDate(today.year(), 12, 31));
}

void TSpecifikacijeStrana::PopuniFilterSpecifikacija() {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    auto fill = [](std::initializer_list<QComboBox*> boxes,
                   const std::vector<Registri::Naziv>& list) {
        for (QComboBox* box : boxes) {
            const QSignalBlocker blocker(box);
            box->clear();
            ComboId::dodajSve(box);
            for (const Registri::Naziv& n : list) {
                ComboId::dodaj(box, n.naziv, n.id);
            }
        }
    };
    fill({cbFirmaSpec}, Registri::naziviFirmi(okruzenje_.Upit));
    fill({cbBankeSpec, cbBankePM}, Registri::naziviBanaka(okruzenje_.Upit));
    ComboId::izaberiId(cbFirmaSpec, okruzenje_.zapamceno.IdFirmeDef);
    ComboId::izaberiId(cbBankeSpec, ComboId::sve);
    ComboId::izaberiId(cbBankePM, okruzenje_.zapamceno.idBankaPMDef);
    UcitajSpecifikacije();
}

void TSpecifikacijeStrana::cbBankeSpecChange() {
    if (okruzenje_.opcije && okruzenje_.opcije->AutoFil->isChecked()) {
        UcitajSpecifikacije();
    }
}

void TSpecifikacijeStrana::SpeedButton5Click() {
    UcitajSpecifikacije();
}

void TSpecifikacijeStrana::SpeedButton6Click() {
    if (IzaberiPretragom(okruzenje_.prompts, window(), cbFirmaSpec, QStringLiteral("PRETAGA FIRMI"),
                         true)) {
        UcitajSpecifikacije();
    }
}

void TSpecifikacijeStrana::SpeedButton8Click() {
    IzaberiPretragom(okruzenje_.prompts, window(), cbBankeSpec, QStringLiteral("PRETAGA BANAKA"),
                     true);
}

void TSpecifikacijeStrana::SpeedButton9Click() {
    if (IzaberiPretragom(okruzenje_.prompts, window(), cbBankePM, QStringLiteral("PRETAGA BANAKA"),
                         true)) {
        UcitajSpecifikacije();
    }
}

void TSpecifikacijeStrana::UcitajSpecifikacije() {}
