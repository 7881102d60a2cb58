/*
 * A preview dialog for importing cheques from a workbook, laid out by hand, and the two free
 * functions that drive it. UveziIzExcela asks for a file, builds the form and calls UcitajExcel to
 * fill Redovi. PrikaziRedove then hands Redovi to the UvozModel, sizes the columns and enables
 * "Uvezi" only when UvozCekova::brojGresaka reports no errors. The dialog runs through the
 * prompts, and "Uvezi" asks for confirmation, writes the rows with UvozCekova::UveziRedove and
 * then accepts. The model points at Redovi, so Redovi must not change while the dialog is shown.
 */
#include "gui/exchange/TUvozForm.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTableView>

#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/exchange/UvozCekova.h"
#include "gui/app/Okruzenje.h"
#include "gui/app/Tucitavanje.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Prompts.h"
#include "gui/exchange/UvozModel.h"

namespace {
// Base size; rasporedi measures its offsets from it.
const QSize pocetnaVelicina(850, 540);
}

TUvozForm::TUvozForm(QWidget* owner, Okruzenje& okruzenje) : QDialog(owner), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("UvozForm"));
    setWindowTitle(ui("Uvoz čekova iz Excel-a"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(pocetnaVelicina);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the dialog on the primary screen's available area; with no screen, Qt's
        // placement is kept.
        move(screen->availableGeometry().center() - rect().center());
    }

    StatusLabel = new QLabel(ui("Izaberite Excel fajl za uvoz."), this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    QFont bold = StatusLabel->font();
    bold.setBold(true);
    StatusLabel->setFont(bold);
    StatusLabel->move(16, 18);

    model_ = new UvozModel(this);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(model_);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(22);
    // Redovi is still empty here, so only the header texts and base widths count; PrikaziRedove
    // sizes the columns again after reading.
    postaviSirine();

    SablonButton = new QPushButton(ui("Sačuvaj šablon"), this);
    SablonButton->setObjectName(QStringLiteral("SablonButton"));
    UveziButton = new QPushButton(ui("Uvezi"), this);
    UveziButton->setObjectName(QStringLiteral("UveziButton"));
    // Stays disabled until PrikaziRedove finds no errors.
    UveziButton->setEnabled(false);
    OtkaziButton = new QPushButton(ui("Otkaži"), this);
    OtkaziButton->setObjectName(QStringLiteral("OtkaziButton"));

    connect(SablonButton, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TUvozForm::SacuvajSablon));
    connect(UveziButton, &QPushButton::clicked, this,
            guardedSlot(okruzenje_.prompts, this, &TUvozForm::UveziRedove));
    // Rejecting makes UveziIzExcela report that nothing was imported.
    connect(OtkaziButton, &QPushButton::clicked, this, &QDialog::reject);
    // The first layout, done before any resize event arrives.
    rasporedi();
}

void TUvozForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    rasporedi();
}

void TUvozForm::rasporedi() {
    // The grid takes every side; the buttons keep to the bottom, "Uvezi" and
    // "Otkaži" to the right.
    const int dw = width() - pocetnaVelicina.width();
    const int dh = height() - pocetnaVelicina.height();
    // At 1000×600, dw is 150 and dh is 60: the grid is 960×430, the buttons sit at y 510, and
    // Uvezi starts at x 760.
    Grid->setGeometry(16, 56, 810 + dw, 370 + dh);
    SablonButton->setGeometry(16, 450 + dh, 150, 25);
    UveziButton->setGeometry(610 + dw, 450 + dh, 100, 25);
    OtkaziButton->setGeometry(720 + dw, 450 + dh, 100, 25);
}

bool TUvozForm::UcitajExcel(const QString& fileName) {
    // Cleared first, so Redovi stays empty if reading throws.
    Redovi.clear();
    Tucitavanje::Pracenje napredak(okruzenje_.ucitavanje, true);
    Redovi = UvozCekova::UcitajExcel(okruzenje_.SQLite3Konekcija, fileName, &napredak);
    // True only when at least one row was read.
    return !Redovi.empty();
}

void TUvozForm::postaviSirine() {
    // The short columns and the status take what their texts need (the few
    // distinct messages are measured, not the rows); firm and bank share
    // what is left, so the status shows whole at the dialog's size.
    const int sirine[] = {160, 100, 150, 115, 100, 90, 60, 170};
    const int status = static_cast<int>(std::size(sirine)) - 1;
    const QFontMetrics glava(Grid->horizontalHeader()->font());
    const QFontMetrics celija(Grid->font());
    const int razmak = 2 * Grid->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
    // A set, so each distinct message is measured once: 1000 rows carrying two messages take two
    // measurements.
    QSet<QString> poruke;
    for (const TUvozRed& r : Redovi) {
        poruke.insert(r.Greska);
    }
    QHeaderView* header = Grid->horizontalHeader();
    for (int i = 0; i <= status; ++i) {
        // Each width is the larger of its base width and its header text plus razmak.
        int sirina = std::max(
            sirine[i], glava.horizontalAdvance(
                           model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()) +
                           razmak);
        if (i == status) {
            for (const QString& p : poruke) {
                sirina = std::max(sirina, celija.horizontalAdvance(p) + razmak);
            }
        }
        // Columns 0 and 2 stretch and ignore sirina; the others start at sirina, can be resized by
        // hand, and are never narrower than 60 pixels.
        const bool dugacka = i == 0 || i == 2;
        header->setSectionResizeMode(i, dugacka ? QHeaderView::Stretch : QHeaderView::Interactive);
        header->setMinimumSectionSize(60);
        if (!dugacka) {
            Grid->setColumnWidth(i, sirina);
        }
    }
}

void TUvozForm::PrikaziRedove() {
    // The model keeps a pointer to Redovi, not a copy.
    model_->postavi(&Redovi);
    postaviSirine();
    StatusLabel->setText(UvozCekova::statusLinija(Redovi));
    StatusLabel->adjustSize();
    UveziButton->setEnabled(UvozCekova::brojGresaka(Redovi) == 0);
}

void TUvozForm::SacuvajSablon() {
    SacuvajSablonUvoza(okruzenje_);
}

void SacuvajSablonUvoza(Okruzenje& okruzenje) {
    // The suggested name lies in the program's folder.
    QString path = okruzenje.prompts.saveFileName(
        ui("Sačuvaj šablon"),
        QDir(okruzenje.folderPrograma)
            .absoluteFilePath(QStringLiteral("sablon-za-uvoz-cekova.xlsx")),
        ui("Excel fajl (*.xlsx)"));
    if (path.isEmpty()) {
        return;
    }
    // A name with no extension gets ".xlsx": "sablon" becomes "sablon.xlsx", while "sablon.txt" is
    // kept as it is.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".xlsx");
    }
    UvozCekova::SacuvajSablon(path);
    // Shown only after SacuvajSablon returns without throwing.
    okruzenje.prompts.message(ui("Šablon je sačuvan."));
}

void TUvozForm::UveziRedove() {
    // The count shown is UvozCekova::brojCekova(Redovi), not the number of rows.
    if (!okruzenje_.prompts.question(ui("Uvoz čekova"),
                                     ui("Biće upisano %1 čekova. Nastaviti?")
                                         .arg(Format::broj(UvozCekova::brojCekova(Redovi))),
                                     Prompts::Question::ConfirmYesNo)) {
        return;
    }
    {
        // The inner scope ends napredak before accept closes the dialog.
        Tucitavanje::Pracenje napredak(okruzenje_.ucitavanje, false);
        UvozCekova::UveziRedove(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, Redovi,
                                &napredak);
    }
    // Reached only when UveziRedove returned without throwing.
    accept();
}

std::optional<UvozCekova::Obuhvat> UveziIzExcela(QWidget* owner, Okruzenje& okruzenje) {
    const QString path =
        okruzenje.prompts.openFileName(ui("Izaberite Excel fajl za uvoz"), okruzenje.folderPrograma,
                                       ui("Excel fajl (*.xlsx *.xls)"));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // The form lives on the stack, so form.Redovi can still be read after exec for obuhvat.
    TUvozForm form(owner, okruzenje);
    bool procitano = false;
    bool uvezeno = false;
    std::optional<QString> prekinuto;
    // Prekinuto is caught inside the lambda, so a stopped read is told as information and does not
    // count as a failure.
    const std::optional<QString> failure = failureOf([&] {
        try {
            procitano = form.UcitajExcel(path);
        } catch (const Prekinuto& p) {
            prekinuto = p.text();
            return;
        }
        if (procitano) {
            form.PrikaziRedove();
            uvezeno = okruzenje.prompts.exec(form) == QDialog::Accepted;
        }
    });
    // The order of checks is: stopped first, then failure, then an empty workbook.
    if (prekinuto) {
        okruzenje.prompts.information(ui("Uvoz čekova"), *prekinuto);
        return std::nullopt;
    }
    if (failure) {
        okruzenje.prompts.error(ui("Uvoz nije moguć"), *failure);
        return std::nullopt;
    }
    // An empty workbook gets a message; uvezeno is still false, so nullopt follows.
    if (!procitano) {
        okruzenje.prompts.message(ui("Excel fajl nema podatke za uvoz."));
    }
    if (!uvezeno) {
        return std::nullopt;
    }
    return UvozCekova::obuhvat(form.Redovi);
}
