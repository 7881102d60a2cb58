/*
 * One dialog edits either a firm or a business unit, as chosen by Rezim at construction. The
 * constructor builds every field in both modes and then enables only the mode's own ones: the
 * account combo with its three tool buttons for a firm, oznaka for a unit, while naziv, adresa,
 * mesto and ozn_wings stay enabled in both. Callers fill the fields with postaviFirmu or
 * postaviJedinicu, run the dialog, and read the result with firma() or jedinica(). The tool
 * buttons change br_racuna only inside the dialog; storing is left to the caller.
 */
#include "gui/registers/TAddFirme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "core/common/Natpis.h"
#include "core/common/Tekstovi.h"
#include "gui/common/Buttons.h"
#include "gui/common/EnterMovesFocus.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Hint.h"
#include "gui/common/Prompts.h"

namespace {

// A red bold asterisk beside a field that BitBtn1Click refuses to accept empty; in this dialog
// only naziv gets one.
QLabel* requiredMark(QWidget* parent) {
    auto* mark = new QLabel(QStringLiteral("*"), parent);
    mark->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    return mark;
}

}  // namespace

TAddFirme::TAddFirme(Rezim rezim, Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("AddFirme"));
    auto* grid = new QGridLayout(this);
    // Each line edit is a named child at least 320 pixels wide and is handed to enterMovesFocus;
    // the length limits are set per field below.
    auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(320);
        enterMovesFocus(edit);
        return edit;
    };
    using P = Tekstovi::Polje;
    naziv = field("naziv");
    naziv->setMaxLength(Tekstovi::najvise(P::Naziv));
    adresa = field("adresa");
    adresa->setMaxLength(Tekstovi::najvise(P::Adresa));
    mesto = field("mesto");
    mesto->setMaxLength(Tekstovi::najvise(P::Mesto));
    // A plain QComboBox cannot be typed into, so its entries change only through the three tool
    // buttons.
    br_racuna = new QComboBox(this);
    br_racuna->setObjectName(QStringLiteral("br_racuna"));
    // Tool buttons take no focus, so Tab goes from br_racuna straight to oznaka as the tab order
    // below sets, and they act on a mouse click.
    auto tool = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        setHint(b, hint);
        return b;
    };
    SpeedButton1 = tool("SpeedButton1", QStyle::SP_FileDialogNewFolder, ui("Dodaj račun"));
    SpeedButton2 = tool("SpeedButton2", QStyle::SP_FileDialogDetailedView, ui("Koriguj račun"));
    SpeedButton3 = tool("SpeedButton3", QStyle::SP_TrashIcon, ui("Obriši račun"));
    oznaka = field("oznaka");
    oznaka->setMaxLength(Tekstovi::najvise(P::Oznaka));
    ozn_wings = field("ozn_wings");
    ozn_wings->setMaxLength(Tekstovi::najvise(P::Oznaka));
    const QString wingsHint = ui(
        "U ovo polje upisujete naziv partnera otvorenog u Wingsu, za odgovarajuću radnju, na koji "
        "želite raditi izvoz čekova za transfer fajl");
    setHint(oznaka, wingsHint);
    setHint(ozn_wings, wingsHint);

    auto* racunLabel = new QLabel(ui("Br.računa:"), this);
    auto* oznakaLabel = new QLabel(ui("Oznaka:"), this);
    grid->addWidget(new QLabel(ui("Naziv:"), this), 0, 0);
    grid->addWidget(naziv, 0, 1);
    grid->addWidget(requiredMark(this), 0, 2);
    grid->addWidget(new QLabel(ui("Adresa:"), this), 1, 0);
    grid->addWidget(adresa, 1, 1);
    grid->addWidget(new QLabel(ui("Mesto:"), this), 2, 0);
    grid->addWidget(mesto, 2, 1);
    grid->addWidget(racunLabel, 3, 0);
    auto* racunRow = new QHBoxLayout;
    racunRow->addWidget(br_racuna, 1);
    racunRow->addWidget(SpeedButton1);
    racunRow->addWidget(SpeedButton2);
    racunRow->addWidget(SpeedButton3);
    grid->addLayout(racunRow, 3, 1);
    grid->addWidget(oznakaLabel, 4, 0);
    grid->addWidget(oznaka, 4, 1);
    grid->addWidget(new QLabel(ui("Ozn.Wings:"), this), 5, 0);
    grid->addWidget(ozn_wings, 5, 1);

    // makeDialogButtons creates BitBtn1 and BitBtn2 through the pointers passed in; the tab order
    // and the BitBtn1 connection below need them to exist first.
    QHBoxLayout* buttons = makeDialogButtons(this, ui("Zatvori"), &BitBtn1, &BitBtn2);
    grid->addLayout(buttons, 6, 0, 1, 3);

    setTabOrder(naziv, adresa);
    setTabOrder(adresa, mesto);
    setTabOrder(mesto, br_racuna);
    setTabOrder(br_racuna, oznaka);
    setTabOrder(oznaka, ozn_wings);
    setTabOrder(ozn_wings, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    // For example, Rezim::Firma gives unit false: the account row is enabled and oznaka with its
    // label disabled; Rezim::Jedinica gives the reverse.
    const bool unit = rezim == Rezim::Jedinica;
    oznaka->setEnabled(unit);
    oznakaLabel->setEnabled(unit);
    for (QWidget* w : std::initializer_list<QWidget*>{racunLabel, br_racuna, SpeedButton1,
                                                      SpeedButton2, SpeedButton3}) {
        w->setEnabled(!unit);
    }

    connect(BitBtn1, &QPushButton::clicked, this,
            guardedSlot(prompts_, this, &TAddFirme::BitBtn1Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            guardedSlot(prompts_, this, &TAddFirme::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            guardedSlot(prompts_, this, &TAddFirme::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            guardedSlot(prompts_, this, &TAddFirme::SpeedButton3Click));
    // Fixes the dialog at its layout's preferred size, measured after every widget is in place, so
    // the user cannot resize it.
    setFixedSize(sizeHint());
}

// Clears the combo first, so repeated calls do not pile up accounts. f.idRn is used only when it
// is a valid index: with two accounts, idRn 1 selects the second, while idRn 2 or any negative
// value leaves no selection.
void TAddFirme::postaviFirmu(const Registri::Firma& f) {
    naziv->setText(f.naziv);
    adresa->setText(f.adresa);
    mesto->setText(f.mesto);
    br_racuna->clear();
    br_racuna->addItems(f.racuni);
    br_racuna->setCurrentIndex(f.idRn >= 0 && f.idRn < f.racuni.size() ? f.idRn : -1);
}

// Copies every combo entry in order and stores the current index as idRn, -1 when none is
// selected, so the result can be fed back into postaviFirmu unchanged. The id member is left for
// the caller to set.
Registri::Firma TAddFirme::firma() const {
    Registri::Firma f;
    f.naziv = naziv->text();
    f.adresa = adresa->text();
    f.mesto = mesto->text();
    for (int i = 0; i < br_racuna->count(); ++i) {
        f.racuni << br_racuna->itemText(i);
    }
    f.idRn = br_racuna->currentIndex();
    return f;
}

void TAddFirme::postaviJedinicu(const Registri::Jedinica& j) {
    naziv->setText(j.naziv);
    adresa->setText(j.adresa);
    mesto->setText(j.mesto);
    oznaka->setText(j.oznaka);
    ozn_wings->setText(j.oznWings);
}

// Reads only the unit fields; id and idFirme keep their default values for the caller to set.
Registri::Jedinica TAddFirme::jedinica() const {
    Registri::Jedinica j;
    j.naziv = naziv->text();
    j.adresa = adresa->text();
    j.mesto = mesto->text();
    j.oznaka = oznaka->text();
    j.oznWings = ozn_wings->text();
    return j;
}

// An empty name keeps the dialog open, shows a message and puts focus back on naziv; any other
// text, spaces included, accepts.
void TAddFirme::BitBtn1Click() {
    if (naziv->text().isEmpty()) {
        prompts_.message(ui("Niste uneli naziv!"));
        naziv->setFocus();
        return;
    }
    accept();
}

// No value from inputText means the prompt was cancelled and nothing changes. Otherwise the text
// is appended at the end with no duplicate check, and if the combo still has no selection its
// first entry is selected.
void TAddFirme::SpeedButton1Click() {
    const auto text = prompts_.inputText(ui("Upit"), ui("Unesite broj tekućeg računa:"), {});
    if (!text) {
        return;
    }
    br_racuna->addItem(*text);
    if (br_racuna->currentIndex() < 0) {
        br_racuna->setCurrentIndex(0);
    }
}

// Renames the selected entry in place, starting from its current text, so its position and thus
// idRn stay the same.
void TAddFirme::SpeedButton2Click() {
    const int index = br_racuna->currentIndex();
    if (index < 0) {
        return;
    }
    const auto text =
        prompts_.inputText(ui("Upit"), ui("Korekcija tekućeg računa:"), br_racuna->itemText(index));
    if (text) {
        br_racuna->setItemText(index, *text);
    }
}

void TAddFirme::SpeedButton3Click() {
    const int index = br_racuna->currentIndex();
    if (index < 0) {
        return;
    }
    if (!prompts_.question(ui("Provera"), ui("Sigurno želite izbrisati selektovanu stavku?"),
                           Prompts::Question::WarningOkNo)) {
        return;
    }
    br_racuna->removeItem(index);
    prompts_.message(QStringLiteral("%1 - %2").arg(br_racuna->count()).arg(index));
    // Keeps the selection at the removed position, or on the new last entry: removing index 2 of 3
    // leaves 2 entries and selects min(2, 1) = 1. An emptied combo gets -1.
    br_racuna->setCurrentIndex(br_racuna->count() == 0 ? -1
                                                       : std::min(index, br_racuna->count() - 1));
}
