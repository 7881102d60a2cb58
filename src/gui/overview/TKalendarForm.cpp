/*
 * A modal dialog laid out with fixed pixel positions. The filters sit on top (firm, view span,
 * unrealised only), a month calendar and summary sit on the left, and the cheque grid is on the
 * right, with a totals panel and legend below. Every filter change leads to OsveziKalendar, which
 * reads rows through Kalendar, marks returned cheques, totals them and hands them to
 * KalendarModel, then writes the totals into three labels. postaviBazu must come before
 * UcitajFirmeKalendara and OsveziKalendar, since neither touches the database until a connection
 * is set. resizeEvent moves only the grid, the totals panel and the hint, measured from the
 * initial 960 by 650 size.
 */
#include "gui/overview/TKalendarForm.h"

#include "core/common/Natpis.h"
#include "gui/common/SrpskiLocale.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTableView>

#include "core/common/Format.h"
#include "core/overview/Kalendar.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Prompts.h"
#include "gui/overview/KalendarDelegate.h"
#include "gui/overview/KalendarModel.h"

namespace {

// The base size for resizeEvent: the constructor's positions are designed for it, and growth is
// measured from it.
const QSize pocetnaVelicina(960, 650);
const QColor navy(0, 0, 128);
const QColor green(0, 128, 0);

// Each label is sized to its text by adjustSize after the move; an invalid colour leaves the
// palette alone.
QLabel* natpis(QWidget* parent, const QString& text, const QPoint& at, bool bold,
               const QColor& color = QColor()) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    if (color.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
    }
    l->move(at);
    l->adjustSize();
    return l;
}

// The larger totals label uses 14-pixel bold text, as wide as the rect and one line plus 4 pixels
// tall; the rect's own height is not used.
QLabel* velikiNatpis(QWidget* parent, const QString& text, const QRect& at, const QColor& color) {
    QLabel* l = natpis(parent, text, at.topLeft(), true, color);
    QFont f = l->font();
    f.setPixelSize(14);
    l->setFont(f);
    l->setGeometry(at.x(), at.y(), at.width(), QFontMetrics(f).height() + 4);
    return l;
}

}  // namespace

TKalendarForm::TKalendarForm(QWidget* owner, Prompts& prompts) : QDialog(owner), prompts_(prompts) {
    setObjectName(QStringLiteral("KalendarForm"));
    setWindowTitle(ui("Kalendar dospeća čekova"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(pocetnaVelicina);
    setSizeGripEnabled(true);
    // The top row reaches 925 pixels and the hint must stay below the
    // legend: smaller, something would be cut or overlap.
    setMinimumSize(940, 640);

    natpis(this, ui("Firma:"), {20, 18}, true);
    cbFirma = new QComboBox(this);
    cbFirma->setObjectName(QStringLiteral("cbFirma"));
    cbFirma->setGeometry(75, 14, 290, cbFirma->sizeHint().height());
    natpis(this, ui("Prikaz:"), {390, 18}, true);
    cbPrikaz = new QComboBox(this);
    cbPrikaz->setObjectName(QStringLiteral("cbPrikaz"));
    cbPrikaz->addItems({ui("Izabrani dan"), ui("Narednih 7 dana"), ui("Narednih 30 dana")});
    cbPrikaz->setGeometry(450, 14, 230, cbPrikaz->sizeHint().height());
    cbSamoNerealizovane = new QCheckBox(ui("Prikaži samo nerealizovane"), this);
    cbSamoNerealizovane->setObjectName(QStringLiteral("cbSamoNerealizovane"));
    cbSamoNerealizovane->setGeometry(705, 16, 220, 22);
    // Starts with only unrealised cheques shown.
    cbSamoNerealizovane->setChecked(true);

    Mesec = new QCalendarWidget(this);
    Mesec->setObjectName(QStringLiteral("Mesec"));
    Mesec->setLocale(srpskiLocale());
    // Weeks start on Monday, and week numbers are hidden.
    Mesec->setFirstDayOfWeek(Qt::Monday);
    Mesec->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Mesec->setGeometry(20, 55, 270, 235);
    btnDanas = new QPushButton(ui("Danas"), this);
    btnDanas->setObjectName(QStringLiteral("btnDanas"));
    btnDanas->setGeometry(20, 300, 120, 28);
    lblRezime = natpis(this, QString(), {20, 340}, true, navy);
    lblRezime->setObjectName(QStringLiteral("lblRezime"));
    lblRezime->setWordWrap(true);
    lblRezime->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Empty until the first refresh; the text wraps within a 290 by 100 box.
    lblRezime->setGeometry(20, 340, 290, 100);

    model_ = new KalendarModel(this);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(model_);
    // The delegate is parented to the grid, so it lives as long as the grid does.
    Grid->setItemDelegate(new KalendarDelegate(Grid));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setShowGrid(true);
    Grid->setWordWrap(false);
    // Keeping the scroll bar always on keeps the usable width the same whether or not the list
    // overflows.
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are a fixed 24 pixels, never resized to their contents.
    Grid->verticalHeader()->setDefaultSectionSize(24);
    Grid->horizontalHeader()->setHighlightSections(false);
    Grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(168, 94, 11); color: white; "
                       "font-weight: bold; border: 1px solid rgb(140, 78, 9); padding: 2px; }"));
    // Initial widths in Kolona order, 620 pixels in total.
    const int sirine[] = {95, 205, 130, 100, 90};
    for (int c = 0; c < KalendarModel::BrojKolona; ++c) {
        Grid->setColumnWidth(c, sirine[c]);
    }
    // With the scroll bar the five widths are wider than the grid; the
    // firm's name gives way, and takes the room when the window grows.
    Grid->horizontalHeader()->setSectionResizeMode(KalendarModel::Firma, QHeaderView::Stretch);
    Grid->setGeometry(305, 55, 630, 390);

    pnlRezime = new QFrame(this);
    pnlRezime->setObjectName(QStringLiteral("pnlRezime"));
    pnlRezime->setFrameShape(QFrame::NoFrame);
    pnlRezime->setAutoFillBackground(true);
    QPalette panel = pnlRezime->palette();
    panel.setColor(QPalette::Window, QColor(255, 244, 234));
    pnlRezime->setPalette(panel);
    pnlRezime->setGeometry(305, 455, 630, 68);
    natpis(pnlRezime, ui("REKAPITULACIJA PRIKAZA"), {18, 9}, true, navy);
    lblUkupno = velikiNatpis(pnlRezime, ui("Ukupno čekova: 0"), {18, 32, 260, 0}, navy);
    lblUkupno->setObjectName(QStringLiteral("lblUkupno"));
    // Shows an empty total until the first refresh.
    lblVrednost =
        velikiNatpis(pnlRezime, Kalendar::tekstVrednosti({}, Format::regionalSeparators()),
                     {330, 32, 280, 0}, green);
    lblVrednost->setObjectName(QStringLiteral("lblVrednost"));

    natpis(this, ui("Legenda:"), {20, 535}, true);
    using S = Kalendar::Status;
    // The legend takes its colours from the model's status colours, so it matches the grid.
    natpis(this, ui("Kasni"), {105, 535}, false, KalendarModel::bojaStatusa(S::Kasni));
    natpis(this, ui("Danas"), {180, 535}, false, KalendarModel::bojaStatusa(S::Danas));
    natpis(this, ui("Predstoji"), {260, 535}, false, KalendarModel::bojaStatusa(S::Predstoji));
    natpis(this, ui("Realizovan"), {360, 535}, false, KalendarModel::bojaStatusa(S::Realizovan));
    lblNapomena = natpis(
        this, ui("Izaberite datum ili period. Crveno označava dospele nerealizovane čekove."),
        {20, 570}, false, palette().color(QPalette::Disabled, QPalette::WindowText));
    lblNapomena->setObjectName(QStringLiteral("lblNapomena"));

    // activated fires only on a user's choice, so filling the combo from code triggers no refresh;
    // the checkbox's clicked behaves the same way.
    connect(cbFirma, &QComboBox::activated, this,
            guardedSlot(prompts_, this, &TKalendarForm::OsveziKalendar));
    connect(cbPrikaz, &QComboBox::activated, this,
            guardedSlot(prompts_, this, &TKalendarForm::OsveziKalendar));
    connect(cbSamoNerealizovane, &QCheckBox::clicked, this,
            guardedSlot(prompts_, this, &TKalendarForm::OsveziKalendar));
    // Every date selection goes to promenaDatuma, which refreshes only in the single-day view.
    connect(Mesec, &QCalendarWidget::selectionChanged, this,
            guardedSlot(prompts_, this, &TKalendarForm::promenaDatuma));
    connect(btnDanas, &QPushButton::clicked, this,
            guardedSlot(prompts_, this, &TKalendarForm::DanasClick));
}

void TKalendarForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The grid grows with the window; the summary panel keeps to the bottom
    // and both sides; the hint keeps to the bottom left.
    const int dw = width() - pocetnaVelicina.width();
    // E.g. a 1200 by 800 window gives dw 240 and dh 150: a grid of 870 by 540, the panel at y 605
    // and the hint at y 720. At the 940 by 640 minimum, dw is -20 and dh is -10.
    const int dh = height() - pocetnaVelicina.height();
    Grid->setGeometry(305, 55, 630 + dw, 390 + dh);
    pnlRezime->setGeometry(305, 455 + dh, 630 + dw, 68);
    lblNapomena->move(20, 570 + dh);
}

void TKalendarForm::postaviBazu(Connection* connection) {
    connection_ = connection;
}

void TKalendarForm::UcitajFirmeKalendara() {
    // Blocks the combo's signals while it is cleared and refilled.
    const QSignalBlocker blocker(cbFirma);
    cbFirma->clear();
    // Entry 0, with id 0, stands for every firm; without a connection it is the only entry.
    cbFirma->addItem(ui("<sve firme>"), 0);
    if (connection_) {
        for (const Registri::Naziv& f : Kalendar::UcitajFirme(*connection_)) {
            cbFirma->addItem(f.naziv, f.id);
        }
    }
    cbFirma->setCurrentIndex(0);
}

qint64 TKalendarForm::IzabranaFirma() const {
    const int index = cbFirma->currentIndex();
    // With no valid current entry the result falls back to 0, the same id as the all-firms entry.
    return index >= 0 && index < cbFirma->count() ? cbFirma->itemData(index).toLongLong() : 0;
}

void TKalendarForm::OsveziKalendar() {
    // Without a connection nothing is read, and the grid and labels keep what they show.
    if (!connection_) {
        return;
    }
    // Today is read once, so the period and the model's statuses use the same day.
    const QDate danas = QDate::currentDate();
    // max(0, ...) turns an empty combo's -1 into the first view; the combo's item order must match
    // Kalendar::Prikaz.
    const auto prikaz = static_cast<Kalendar::Prikaz>(std::max(0, cbPrikaz->currentIndex()));
    const Kalendar::Period period = Kalendar::period(prikaz, Mesec->selectedDate(), danas);
    Kalendar::Redovi redovi = Kalendar::OsveziKalendar(*connection_, IzabranaFirma(), period,
                                                       cbSamoNerealizovane->isChecked());
    // Returned cheques are marked before totalling, so the totals see those marks.
    Kalendar::OznaciVracene(*connection_, redovi);
    // Totals are taken before the rows are moved into the model, after which redovi must not be
    // read.
    const Kalendar::Zbir z = Kalendar::zbir(redovi);
    // One reset of the model: the grid paints once, whatever the count.
    model_->postavi(std::move(redovi), danas);
    // A new list is read from its top.
    Grid->scrollToTop();
    const Format::Separators s = Format::regionalSeparators();
    lblRezime->setText(Kalendar::tekstRezimea(z, s));
    lblUkupno->setText(Kalendar::tekstBroja(z));
    lblVrednost->setText(Kalendar::tekstVrednosti(z, s));
}

void TKalendarForm::promenaDatuma() {
    // Index 0 is the single-day view; in the 7 and 30 day views a new date waits for the next
    // filter change or for Danas.
    if (cbPrikaz->currentIndex() == 0) {
        OsveziKalendar();
    }
}

void TKalendarForm::DanasClick() {
    {
        // With both widgets blocked, setting the date and the view emits nothing. The only refresh
        // is the one below, after the blockers leave scope.
        const QSignalBlocker calendar(Mesec);
        const QSignalBlocker view(cbPrikaz);
        Mesec->setSelectedDate(QDate::currentDate());
        cbPrikaz->setCurrentIndex(0);
    }
    OsveziKalendar();
}

void PrikaziKalendar(QWidget* owner, Connection& connection, Transaction& /*transaction*/,
                     Prompts& prompts) {
    // The calendar only reads: it has no use for the transaction.
    TKalendarForm form(owner, prompts);
    // Order matters: the connection comes first, because loading firms and refreshing both read
    // through it.
    form.postaviBazu(&connection);
    form.UcitajFirmeKalendara();
    form.OsveziKalendar();
    // The form lives on the stack, so it is released when exec returns or when an error
    // propagates.
    prompts.exec(form);
}
