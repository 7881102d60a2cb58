/*
 * The register's tab for citizens' cheques: the filter group's widgets are read into a
 * Cekovi::Filter by filter(), and UcitajCekove hands that filter to the CekoviModel, which reads a
 * first page with the count and total of all matching rows and fetches the rest as the list
 * scrolls or when UcitajOstatak asks. Commands (new entry, correction, deletion, printing, bank
 * returns, Excel import) act on the current or selected rows, write through Cekovi, VraceniCekovi
 * or the import with the environment's connection and transactions, and then patch the model in
 * place instead of reloading. Keys, double clicks and menu actions reach their commands through
 * buttons and actions that PrimeniOvlascenja enables by role, so one set of rights governs every
 * path. Every handler is connected through guardedSlot or guarded with the environment's prompts.
 * PopuniFilterCekova fills the firm and bank boxes and loads the list.
 */
#include "gui/cheques/TCekoviStrana.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <utility>

#include "core/app/Opcije.h"
#include "core/app/ZapamceniId.h"
#include "core/cheques/Cekovi.h"
#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/common/Tekstovi.h"
#include "core/data/Connection.h"
#include "core/data/SqlDate.h"
#include "core/exchange/UvozCekova.h"
#include "core/print/Izvestaji.h"
#include "core/registers/Registri.h"
#include "core/returns/VraceniCekovi.h"
#include "gui/app/Tucitavanje.h"
#include "gui/cheques/CekoviModel.h"
#include "gui/cheques/TAddCek.h"
#include "gui/cheques/TVracenCek.h"
#include "gui/common/Buttons.h"
#include "gui/common/DateField.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/FilterBox.h"
#include "gui/common/Hint.h"
#include "gui/common/IdCombo.h"
#include "gui/common/PrikazOdbijanja.h"
#include "gui/common/Prompts.h"
#include "gui/common/TotalsBar.h"
#include "gui/common/WaitCursor.h"
#include "gui/exchange/TUvozForm.h"
#include "gui/print/Stampa.h"
#include "gui/registers/TFindObj.h"

namespace {

// Rows read when the list opens: a few screens; the rest come as the clerk
// scrolls.
constexpr int prvaStrana = 250;

}  // namespace

// Builds the filter group, the list, its context menu and the command buttons, then wires the
// signals; the object names given here are also how PrimeniOvlascenja later finds the return
// actions of the menu.
TCekoviStrana::TCekoviStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet3"));
    auto* layout = new QVBoxLayout(this);
    GroupBox5 = new QGroupBox(ui("Filer/pretraga: "), this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    auto* grid = new QGridLayout(GroupBox5);
    grid->setVerticalSpacing(4);

    // Each filter box comes with its search button and the row layout holding both; only the row
    // is placed in the grid.
    const FilterBox firma =
        makeFilterBox(GroupBox5, QStringLiteral("cbFirma"), QStringLiteral("SpeedButton2"));
    const FilterBox jedinica =
        makeFilterBox(GroupBox5, QStringLiteral("cbJedinica"), QStringLiteral("SpeedButton3"));
    const FilterBox banka =
        makeFilterBox(GroupBox5, QStringLiteral("cbBanke"), QStringLiteral("SpeedButton4"));
    cbFirma = firma.box;
    cbJedinica = jedinica.box;
    cbBanke = banka.box;
    SpeedButton2 = firma.search;
    SpeedButton3 = jedinica.search;
    SpeedButton4 = banka.search;
    dpOD = makeDateField(GroupBox5, QStringLiteral("dpOD"));
    dpDO = makeDateField(GroupBox5, QStringLiteral("dpDO"));
    ddOD = makeDateField(GroupBox5, QStringLiteral("ddOD"));
    ddDO = makeDateField(GroupBox5, QStringLiteral("ddDO"));
    ser_br = new QLineEdit(GroupBox5);
    // The serial filter cannot be typed longer than the serial field itself allows.
    ser_br->setMaxLength(Tekstovi::najvise(Tekstovi::Polje::SerBr));
    ser_br->setObjectName(QStringLiteral("ser_br"));
    Realizovani = new QCheckBox(ui("Prikaži samo nerealizovane"), GroupBox5);
    Realizovani->setObjectName(QStringLiteral("Realizovani"));
    // Right to left puts the tick after its caption, in line with the right-aligned column.
    Realizovani->setLayoutDirection(Qt::RightToLeft);
    QFont bold = Realizovani->font();
    bold.setBold(true);
    Realizovani->setFont(bold);
    // Ticked from the start, so the first load shows only unrealised cheques.
    Realizovani->setChecked(true);
    SamoVraceni = new QCheckBox(ui("Samo vraćeni"), GroupBox5);
    SamoVraceni->setObjectName(QStringLiteral("SamoVraceni"));
    SamoVraceni->setLayoutDirection(Qt::RightToLeft);
    setHint(SamoVraceni, ui("Samo čekovi koje je banka vratila (crveno: neizmireni, "
                            "žuto: izmireni)"));
    PrikazSerije = new QLabel(GroupBox5);
    PrikazSerije->setObjectName(QStringLiteral("PrikazSerije"));
    PrikazSerije->setWordWrap(true);
    PrikazSerije->setStyleSheet(QStringLiteral("color: #8a1c00; font-weight: bold;"));
    // Shown only while PrikaziSerijuClick has replaced the list with one series; every
    // UcitajCekove hides it again.
    PrikazSerije->setVisible(false);
    SpeedButton1 =
        new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), ui("Filter"), GroupBox5);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    UveziExcel = new QPushButton(ui("Uvoz Excel"), GroupBox5);
    UveziExcel->setObjectName(QStringLiteral("UveziExcel"));
    UveziExcel->setFixedHeight(25);
    setHint(UveziExcel, ui("Uvoz čekova iz kontrolisanog Excel šablona"));
    // Where the import's message about missing columns sends the user.
    SacuvajSablon = new QPushButton(ui("Sačuvaj šablon"), GroupBox5);
    SacuvajSablon->setObjectName(QStringLiteral("SacuvajSablon"));
    setHint(SacuvajSablon, ui("Prazan Excel šablon za uvoz čekova"));

    grid->addWidget(new QLabel(ui("Firma:"), GroupBox5), 0, 0);
    grid->addLayout(firma.row, 0, 1);
    grid->addWidget(new QLabel(ui("Jedinica:"), GroupBox5), 1, 0);
    grid->addLayout(jedinica.row, 1, 1);
    grid->addWidget(new QLabel(ui("Banka:"), GroupBox5), 2, 0);
    grid->addLayout(banka.row, 2, 1);
    grid->addWidget(new QLabel(ui("Datum prijema od:"), GroupBox5), 0, 2);
    grid->addWidget(dpOD, 0, 3);
    grid->addWidget(new QLabel(ui("do"), GroupBox5), 0, 4);
    grid->addWidget(dpDO, 0, 5);
    grid->addWidget(new QLabel(ui("Datum dospeća od:"), GroupBox5), 1, 2);
    grid->addWidget(ddOD, 1, 3);
    grid->addWidget(new QLabel(ui("do"), GroupBox5), 1, 4);
    grid->addWidget(ddDO, 1, 5);
    grid->addWidget(new QLabel(ui("Ser.broj:"), GroupBox5), 2, 2);
    grid->addWidget(ser_br, 2, 3);
    // The bold caption is wider than "do" and a date together; it also takes
    // the buttons' column so the boxes keep their room at 840 pixels.
    grid->addWidget(Realizovani, 2, 4, 1, 3, Qt::AlignRight);
    // Row 3 holds the series notice under the boxes' columns and the returned-only box to its
    // right.
    grid->addWidget(PrikazSerije, 3, 0, 1, 3);
    grid->addWidget(SamoVraceni, 3, 3, 1, 3, Qt::AlignRight);
    grid->addWidget(SpeedButton1, 0, 6);
    grid->addWidget(UveziExcel, 1, 6);
    grid->addWidget(SacuvajSablon, 3, 6);
    // Only the column of the filter boxes takes spare width, so the date columns stay at their
    // natural size.
    grid->setColumnStretch(1, 1);

    model_ = new CekoviModel(this);
    ListaCekovi = new QTableView(this);
    ListaCekovi->setObjectName(QStringLiteral("ListaCekovi"));
    ListaCekovi->setModel(model_);
    // A page read as the list is scrolled may hold a longer serial or a
    // larger amount.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { prilagodiKolone(); });
    // Whole rows only: brojIzabranih counts range heights and relies on ranges never overlapping.
    ListaCekovi->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListaCekovi->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListaCekovi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaCekovi->setShowGrid(false);
    ListaCekovi->setWordWrap(false);
    ListaCekovi->verticalHeader()->hide();
    // All rows have one fixed height (the font's plus four pixels), so rows read later while
    // scrolling never change the layout.
    ListaCekovi->verticalHeader()->setDefaultSectionSize(ListaCekovi->fontMetrics().height() + 4);
    ListaCekovi->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListaCekovi->horizontalHeader()->setHighlightSections(false);
    ListaCekovi->horizontalHeader()->setSectionsClickable(true);
    ListaCekovi->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The firm column is the only stretching one; prilagodiKolone sizes every other column from
    // the records.
    ListaCekovi->horizontalHeader()->setSectionResizeMode(static_cast<int>(Cekovi::Kolona::Firma),
                                                          QHeaderView::Stretch);
    prilagodiKolone();
    keepHighlighted(ListaCekovi);
    setHint(ListaCekovi,
            ui(" Evidencija čekova građana (INS-Novi unos, ENTER-Korekcija, DEL-Brisanje)"));
    // Lets eventFilter see the list's keys before the view acts on them.
    ListaCekovi->installEventFilter(this);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    using Handler = void (TCekoviStrana::*)();
    // Adds a named action whose trigger runs the member through guardedSlot; the names matter,
    // PrimeniOvlascenja looks up three of them to enable by role.
    const auto item = [this](QMenu* menu, const char* name, const QString& text, Handler h) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, guardedSlot(okruzenje_.prompts, this, h));
    };
    QMenu* spec = PopupMenu2->addMenu(ui("Specifikacija čekova"));
    item(spec, "MenuItem16", ui("Štampa selektovanog"), &TCekoviStrana::MenuItem16Click);
    item(spec, "MenuItem17", ui("Štampa cele liste"), &TCekoviStrana::MenuItem17Click);
    QMenu* rekap = PopupMenu2->addMenu(ui("Rekapitulacija po poslovnim jedinicama"));
    item(rekap, "MenuItem14", ui("Štampa selktovanog"), &TCekoviStrana::MenuItem14Click);
    item(rekap, "MenuItem15", ui("Štampa cele liste"), &TCekoviStrana::MenuItem15Click);
    PopupMenu2->addSeparator();
    item(PopupMenu2, "MenuVracen", ui("Označi kao vraćen od banke..."),
         &TCekoviStrana::OznaciVracenClick);
    item(PopupMenu2, "MenuIzmiren", ui("Izmirenje vraćenog čeka..."),
         &TCekoviStrana::IzmiriVracenClick);
    item(PopupMenu2, "MenuPonistiVracanje", ui("Poništi vraćanje"),
         &TCekoviStrana::PonistiVracanjeClick);
    PopupMenu2->addSeparator();
    item(PopupMenu2, "MenuSerija", ui("Serija čeka"), &TCekoviStrana::PrikaziSerijuClick);
    // The request gives the point in viewport coordinates, hence the mapping through the viewport
    // to place the menu.
    ListaCekovi->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListaCekovi, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu2->popup(ListaCekovi->viewport()->mapToGlobal(at));
    });

    BitBtn10 =
        makeCommandButton(this, QStyle::SP_FileDialogNewFolder, "BitBtn10", ui("Unos novog čeka"));
    BitBtn12 = makeCommandButton(this, QStyle::SP_FileDialogDetailedView, "BitBtn12",
                                 ui("Korekcija podataka čeka"));
    BitBtn11 =
        makeCommandButton(this, QStyle::SP_TrashIcon, "BitBtn11", ui("Brisanje čeka sa liste"));
    StatusCekovi = new TotalsBar(QStringLiteral("StatusCekovi"), this);

    auto* register_ = new QGroupBox(ui("Evidencija čekova građana:  "), this);
    auto* body = new QGridLayout(register_);
    body->addWidget(GroupBox5, 0, 0, 1, 2);
    body->addWidget(ListaCekovi, 1, 0, 4, 1);
    body->addWidget(BitBtn10, 1, 1);
    body->addWidget(BitBtn12, 2, 1);
    body->addWidget(BitBtn11, 3, 1);
    body->setRowStretch(4, 1);
    body->setColumnStretch(0, 1);
    body->addWidget(StatusCekovi, 5, 0, 1, 2);
    GroupBox5->setParent(register_);
    layout->addWidget(register_);

    // A firm choice refills the unit box first; the other boxes, the dates, the ticks and the
    // typed serial only reload when automatic filtering is on. activated, clicked and textEdited
    // come from the user only, so filling the boxes from code does not reload.
    connect(cbFirma, &QComboBox::activated, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::cbFirmaChange));
    for (QComboBox* box : {cbJedinica, cbBanke}) {
        connect(box, &QComboBox::activated, this,
                guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::RealizovaniChange));
    }
    for (QDateEdit* date : {dpOD, dpDO, ddOD, ddDO}) {
        connect(date, &QDateEdit::userDateChanged, this,
                guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::RealizovaniChange));
    }
    connect(Realizovani, &QCheckBox::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::RealizovaniChange));
    connect(SamoVraceni, &QCheckBox::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::SamoVraceniChange));
    connect(ser_br, &QLineEdit::textEdited, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::RealizovaniChange));
    connect(SpeedButton1, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::SpeedButton1Click));
    // The template is saved by a free function of the environment, so it is wrapped with guarded
    // directly instead of a member slot.
    connect(SacuvajSablon, &QPushButton::clicked, this,
            [this] { guarded(okruzenje_.prompts, [this] { SacuvajSablonUvoza(okruzenje_); }); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::SpeedButton4Click));
    connect(UveziExcel, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::UveziExcelClick));
    connect(BitBtn10, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::BitBtn10Click));
    connect(BitBtn12, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::BitBtn12Click));
    connect(BitBtn11, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::BitBtn11Click));
    connect(ListaCekovi, &QTableView::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::ListaCekoviClick));
    // Through the button: a command the user may not run is not run by a
    // double click either.
    connect(ListaCekovi, &QTableView::doubleClicked, BitBtn12, &QPushButton::click);
    // Each change of selection decides again whether correction is offered, since it is refused
    // for more than one row.
    connect(ListaCekovi->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::ListaCekoviSelectItem));
    // A header click sorts through sortiraj, which keeps the direction per column.
    connect(
        ListaCekovi->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { guarded(okruzenje_.prompts, [this, column] { sortiraj(column); }); });
}

TCekoviStrana::~TCekoviStrana() = default;

// Receiving dates run from the fixed start to the end of the current year; due dates from the
// first of January of the current year through today.
void TCekoviStrana::PostaviPocetneDatume(const QDate& today) {
    // Dates set from code are no change of the filter.
    const QSignalBlocker b1(dpOD);
    const QSignalBlocker b2(dpDO);
    const QSignalBlocker b3(ddOD);
    const QSignalBlocker b4(ddDO);

    dpOD->setDate(QDate(2018, 1, 1));
    dpDO->setDate(QDate(today.year(), 12, 31));
    ddOD->setDate(QDate(today.year(), 1, 1));
    ddDO->setDate(today);
}

// Refills the firm and bank boxes with an "all" entry each, shown with the loading indicator, then
// rebuilds the units and loads the list with the resulting filter.
void TCekoviStrana::PopuniFilterCekova() {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    IdCombo::fillWithAll(cbFirma, Registri::naziviFirmi(okruzenje_.SQLite3Konekcija));
    IdCombo::fillWithAll(cbBanke, Registri::naziviBanaka(okruzenje_.SQLite3Konekcija));
    // A file that could not take the table of returns has none to show.
    SamoVraceni->setEnabled(VraceniCekovi::imaTabelu(okruzenje_.SQLite3Konekcija));
    // With automatic filtering and a firm chosen, this already loads once before the explicit load
    // below.
    cbFirmaChange();
    UcitajCekove();
}

// The unit box follows the firm: its units when a firm is chosen, only the "all" entry and
// disabled otherwise. Going back to all firms returns before any reload, even with automatic
// filtering.
void TCekoviStrana::cbFirmaChange() {
    const qint64 idFirme = IdCombo::selectedId(cbFirma);
    const bool chosen = idFirme != IdCombo::all;
    IdCombo::fillWithAll(cbJedinica,
                         chosen ? Registri::naziviJedinica(okruzenje_.SQLite3Konekcija, idFirme)
                                : std::vector<Registri::Naziv>{});
    cbJedinica->setEnabled(chosen);
    if (!chosen) {
        return;
    }
    // Without automatic filtering a changed filter waits for the Filter button.
    if (okruzenje_.autoFil()) {
        UcitajCekove();
    }
}

void TCekoviStrana::SamoVraceniChange() {
    // Returned cheques are realised ones: the unrealised-only filter would
    // hide them all.
    if (SamoVraceni->isChecked()) {
        Realizovani->setChecked(false);
    }
    RealizovaniChange();
}

// Every filter change except the firm's ends here; the reload itself reads the widgets again
// through filter().
void TCekoviStrana::RealizovaniChange() {
    if (okruzenje_.autoFil()) {
        UcitajCekove();
    }
}

void TCekoviStrana::prilagodiKolone() {
    // Every column shows its widest text whole at any window size; the firm's
    // name takes what is left. Texts are measured from the records, not from
    // 100,000 made strings: the longest serial, account and mark, the largest
    // amount.
    using K = Cekovi::Kolona;
    const ListaCekova::Najduze n = model_->najduze();
    // The count column fits the ordinal of the total, never narrower than for 999: a list of
    // twelve measures 999, one of 5000 measures 5000.
    const std::pair<K, QString> widest[] = {
        {K::Br, Format::redniBroj(std::max(model_->ukupno(), 999))},
        // A series cheque's place follows its serial ("AB0099  2/3").
        {K::SerBr, n.serBr + (model_->imaSerija() ? QStringLiteral("  00/00") : QString()) +
                       QStringLiteral("0")},
        {K::BrRn, n.brRn.isEmpty() ? QStringLiteral("000-0000000000000-00") : n.brRn},
        {K::Ozn, n.oznaka},
        {K::DPrijema, QStringLiteral("00.00.0000.")},
        {K::DDospeca, QStringLiteral("00.00.0000.")},
        {K::Iznos, QStringLiteral("-") + Format::iznos(std::max(n.najveciIznos, 99999.99))},
        {K::R, QStringLiteral("(x)")},
    };
    const QFontMetrics text = ListaCekovi->fontMetrics();
    const QFontMetrics title = ListaCekovi->horizontalHeader()->fontMetrics();
    const int padding = 8;
    // Width is the larger of header caption and sample text plus eight pixels, for each listed
    // column.
    for (const auto& [k, sample] : widest) {
        ListaCekovi->setColumnWidth(static_cast<int>(k),
                                    std::max(title.horizontalAdvance(Cekovi::naslovKolone(k)),
                                             text.horizontalAdvance(sample)) +
                                        padding);
    }
}

// Example: after a load sortColumn_ is -1, so a click on column 3 sorts descending, a second on 3
// ascending, a third descending again; a click on column 5 then starts descending.
void TCekoviStrana::sortiraj(int column) {
    // The first click sorts descending, each further click on the same
    // header reverses.
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::DescendingOrder ? Qt::AscendingOrder
                                                                            : Qt::DescendingOrder;
    sortColumn_ = column;
    model_->sort(column, sortOrder_);
}

// Reloads with the widgets' filter, which also leaves a series view.
void TCekoviStrana::SpeedButton1Click() {
    UcitajCekove();
}

void TCekoviStrana::SpeedButton2Click() {
    IzaberiPretragom(okruzenje_.prompts, window(), cbFirma, ui("PRETAGA FIRMI"), true);
}

void TCekoviStrana::SpeedButton3Click() {
    // A unit can only be searched for once a firm is chosen, which is when the box is enabled.
    if (cbJedinica->isEnabled()) {
        IzaberiPretragom(okruzenje_.prompts, window(), cbJedinica, ui("PRETAGA POSL.JEDINICE"),
                         true);
    }
}

void TCekoviStrana::SpeedButton4Click() {
    IzaberiPretragom(okruzenje_.prompts, window(), cbBanke, ui("PRETAGA BANAKA"), true);
}

// Copies the widgets into a filter; ids come from the boxes, "all" passing through as
// IdCombo::all.
Cekovi::Filter TCekoviStrana::filter() const {
    Cekovi::Filter f;
    f.serBr = ser_br->text();
    f.idFirme = IdCombo::selectedId(cbFirma);
    f.idRadnje = IdCombo::selectedId(cbJedinica);
    f.idBanke = IdCombo::selectedId(cbBanke);
    f.samoNerealizovani = Realizovani->isChecked();
    // The returned-only tick counts only while enabled: a file without the returns table ignores a
    // tick left on.
    f.samoVraceni = SamoVraceni->isChecked() && SamoVraceni->isEnabled();
    f.dpOD = dpOD->date();
    f.dpDO = dpDO->date();
    f.ddOD = ddOD->date();
    f.ddDO = ddDO->date();
    return f;
}

// Widens the filter's date periods to take in the imported cheques; false means prosiriPeriod
// changed nothing and the dates stay untouched.
bool TCekoviStrana::ObuhvatiUvezene(const UvozCekova::Obuhvat& o) {
    Cekovi::Filter f = filter();
    if (!UvozCekova::prosiriPeriod(f, o)) {
        return false;
    }
    // Signals are blocked so these dates do not reload the list before UveziExcelClick refreshes
    // it.
    const QSignalBlocker b1(dpOD);
    const QSignalBlocker b2(dpDO);
    const QSignalBlocker b3(ddOD);
    const QSignalBlocker b4(ddDO);
    dpOD->setDate(f.dpOD);
    dpDO->setDate(f.dpDO);
    ddOD->setDate(f.ddOD);
    ddDO->setDate(f.ddDO);
    return true;
}

// Replaces the list with every cheque of the current row's series, whatever the filter widgets
// say.
void TCekoviStrana::PrikaziSerijuClick() {
    const int row = tekuciRed();
    if (row < 0) {
        return;
    }
    const Cekovi::MestoUSeriji m =
        Cekovi::mestoUSeriji(okruzenje_.SQLite3Konekcija, model_->id(row));
    // A series id of 0 means the cheque belongs to no series.
    if (m.idSerije == 0) {
        okruzenje_.prompts.message(ui("Ček nije deo serije čekova."));
        return;
    }
    // Read before the reload: afterwards the row number points into another list.
    const QString serijski = model_->record(row).ser_br;
    Cekovi::Filter f;
    // A fresh filter: realised instalments are shown too, and the widest dates keep any member
    // from being cut off by its dates.
    f.samoNerealizovani = false;
    f.idSerije = m.idSerije;
    f.dpOD = f.ddOD = QDate(1900, 1, 1);
    f.dpDO = f.ddDO = QDate(9999, 12, 31);
    UcitajCekove(f);
    // The filters above still read what they did: say what the list shows
    // instead, and the way back.
    PrikazSerije->setText(ui("Lista prikazuje samo seriju čeka %1 (%2 čekova), bez filtera. "
                             "Dugme „Filter“ vraća listu po filterima.")
                              .arg(serijski)
                              .arg(m.broj));
    PrikazSerije->setVisible(true);
}

// Loads by what the filter widgets currently read.
void TCekoviStrana::UcitajCekove() {
    UcitajCekove(filter());
}

// Hides the series notice, then gives the model the page source, the first page size and the
// totals of the whole filter; the model's later work, such as reading pages while scrolling, is
// run through guarded with the prompts.
void TCekoviStrana::UcitajCekove(const Cekovi::Filter& f) {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    PrikazSerije->setVisible(false);
    // The first screens at once, the count and total of every row in one
    // statement; the rest as the clerk scrolls.
    Connection& db = okruzenje_.SQLite3Konekcija;
    model_->napuni(
        db, StraneCekova(f), prvaStrana, StraneCekova::saberi(db, f),
        [this](const std::function<void()>& posao) { guarded(okruzenje_.prompts, posao); });
    // Widths are measured again for the new records.
    prilagodiKolone();
    // A new list is unsorted, so the next header click starts descending.
    sortColumn_ = -1;
    StatusCekovi->setText(Cekovi::pocetniStatus());
    // The first row becomes current and selected when the list has any, so commands have a row
    // without a click.
    if (model_->rowCount() > 0) {
        ListaCekovi->selectionModel()->setCurrentIndex(
            model_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

// Row numbers of all selected ranges, ascending and without repeats; empty when nothing is
// selected.
std::vector<int> TCekoviStrana::izabraniRedovi() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : ListaCekovi->selectionModel()->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            rows.push_back(r);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int TCekoviStrana::brojIzabranih() const {
    // Row ranges do not overlap for whole-row selections.
    int n = 0;
    for (const QItemSelectionRange& range : ListaCekovi->selectionModel()->selection()) {
        n += range.height();
    }
    return n;
}

// The status bar's sum over the selection, with the regional separators; called on each key
// release over the list.
void TCekoviStrana::OsveziStatusCekova() {
    StatusCekovi->setText(Cekovi::tekstStatusa(
        model_->zbir(ListaCekovi->selectionModel()->selection()), Format::regionalSeparators()));
}

// Only when the current row is also selected (a Ctrl-click that deselects shows nothing): the
// realisation text, and for a row the model marks as returned, the return's state read from the
// file. No return record found leaves only the realisation text.
void TCekoviStrana::ListaCekoviClick() {
    const QModelIndex current = ListaCekovi->currentIndex();
    if (current.isValid() && ListaCekovi->selectionModel()->isRowSelected(current.row(), {})) {
        const TCekovi c = model_->record(current.row());
        QString text = Cekovi::tekstRealizacije(c);
        if (model_->stanje(current.row()) != VraceniCekovi::Stanje::Nije) {
            if (const auto p = VraceniCekovi::povracajCeka(okruzenje_.SQLite3Konekcija, c.id)) {
                text += QStringLiteral("   ") + VraceniCekovi::tekstStanja(*p);
            }
        }
        okruzenje_.prikaziStatus(text);
    }
}

// Correction needs the role's right and at most one selected row; with none selected BitBtn12Click
// finds no row and does nothing.
void TCekoviStrana::ListaCekoviSelectItem() {
    BitBtn12->setEnabled(ovlascenja_.korekcijaCekova && brojIzabranih() <= 1);
}

// Keeps the rights for later selection checks; the import follows the right to enter cheques.
void TCekoviStrana::PrimeniOvlascenja(const Ovlascenja& o) {
    ovlascenja_ = o;
    dozvoliPoUlozi(BitBtn10, o.unosCekova);
    dozvoliPoUlozi(UveziExcel, o.unosCekova);
    dozvoliPoUlozi(BitBtn11, o.brisanjeCekova);
    dozvoliPoUlozi(BitBtn12, o.korekcijaCekova);
    // The status line offers only the keys the role may use.
    QStringList tasteri;
    if (o.unosCekova) {
        tasteri << ui("INS-Novi unos");
    }
    if (o.korekcijaCekova) {
        tasteri << ui("ENTER-Korekcija");
    }
    if (o.brisanjeCekova) {
        tasteri << ui("DEL-Brisanje");
    }
    setHint(ListaCekovi,
            ui(" Evidencija čekova građana (%1)")
                .arg(tasteri.isEmpty() ? ui("samo pregled") : tasteri.join(QStringLiteral(", "))));
    // Applies the new right together with the current selection to the correction button.
    ListaCekoviSelectItem();
    // The menu actions are found by the names given in the constructor: undoing a return needs its
    // own right, marking and settling need the returns right; a name not found is passed over.
    for (const char* name : {"MenuVracen", "MenuIzmiren", "MenuPonistiVracanje"}) {
        if (auto* a = PopupMenu2->findChild<QAction*>(QLatin1String(name))) {
            a->setEnabled(QLatin1String(name) == QLatin1String("MenuPonistiVracanje")
                              ? o.ponistavanjePovracaja
                              : o.povracaji);
        }
    }
}

// Reads every page the model has not read yet, with the loading indicator shown.
void TCekoviStrana::UcitajOstatak() {
    const Tucitavanje::Prikaz cekanje(okruzenje_.ucitavanje);
    model_->ucitajSve();
}

// Reads the rest first so the selection covers the whole filter, not only the pages read so far;
// the focus lets the keys that follow act on the list.
void TCekoviStrana::IzaberiSve() {
    UcitajOstatak();
    ListaCekovi->selectAll();
    ListaCekovi->setFocus();
}

bool TCekoviStrana::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ListaCekovi) {
        return QWidget::eventFilter(watched, event);
    }
    // Only Alt+A sets a handler; Enter, Insert and Delete go through their buttons.
    void (TCekoviStrana::*handler)() = nullptr;
    // The keys press their buttons: a command the user may not run (its
    // button disabled) is not run from the keyboard either.
    QPushButton* button = nullptr;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                button = BitBtn12;
                break;
            case Qt::Key_Insert:
                button = BitBtn10;
                break;
            case Qt::Key_Delete:
                button = BitBtn11;
                break;
            case Qt::Key_A:
                if (key->modifiers() & Qt::AltModifier) {
                    handler = &TCekoviStrana::IzaberiSve;
                }
                break;
            default:
                break;
        }
        // The list's last row and "select all" are the filter's, not the
        // last page's: the rest is read before the view moves.
        if (key->matches(QKeySequence::MoveToEndOfDocument) ||
            key->matches(QKeySequence::SelectEndOfDocument) ||
            key->matches(QKeySequence::SelectAll)) {
            // The rest is read but the event goes on, so the view itself moves or selects over all
            // rows.
            guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::UcitajOstatak)();
        }
    } else if (event->type() == QEvent::KeyRelease) {
        // On release, after the view has moved its selection, the totals are recomputed for it.
        guardedSlot(okruzenje_.prompts, this, &TCekoviStrana::OsveziStatusCekova)();
    }
    // A pressed button consumes the key, so the view does not also act on Enter or Delete.
    if (button) {
        button->click();
        return true;
    }
    // Every other key, and a key that only read the rest, goes on to the view.
    if (!handler) {
        return QWidget::eventFilter(watched, event);
    }
    guardedSlot(okruzenje_.prompts, this, handler)();
    return true;
}

// Enters cheques in a loop while the dialog's "again" tick stays on: each round opens a fresh
// dialog with the tab's firms and banks, the remembered firm and unit, no bank, and today for both
// dates.
void TCekoviStrana::BitBtn10Click() {
    ZapamceniId& z = okruzenje_.zapamceno;
    do {
        TAddCek dlg(okruzenje_, window());
        dlg.setWindowTitle(ui("Unos novog čeka"));
        dlg.kopirajStavke(cbFirma, cbBanke);
        TCekovi pocetni;
        pocetni.id_firme = z.IdFirmeDef;
        pocetni.id_radnje = z.IdJediniceDef;
        pocetni.id_banke = IdCombo::all;
        pocetni.d_prijema = pocetni.d_dospeca = SqlDate::serialFromDate(QDate::currentDate());
        dlg.postaviCek(pocetni);
        // A remembered unit the firm does not have leaves the box unchosen.
        if (pocetni.id_radnje != IdCombo::all && dlg.cbJedinica->findData(pocetni.id_radnje) < 0) {
            dlg.cbJedinica->setCurrentIndex(-1);
            dlg.cbJedinica->setEditText(QString());
        }
        dlg.pPonovo->setChecked(pokreniPonovo_);
        // A cancelled dialog ends the loop with nothing written.
        if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
            return;
        }
        // The firm and unit chosen now become the defaults of the next entry.
        z.IdFirmeDef = TAddCek::izabraniId(dlg.cbFirma);
        z.IdJediniceDef = TAddCek::izabraniId(dlg.cbJedinica);
        pokreniPonovo_ = dlg.pPonovo->isChecked();
        TCekovi c;
        dlg.preuzmiCek(c);
        const std::vector<SerijaCekova::Rata> rate =
            dlg.serija() ? dlg.rateSerije() : std::vector<SerijaCekova::Rata>{};
        // After a failed attempt nepotvrdjen_ holds its cheque and instalments, and kljucZa picks
        // the key for this entry from them; the message below shows that dodajCek and dodajSeriju
        // report novi false when that key was already written before the connection dropped.
        c.kljuc = nepotvrdjen_ ? nepotvrdjen_->kljucZa(c, rate) : Cekovi::noviKljuc();
        // Cleared before writing; only a new failure, caught below, sets it again.
        nepotvrdjen_.reset();
        bool novi = true;
        try {
            if (dlg.serija()) {
                // Each written instalment is appended to the list with its place in the series:
                // the third of five gets place 3 of 5, counting from one.
                const std::vector<TCekovi> upisane = Cekovi::dodajSeriju(
                    okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, c, rate, &novi);
                QHash<qint64, QString> mesta;
                for (std::size_t i = 0; i < upisane.size(); ++i) {
                    model_->append(upisane[i]);
                    mesta.insert(upisane[i].id,
                                 Cekovi::tekstMesta(static_cast<qint64>(i) + 1,
                                                    static_cast<qint64>(upisane.size())));
                }
                model_->dodajSerije(mesta);
            } else {
                novi = Cekovi::dodajCek(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, c);
                model_->append(c);
            }
        } catch (const Error&) {
            nepotvrdjen_ = Cekovi::NepotvrdjenUnos{c, rate};
            throw;
        }
        if (!novi) {
            okruzenje_.prompts.information(
                ui("Upisano"), ui("Ovaj unos je već upisan pri prethodnom pokušaju, pre nego što "
                                  "je veza sa serverom prekinuta; nije upisan ponovo."));
        }
        // The user sees the cheque just saved.
        const QModelIndex added = model_->index(model_->rowCount() - 1, 0);
        ListaCekovi->selectionModel()->setCurrentIndex(
            added, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ListaCekovi->scrollTo(added);
    } while (pokreniPonovo_);
}

// The current row when it is selected, else the lowest selected row, else -1.
int TCekoviStrana::tekuciRed() const {
    const QModelIndex current = ListaCekovi->currentIndex();
    if (current.isValid() && ListaCekovi->selectionModel()->isRowSelected(current.row(), {})) {
        return current.row();
    }
    const std::vector<int> rows = izabraniRedovi();
    return rows.empty() ? -1 : rows.front();
}

// Corrects the current row; a realised cheque is refused before any dialog opens.
void TCekoviStrana::BitBtn12Click() {
    const int row = tekuciRed();
    if (row < 0) {
        return;
    }
    TCekovi c = model_->record(row);
    if (c.realizovano) {
        okruzenje_.prompts.error(ui("Greška"), ui("Ček je realizovan, morate ga izbrisati sa "
                                                  "specifikacije u koliko želite korekciju!"));
        return;
    }
    TAddCek dlg(okruzenje_, window());
    dlg.setWindowTitle(ui("Korekcija podataka"));
    dlg.kopirajStavke(cbFirma, cbBanke);
    dlg.postaviCek(c);
    // Correction is one cheque at a time, so the "again" tick is off and locked.
    dlg.pPonovo->setChecked(false);
    dlg.pPonovo->setEnabled(false);
    if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
        return;
    }
    // izmeniCek receives the cheque as read and as edited; a refusal shown by prikaziOdbijanje
    // returns here and the row keeps its old data.
    const TCekovi procitan = c;
    dlg.preuzmiCek(c);
    if (prikaziOdbijanje(
            okruzenje_.prompts,
            Cekovi::izmeniCek(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, procitan, c),
            ui("Greška"))) {
        return;
    }
    model_->replace(row, c);
}

// Deletes after one confirmation; a single selected cheque of a series may instead take part or
// all of its series.
void TCekoviStrana::BitBtn11Click() {
    const std::vector<int> rows = izabraniRedovi();
    if (rows.empty() || !okruzenje_.prompts.question(
                            ui("Provera"), ui("Sigurno želite obrisati selektovanu stavku?"))) {
        return;
    }
    // One cheque of a series: that one, or what of its series may still go.
    std::vector<qint64> serija;
    if (rows.size() == 1) {
        const qint64 id = model_->id(rows.front());
        const Cekovi::MestoUSeriji m = Cekovi::mestoUSeriji(okruzenje_.SQLite3Konekcija, id);
        // Whether this cheque is itself among its series' cheques that may still be deleted.
        const bool samMozeDaSeBrise =
            std::find(m.zaBrisanje.begin(), m.zaBrisanje.end(), id) != m.zaBrisanje.end();
        if (!samMozeDaSeBrise && !m.zaBrisanje.empty()) {
            // The cheque itself may not go (realised or returned): only the
            // rest of its series is offered; declined, the refusal below says
            // why this one stays.
            if (okruzenje_.prompts.question(
                    ui("Provera"), ui("Ček je %1/%2 serije čekova i ne može se obrisati. Obrisati "
                                      "nerealizovane čekove serije (%3)?")
                                       .arg(m.redni)
                                       .arg(m.broj)
                                       .arg(m.zaBrisanje.size()))) {
                serija = m.zaBrisanje;
            }
        } else if (m.zaBrisanje.size() > 1) {
            const std::optional<int> izbor = okruzenje_.prompts.choice(
                ui("Provera"),
                ui("Ček je %1/%2 serije čekova. Obrisati samo njega ili sve "
                   "nerealizovane čekove serije (%3)?")
                    .arg(m.redni)
                    .arg(m.broj)
                    .arg(m.zaBrisanje.size()),
                {ui("Samo ovaj ček"), ui("Nerealizovane čekove serije")});
            if (!izbor) {
                return;
            }
            if (*izbor == 1) {
                serija = m.zaBrisanje;
            }
        }
    }
    // A copy is made before either path deletes.
    okruzenje_.NapraviKopijuPreBrisanjaCekova();
    if (!serija.empty()) {
        if (prikaziOdbijanje(
                okruzenje_.prompts,
                Cekovi::obrisiCekove(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, serija),
                ui("Greška"))) {
            return;
        }
        // Deleted instalments may sit anywhere in the list, so every row is checked against the
        // deleted ids.
        std::vector<int> redovi;
        for (int r = 0; r < model_->rowCount(); ++r) {
            if (std::find(serija.begin(), serija.end(), model_->id(r)) != serija.end()) {
                redovi.push_back(r);
            }
        }
        model_->remove(redovi);
        return;
    }
    std::vector<qint64> ids;
    std::vector<int> removed;
    // Read from the file, not the list: a return may be newer than the list.
    std::vector<qint64> izabrani;
    for (const int r : rows) {
        izabrani.push_back(model_->id(r));
    }
    const std::vector<qint64> vraceni =
        VraceniCekovi::saPovracajem(okruzenje_.SQLite3Konekcija, izabrani);
    // Each selected row is refused with its own message when it has a return or is realised; only
    // the rest are deleted, together. binary_search expects saPovracajem's ids in ascending order.
    for (const int r : rows) {
        if (std::binary_search(vraceni.begin(), vraceni.end(), model_->id(r))) {
            okruzenje_.prompts.error(
                ui("Greška"), ui("Ček sa ser.brojem: \"%1\" ima zabeleženo vraćanje od banke, "
                                 "brisanje nije dozvoljeno!")
                                  .arg(model_->text(r, Cekovi::Kolona::SerBr)));
        } else if (model_->realizovano(r)) {
            okruzenje_.prompts.error(
                ui("Greška"),
                ui("Ček sa ser.brojem: \"%1\" je realizovan, brisanje nije dozvoljeno!!!")
                    .arg(model_->text(r, Cekovi::Kolona::SerBr)));
        } else {
            ids.push_back(model_->id(r));
            removed.push_back(r);
        }
    }
    // Every selected row refused: nothing is written.
    if (ids.empty()) {
        return;
    }
    if (prikaziOdbijanje(
            okruzenje_.prompts,
            Cekovi::obrisiCekove(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, ids),
            ui("Greška"))) {
        return;
    }
    model_->remove(removed);
}

// Ids of the selected rows, in row order.
std::vector<qint64> TCekoviStrana::izabraniCekovi() const {
    std::vector<qint64> ids;
    for (const int r : izabraniRedovi()) {
        ids.push_back(model_->id(r));
    }
    return ids;
}

// The whole list: all pages read and selected before printing.
void TCekoviStrana::MenuItem17Click() {
    IzaberiSve();
    StampajListuCekova();
}

void TCekoviStrana::MenuItem16Click() {
    StampajListuCekova();
}

void TCekoviStrana::MenuItem15Click() {
    IzaberiSve();
    StampajRekapitulacijuCekova();
}

void TCekoviStrana::MenuItem14Click() {
    StampajRekapitulacijuCekova();
}

// The specification needs a chosen firm; it prints the selected cheques with the receiving period
// only.
void TCekoviStrana::StampajListuCekova() {
    const qint64 idFirme = IdCombo::selectedId(cbFirma);
    if (idFirme == IdCombo::all) {
        okruzenje_.prompts.warning(
            ui("Upozorenje"), ui("U koliko želite specifikaciju čekova, morate izabrati firmu!"));
        return;
    }
    Stampa(okruzenje_, window())
        .Prikazi(
            Izvestaji::izvestajListeCekova(izabraniCekovi(), idFirme, dpOD->date(), dpDO->date()));
}

// Same rule as the specification: the firm is required and the receiving period is passed.
void TCekoviStrana::StampajRekapitulacijuCekova() {
    const qint64 idFirme = IdCombo::selectedId(cbFirma);
    if (idFirme == IdCombo::all) {
        okruzenje_.prompts.warning(
            ui("Upozorenje"),
            ui("U koliko želite rekapitulaciju po jedinicama, morate izabrati firmu!"));
        return;
    }
    Stampa(okruzenje_, window())
        .Prikazi(Izvestaji::izvestajRekapitulacijeCekova(izabraniCekovi(), idFirme, dpOD->date(),
                                                         dpDO->date()));
}

// The cheque as the return dialogs describe it: serial, account, amount with regional separators
// and due date.
QString TCekoviStrana::opisCeka(const TCekovi& c) const {
    return ui("Ček ser.broj „%1“, račun %2, iznos %3 RSD, dospeće %4")
        .arg(c.ser_br, c.br_rn, Format::iznos(c.iznos, Format::regionalSeparators()),
             Format::datum(SqlDate::dateFromSerial(c.d_dospeca)));
}

// Marks the current cheque as returned by the bank: zastoNeVracanje gives an empty reason when it
// may be marked.
void TCekoviStrana::OznaciVracenClick() {
    const int row = tekuciRed();
    if (row < 0) {
        return;
    }
    const TCekovi c = model_->record(row);
    Connection& db = okruzenje_.SQLite3Konekcija;
    // The plain refusals come before the dialog: nothing is asked in vain.
    if (const QString razlog = VraceniCekovi::zastoNeVracanje(db, c.id); !razlog.isEmpty()) {
        okruzenje_.prompts.warning(ui("Vraćen ček"), razlog);
        return;
    }
    // The record is written by the callback given to the dialog, which fills it from the dialog's
    // date, reason and note; after acceptance the row is only marked unsettled in the model, with
    // no reload.
    TVracenCek dlg(
        TVracenCek::Vrsta::Vracanje, opisCeka(c), QDate::currentDate(), okruzenje_.prompts,
        [this, &db, id = c.id](const TVracenCek& d) {
            VraceniCekovi::Povracaj p;
            p.idCeka = id;
            p.datum = d.Datum->date();
            p.razlog = d.izbor();
            p.napomena = d.Napomena->text();
            return VraceniCekovi::oznaciVracen(db, okruzenje_.Transakcije, p);
        },
        window());
    if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
        return;
    }
    model_->postaviStanje(row, VraceniCekovi::Stanje::Neizmiren);
    okruzenje_.prikaziStatus(ui(" Ček „%1“ je zabeležen kao vraćen od banke.").arg(c.ser_br));
}

// Settles the current returned cheque, refused with zastoNeIzmirenje's reason when it gives one.
void TCekoviStrana::IzmiriVracenClick() {
    const int row = tekuciRed();
    if (row < 0) {
        return;
    }
    const TCekovi c = model_->record(row);
    Connection& db = okruzenje_.SQLite3Konekcija;
    if (const QString razlog = VraceniCekovi::zastoNeIzmirenje(db, c.id); !razlog.isEmpty()) {
        okruzenje_.prompts.warning(ui("Vraćen ček"), razlog);
        return;
    }
    const auto p = VraceniCekovi::povracajCeka(db, c.id);
    // The description adds when and why the cheque was returned; the callback settles it with the
    // dialog's choice and date.
    TVracenCek dlg(
        TVracenCek::Vrsta::Izmirenje,
        opisCeka(c) + ui("\nVraćen ") + Format::datum(p->datum) + QStringLiteral(": ") +
            uiIz(VraceniCekovi::tekstRazloga(p->razlog)),
        QDate::currentDate(), okruzenje_.prompts,
        [this, &db, id = c.id](const TVracenCek& d) {
            return VraceniCekovi::izmiri(db, okruzenje_.Transakcije, id, d.izbor(),
                                         d.Datum->date());
        },
        window());
    if (okruzenje_.prompts.exec(dlg) != QDialog::Accepted) {
        return;
    }
    model_->postaviStanje(row, VraceniCekovi::Stanje::Izmiren);
    okruzenje_.prikaziStatus(ui(" Vraćen ček „%1“ je izmiren.").arg(c.ser_br));
}

// Removes a cheque's return record, with its settlement, after confirmation and a copy.
void TCekoviStrana::PonistiVracanjeClick() {
    const int row = tekuciRed();
    if (row < 0) {
        return;
    }
    const TCekovi c = model_->record(row);
    Connection& db = okruzenje_.SQLite3Konekcija;
    if (!VraceniCekovi::povracajCeka(db, c.id)) {
        okruzenje_.prompts.warning(ui("Vraćen ček"), ui("Ček nije označen kao vraćen."));
        return;
    }
    if (!okruzenje_.prompts.question(
            ui("Provera"), ui("Sigurno želite poništiti vraćanje čeka „%1“? Zapis o vraćanju i "
                              "izmirenju biće obrisan.")
                               .arg(c.ser_br))) {
        return;
    }
    okruzenje_.NapraviKopijuPreBrisanja();
    // A refusal is shown as a warning and leaves the row's state as it was.
    if (prikaziOdbijanje(okruzenje_.prompts,
                         VraceniCekovi::ponisti(db, okruzenje_.Transakcije, c.id), ui("Vraćen ček"),
                         OkvirPravila::Upozorenje)) {
        return;
    }
    model_->postaviStanje(row, VraceniCekovi::Stanje::Nije);
}

// Opens the connection if closed, then runs the import; no result means nothing was imported and
// nothing changes here.
void TCekoviStrana::UveziExcelClick() {
    if (!okruzenje_.SQLite3Konekcija.connected()) {
        okruzenje_.SQLite3Konekcija.open();
    }
    const std::optional<UvozCekova::Obuhvat> uvezeno = UveziIzExcela(window(), okruzenje_);
    if (!uvezeno) {
        return;
    }
    // The list is to show what was just written: its periods take in the
    // new cheques; a filter that still hides some is named.
    const bool prosiren = ObuhvatiUvezene(*uvezeno);
    // Refills the boxes and reloads the list with the widened periods, then tells listeners of the
    // import.
    PopuniFilterCekova();
    emit uvezeniCekovi();
    QString poruka =
        ui("Čekovi su uspešno uvezeni.\r\nUpisano čekova: %1.").arg(Format::broj(uvezeno->cekova));
    if (prosiren) {
        poruka += ui(" Period datuma u filteru liste čekova je proširen da ih obuhvati.");
    }
    // Measured against the filter after widening: boxes or ticks that could still hide some
    // imported cheques are named in the message.
    if (const QStringList skrivaju = UvozCekova::filteriKojiSkrivaju(filter(), *uvezeno);
        !skrivaju.isEmpty()) {
        poruka += ui(" Na listi čekova ih može sakriti filter: %1.")
                      .arg(skrivaju.join(QStringLiteral(", ")));
    }
    okruzenje_.prompts.message(poruka);
}

// The boxes' drop-down lists are at least 400 pixels wide, so long names show in full while the
// boxes stay narrow.
void TCekoviStrana::PodesiPadajuceListe() {
    for (QComboBox* box : {cbJedinica, cbBanke, cbFirma}) {
        box->view()->setMinimumWidth(400);
    }
}
