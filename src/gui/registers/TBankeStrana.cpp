/*
 * Runs the banks tab: a RecordList of banks with insert, edit and delete buttons, each backed by a
 * Registri call on the connection and transaction objects held in Okruzenje. UcitajBanke fills the
 * list from storage, and the button handlers then keep it in step one row at a time rather than
 * reloading. An edit or deletion leaves the list untouched when prikaziOdbijanje returns true for
 * the storage result.
 */
#include "gui/registers/TBankeStrana.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/common/Natpis.h"
#include "core/data/Ovlascenja.h"
#include "core/registers/Registri.h"
#include "gui/app/Tucitavanje.h"
#include "gui/common/Buttons.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Hint.h"
#include "gui/common/PrikazOdbijanja.h"
#include "gui/common/Prompts.h"
#include "gui/common/RecordList.h"
#include "gui/registers/TAddBanke.h"

namespace {
// Texts for the row's columns after Br., in list order; BitBtn9Click reads them back as columns 1
// to 3, so this order and that read must match.
QStringList tekstoviBanke(const Registri::Banka& b) {
    return {b.naziv, b.mesto, b.brRn};
}
}  // namespace

TBankeStrana::TBankeStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet2"));
    ListaBanke = new RecordList(
        QStringLiteral("ListaBanke"),
        {{ui("Br."), 40}, {ui("NAZIV BANKE"), 340}, {ui("MESTO"), 120}, {ui("BR.RAČUNA"), 200}},
        this);
    setHint(ListaBanke, ui(" Evidencija banaka (INS-Novi unos, ENTER-Korekcija, DEL-Brisanje)"));
    BitBtn7 =
        makeCommandButton(this, QStyle::SP_FileDialogNewFolder, "BitBtn7", ui("Unos nove banke"));
    BitBtn9 = makeCommandButton(this, QStyle::SP_FileDialogDetailedView, "BitBtn9",
                                ui("Korekcija podataka banke"));
    BitBtn8 =
        makeCommandButton(this, QStyle::SP_TrashIcon, "BitBtn8", ui("Brisanje banke sa liste"));

    auto* box = new QGroupBox(ui("Evidencija banaka:  "), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(ListaBanke, 0, 0, 4, 1);
    grid->addWidget(BitBtn7, 0, 1);
    grid->addWidget(BitBtn9, 1, 1);
    grid->addWidget(BitBtn8, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);

    connect(BitBtn7, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TBankeStrana::BitBtn7Click));
    connect(BitBtn9, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TBankeStrana::BitBtn9Click));
    connect(BitBtn8, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TBankeStrana::BitBtn8Click));
    // Key requests go through click(), which Qt ignores on a disabled button, so a key does only
    // what its button may do.
    connect(ListaBanke, &RecordList::insertRequested, BitBtn7, &QAbstractButton::click);
    connect(ListaBanke, &RecordList::editRequested, BitBtn9, &QAbstractButton::click);
    connect(ListaBanke, &RecordList::deleteRequested, BitBtn8, &QAbstractButton::click);
}

void TBankeStrana::UcitajBanke() {
    // The Prikaz object lives for the whole load, from the query until the list is filled.
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    std::vector<std::pair<qint64, QStringList>> rows;
    for (const Registri::Banka& b : Registri::ucitajBanke(okruzenje_.SQLite3Konekcija)) {
        rows.push_back({b.id, tekstoviBanke(b)});
    }
    ListaBanke->fill(rows);
}

void TBankeStrana::BitBtn7Click() {
    TAddBanke dlg(okruzenje_.prompts, window());
    dlg.setWindowTitle(ui("Unos nove banke"));
    if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
        return;
    }
    const Registri::Banka b = dlg.banka();
    // The id returned by storage becomes the row's id, which the edit and delete handlers later
    // read back with rowId.
    const qint64 id = Registri::dodajBanku(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, b);
    ListaBanke->addRow(id, tekstoviBanke(b));
}

void TBankeStrana::BitBtn9Click() {
    QTreeWidgetItem* row = ListaBanke->selectedRow();
    if (!row) {
        return;
    }
    TAddBanke dlg(okruzenje_.prompts, window());
    dlg.setWindowTitle(ui("Korekcija podataka banke"));
    // The dialog starts from the row's texts rather than a fresh read; the same values go to
    // izmeniBanku as the old data beside the edited bank.
    const Registri::Banka procitana{0, row->text(1), row->text(2), row->text(3)};
    dlg.postaviBanku(procitana);
    if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
        return;
    }
    Registri::Banka b = dlg.banka();
    // The dialog does not carry the id, so it is taken from the row.
    b.id = RecordList::rowId(row);
    if (prikaziOdbijanje(okruzenje_.prompts,
                         Registri::izmeniBanku(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije,
                                               procitana, b),
                         ui("Greška"))) {
        return;
    }
    ListaBanke->setTexts(row, tekstoviBanke(b));
}

void TBankeStrana::BitBtn8Click() {
    QTreeWidgetItem* row = ListaBanke->selectedRow();
    if (!row || !okruzenje_.prompts.question(ui("Provera"),
                                             ui("Sigurno želite obrisati selektovanu stavku?"))) {
        return;
    }
    // The copy is made before the delete is tried, so it happens even when storage then refuses.
    okruzenje_.NapraviKopijuPreBrisanja();
    if (prikaziOdbijanje(okruzenje_.prompts,
                         Registri::obrisiBanku(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije,
                                               RecordList::rowId(row)),
                         ui("Greška"))) {
        return;
    }
    // Deleting the item removes it from the tree; this runs only after storage accepted the
    // deletion.
    delete row;
}

void TBankeStrana::PrimeniOvlascenja(const Ovlascenja& o) {
    for (QPushButton* b : {BitBtn7, BitBtn8, BitBtn9}) {
        dozvoliPoUlozi(b, o.registri);
    }
    if (!o.registri) {
        setHint(ListaBanke, ui(" Evidencija banaka (samo pregled)"));
    }
}
