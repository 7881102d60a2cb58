/*
 * A dashboard page for one firm. At the top are a firm combo and a due-date period; below them are
 * a list of indicators, a weekly due-date chart, and lines on returned cheques and remaining
 * instalments; last comes a status row with refresh, calendar and export buttons.
 * UcitajFirmePregleda fills the firm list and restores the remembered firm, then OsveziPregled
 * reads everything inside one read snapshot and fills the list, the chart and the lines. Firm
 * changes, refresh and accepted period changes all lead back to OsveziPregled. Exports and the
 * returned-cheques report use the firm and period shown at the moment of the click, and every slot
 * is wrapped so failures reach the page's Prompts.
 */
#include "gui/overview/TPregledStrana.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "core/app/Opcije.h"
#include "core/app/ZapamceniId.h"
#include "core/cheques/Cekovi.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/ReadSnapshot.h"
#include "core/exchange/Izvoz.h"
#include "core/overview/Pregled.h"
#include "core/print/Izvestaji.h"
#include "core/returns/VraceniCekovi.h"
#include "gui/common/DateField.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Hint.h"
#include "gui/common/IdCombo.h"
#include "gui/common/Prompts.h"
#include "gui/common/WaitCursor.h"
#include "gui/overview/GrafikonDospeca.h"
#include "gui/overview/TKalendarForm.h"
#include "gui/print/Stampa.h"

TPregledStrana::TPregledStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet7"));
    auto* layout = new QVBoxLayout(this);

    DashHeader = new QLabel(ui("PREGLED STANJA"), this);
    DashHeader->setObjectName(QStringLiteral("DashHeader"));
    DashHeader->setStyleSheet(QStringLiteral(
        "background-color: rgb(0, 82, 164); color: white; font-weight: bold; padding: 4px;"));
    layout->addWidget(DashHeader);

    auto* podaci = new QGroupBox(ui("Pregled podataka izabrane firme"), this);
    podaci->setObjectName(QStringLiteral("GroupBox13"));
    auto* grid = new QGridLayout(podaci);
    DashFirma = new QComboBox(podaci);
    DashFirma->setObjectName(QStringLiteral("DashFirma"));
    DashFirma->setMinimumWidth(300);
    // Both date edits come from makeDateField; the page's own code sets them only through
    // PostaviPeriod.
    DashPeriodFrom = makeDateField(podaci, QStringLiteral("DashPeriodFrom"));
    DashPeriodTo = makeDateField(podaci, QStringLiteral("DashPeriodTo"));
    DashApplyPeriod = new QPushButton(ui("Primeni period"), podaci);
    DashApplyPeriod->setObjectName(QStringLiteral("DashApplyPeriod"));
    DashLista = new QTreeWidget(podaci);
    DashLista->setObjectName(QStringLiteral("DashLista"));
    Grafikon = new GrafikonDospeca(podaci);
    DashVraceni = new QLabel(podaci);
    DashVraceni->setObjectName(QStringLiteral("DashVraceni"));
    DashVraceniStampa = new QPushButton(ui("Vraćeni čekovi..."), podaci);
    DashVraceniStampa->setObjectName(QStringLiteral("DashVraceniStampa"));
    setHint(DashVraceniStampa,
            ui("Štampa čekova koje je banka vratila u periodu (po datumu vraćanja)"));
    grid->addWidget(new QLabel(ui("Izaberite firmu:"), podaci), 0, 0);
    // The firm combo spans columns 1 to 4, and column 4 stretches, so extra width goes there.
    grid->addWidget(DashFirma, 0, 1, 1, 4);
    grid->addWidget(new QLabel(ui("Period dospeća:"), podaci), 1, 0);
    grid->addWidget(DashPeriodFrom, 1, 1);
    grid->addWidget(DashPeriodTo, 1, 2);
    grid->addWidget(DashApplyPeriod, 1, 3);
    grid->setColumnStretch(4, 1);
    grid->addWidget(DashLista, 2, 0, 1, 5);
    grid->addWidget(Grafikon, 3, 0, 1, 5);
    DashRate = new QLabel(podaci);
    DashRate->setObjectName(QStringLiteral("DashRate"));
    // On the returns' line: the list keeps its height at the smallest size.
    auto* figures = new QHBoxLayout;
    figures->addWidget(DashVraceni);
    figures->addSpacing(24);
    figures->addWidget(DashRate);
    figures->addStretch(1);
    grid->addLayout(figures, 4, 0, 1, 4);
    grid->addWidget(DashVraceniStampa, 4, 4, Qt::AlignRight);
    // Row 3, the chart, takes any extra height.
    grid->setRowStretch(3, 1);
    // The data group takes the page's extra height; the status group keeps its own.
    layout->addWidget(podaci, 1);

    auto* status = new QGroupBox(ui("Status baze"), this);
    status->setObjectName(QStringLiteral("GroupBox14"));
    auto* row = new QHBoxLayout(status);
    DashBaze = new QLabel(ui("Podaci će biti učitani pri otvaranju pregleda."), status);
    DashBaze->setObjectName(QStringLiteral("DashBaze"));
    // The refresh line on one line in either script; a failure's longer text
    // wraps.
    DashBaze->setFixedWidth(std::max(
        245, DashBaze->fontMetrics().horizontalAdvance(ui("Podaci su osveženi: ") +
                                                       QStringLiteral("00.00.0000. 00:00")) +
                 2 * DashBaze->margin() + 4));
    // The width set above fits the refresh text with a sample date and time, plus margins and 4
    // pixels, and is never under 245; longer failure texts wrap.
    DashBaze->setWordWrap(true);
    DashRefresh = new QPushButton(ui("Osveži podatke"), status);
    DashRefresh->setObjectName(QStringLiteral("DashRefresh"));
    KalendarDospeca = new QPushButton(ui("Kalendar dospeća"), status);
    KalendarDospeca->setObjectName(QStringLiteral("KalendarDospeca"));
    KalendarDospeca->setMinimumSize(125, 25);
    setHint(KalendarDospeca, ui("Pregled čekova po datumima dospeća"));
    IzvozMeni = new QMenu(this);
    IzvozMeni->setObjectName(QStringLiteral("IzvozMeni"));
    Izvoz = new QPushButton(ui("Izvoz podataka"), status);
    Izvoz->setObjectName(QStringLiteral("Izvoz"));
    Izvoz->setMinimumSize(140, 25);
    Izvoz->setContextMenuPolicy(Qt::CustomContextMenu);
    DashExportCSV = new QPushButton(ui("Izvoz u CSV"), status);
    DashExportCSV->setObjectName(QStringLiteral("DashExportCSV"));
    DashExportPDF = new QPushButton(ui("Izvoz u PDF"), status);
    DashExportPDF->setObjectName(QStringLiteral("DashExportPDF"));
    DashExportXLSX = new QPushButton(ui("Izvoz u Excel"), status);
    DashExportXLSX->setObjectName(QStringLiteral("DashExportXLSX"));
    // The three direct export buttons stay hidden, and the menu offers the exports; the buttons'
    // handlers are still connected below.
    for (QPushButton* hidden : {DashExportCSV, DashExportPDF, DashExportXLSX}) {
        hidden->hide();
    }
    using Handler = void (TPregledStrana::*)();
    // XLSX, CSV and PDF of the cheque list, each going through izvezi.
    const std::pair<QPushButton*, Handler> buttons[] = {
        {DashExportXLSX, &TPregledStrana::DashExportXLSXClick},
        {DashExportCSV, &TPregledStrana::DashExportCSVClick},
        {DashExportPDF, &TPregledStrana::DashExportPDFClick}};
    for (const auto& [button, handler] : buttons) {
        connect(button, &QPushButton::clicked, this,
                guardedSlot(okruzenje_.prompts, this, handler));
    }
    // One menu action for each entry of Izvoz::izvozi(), with a separator before each entry marked
    // odvojeno.
    for (const Izvoz::Stavka& stavka : Izvoz::izvozi()) {
        if (stavka.odvojeno) {
            IzvozMeni->addSeparator();
        }
        QAction* item = IzvozMeni->addAction(uiIz(stavka.meni));
        // The name is DashExport, then Vraceni when the entry exports the returned list, then the
        // format id in capitals; e.g. a returned-list entry with id csv becomes
        // DashExportVraceniCSV.
        item->setObjectName(
            QStringLiteral("DashExport") +
            (stavka.lista == &Izvoz::vraceni() ? QStringLiteral("Vraceni") : QString()) +
            stavka.oblik->id.toUpper());
        // The lambda keeps a pointer to the entry, so the entries from izvozi() must outlive the
        // menu.
        const Izvoz::Stavka* s = &stavka;
        connect(item, &QAction::triggered, this,
                [this, s] { guarded(okruzenje_.prompts, [this, s] { izvezi(*s); }); });
    }
    row->addWidget(DashBaze);
    row->addWidget(DashRefresh);
    row->addStretch(1);
    row->addWidget(KalendarDospeca);
    row->addWidget(Izvoz);
    layout->addWidget(status);

    Prompts& p = okruzenje_.prompts;
    // activated fires only on a user's choice; UcitajFirmePregleda refills the combo without
    // triggering it and calls OsveziPregled itself.
    connect(DashFirma, &QComboBox::activated, this,
            guardedSlot(p, this, &TPregledStrana::DashFirmaChange));
    connect(DashRefresh, &QPushButton::clicked, this,
            guardedSlot(p, this, &TPregledStrana::DashRefreshClick));
    connect(DashApplyPeriod, &QPushButton::clicked, this,
            guardedSlot(p, this, &TPregledStrana::DashApplyPeriodClick));
    // Date edits also go through the period check, so an inverted period warns as soon as it is
    // entered.
    for (QDateEdit* date : {DashPeriodFrom, DashPeriodTo}) {
        connect(date, &QDateEdit::userDateChanged, this,
                guardedSlot(p, this, &TPregledStrana::DashApplyPeriodClick));
    }
    // A left click drops the menu below the button, while a right click opens it at the cursor.
    connect(Izvoz, &QPushButton::clicked, this, guardedSlot(p, this, &TPregledStrana::IzvozClick));
    connect(Izvoz, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { IzvozMeni->popup(Izvoz->mapToGlobal(at)); });
    connect(KalendarDospeca, &QPushButton::clicked, this,
            guardedSlot(p, this, &TPregledStrana::KalendarDospecaClick));
    connect(DashVraceniStampa, &QPushButton::clicked, this,
            guardedSlot(p, this, &TPregledStrana::DashVraceniStampaClick));
}

void TPregledStrana::PripremiDashListu() {
    // A flat two-column list, read only, with whole-row selection.
    DashLista->setRootIsDecorated(false);
    DashLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DashLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    DashLista->setHeaderLabels({ui("Pokazatelj"), ui("Vrednost")});
    DashLista->setColumnWidth(0, 300);
    DashLista->setColumnWidth(1, 430);
    // A selected row stays readable: the style sheet's own colours, not a
    // pale bar over white text.
    DashLista->setStyleSheet(QStringLiteral(
        "QTreeView::item { border: 1px solid #d0d0d0; }"
        "QTreeView::item:selected { background: rgb(204, 228, 247); color: black; }"));
    // The nine rows show whole, at any window size; the chart takes the rest
    // of the height.
    DashLista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // AdjustToContents together with a fixed vertical policy makes the list exactly as tall as its
    // rows.
    DashLista->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    DashLista->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TPregledStrana::PostaviPeriod(const QDate& from, const QDate& to) {
    // Dates set from code are no change of the period.
    const QSignalBlocker b1(DashPeriodFrom);
    const QSignalBlocker b2(DashPeriodTo);
    DashPeriodFrom->setDate(from);
    DashPeriodTo->setDate(to);
}

void TPregledStrana::PostaviGodinu(const QDate& danas) {
    // The whole calendar year of danas, from January 1 to December 31.
    PostaviPeriod(QDate(danas.year(), 1, 1), QDate(danas.year(), 12, 31));
}

void TPregledStrana::UcitajFirmePregleda() {
    // Read before the combo is touched, so a failing read leaves the combo as it was.
    const std::vector<Registri::Naziv> firme =
        Pregled::UcitajFirmePregleda(okruzenje_.SQLite3Konekcija);
    {
        // Blocks signals while the combo is cleared and refilled.
        const QSignalBlocker blocker(DashFirma);
        DashFirma->clear();
        for (const Registri::Naziv& f : firme) {
            IdCombo::add(DashFirma, f.naziv, f.id);
        }
        if (DashFirma->count() > 0) {
            // The remembered firm is selected if it is still listed, otherwise the first one.
            const int index = IdCombo::indexOf(DashFirma, okruzenje_.zapamceno.DashboardFirmaId);
            DashFirma->setCurrentIndex(index >= 0 ? index : 0);
        } else {
            // With no firms, the placeholder carries id -1, which DashVraceniStampaClick refuses.
            IdCombo::add(DashFirma, ui("<nema unetih firmi>"), -1);
            DashFirma->setCurrentIndex(0);
        }
    }
    // Always refreshes, even when only the placeholder is listed.
    OsveziPregled();
}

void TPregledStrana::OsveziPregled() {
    const qint64 idFirme = izabranaFirma();
    // The choice is remembered before the reads, so it holds even when they fail; the
    // placeholder's -1 is stored too.
    okruzenje_.zapamceno.DashboardFirmaId = idFirme;

    const QDate od = DashPeriodFrom->date();
    const QDate do_ = DashPeriodTo->date();
    // One date for today serves the indicators, the weeks and the instalments.
    const QDate danas = QDate::currentDate();
    Pregled::Pokazatelji p;
    Pregled::Nedelje nedelje;
    VraceniCekovi::Zbir vraceni;
    Cekovi::Rate rate;
    // All four reads run inside failureOf; error carries the message whose text is shown below
    // when one of them fails.
    const auto error = failureOf([&] {
        // The figures, the chart and the lines under them agree.
        const ReadSnapshot snimak(okruzenje_.SQLite3Konekcija);
        p = Pregled::OsveziPregled(okruzenje_.SQLite3Konekcija, idFirme, od, do_, danas);
        nedelje = Pregled::dospecePoNedeljama(okruzenje_.SQLite3Konekcija, idFirme, danas);
        vraceni = VraceniCekovi::neizmireni(okruzenje_.SQLite3Konekcija, idFirme);
        rate = Cekovi::preostaleRate(okruzenje_.SQLite3Konekcija, idFirme, danas);
    });
    // What is left from the last refresh stays, greyed, under the failure.
    DashLista->setEnabled(!error);
    Grafikon->setEnabled(!error);
    if (error) {
        DashBaze->setText(ui("Dashboard nije moguće učitati: ") + *error);
        // Only the status line changes to the failure text; the list and chart keep their last
        // contents.
        return;
    }
    // Repaints are held while the rows are rebuilt, then allowed once.
    DashLista->setUpdatesEnabled(false);
    DashLista->clear();
    // Rows come as caption and value pairs from Pregled::redovi, formatted with the current
    // separators.
    for (const auto& [caption, value] : Pregled::redovi(p, od, do_, Format::regionalSeparators())) {
        new QTreeWidgetItem(DashLista, {caption, value});
    }
    // The captions show whole; the designed 300 pixels are the least.
    DashLista->resizeColumnToContents(0);
    DashLista->setColumnWidth(0, std::max(300, DashLista->columnWidth(0)));
    DashLista->setUpdatesEnabled(true);
    Grafikon->postavi(nedelje, danas);
    DashVraceni->setText(ui("Vraćeni neizmireni čekovi: %1 — %2 RSD")
                             .arg(vraceni.broj)
                             .arg(Format::iznos(vraceni.iznos, Format::regionalSeparators())));
    // Red only while unsettled returned cheques exist; an empty style sheet restores the default
    // colour.
    DashVraceni->setStyleSheet(vraceni.broj > 0 ? QStringLiteral("color: rgb(176, 0, 0);")
                                                : QString());
    DashRate->setText(ui("Rate serija koje tek dolaze: %1 — %2 RSD")
                          .arg(rate.broj)
                          .arg(Format::iznos(rate.iznos, Format::regionalSeparators())));
    // Written last, so the timestamp appears only after every part was filled.
    DashBaze->setText(ui("Podaci su osveženi: ") +
                      Format::datumVreme(QDateTime::currentDateTime()));
}

void TPregledStrana::DashFirmaChange() {
    OsveziPregled();
}

void TPregledStrana::DashRefreshClick() {
    OsveziPregled();
}

void TPregledStrana::DashApplyPeriodClick() {
    // Equal dates pass; only a start after the end is refused, and then nothing is refreshed.
    if (DashPeriodFrom->date() > DashPeriodTo->date()) {
        okruzenje_.prompts.warning(ui("Period"),
                                   ui("Početni datum ne može biti posle krajnjeg datuma."));
        return;
    }
    OsveziPregled();
}

void TPregledStrana::IzvozClick() {
    // The menu opens just below the button's bottom-left corner.
    IzvozMeni->popup(Izvoz->mapToGlobal(QPoint(0, Izvoz->height())));
}

qint64 TPregledStrana::izabranaFirma() const {
    const int index = DashFirma->currentIndex();
    // -1 when nothing is selected, the same as the placeholder entry.
    return index >= 0 && index < DashFirma->count() ? DashFirma->itemData(index).toLongLong() : -1;
}

void TPregledStrana::izvezi(const Izvoz::Stavka& stavka) {
    const Izvoz::Oblik& oblik = *stavka.oblik;
    // The suggested name, built by Izvoz from the entry's prefix, the format's extension and the
    // current time, sits in the program folder.
    const QString predlog =
        QDir(okruzenje_.folderPrograma)
            .absoluteFilePath(Izvoz::predlozenNaziv(stavka.prefiks, oblik.ekstenzija,
                                                    QDateTime::currentDateTime()));
    QString path =
        okruzenje_.prompts.saveFileName(ui("Sačuvaj izvoz"), predlog, uiIz(oblik.filter));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    // A name without a suffix gets the format's extension; e.g. pregled becomes pregled.csv when
    // the extension is csv. A different suffix typed by the user stays.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1Char('.') + oblik.ekstenzija;
    }
    // The parameters take the page's current firm, period and firm name, not those of the last
    // refresh.
    Izvoz::Parametri p;
    p.idFirme = izabranaFirma();
    p.od = DashPeriodFrom->date();
    p.do_ = DashPeriodTo->date();
    p.nazivFirme = DashFirma->currentText();
    p.vreme = QDateTime::currentDateTime();
    p.separatori = Format::regionalSeparators();
    // guarded reports a failure with the format's failure text and a line break; the success
    // message is shown only after pisi returns.
    guarded(okruzenje_.prompts, ui("Izvoz"), uiIz(oblik.neuspeh) + QStringLiteral("\r\n"), [&] {
        oblik.pisi(okruzenje_.SQLite3Konekcija, *stavka.lista, p, path);
        okruzenje_.prompts.information(ui("Izvoz"), uiIz(stavka.uspeh) + QStringLiteral("\r\n") +
                                                        QDir::toNativeSeparators(path));
    });
}

void TPregledStrana::DashExportCSVClick() {
    // nadji finds the entry by list and format, and its result is dereferenced directly.
    izvezi(*Izvoz::nadji(QStringLiteral("cekovi"), QStringLiteral("csv")));
}

void TPregledStrana::DashExportXLSXClick() {
    izvezi(*Izvoz::nadji(QStringLiteral("cekovi"), QStringLiteral("xlsx")));
}

void TPregledStrana::DashExportPDFClick() {
    izvezi(*Izvoz::nadji(QStringLiteral("cekovi"), QStringLiteral("pdf")));
}

void TPregledStrana::KalendarDospecaClick() {
    // The connection is opened before the calendar, and a failure in either step is shown with the
    // calendar's error prefix.
    guarded(okruzenje_.prompts, ui("Kalendar dospeća"), ui("Kalendar nije moguće otvoriti: "),
            [this] {
                okruzenje_.SQLite3Konekcija.open();
                // window() makes the top-level window the calendar's owner.
                PrikaziKalendar(window(), okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije,
                                okruzenje_.prompts);
            });
}

void TPregledStrana::DashVraceniStampaClick() {
    const qint64 idFirme = izabranaFirma();
    // Also catches the -1 of the placeholder and of an empty selection.
    if (idFirme <= 0) {
        okruzenje_.prompts.warning(
            ui("Upozorenje"), ui("U koliko želite listu vraćenih čekova, morate izabrati firmu!"));
        return;
    }
    // The report covers the selected firm and the period dates as they stand now.
    Stampa(okruzenje_, window())
        .Prikazi(Izvestaji::izvestajVracenihCekova(idFirme, DashPeriodFrom->date(),
                                                   DashPeriodTo->date()));
}

void TPregledStrana::DashExportVraceniCSVClick() {
    // Same as the cheque exports, but for the returned-cheques list.
    izvezi(*Izvoz::nadji(QStringLiteral("vraceni"), QStringLiteral("csv")));
}

void TPregledStrana::DashExportVraceniXLSXClick() {
    izvezi(*Izvoz::nadji(QStringLiteral("vraceni"), QStringLiteral("xlsx")));
}
