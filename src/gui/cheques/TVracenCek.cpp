#include "gui/cheques/TVracenCek.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/returns/VraceniCekovi.h"
#include "gui/common/DateField.h"

TVracenCek::TVracenCek(Vrsta vrsta, const QString& opis, const QDate& datum, QWidget* parent)
    : QDialog(parent), vrsta_(vrsta) {
    const bool vracanje = vrsta == Vrsta::Vracanje;
    setObjectName(QStringLiteral("TVracenCek"));
    setWindowTitle(vracanje ? QStringLiteral("Ček vraćen od banke")
                            : QStringLiteral("Izmirenje vraćenog čeka"));
    auto* layout = new QVBoxLayout(this);
    Opis = new QLabel(opis, this);
    Opis->setObjectName(QStringLiteral("Opis"));
    Opis->setWordWrap(true);
    layout->addWidget(Opis);

    auto* form = new QFormLayout;
    Datum = makeDateField(this, QStringLiteral("Datum"));
    Datum->setDate(datum);
    Izbor = new QComboBox(this);
    Izbor->setObjectName(QStringLiteral("Izbor"));
    Izbor->addItems(vracanje ? VraceniCekovi::razlozi() : VraceniCekovi::izmirenja());
    Izbor->setCurrentIndex(vracanje ? 0 : -1);
    form->addRow(vracanje ? QStringLiteral("Datum vraćanja:") : QStringLiteral("Datum izmirenja:"),
                 Datum);
    form->addRow(vracanje ? QStringLiteral("Razlog:") : QStringLiteral("Način izmirenja:"), Izbor);
    if (vracanje) {
        Napomena = new QLineEdit(this);
        Napomena->setObjectName(QStringLiteral("Napomena"));
        Napomena->setMaxLength(200);
        Napomena->setMinimumWidth(260);
        form->addRow(QStringLiteral("Napomena:"), Napomena);
    }
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    BtnPotvrdi = new QPushButton(QStringLiteral("Sačuvaj"), this);
    BtnPotvrdi->setObjectName(QStringLiteral("BtnPotvrdi"));
    BtnPotvrdi->setDefault(true);
    BtnOdustani = new QPushButton(QStringLiteral("Odustani"), this);
    BtnOdustani->setObjectName(QStringLiteral("BtnOdustani"));
    buttons->addStretch(1);
    buttons->addWidget(BtnPotvrdi);
    buttons->addWidget(BtnOdustani);
    layout->addLayout(buttons);
    connect(BtnPotvrdi, &QPushButton::clicked, this, &QDialog::accept);
    // Nothing is chosen for the clerk: saving waits for a choice.
    BtnPotvrdi->setEnabled(Izbor->currentIndex() >= 0);
    connect(Izbor, &QComboBox::currentIndexChanged, this,
            [this](int index) { BtnPotvrdi->setEnabled(index >= 0); });
    connect(BtnOdustani, &QPushButton::clicked, this, &QDialog::reject);
}

int TVracenCek::izbor() const {
    return Izbor->currentIndex() + 1;
}
