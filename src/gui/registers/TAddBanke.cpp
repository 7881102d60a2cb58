/*
 * A dialog to enter or edit a bank: name, place and account number, each field capped at the
 * length Tekstovi gives for it. BitBtn1's click accepts only when the name and the account number
 * are filled, the two fields marked with a red star. postaviBanku fills the fields from an
 * existing bank before showing; banka reads them back after the dialog closes.
 */
#include "gui/registers/TAddBanke.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/common/Natpis.h"
#include "core/common/Tekstovi.h"
#include "gui/common/Buttons.h"
#include "gui/common/EnterMovesFocus.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Prompts.h"

TAddBanke::TAddBanke(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("AddBanke"));
    auto* grid = new QGridLayout(this);
    // Every field is built the same way: named, at least 300 pixels wide, and passed to
    // enterMovesFocus.
    auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(300);
        enterMovesFocus(edit);
        return edit;
    };
    auto mark = [this] {
        auto* m = new QLabel(QStringLiteral("*"), this);
        m->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        return m;
    };
    naziv = field("naziv");
    naziv->setMaxLength(Tekstovi::najvise(Tekstovi::Polje::Naziv));
    mesto = field("mesto");
    mesto->setMaxLength(Tekstovi::najvise(Tekstovi::Polje::Mesto));
    br_racuna = field("br_racuna");
    br_racuna->setMaxLength(Tekstovi::najvise(Tekstovi::Polje::BrRn));
    grid->addWidget(new QLabel(ui("Naziv:"), this), 0, 0);
    grid->addWidget(naziv, 0, 1);
    grid->addWidget(mark(), 0, 2);
    grid->addWidget(new QLabel(ui("Mesto:"), this), 1, 0);
    grid->addWidget(mesto, 1, 1);
    grid->addWidget(new QLabel(ui("Br.računa:"), this), 2, 0);
    grid->addWidget(br_racuna, 2, 1);
    grid->addWidget(mark(), 2, 2);
    // makeDialogButtons fills BitBtn1 and BitBtn2; only BitBtn1 gets a handler here.
    QHBoxLayout* buttons = makeDialogButtons(this, ui("Zatvori"), &BitBtn1, &BitBtn2);
    grid->addLayout(buttons, 3, 0, 1, 3);
    setTabOrder(naziv, mesto);
    setTabOrder(mesto, br_racuna);
    setTabOrder(br_racuna, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this,
            guardedSlot(prompts_, this, &TAddBanke::BitBtn1Click));
    // Fixed to the size its layout asks for, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

void TAddBanke::postaviBanku(const Registri::Banka& b) {
    naziv->setText(b.naziv);
    mesto->setText(b.mesto);
    br_racuna->setText(b.brRn);
}

Registri::Banka TAddBanke::banka() const {
    // The id comes back as 0 even after postaviBanku, which does not keep it.
    return {0, naziv->text(), mesto->text(), br_racuna->text()};
}

void TAddBanke::BitBtn1Click() {
    // Only emptiness is checked, so a name of spaces passes.
    if (naziv->text().isEmpty()) {
        prompts_.message(ui("Niste uneli naziv!"));
        naziv->setFocus();
        return;
    }
    // The place may stay empty; the account number may not, and the focus goes to the first empty
    // required field.
    if (br_racuna->text().isEmpty()) {
        prompts_.message(ui("Niste uneli broj računa!"));
        br_racuna->setFocus();
        return;
    }
    accept();
}
