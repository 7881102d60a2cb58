/*
 * Builds a fixed-size dialog that gathers a firm, a cheque due-date range, a receiving bank, a
 * creation date and an order due date. The caller fills and reads the public widgets around
 * running it. The dialog itself only lays them out, wires its buttons and refuses to accept until
 * both boxes hold a choice.
 */
#include "gui/specifications/TAddSpec.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "core/common/Natpis.h"
#include "gui/common/Buttons.h"
#include "gui/common/DateField.h"
#include "gui/common/EnterMovesFocus.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Prompts.h"
#include "gui/registers/TFindObj.h"

TAddSpec::TAddSpec(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("AddSpec"));
    setWindowTitle(ui("Automatsko kreiranje specifikacija"));
    // Each box is a child of the dialog, so it is deleted with it. The minimum width of 260 holds
    // in the fixed-size layout however short the entries are.
    auto box = [this](const char* name) {
        auto* b = new QComboBox(this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(260);
        return b;
    };
    auto search = [this](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->setAutoRaise(true);
        // Taking no focus keeps the search buttons out of the Tab chain set below, which runs only
        // through the fields and the two command buttons.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    cbFirmaSpec = box("cbFirmaSpec");
    cbBankeSpec = box("cbBankeSpec");
    SpeedButton6 = search("SpeedButton6");
    SpeedButton8 = search("SpeedButton8");
    dODSpec = makeDateField(this, QStringLiteral("dODSpec"));
    dDOSpec = makeDateField(this, QStringLiteral("dDOSpec"));
    dDOSpec1 = makeDateField(this, QStringLiteral("dDOSpec1"));
    ValutaNaloga = makeDateField(this, QStringLiteral("ValutaNaloga"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(ui("Firma:"), this), 0, 0, 1, 2);
    grid->addWidget(cbFirmaSpec, 1, 0, 1, 2);
    grid->addWidget(SpeedButton6, 1, 2);
    grid->addWidget(new QLabel(ui("Za čekove sa datumom dospeća od:"), this), 2, 0);
    grid->addWidget(new QLabel(ui("do:"), this), 2, 1);
    grid->addWidget(dODSpec, 3, 0);
    grid->addWidget(dDOSpec, 3, 1);
    grid->addWidget(new QLabel(ui("Banka prijemno mesto:"), this), 4, 0, 1, 2);
    grid->addWidget(cbBankeSpec, 5, 0, 1, 2);
    grid->addWidget(SpeedButton8, 5, 2);
    grid->addWidget(new QLabel(ui("Datum kreiranja specifikacija i naloga:"), this), 6, 0, 1, 2);
    grid->addWidget(dDOSpec1, 7, 0);
    grid->addWidget(new QLabel(ui("Datum dospeća naloga:"), this), 8, 0, 1, 2);
    grid->addWidget(ValutaNaloga, 9, 0);
    // makeDialogButtons sets BitBtn1 and BitBtn2 through the pointers, so it must run before the
    // connections and tab order that use them. Only BitBtn1 gets a handler in this file.
    QHBoxLayout* buttons = makeDialogButtons(this, ui("Zatvori"), &BitBtn1, &BitBtn2);
    grid->addLayout(buttons, 10, 0, 1, 3);

    connect(BitBtn1, &QPushButton::clicked, this,
            guardedSlot(prompts_, this, &TAddSpec::BitBtn1Click));
    connect(SpeedButton6, &QToolButton::clicked, this,
            guardedSlot(prompts_, this, &TAddSpec::SpeedButton6Click));
    connect(SpeedButton8, &QToolButton::clicked, this,
            guardedSlot(prompts_, this, &TAddSpec::SpeedButton8Click));
    setTabOrder(cbFirmaSpec, dODSpec);
    setTabOrder(dODSpec, dDOSpec);
    setTabOrder(dDOSpec, cbBankeSpec);
    setTabOrder(cbBankeSpec, dDOSpec1);
    setTabOrder(dDOSpec1, ValutaNaloga);
    setTabOrder(ValutaNaloga, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    // Enter in a field moves to the next control, as in every dialog.
    for (QWidget* field : std::initializer_list<QWidget*>{cbFirmaSpec, dODSpec, dDOSpec,
                                                          cbBankeSpec, dDOSpec1, ValutaNaloga}) {
        enterMovesFocus(field);
    }
    // The size never goes below 393 by 328 but grows to the layout's hint: a hint of 410 by 300
    // gives 410 by 328.
    setFixedSize(std::max(393, sizeHint().width()), std::max(328, sizeHint().height()));
}

void TAddSpec::BitBtn1Click() {
    // A firm is required as the bank is: the run needs one to read its id.
    if (cbFirmaSpec->currentIndex() < 0) {
        prompts_.warning(ui("Upozorenje"), ui("Niste izabrali firmu!"));
        cbFirmaSpec->setFocus();
        return;
    }
    // Index 0 is rejected here as well as -1, so the bank box's first entry never counts as a
    // choice, while the firm box accepts its first entry.
    if (cbBankeSpec->currentIndex() < 1) {
        prompts_.warning(ui("Upozorenje"), ui("Niste izabrali banku za prijemno mesto!"));
        cbBankeSpec->setFocus();
        return;
    }
    // This is reached only past both checks. A failed check keeps the dialog open with focus on
    // the box at fault.
    accept();
}

void TAddSpec::SpeedButton6Click() {
    IzaberiPretragom(prompts_, this, cbFirmaSpec, ui("PRETAGA FIRMI"), false);
}

void TAddSpec::SpeedButton8Click() {
    IzaberiPretragom(prompts_, this, cbBankeSpec, ui("PRETAGA BANAKA"), false);
}
