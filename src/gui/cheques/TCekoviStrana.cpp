#include "cheques/TCekoviStrana.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DatumPolje.h"
#include "common/Hint.h"

TCekoviStrana::TCekoviStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet3"));
    auto* layout = new QVBoxLayout(this);
    GroupBox5 = new QGroupBox(QStringLiteral("Filer/pretraga: "), this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    GroupBox5->setFixedHeight(130);
    auto* grid = new QGridLayout(GroupBox5);
    auto box = [this](const char* name) {
        auto* b = new QComboBox(GroupBox5);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(200);
        return b;
    };
    cbFirma = box("cbFirma");
    cbJedinica = box("cbJedinica");
    cbBanke = box("cbBanke");
    dpOD = napraviDatumPolje(GroupBox5, QStringLiteral("dpOD"));
    dpDO = napraviDatumPolje(GroupBox5, QStringLiteral("dpDO"));
    ddOD = napraviDatumPolje(GroupBox5, QStringLiteral("ddOD"));
    ddDO = napraviDatumPolje(GroupBox5, QStringLiteral("ddDO"));
    UveziExcel = new QPushButton(QStringLiteral("Uvoz Excel"), GroupBox5);
    UveziExcel->setObjectName(QStringLiteral("UveziExcel"));
    UveziExcel->setFixedSize(88, 25);
    postaviHint(UveziExcel, QStringLiteral("Uvoz čekova iz kontrolisanog Excel šablona"));
    UveziExcel->setEnabled(false);

    grid->addWidget(new QLabel(QStringLiteral("Firma:"), GroupBox5), 0, 0);
    grid->addWidget(cbFirma, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Poslovna jedinica:"), GroupBox5), 1, 0);
    grid->addWidget(cbJedinica, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Banka:"), GroupBox5), 2, 0);
    grid->addWidget(cbBanke, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Datum prijema od:"), GroupBox5), 0, 2);
    grid->addWidget(dpOD, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("do:"), GroupBox5), 0, 4);
    grid->addWidget(dpDO, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Datum dospeća od:"), GroupBox5), 1, 2);
    grid->addWidget(ddOD, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("do:"), GroupBox5), 1, 4);
    grid->addWidget(ddDO, 1, 5);
    grid->addWidget(UveziExcel, 2, 6);
    grid->setColumnStretch(6, 1);
    layout->addWidget(GroupBox5);
    layout->addStretch(1);
}

void TCekoviStrana::PostaviPocetneDatume(const QDate& today) {
    dpOD->setDate(QDate(2018, 1, 1));
    dpDO->setDate(QDate(today.year(), 12, 31));
    ddOD->setDate(QDate(today.year(), 1, 1));
    ddDO->setDate(today);
}

void TCekoviStrana::PopuniFilterCekova() {}
