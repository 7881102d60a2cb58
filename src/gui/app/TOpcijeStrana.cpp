#include "app/TOpcijeStrana.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TOpcijeStrana::TOpcijeStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje)
{
    setObjectName(QStringLiteral("TabSheet5"));
    auto* layout = new QVBoxLayout(this);
    auto* spec = new QGroupBox(QStringLiteral("Specifikacija: "), this);
    auto* specForm = new QFormLayout(spec);
    Stampac = new QComboBox(spec);
    Stampac->setObjectName(QStringLiteral("Stampac"));
    specForm->addRow(QStringLiteral("Štampač:"), Stampac);
    auto* vir = new QGroupBox(QStringLiteral("Virmana: "), this);
    auto* virForm = new QFormLayout(vir);
    StampacVir = new QComboBox(vir);
    StampacVir->setObjectName(QStringLiteral("StampacVir"));
    virForm->addRow(QStringLiteral("Štampač:"), StampacVir);
    layout->addWidget(spec);
    layout->addWidget(vir);
    layout->addStretch(1);
}

void TOpcijeStrana::PopuniStampace(const QStringList& printers)
{
    for (QComboBox* box : {Stampac, StampacVir}) {
        box->clear();
        box->addItems(printers);
        box->setCurrentIndex(printers.isEmpty() ? -1 : 0);
    }
}
