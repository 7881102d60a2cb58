#include "specifications/TSpecifikacijeStrana.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "common/DatumPolje.h"

TSpecifikacijeStrana::TSpecifikacijeStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet4"));
    auto* layout = new QVBoxLayout(this);
    auto* filter = new QGroupBox(QStringLiteral("Filter: "), this);
    auto* grid = new QGridLayout(filter);
    cbFirmaSpec = new QComboBox(filter);
    cbFirmaSpec->setObjectName(QStringLiteral("cbFirmaSpec"));
    cbFirmaSpec->setMinimumWidth(200);
    cbBankePM = new QComboBox(filter);
    cbBankePM->setObjectName(QStringLiteral("cbBankePM"));
    cbBankePM->setMinimumWidth(200);
    dODSpec = napraviDatumPolje(filter, QStringLiteral("dODSpec"));
    dDOSpec = napraviDatumPolje(filter, QStringLiteral("dDOSpec"));
    grid->addWidget(new QLabel(QStringLiteral("Firma:"), filter), 0, 0);
    grid->addWidget(cbFirmaSpec, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Prijemna banka:"), filter), 1, 0);
    grid->addWidget(cbBankePM, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Datum od:"), filter), 0, 2);
    grid->addWidget(dODSpec, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("do:"), filter), 1, 2);
    grid->addWidget(dDOSpec, 1, 3);
    grid->setColumnStretch(4, 1);
    layout->addWidget(filter);
    layout->addStretch(1);
}

void TSpecifikacijeStrana::PostaviPocetneDatume(const QDate& today) {
    dODSpec->setDate(QDate(today.year(), 1, 1));
    dDOSpec->setDate(QDate(today.year(), 12, 31));
}

void TSpecifikacijeStrana::PopuniFilterSpecifikacija() {}
