/*
 * Builds the print preview dialog: a top bar with the page text, copies, a zoom slider and the PDF
 * and print buttons, over a ReportView of the prepared report. The dialog keeps only a reference
 * to the report it was given, so that report must outlive it. The slider drives the view and its
 * percent label; both buttons first read the page text through PageList, then the print button
 * checks the printer and accepts, leaving the printing to the caller, while the PDF button writes
 * the file itself.
 */
#include "gui/print/TPrintPreview.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/common/Natpis.h"
#include "core/report/PageList.h"
#include "core/report/ReportPainter.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Prompts.h"
#include "gui/print/ReportPrinter.h"
#include "gui/print/ReportView.h"

TPrintPreview::TPrintPreview(const PreparedReport& report, Prompts& prompts, const QString& stampac,
                             QWidget* parent, ReportPrinter::Namena namena)
    : QDialog(parent), report_(report), prompts_(prompts), stampac_(stampac), namena_(namena) {
    setObjectName(QStringLiteral("printpreview"));
    setWindowTitle(ui("Pregled štampe"));
    setMinimumSize(896, 662);
    resize(896, 662);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(40);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    Label1 = new QLabel(ui("Zadate stranice:"), bar);
    PageNumber = new QLineEdit(QStringLiteral("1-1"), bar);
    PageNumber->setObjectName(QStringLiteral("PageNumber"));
    PageNumber->setMaximumWidth(110);
    Label2 = new QLabel(ui("Broj kopija:"), bar);
    Copies = new QSpinBox(bar);
    Copies->setObjectName(QStringLiteral("Copies"));
    // Copies from 1 to 1000; a count the caller offers outside that range is clamped by the spin
    // box.
    Copies->setRange(1, 1000);
    Copies->setValue(1);
    Label3 = new QLabel(ui("Zumiranje:"), bar);
    TrackBar1 = new QSlider(Qt::Horizontal, bar);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // Zoom from 25% to 500%, stepping by 25.
    TrackBar1->setRange(25, 500);
    TrackBar1->setSingleStep(25);
    TrackBar1->setPageStep(25);
    TrackBar1->setValue(100);
    TrackBar1->setMinimumWidth(160);
    Label4 = new QLabel(QStringLiteral("100%"), bar);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: purple; font-weight: bold;"));
    // Wide enough for the longest text, "500%", so the bar does not shift as the zoom changes.
    Label4->setMinimumWidth(Label4->fontMetrics().horizontalAdvance(QStringLiteral("500%")) + 4);
    SacuvajPDF = new QPushButton(ui("Sačuvaj PDF"), bar);
    SacuvajPDF->setObjectName(QStringLiteral("SacuvajPDF"));
    bip = new QPushButton(ui("Štampaj"), bar);
    bip->setObjectName(QStringLiteral("bip"));
    // The default button: Enter in the dialog presses print.
    bip->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, PageNumber, Label2, Copies, Label3,
                                                      TrackBar1, Label4}) {
        row->addWidget(w);
    }
    row->addStretch(1);
    row->addWidget(SacuvajPDF);
    row->addWidget(bip);

    frPreview1 = new ReportView(this);
    frPreview1->setReport(&report_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(frPreview1, 1);

    connect(TrackBar1, &QSlider::valueChanged, this, &TPrintPreview::TrackBar1Change);
    connect(bip, &QPushButton::clicked, this,
            guardedSlot(prompts_, this, &TPrintPreview::bipClick));
    connect(SacuvajPDF, &QPushButton::clicked, this,
            guardedSlot(prompts_, this, &TPrintPreview::SacuvajPdfClick));
}

void TPrintPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing starts at 100%, whatever zoom the slider was left at.
    TrackBar1->setValue(100);
}

void TPrintPreview::TrackBar1Change(int value) {
    // The arrows step by 25; a dragged value snaps to the same steps.
    const int snapped = qBound(25, (value + 12) / 25 * 25, 500);
    if (snapped != value) {
        TrackBar1->setValue(snapped);
        return;
    }
    frPreview1->setZoom(value);
    Label4->setText(QString::number(value) + QLatin1Char('%'));
}

std::vector<int> TPrintPreview::izabraneStrane() const {
    return PageList::parse(PageNumber->text(), report_.pageCount());
}

bool TPrintPreview::procitajStrane(std::vector<int>& pages) {
    // A failure while reading the page text becomes a warning, so both buttons stop before doing
    // anything with bad page text.
    if (const auto error = failureOf([&] { pages = izabraneStrane(); })) {
        prompts_.warning(ui("Štampa"), *error);
        PageNumber->setFocus();
        return false;
    }
    return true;
}

void TPrintPreview::bipClick() {
    std::vector<int> pages;
    if (!procitajStrane(pages)) {
        return;
    }
    // The printer is checked only once the page text is good, so one click tells of one problem at
    // a time.
    if (const QString zasto = ReportPrinter::zastoNeStampa(stampac_, namena_); !zasto.isEmpty()) {
        prompts_.warning(ui("Štampa"), zasto);
        return;
    }
    // Accepting leaves the printing to the caller, which reads the pages again through
    // izabraneStrane; the dialog itself prints nothing.
    accept();
}

void TPrintPreview::SacuvajPdfClick() {
    std::vector<int> pages;
    if (!procitajStrane(pages)) {
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = report_.title;
    // A slash in the title would add a folder to the path, so it becomes a dash.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString path = prompts_.saveFileName(
        ui("Sačuvaj PDF"), QDir(folder).absoluteFilePath(name + QStringLiteral(".pdf")),
        ui("PDF dokument (*.pdf)"));
    // An empty path ends the command with nothing written.
    if (path.isEmpty()) {
        return;
    }
    // The PDF holds the parsed pages once each, whatever the copies count.
    ReportPainter::writePdf(report_, path, pages);
    prompts_.information(ui("Sačuvaj PDF"),
                         ui("PDF je sačuvan u:\r\n") + QDir::toNativeSeparators(path));
}
