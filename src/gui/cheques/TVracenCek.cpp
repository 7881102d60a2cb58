/*
 * Builds the dialog for a cheque returned by the bank, or for settling such a return, with a date,
 * a choice from a list and, for a return only, a note. The constructor picks the captions and the
 * list by Vrsta. Sačuvaj stays disabled until a list entry is chosen. BtnPotvrdiClick then hands
 * the whole dialog to the sacuvaj_ callback, which reads the fields through the public members and
 * izbor(); no refusal closes the dialog as accepted, and a refusal leaves it open.
 */
#include "gui/cheques/TVracenCek.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common/Natpis.h"
#include "core/common/Tekstovi.h"
#include "core/returns/VraceniCekovi.h"
#include "gui/common/DateField.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/PrikazOdbijanja.h"
#include "gui/common/Prompts.h"

TVracenCek::TVracenCek(Vrsta vrsta, const QString& opis, const QDate& datum, Prompts& prompts,
                       Sacuvaj sacuvaj, QWidget* parent)
    : QDialog(parent), vrsta_(vrsta), prompts_(prompts), sacuvaj_(std::move(sacuvaj)) {
    const bool vracanje = vrsta == Vrsta::Vracanje;
    setObjectName(QStringLiteral("TVracenCek"));
    setWindowTitle(vracanje ? ui("Ček vraćen od banke") : ui("Izmirenje vraćenog čeka"));
    auto* layout = new QVBoxLayout(this);
    Opis = new QLabel(opis, this);
    Opis->setObjectName(QStringLiteral("Opis"));
    Opis->setWordWrap(true);
    layout->addWidget(Opis);

    auto* form = new QFormLayout;
    Datum = makeDateField(this, ui("Datum"));
    Datum->setDate(datum);
    Izbor = new QComboBox(this);
    Izbor->setObjectName(QStringLiteral("Izbor"));
    // The list is added in the order VraceniCekovi gives it, so an entry's position plus one is
    // the number izbor() reports.
    for (const QString& item : vracanje ? VraceniCekovi::razlozi() : VraceniCekovi::izmirenja()) {
        Izbor->addItem(uiIz(item));
    }
    // A return starts on the first reason; a settlement starts with nothing chosen (-1), so
    // izbor() gives 0 and the button below starts disabled.
    Izbor->setCurrentIndex(vracanje ? 0 : -1);
    form->addRow(vracanje ? ui("Datum vraćanja:") : ui("Datum izmirenja:"), Datum);
    form->addRow(vracanje ? ui("Razlog:") : ui("Način izmirenja:"), Izbor);
    if (vracanje) {
        Napomena = new QLineEdit(this);
        Napomena->setMaxLength(Tekstovi::najvise(Tekstovi::Polje::Napomena));
        Napomena->setObjectName(QStringLiteral("Napomena"));
        Napomena->setMaxLength(200);
        Napomena->setMinimumWidth(260);
        form->addRow(ui("Napomena:"), Napomena);
    }
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    BtnPotvrdi = new QPushButton(ui("Sačuvaj"), this);
    BtnPotvrdi->setObjectName(QStringLiteral("BtnPotvrdi"));
    BtnPotvrdi->setDefault(true);
    BtnOdustani = new QPushButton(ui("Otkaži"), this);
    BtnOdustani->setObjectName(QStringLiteral("BtnOdustani"));
    buttons->addStretch(1);
    buttons->addWidget(BtnPotvrdi);
    buttons->addWidget(BtnOdustani);
    layout->addLayout(buttons);
    connect(BtnPotvrdi, &QPushButton::clicked, this,
            guardedSlot(prompts_, this, &TVracenCek::BtnPotvrdiClick));
    // Nothing is chosen for the clerk: saving waits for a choice.
    BtnPotvrdi->setEnabled(Izbor->currentIndex() >= 0);
    connect(Izbor, &QComboBox::currentIndexChanged, this,
            [this](int index) { BtnPotvrdi->setEnabled(index >= 0); });
    connect(BtnOdustani, &QPushButton::clicked, this, &QDialog::reject);
}

void TVracenCek::BtnPotvrdiClick() {
    // prikaziOdbijanje returns false only when nothing was refused, the one case that closes the
    // dialog; a rule's refusal shows as a warning titled "Vraćen ček", other refusals in the
    // general error box.
    if (!prikaziOdbijanje(prompts_, sacuvaj_(*this), ui("Vraćen ček"), OkvirPravila::Upozorenje)) {
        accept();
        return;
    }
    // Saving waits for a choice, so what is left to mend is the date.
    Datum->setFocus();
}

int TVracenCek::izbor() const {
    // Positions count from 0 and an empty choice is -1, so adding one gives 1-based numbers and 0
    // for none; for example the third entry gives 3.
    return Izbor->currentIndex() + 1;
}
