/*
 * Runs the firms tab: a list of firms above a list of the business units of the selected firm,
 * each with its own add, edit and delete buttons. Selecting a firm reloads the lower list from
 * storage through ListaFirmeSelectItem, and UcitajFirme calls it as well, so units are loaded
 * after firms. Each handler works through Registri with the connection and transaction objects
 * held in Okruzenje, then patches the affected row instead of reloading. Key requests on either
 * list are routed through the matching button's click, which Qt ignores on a disabled button.
 */
#include "gui/registers/TFirmeStrana.h"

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
#include "gui/registers/TAddFirme.h"

namespace {

// Functions, not constants: a text is taken in the interface's script,
// known only once the program runs.
QString hintListe() {
    return ui(
        "Evidencija firmi i njenih poslovnih jedinica ( INS-Novi unos, ENTER-Korekcija, "
        "DEL-Brisanje )");
}

// Shared by both delete handlers.
QString pitanjeBrisanja() {
    return ui("Sigurno želite obrisati selektovanu stavku?");
}

// Texts for columns 1 to 4 in list order; BitBtn3Click reads columns 1 to 3 back as name, address
// and place. The account column here comes from f.brRn(), while UcitajFirme fills it from the
// loaded row's brRn, so both must give the same text for a row to look the same after an edit.
QStringList tekstoviFirme(const Registri::Firma& f) {
    return {f.naziv, f.adresa, f.mesto, f.brRn()};
}

// Columns 1 to 5 in this order; BitBtn6Click reads text(1) to text(5) back in the same order.
QStringList tekstoviJedinice(const Registri::Jedinica& j) {
    return {j.naziv, j.adresa, j.mesto, j.oznaka, j.oznWings};
}

// A list with its three buttons to the right, top to bottom.
QGroupBox* grupa(QWidget* parent, const QString& title, RecordList* list,
                 std::initializer_list<QPushButton*> buttons) {
    // The list spans four grid rows while the buttons take rows 0 to 2; row 3 stretches, so the
    // buttons stay together at the top, and column 0 takes all extra width.
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    grid->addWidget(list, 0, 0, 4, 1);
    int row = 0;
    for (QPushButton* b : buttons) {
        b->setParent(box);
        grid->addWidget(b, row++, 1);
    }
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    return box;
}

}  // namespace

TFirmeStrana::TFirmeStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet1"));
    ListaFirme = new RecordList(QStringLiteral("ListaFirme"),
                                {{ui("Br."), 40},
                                 {ui("NAZIV FIRME"), 250},
                                 {ui("ADRESA"), 150},
                                 {ui("MESTO"), 120},
                                 {ui("BR.RAČUNA"), 160}},
                                this);
    ListaJedinice = new RecordList(QStringLiteral("ListaJedinice"),
                                   {{ui("Br."), 40},
                                    {ui("NAZIV JEDINICE"), 340},
                                    {ui("ADRESA"), 150},
                                    {ui("MESTO"), 120},
                                    {ui("OZNAKA"), 80},
                                    {ui("OZNAKA WWINGS"), 100, true}},
                                   this);
    setHint(ListaFirme, hintListe());
    setHint(ListaJedinice, hintListe());
    BitBtn1 =
        makeCommandButton(this, QStyle::SP_FileDialogNewFolder, "BitBtn1", ui("Unos nove firme"));
    BitBtn3 = makeCommandButton(this, QStyle::SP_FileDialogDetailedView, "BitBtn3",
                                ui("Korekcija podataka firme"));
    BitBtn2 =
        makeCommandButton(this, QStyle::SP_TrashIcon, "BitBtn2", ui("Brisanje firme sa liste"));
    BitBtn4 = makeCommandButton(this, QStyle::SP_FileDialogNewFolder, "BitBtn4",
                                ui("Unos nove poslovne jedinice"));
    BitBtn6 = makeCommandButton(this, QStyle::SP_FileDialogDetailedView, "BitBtn6",
                                ui("Korekcija podataka poslovne jedinice"));
    BitBtn5 = makeCommandButton(this, QStyle::SP_TrashIcon, "BitBtn5",
                                ui("Brisanje poslovne jedinice sa liste"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        grupa(this, ui("Evidencija firmi: "), ListaFirme, {BitBtn1, BitBtn3, BitBtn2}), 1);
    layout->addWidget(grupa(this, ui("Evidencija poslovnih jedinica:  "), ListaJedinice,
                            {BitBtn4, BitBtn6, BitBtn5}),
                      1);

    connect(BitBtn1, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TFirmeStrana::BitBtn1Click));
    connect(BitBtn3, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TFirmeStrana::BitBtn3Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TFirmeStrana::BitBtn2Click));
    connect(BitBtn4, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TFirmeStrana::BitBtn4Click));
    connect(BitBtn6, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TFirmeStrana::BitBtn6Click));
    connect(BitBtn5, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TFirmeStrana::BitBtn5Click));
    connect(ListaFirme, &RecordList::insertRequested, BitBtn1, &QAbstractButton::click);
    connect(ListaFirme, &RecordList::editRequested, BitBtn3, &QAbstractButton::click);
    connect(ListaFirme, &RecordList::deleteRequested, BitBtn2, &QAbstractButton::click);
    connect(ListaJedinice, &RecordList::insertRequested, BitBtn4, &QAbstractButton::click);
    connect(ListaJedinice, &RecordList::editRequested, BitBtn6, &QAbstractButton::click);
    connect(ListaJedinice, &RecordList::deleteRequested, BitBtn5, &QAbstractButton::click);
    // Any change of the firm selection reloads or clears the unit list.
    connect(ListaFirme, &QTreeWidget::itemSelectionChanged, this,
            guardedSlot(okruzenje_.prompts, this, &TFirmeStrana::ListaFirmeSelectItem));
}

void TFirmeStrana::UcitajFirme() {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    std::vector<std::pair<qint64, QStringList>> rows;
    for (const Registri::RedFirme& f : Registri::ucitajFirme(okruzenje_.SQLite3Konekcija)) {
        // Loaded rows are not Registri::Firma values, so their texts are built here in the same
        // column order as tekstoviFirme.
        rows.push_back({f.id, {f.naziv, f.adresa, f.mesto, f.brRn}});
    }
    ListaFirme->fill(rows);
    // Called directly so the unit list matches the firm selection after the refill, whether or not
    // fill emitted a selection change.
    ListaFirmeSelectItem();
}

void TFirmeStrana::UcitajJedinice(qint64 idFirme) {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    std::vector<std::pair<qint64, QStringList>> rows;
    for (const Registri::Jedinica& j :
         Registri::ucitajJedinice(okruzenje_.SQLite3Konekcija, idFirme)) {
        rows.push_back({j.id, tekstoviJedinice(j)});
    }
    ListaJedinice->fill(rows);
}

void TFirmeStrana::ListaFirmeSelectItem() {
    // With no firm selected the unit list is emptied rather than left showing another firm's
    // units.
    if (const QTreeWidgetItem* row = ListaFirme->selectedRow()) {
        UcitajJedinice(RecordList::rowId(row));
    } else {
        ListaJedinice->clear();
    }
}

void TFirmeStrana::BitBtn1Click() {
    TAddFirme dlg(TAddFirme::Rezim::Firma, okruzenje_.prompts, window());
    dlg.setWindowTitle(ui("Unos nove firme"));
    if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
        return;
    }
    const Registri::Firma f = dlg.firma();
    // The id returned by storage becomes the row's id for later edits, deletions and unit loading.
    const qint64 id = Registri::dodajFirmu(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, f);
    ListaFirme->addRow(id, tekstoviFirme(f));
}

void TFirmeStrana::BitBtn3Click() {
    QTreeWidgetItem* row = ListaFirme->selectedRow();
    if (!row) {
        return;
    }
    const qint64 id = RecordList::rowId(row);
    TAddFirme dlg(TAddFirme::Rezim::Firma, okruzenje_.prompts, window());
    dlg.setWindowTitle(ui("Korekcija podataka firme"));
    // A full read supplies the account list and its selected index, which the dialog needs to edit
    // accounts.
    Registri::Firma f = Registri::procitajFirmu(okruzenje_.SQLite3Konekcija, id);
    // Name, address and place as the list shows them.
    f.naziv = row->text(1);
    f.adresa = row->text(2);
    f.mesto = row->text(3);
    dlg.postaviFirmu(f);
    if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
        return;
    }
    // The values shown when the dialog opened, including the list's texts, go to izmeniFirmu as
    // the old data beside the edited firm.
    const Registri::Firma procitana = f;
    f = dlg.firma();
    // firma() leaves the id unset, so it is restored here.
    f.id = id;
    if (prikaziOdbijanje(okruzenje_.prompts,
                         Registri::izmeniFirmu(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije,
                                               procitana, f),
                         ui("Greška"))) {
        return;
    }
    // The row is updated only after storage accepted the change.
    ListaFirme->setTexts(row, tekstoviFirme(f));
}

void TFirmeStrana::BitBtn2Click() {
    QTreeWidgetItem* row = ListaFirme->selectedRow();
    if (!row || !okruzenje_.prompts.question(ui("Provera"), pitanjeBrisanja())) {
        return;
    }
    // The copy is made before the delete is tried, even if storage then refuses it.
    okruzenje_.NapraviKopijuPreBrisanja();
    if (prikaziOdbijanje(okruzenje_.prompts,
                         Registri::obrisiFirmu(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije,
                                               RecordList::rowId(row)),
                         ui("Greška"))) {
        return;
    }
    delete row;
}

void TFirmeStrana::BitBtn4Click() {
    // A new unit needs a firm to belong to; without a selected firm the user is told and no dialog
    // opens.
    const QTreeWidgetItem* firma = ListaFirme->selectedRow();
    if (!firma) {
        okruzenje_.prompts.message(
            ui("Niate selektovalli firmu za koju želite dodati poslovnu jedinicu!"));
        return;
    }
    TAddFirme dlg(TAddFirme::Rezim::Jedinica, okruzenje_.prompts, window());
    dlg.setWindowTitle(ui("Unos nove poslovne jedinice"));
    if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
        return;
    }
    Registri::Jedinica j = dlg.jedinica();
    // The owning firm's id comes from the selected firm row, since jedinica() does not fill
    // idFirme.
    j.idFirme = RecordList::rowId(firma);
    const qint64 id =
        Registri::dodajJedinicu(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, j);
    ListaJedinice->addRow(id, tekstoviJedinice(j));
}

void TFirmeStrana::BitBtn6Click() {
    QTreeWidgetItem* row = ListaJedinice->selectedRow();
    if (!row) {
        return;
    }
    TAddFirme dlg(TAddFirme::Rezim::Jedinica, okruzenje_.prompts, window());
    dlg.setWindowTitle(ui("Korekcija podataka posl.jedinice"));
    // The old values come from the row's five texts, with the first and last members set to 0.
    const Registri::Jedinica procitana{
        0, row->text(1), row->text(2), row->text(3), row->text(4), row->text(5), 0};
    dlg.postaviJedinicu(procitana);
    if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
        return;
    }
    Registri::Jedinica j = dlg.jedinica();
    // jedinica() leaves the id unset, so it is taken from the row.
    j.id = RecordList::rowId(row);
    if (prikaziOdbijanje(okruzenje_.prompts,
                         Registri::izmeniJedinicu(okruzenje_.SQLite3Konekcija,
                                                  okruzenje_.Transakcije, procitana, j),
                         ui("Greška"))) {
        return;
    }
    ListaJedinice->setTexts(row, tekstoviJedinice(j));
}

void TFirmeStrana::BitBtn5Click() {
    QTreeWidgetItem* row = ListaJedinice->selectedRow();
    if (!row || !okruzenje_.prompts.question(ui("Provera"), pitanjeBrisanja())) {
        return;
    }
    // As with firms, the copy comes before the delete is tried.
    okruzenje_.NapraviKopijuPreBrisanja();
    if (prikaziOdbijanje(okruzenje_.prompts,
                         Registri::obrisiJedinicu(okruzenje_.SQLite3Konekcija,
                                                  okruzenje_.Transakcije, RecordList::rowId(row)),
                         ui("Greška"))) {
        return;
    }
    delete row;
}

// All six buttons, for firms and units alike, follow the same o.registri flag.
void TFirmeStrana::PrimeniOvlascenja(const Ovlascenja& o) {
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6}) {
        dozvoliPoUlozi(b, o.registri);
    }
    // A list whose commands the role may not run offers no keys for them.
    if (!o.registri) {
        const QString hint = ui(" Evidencija firmi i njenih poslovnih jedinica (samo pregled)");
        setHint(ListaFirme, hint);
        setHint(ListaJedinice, hint);
    }
}
