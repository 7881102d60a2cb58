/*
 * Shows cheque specifications filtered by firm, drawee bank, receiving bank and a date range, and
 * lists the cheques of the one selected specification below; it also offers creation, deletion,
 * printing and a clipboard export. Filter edits, searches and the Filter button lead to
 * UcitajSpecifikacije, which refills the upper list, keeps each row's amount in an item role and
 * selects the first row. The selection signal then reloads the cheque list and the status totals.
 * Creation runs TAddSpec and reloads, while deletions change the lists in place only after the
 * database call succeeds. The boxes stay empty until PopuniFilterSpecifikacija fills them, and all
 * data work goes through okruzenje_'s connection, remembered ids, options and prompts.
 */
#include "gui/specifications/TSpecifikacijeStrana.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/Opcije.h"
#include "core/app/ZapamceniId.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/data/Ovlascenja.h"
#include "core/exchange/Wings.h"
#include "core/print/Izvestaji.h"
#include "core/print/Virmani.h"
#include "core/registers/Registri.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "core/specifications/Specifikacije.h"
#include "gui/app/Tucitavanje.h"
#include "gui/common/Buttons.h"
#include "gui/common/DateField.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/FilterBox.h"
#include "gui/common/Hint.h"
#include "gui/common/IdCombo.h"
#include "gui/common/PrikazOdbijanja.h"
#include "gui/common/Prompts.h"
#include "gui/common/RecordList.h"
#include "gui/common/TotalsBar.h"
#include "gui/common/WaitCursor.h"
#include "gui/print/Stampa.h"
#include "gui/registers/TFindObj.h"
#include "gui/specifications/TAddSpec.h"

TSpecifikacijeStrana::TSpecifikacijeStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet4"));
    auto* layout = new QVBoxLayout(this);
    auto* filter = new QGroupBox(ui("Filer/pretraga: "), this);
    filter->setObjectName(QStringLiteral("GroupBox7"));
    auto* grid = new QGridLayout(filter);
    // Each filter box gets the same reload, run through guarded with the page's prompts, in
    // addition to the activated connections made below.
    const auto reload = [this] { guarded(okruzenje_.prompts, [this] { UcitajSpecifikacije(); }); };
    const FilterBox firma = makeFilterBox(filter, QStringLiteral("cbFirmaSpec"),
                                          QStringLiteral("SpeedButton6"), reload);
    const FilterBox trasat = makeFilterBox(filter, QStringLiteral("cbBankeSpec"),
                                           QStringLiteral("SpeedButton8"), reload);
    const FilterBox prijemno =
        makeFilterBox(filter, QStringLiteral("cbBankePM"), QStringLiteral("SpeedButton9"), reload);
    cbFirmaSpec = firma.box;
    cbBankeSpec = trasat.box;
    cbBankePM = prijemno.box;
    SpeedButton6 = firma.search;
    SpeedButton8 = trasat.search;
    SpeedButton9 = prijemno.search;
    dODSpec = makeDateField(filter, QStringLiteral("dODSpec"));
    dDOSpec = makeDateField(filter, QStringLiteral("dDOSpec"));
    SpeedButton5 =
        new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), ui("Filter"), filter);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));

    grid->addWidget(new QLabel(ui("Firma:"), filter), 0, 0);
    grid->addLayout(firma.row, 0, 1);
    grid->addWidget(new QLabel(ui("Trasat:"), filter), 1, 0);
    grid->addLayout(trasat.row, 1, 1);
    grid->addWidget(new QLabel(ui("Prijemno mesto:"), filter), 2, 0);
    grid->addLayout(prijemno.row, 2, 1);
    grid->addWidget(new QLabel(ui("Datum  od:"), filter), 0, 2);
    grid->addWidget(dODSpec, 0, 3);
    grid->addWidget(new QLabel(ui("do"), filter), 1, 2);
    grid->addWidget(dDOSpec, 1, 3);
    grid->addWidget(SpeedButton5, 0, 4, 2, 1);
    grid->setColumnStretch(1, 1);

    // The amount sits in column 6, the index that the header alignment, each row's alignment and
    // BitBtn18Click's text update all use.
    ListaSpecifikacija = new RecordList(QStringLiteral("ListaSpecifikacija"),
                                        {{ui("Br."), 40, false, true},
                                         {ui("DATUM"), 75, false, true},
                                         {ui("BR.SPEC."), 60, false, true},
                                         {ui("FIRMA"), 170},
                                         {ui("TRASAT"), 170},
                                         {ui("PRIJEMNO MESTO"), 140},
                                         {ui("IZNOS"), 80, false, true}},
                                        this);
    ListaSpecifikacijaCekovi = new RecordList(QStringLiteral("ListaSpecifikacijaCekovi"),
                                              {{ui("Br."), 40, false, true},
                                               {ui("OZNAKA"), 80, false, true},
                                               {ui("SER.BROJ"), 140, false, true},
                                               {ui("BR.RAČUNA"), 200, false, true},
                                               {ui("DATUM"), 100, false, true},
                                               {ui("IZNOS"), 120, false, true}},
                                              this);
    // Several specifications can be selected for printing, export or deletion. With more than one
    // selected, ListaSpecifikacijaSelectItem leaves the cheque list empty.
    for (RecordList* list : {ListaSpecifikacija, ListaSpecifikacijaCekovi}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    // Firm, drawee and receiving bank share what the columns sized to their
    // texts leave.
    ListaSpecifikacija->shareWidthByContent();
    // These header alignments match those set on each item when the lists are filled.
    ListaSpecifikacija->headerItem()->setTextAlignment(6, Qt::AlignRight);
    ListaSpecifikacijaCekovi->headerItem()->setTextAlignment(4, Qt::AlignCenter);
    ListaSpecifikacijaCekovi->headerItem()->setTextAlignment(5, Qt::AlignRight);
    setHint(ListaSpecifikacija,
            ui(" Evidencija specifikacija čekova (INS-Novi unos, ENTER-Korekcija, DEL-Brisanje, "
               "Ctr+S-štampa pojed.spec., Ctr+Z-štampa zbirne spec.)"));
    setHint(ListaSpecifikacijaCekovi,
            ui(" Evidencija čekova izabrane specifikacije (DEL-Brisanje)"));

    BitBtn13 = makeCommandButton(this, QStyle::SP_FileDialogNewFolder, "BitBtn13",
                                 ui("Automatsko kreiranje čekova"));
    BitBtn14 =
        makeCommandButton(this, QStyle::SP_TrashIcon, "BitBtn14", ui("Brisanje specifikacije"));
    BitBtn18 = makeCommandButton(this, QStyle::SP_TrashIcon, "BitBtn18",
                                 ui("Brisanje selektovanog čeko sa specifikacije"));
    StatusSpec = new TotalsBar(QStringLiteral("StatusSpec"), this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each submenu: "all" (which selects every row first) and "selected".
    using Handler = void (TSpecifikacijeStrana::*)();
    // Every call below passes handlers, so all four submenus are active. Only the "all" action
    // takes a shortcut, so Ctrl+S and Ctrl+Z select every row before printing.
    auto submenu = [this](const QString& title, const char* allName, const QString& all,
                          Handler allHandler, const char* selectedName, const QString& selected,
                          Handler selectedHandler, const QKeySequence& shortcut) {
        QMenu* m = PopupMenu1->addMenu(title);
        QAction* a = m->addAction(all);
        a->setObjectName(QLatin1String(allName));
        QAction* s = m->addAction(selected);
        s->setObjectName(QLatin1String(selectedName));
        if (allHandler) {
            connect(a, &QAction::triggered, this,
                    guardedSlot(okruzenje_.prompts, this, allHandler));
            connect(s, &QAction::triggered, this,
                    guardedSlot(okruzenje_.prompts, this, selectedHandler));
        } else {
            // Arrives with its own work; until then present but inactive.
            a->setEnabled(false);
            s->setEnabled(false);
        }
        if (!shortcut.isEmpty()) {
            // The shortcut works in the list, not only in the open menu.
            a->setShortcut(shortcut);
            // WidgetWithChildrenShortcut limits the key to focus inside the list, so it does not
            // reach these actions while focus is elsewhere on the page.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            ListaSpecifikacija->addAction(a);
        }
    };
    submenu(ui("Specifikacija čekova"), "MenuItem5", ui("Štampaj sve"),
            &TSpecifikacijeStrana::MenuItem5Click, "MenuItem6", ui("Štampaj selektovano"),
            &TSpecifikacijeStrana::MenuItem6Click, QKeySequence(Qt::CTRL | Qt::Key_S));
    submenu(ui("Zbirna specifikacija"), "MenuItem7", ui("Štampaj sve"),
            &TSpecifikacijeStrana::MenuItem7Click, "MenuItem8", ui("Štampaj selektovano"),
            &TSpecifikacijeStrana::MenuItem8Click, QKeySequence(Qt::CTRL | Qt::Key_Z));
    submenu(ui("Rekapitulacija po jedinicana"), "MenuItem20", ui("Štampaj sve"),
            &TSpecifikacijeStrana::MenuItem20Click, "MenuItem21", ui("Štampaj selektovano"),
            &TSpecifikacijeStrana::MenuItem21Click, {});
    submenu(ui("Virmani"), "MenuItem4", ui("Štampaj sve"), &TSpecifikacijeStrana::MenuItem4Click,
            "MenuItem9", ui("Štampaj selektovane"), &TSpecifikacijeStrana::MenuItem9Click, {});
    PopupMenu1->addSeparator();
    // The export has a single action with no "all" variant: it sends only the currently selected
    // specifications.
    QMenu* izvoz = PopupMenu1->addMenu(ui("Izvoz čekova"));
    QAction* wings = izvoz->addAction(ui("Wings transfer (clipboard)"));
    wings->setObjectName(QStringLiteral("MenuItem12"));
    connect(wings, &QAction::triggered, this,
            guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::MenuItem12Click));
    ListaSpecifikacija->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListaSpecifikacija, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                // The request position is in viewport coordinates, so it is mapped from the
                // viewport, not the list, to place the menu at the cursor.
                PopupMenu1->popup(ListaSpecifikacija->viewport()->mapToGlobal(at));
            });

    auto* box = new QGroupBox(ui("Evidencija specifikacija čekova:  "), this);
    auto* body = new QGridLayout(box);
    body->addWidget(filter, 0, 0, 1, 2);
    body->addWidget(ListaSpecifikacija, 1, 0, 3, 1);
    body->addWidget(BitBtn13, 1, 1);
    body->addWidget(BitBtn14, 2, 1);
    body->addWidget(ListaSpecifikacijaCekovi, 4, 0, 2, 1);
    body->addWidget(BitBtn18, 4, 1);
    body->addWidget(StatusSpec, 6, 0, 1, 2);
    // Spare height is split 3 to 2 between the specification list (rows 1 to 3) and the cheque
    // list (rows 4 and 5).
    body->setRowStretch(3, 3);
    body->setRowStretch(5, 2);
    body->setColumnStretch(0, 1);
    filter->setParent(box);
    layout->addWidget(box);

    for (QComboBox* box : {cbFirmaSpec, cbBankeSpec, cbBankePM}) {
        // activated is emitted only for a user's choice, not for a selection set from code.
        connect(box, &QComboBox::activated, this,
                guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::cbBankeSpecChange));
    }
    for (QDateEdit* date : {dODSpec, dDOSpec}) {
        // Dates set from code are wrapped in QSignalBlocker in PostaviPocetneDatume and
        // BitBtn13Click, so this connection does not react to them.
        connect(date, &QDateEdit::userDateChanged, this,
                guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::cbBankeSpecChange));
    }
    connect(SpeedButton5, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::SpeedButton5Click));
    connect(SpeedButton6, &QToolButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::SpeedButton6Click));
    connect(SpeedButton8, &QToolButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::SpeedButton8Click));
    connect(SpeedButton9, &QToolButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::SpeedButton9Click));
    connect(BitBtn13, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::BitBtn13Click));
    connect(BitBtn14, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::BitBtn14Click));
    connect(BitBtn18, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::BitBtn18Click));
    // The insert and delete requests press the buttons, so keys and buttons share one handler, and
    // a button disabled by PrimeniOvlascenja ignores click().
    connect(ListaSpecifikacija, &RecordList::insertRequested, BitBtn13, &QAbstractButton::click);
    connect(ListaSpecifikacija, &RecordList::deleteRequested, BitBtn14, &QAbstractButton::click);
    connect(ListaSpecifikacijaCekovi, &RecordList::deleteRequested, BitBtn18,
            &QAbstractButton::click);
    connect(ListaSpecifikacija, &RecordList::selectAllRequested, this,
            [this] { guarded(okruzenje_.prompts, [this] { izaberiSve(ListaSpecifikacija); }); });
    connect(ListaSpecifikacijaCekovi, &RecordList::selectAllRequested, this, [this] {
        guarded(okruzenje_.prompts, [this] { izaberiSve(ListaSpecifikacijaCekovi); });
    });
    // This slot is connected first, so it runs before the status recount below: Qt calls slots in
    // connection order.
    connect(
        ListaSpecifikacija, &QTreeWidget::itemSelectionChanged, this,
        guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::ListaSpecifikacijaSelectItem));
    // The status line follows the selection however it changes: a click
    // inside a selection (taken when the button is released), Alt+A,
    // "Štampaj sve".
    connect(ListaSpecifikacija, &QTreeWidget::itemSelectionChanged, this,
            guardedSlot(okruzenje_.prompts, this, &TSpecifikacijeStrana::OsveziStatusSpec));
}

// Sets the filter to the whole calendar year of the given day and does not reload the list.
void TSpecifikacijeStrana::PostaviPocetneDatume(const QDate& today) {
    // Dates set from code are no change of the filter.
    const QSignalBlocker b1(dODSpec);
    const QSignalBlocker b2(dDOSpec);

    dODSpec->setDate(QDate(today.year(), 1, 1));
    dDOSpec->setDate(QDate(today.year(), 12, 31));
}

void TSpecifikacijeStrana::PopuniFilterSpecifikacija() {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    // The bank names are read once and fill both bank boxes.
    const std::vector<Registri::Naziv> banke = Registri::naziviBanaka(okruzenje_.SQLite3Konekcija);
    IdCombo::fillWithAll(cbFirmaSpec, Registri::naziviFirmi(okruzenje_.SQLite3Konekcija));
    IdCombo::fillWithAll(cbBankeSpec, banke);
    IdCombo::fillWithAll(cbBankePM, banke);
    IdCombo::select(cbFirmaSpec, okruzenje_.zapamceno.IdFirmeDef);
    // The drawee box always starts at "all", while the firm and receiving-bank boxes return to
    // their remembered ids.
    IdCombo::select(cbBankeSpec, IdCombo::all);
    IdCombo::select(cbBankePM, okruzenje_.zapamceno.idBankaPMDef);
    // The list is loaded here directly rather than through the boxes' signals.
    UcitajSpecifikacije();
}

void TSpecifikacijeStrana::cbBankeSpecChange() {
    // autoFil gates only the reload. The remembered ids below follow the boxes either way, the
    // drawee box is not remembered, and the Filter button reloads regardless.
    if (okruzenje_.autoFil()) {
        UcitajSpecifikacije();
    }
    // The creation dialog and the next start offer what the filter shows; a
    // box with nothing selected keeps the remembered id.
    ZapamceniId& z = okruzenje_.zapamceno;
    if (cbFirmaSpec->currentIndex() >= 0) {
        z.IdFirmeDef = IdCombo::selectedId(cbFirmaSpec);
    }
    if (cbBankePM->currentIndex() >= 0) {
        z.idBankaPMDef = IdCombo::selectedId(cbBankePM);
    }
}

void TSpecifikacijeStrana::SpeedButton5Click() {
    UcitajSpecifikacije();
}

void TSpecifikacijeStrana::SpeedButton6Click() {
    // The firm and receiving-bank searches reload when the search returns true. The drawee search
    // in SpeedButton8Click does not, so its choice applies at the next reload.
    if (IzaberiPretragom(okruzenje_.prompts, window(), cbFirmaSpec, ui("PRETAGA FIRMI"), true)) {
        UcitajSpecifikacije();
    }
}

void TSpecifikacijeStrana::SpeedButton8Click() {
    IzaberiPretragom(okruzenje_.prompts, window(), cbBankeSpec, ui("PRETAGA BANAKA"), true);
}

void TSpecifikacijeStrana::SpeedButton9Click() {
    if (IzaberiPretragom(okruzenje_.prompts, window(), cbBankePM, ui("PRETAGA BANAKA"), true)) {
        UcitajSpecifikacije();
    }
}

// Gathers the current box ids and dates. Loading and most reports read the filter through this one
// method.
Specifikacije::Filter TSpecifikacijeStrana::filter() const {
    Specifikacije::Filter f;
    f.idFirme = IdCombo::selectedId(cbFirmaSpec);
    f.idTrasata = IdCombo::selectedId(cbBankeSpec);
    f.idPrijemno = IdCombo::selectedId(cbBankePM);
    f.od = dODSpec->date();
    f.doDatuma = dDOSpec->date();
    return f;
}

namespace {
// vrednostRole holds the numeric amount on column 0 beside the formatted text, so totals add
// numbers instead of parsing text. idSpecRole is set only on cheque rows and names their
// specification.
constexpr int vrednostRole = Qt::UserRole + 1;
constexpr int idSpecRole = Qt::UserRole + 2;
}  // namespace

void TSpecifikacijeStrana::UcitajSpecifikacije() {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    const std::vector<Specifikacije::Red> rows =
        Specifikacije::UcitajSpecifikacije(okruzenje_.SQLite3Konekcija, filter());
    std::vector<std::pair<qint64, QStringList>> texts;
    texts.reserve(rows.size());
    for (const Specifikacije::Red& r : rows) {
        // Each row is keyed by the specification id, which RecordList::rowId later returns for
        // selection, deletion and matching.
        texts.push_back({r.spec.id,
                         {Format::datum(r.datum), QString::number(r.br), r.firma, r.trasat,
                          r.pmBanka, Format::iznos(r.spec.vrednost)}});
    }
    {
        // While the list is refilled its selection signals are blocked, so neither the cheque
        // reload nor the status recount sees a half-built list. Both are triggered explicitly
        // below.
        const QSignalBlocker blocker(ListaSpecifikacija);
        ListaSpecifikacija->fill(texts);
        for (int i = 0; i < ListaSpecifikacija->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = ListaSpecifikacija->topLevelItem(i);
            // rows[i] is read by position, so this relies on fill keeping the order and count of
            // texts.
            item->setData(0, vrednostRole, rows[i].spec.vrednost);
            item->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // Selecting the first row shows its cheques; an empty list empties the
    // lower one.
    if (ListaSpecifikacija->topLevelItemCount() > 0) {
        // setCurrentItem selects the row and so emits itemSelectionChanged, now unblocked. An
        // empty list has no such signal, so the cheque list is cleared by a direct call.
        ListaSpecifikacija->setCurrentItem(ListaSpecifikacija->topLevelItem(0));
    } else {
        ListaSpecifikacijaSelectItem();
    }
    // Called unconditionally so the totals are right for an empty list too.
    OsveziStatusSpec();
}

// Sums the stored amounts of all rows and of the selected ones: three rows of 100, 250 and 50 with
// the second selected give count 1, selected 250, total 400.
void TSpecifikacijeStrana::OsveziStatusSpec() {
    double total = 0;
    double selected = 0;
    int count = 0;
    for (int i = 0; i < ListaSpecifikacija->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListaSpecifikacija->topLevelItem(i);
        const double v = item->data(0, vrednostRole).toDouble();
        total += v;
        if (item->isSelected()) {
            selected += v;
            ++count;
        }
    }
    StatusSpec->setText(Specifikacije::tekstStatusa(count, ListaSpecifikacija->topLevelItemCount(),
                                                    selected, total));
}

void TSpecifikacijeStrana::UcitajCekoveSpecifikacije(qint64 idSpec) {
    std::vector<std::pair<qint64, QStringList>> texts;
    const std::vector<Specifikacije::Cek> rows =
        Specifikacije::UcitajCekoveSpecifikacije(okruzenje_.SQLite3Konekcija, idSpec);
    for (const Specifikacije::Cek& c : rows) {
        texts.push_back(
            {c.id, {c.ozn, c.serBr, c.brRn, Format::datum(c.dPrijema), Format::iznos(c.iznos)}});
    }
    // This list is not signal-blocked while filled, since no selection slot of it is connected in
    // this page.
    ListaSpecifikacijaCekovi->fill(texts);
    for (int i = 0; i < ListaSpecifikacijaCekovi->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListaSpecifikacijaCekovi->topLevelItem(i);
        // The amount and owning specification id stored here are what BitBtn18Click reads when
        // cheques are removed.
        item->setData(0, vrednostRole, rows[i].iznos);
        item->setData(0, idSpecRole, rows[i].idSpec);
        item->setTextAlignment(4, Qt::AlignCenter);
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TSpecifikacijeStrana::ListaSpecifikacijaSelectItem() {
    const QList<QTreeWidgetItem*> selected = ListaSpecifikacija->selectedItems();
    // Exactly one selected specification loads its cheques. None or several clear the lower list,
    // so it never mixes specifications.
    if (selected.size() == 1) {
        UcitajCekoveSpecifikacije(RecordList::rowId(selected.first()));
    } else {
        ListaSpecifikacijaCekovi->clear();
    }
}

// selectAll fires the selection slots, so the cheque list clears when more than one row exists.
// Focus returns to the list afterwards.
void TSpecifikacijeStrana::izaberiSve(RecordList* list) {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    list->selectAll();
    list->setFocus();
}

void TSpecifikacijeStrana::BitBtn13Click() {
    // Taken before the dialog opens so that, if nothing is made, napravljenePosle can count
    // specifications that appeared after this point.
    const qint64 poslednjaPre =
        KreiranjeSpecifikacija::poslednjaSpecifikacija(okruzenje_.SQLite3Konekcija);
    TAddSpec dlg(okruzenje_.prompts, window());
    const QDate today = QDate::currentDate();
    // Defaults: due dates from seven days back to today, creation today, order due tomorrow. On
    // day 10 of a month that is days 3 to 10, created on 10, due on 11.
    dlg.dDOSpec->setDate(today);
    dlg.dODSpec->setDate(today.addDays(-7));
    dlg.dDOSpec1->setDate(today);
    dlg.ValutaNaloga->setDate(today.addDays(1));
    // The dialog's boxes get the page's firm and drawee entries. The bank box then takes the
    // remembered receiving-bank id, which works because both page bank boxes hold the same bank
    // list.
    IdCombo::copyEntries(cbFirmaSpec, dlg.cbFirmaSpec);
    IdCombo::copyEntries(cbBankeSpec, dlg.cbBankeSpec);
    IdCombo::select(dlg.cbFirmaSpec, okruzenje_.zapamceno.IdFirmeDef);
    IdCombo::select(dlg.cbBankeSpec, okruzenje_.zapamceno.idBankaPMDef);
    if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
        return;
    }
    KreiranjeSpecifikacija::Ulaz ulaz;
    ulaz.idFirme = IdCombo::selectedId(dlg.cbFirmaSpec);
    ulaz.idPrijemno = IdCombo::selectedId(dlg.cbBankeSpec);
    // The choices are remembered before the run, so they persist even when no specification is
    // made.
    okruzenje_.zapamceno.IdFirmeDef = ulaz.idFirme;
    okruzenje_.zapamceno.idBankaPMDef = ulaz.idPrijemno;
    ulaz.dod = dlg.dODSpec->date();
    ulaz.ddo = dlg.dDOSpec->date();
    ulaz.datumKreiranja = dlg.dDOSpec1->date();
    ulaz.valutaNaloga = dlg.ValutaNaloga->date();
    // Grouping and date correction come from the options at the time of the run, not from the
    // dialog.
    ulaz.poBankama = okruzenje_.opcije.vrednosti().GrupisanjeSpec;
    ulaz.korekcijaDatuma = okruzenje_.opcije.vrednosti().KorekcijaDRealizacije;
    const int made =
        KreiranjeSpecifikacija::kreiraj(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, ulaz);
    // Zero made leaves the page unchanged apart from the warning.
    if (made == 0) {
        QString poruka = ui("Za zadatu firmu i period dospeća čekove, ne postoje čekovi!");
        // On a shared register another user's run may have just taken them.
        if (const int drugih = KreiranjeSpecifikacija::napravljenePosle(okruzenje_.SQLite3Konekcija,
                                                                        ulaz.idFirme, poslednjaPre);
            drugih > 0) {
            poruka += ui("\r\nU međuvremenu je za ovu firmu napravljeno specifikacija: %1 "
                         "(drugi korisnik); njihovi čekovi su na listi specifikacija.")
                          .arg(drugih);
        }
        okruzenje_.prompts.warning(ui("Upozorenje"), poruka);
        return;
    }
    {
        // After success the filter shows the creation date through the order due date. The dates
        // are set under blockers so that only the single reload below runs, after the firm box is
        // set.
        const QSignalBlocker b1(dODSpec);
        const QSignalBlocker b2(dDOSpec);
        dODSpec->setDate(ulaz.datumKreiranja);
        dDOSpec->setDate(ulaz.valutaNaloga);
    }
    IdCombo::select(cbFirmaSpec, ulaz.idFirme);
    UcitajSpecifikacije();
    okruzenje_.prompts.information(ui("Informacija"),
                                   ui("Uspešno ste izvršili kreiranje specifikacija."));
}

// An empty selection or a No answer returns an empty vector, which callers take as nothing to do.
// Only after a Yes is the backup made, before any id is returned for deletion.
std::vector<qint64> TSpecifikacijeStrana::potvrdiBrisanje(RecordList* list) {
    const QList<QTreeWidgetItem*> rows = list->selectedRows();
    if (rows.isEmpty() || !okruzenje_.prompts.question(
                              ui("Provera"), ui("Sigurno želite obrisati selektovane stavke?"))) {
        return {};
    }
    okruzenje_.NapraviKopijuPreBrisanja();
    std::vector<qint64> ids;
    for (const QTreeWidgetItem* item : rows) {
        ids.push_back(RecordList::rowId(item));
    }
    return ids;
}

void TSpecifikacijeStrana::BitBtn14Click() {
    // The selected items are taken before the confirmation and deleted only after the database
    // call succeeds.
    const QList<QTreeWidgetItem*> rows = ListaSpecifikacija->selectedRows();
    const std::vector<qint64> ids = potvrdiBrisanje(ListaSpecifikacija);
    if (ids.empty()) {
        return;
    }
    // A true result from prikaziOdbijanje ends the handler with both lists as they were.
    if (prikaziOdbijanje(okruzenje_.prompts,
                         Specifikacije::obrisiSpecifikacije(okruzenje_.SQLite3Konekcija,
                                                            okruzenje_.Transakcije, ids),
                         ui("Greška"))) {
        return;
    }
    qDeleteAll(rows);
    OsveziStatusSpec();
}

void TSpecifikacijeStrana::BitBtn18Click() {
    const QList<QTreeWidgetItem*> rows = ListaSpecifikacijaCekovi->selectedRows();
    const std::vector<qint64> ids = potvrdiBrisanje(ListaSpecifikacijaCekovi);
    if (ids.empty()) {
        return;
    }
    // All selected cheques belong to the first one's specification, since the lower list only ever
    // holds the cheques of one.
    const qint64 idSpec = rows.first()->data(0, idSpecRole).toLongLong();
    double izn = 0;
    // ukloniCekove writes the removed amount into izn, and the matching specification row drops by
    // it: 1000 less 300 shows 700 in both role and text.
    if (prikaziOdbijanje(okruzenje_.prompts,
                         Specifikacije::ukloniCekove(okruzenje_.SQLite3Konekcija,
                                                     okruzenje_.Transakcije, idSpec, ids, izn),
                         ui("Greška"))) {
        return;
    }
    for (int i = 0; i < ListaSpecifikacija->topLevelItemCount(); ++i) {
        QTreeWidgetItem* spec = ListaSpecifikacija->topLevelItem(i);
        if (RecordList::rowId(spec) == idSpec) {
            const double vrednost = spec->data(0, vrednostRole).toDouble() - izn;
            spec->setData(0, vrednostRole, vrednost);
            spec->setText(6, Format::iznos(vrednost));
        }
    }
    qDeleteAll(rows);
    OsveziStatusSpec();
}

// Used by the print-all actions. The selection it makes also updates the status line and clears
// the cheque list if more than one row gets selected.
void TSpecifikacijeStrana::izaberiSveRedove() {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    ListaSpecifikacija->selectAll();
}

// Ids come in the order selectedRows returns them. An empty selection gives an empty vector,
// passed on to the report as it is.
std::vector<qint64> TSpecifikacijeStrana::izabraneSpecifikacije() const {
    std::vector<qint64> ids;
    for (const QTreeWidgetItem* row : ListaSpecifikacija->selectedRows()) {
        ids.push_back(RecordList::rowId(row));
    }
    return ids;
}

// Returns the condition unchanged and warns with the message only when it is false, so callers
// write if (!trazi(...)) return.
bool TSpecifikacijeStrana::trazi(bool uslov, const QString& poruka) {
    if (!uslov) {
        okruzenje_.prompts.warning(ui("Upozorenje"), poruka);
    }
    return uslov;
}

void TSpecifikacijeStrana::MenuItem5Click() {
    izaberiSveRedove();
    StampajSpecifikacije();
}

void TSpecifikacijeStrana::MenuItem6Click() {
    StampajSpecifikacije();
}

void TSpecifikacijeStrana::MenuItem7Click() {
    izaberiSveRedove();
    StampajZbirnuSpecifikaciju();
}

void TSpecifikacijeStrana::MenuItem8Click() {
    StampajZbirnuSpecifikaciju();
}

void TSpecifikacijeStrana::MenuItem20Click() {
    izaberiSveRedove();
    StampajRekapitulacijuSpecifikacija();
}

void TSpecifikacijeStrana::MenuItem21Click() {
    StampajRekapitulacijuSpecifikacija();
}

void TSpecifikacijeStrana::StampajSpecifikacije() {
    // A firm must be chosen: IdCombo::all, the id of the "all" entry, blocks the print.
    if (!trazi(IdCombo::selectedId(cbFirmaSpec) != IdCombo::all,
               ui("U koliko želte štampati specifikacije, morate izabrati firmu!"))) {
        return;
    }
    Stampa(okruzenje_, window())
        .Prikazi(Izvestaji::izvestajSpecifikacija(izabraneSpecifikacije(), filter()));
}

void TSpecifikacijeStrana::StampajZbirnuSpecifikaciju() {
    // The summary needs both a firm and a receiving bank; either at "all" stops it.
    if (!trazi(IdCombo::selectedId(cbFirmaSpec) != IdCombo::all &&
                   IdCombo::selectedId(cbBankePM) != IdCombo::all,
               ui("U koliko želite zbirnu specifikaciju, morate izabrati firmu i "
                  "prijemnu mesto (banku)!"))) {
        return;
    }
    Stampa(okruzenje_, window())
        .Prikazi(Izvestaji::izvestajZbirneSpecifikacije(izabraneSpecifikacije(), filter()));
}

void TSpecifikacijeStrana::StampajRekapitulacijuSpecifikacija() {
    const qint64 idFirme = IdCombo::selectedId(cbFirmaSpec);
    if (!trazi(idFirme != IdCombo::all,
               ui("U koliko želite rekapitulaciju po jedinicama, morate izabrati firmu!"))) {
        return;
    }
    // Unlike the other reports, this one gets the firm id and the two dates rather than the whole
    // filter.
    Stampa(okruzenje_, window())
        .Prikazi(Izvestaji::izvestajRekapitulacijeSpecifikacija(izabraneSpecifikacije(), idFirme,
                                                                dODSpec->date(), dDOSpec->date()));
}

void TSpecifikacijeStrana::MenuItem4Click() {
    izaberiSveRedove();
    StampajVirmane();
}

void TSpecifikacijeStrana::MenuItem9Click() {
    StampajVirmane();
}

void TSpecifikacijeStrana::StampajVirmane() {
    if (!trazi(IdCombo::selectedId(cbFirmaSpec) != IdCombo::all,
               ui("U koliko želte štampati virmane, morate izabrati firmu!"))) {
        return;
    }
    ReportData data;
    {
        const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
        data = Virmani::nalozi(okruzenje_.SQLite3Konekcija, izabraneSpecifikacije(), filter());
    }
    // The question comes with the please-wait window closed; it would
    // stand over the question otherwise.
    const VrednostiOpcija& o = okruzenje_.opcije.vrednosti();
    // The typed text and the default BrKopija go to Virmani::brojKopija, which turns them into the
    // copy count.
    const int kopija = Virmani::brojKopija(
        okruzenje_.prompts.inputText(ui("Broj kopija"), ui("Unesite broj kopija virmana:"),
                                     QString::number(o.BrKopija)),
        o.BrKopija);
    std::optional<Izvestaj> laserski;
    {
        // Printing runs under a fresh please-wait window, opened after the question is answered.
        const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
        laserski =
            Virmani::stampaj(*okruzenje_.sirovaStampa, data, kopija,
                             Virmani::PostavkeNaloga::iz(o, okruzenje_.opcije.stampacVirmana()));
    }
    // A preview is opened only when stampaj returns a report, and it uses the same copy count.
    if (laserski) {
        Stampa(okruzenje_, window()).Prikazi(*laserski, kopija);
    }
}

void TSpecifikacijeStrana::MenuItem12Click() {
    // Made whole before the clipboard is touched: a failing query leaves the
    // clipboard as it was.
    const QString text =
        Wings::tekstTransfera(okruzenje_.SQLite3Konekcija, izabraneSpecifikacije());
    QGuiApplication::clipboard()->setText(text);
    okruzenje_.prompts.information(
        ui("Informacija"),
        ui("Uspešno ste kopirali podatke u Clipborad, nalepite ih u transfer fajl!"));
}

void TSpecifikacijeStrana::PrimeniOvlascenja(const Ovlascenja& o) {
    for (QPushButton* b : {BitBtn13, BitBtn14, BitBtn18}) {
        // Creation and both deletions follow the specifications right; reports and export are not
        // affected.
        dozvoliPoUlozi(b, o.specifikacije);
    }
    // Printing stays; the keys that change specifications are not offered.
    if (!o.specifikacije) {
        setHint(ListaSpecifikacija,
                ui(" Evidencija specifikacija čekova (Ctr+S-štampa pojed.spec., Ctr+Z-štampa "
                   "zbirne spec.)"));
        setHint(ListaSpecifikacijaCekovi,
                ui(" Evidencija čekova izabrane specifikacije (samo pregled)"));
    }
}

void TSpecifikacijeStrana::PodesiPadajuceListe() {
    // Only the firm and receiving-bank drop-downs widen to 400, while their boxes keep their own
    // width.
    for (QComboBox* box : {cbBankePM, cbFirmaSpec}) {
        box->view()->setMinimumWidth(400);
    }
}
