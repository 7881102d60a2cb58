/*
 * Runs a report command from template to preview and print. UcitajSablon loads a template and fits
 * it to the report printer's chosen paper; Prikazi fills the template's texts and visibility,
 * reads the data under one read snapshot and prepares the pages, then hands them to
 * PrikaziIStampaj. That shows the preview dialog and prints only when the user accepts it, on the
 * printer of the report's kind.
 */
#include "gui/print/Stampa.h"

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>

#include "core/app/Opcije.h"
#include "core/common/Format.h"
#include "core/data/ReadSnapshot.h"
#include "core/report/ReportEngine.h"
#include "gui/app/Okruzenje.h"
#include "gui/common/Prompts.h"
#include "gui/common/WaitCursor.h"
#include "gui/print/ReportPrinter.h"
#include "gui/print/TPrintPreview.h"

Stampa::Stampa(Okruzenje& okruzenje, QWidget* parent) : okruzenje_(okruzenje), parent_(parent) {}

ReportTemplate Stampa::UcitajSablon(const QString& file) const {
    ReportTemplate t = ReportTemplate::load(okruzenje_.sablon(file));
    const Opcije& o = okruzenje_.opcije;
    // With no paper chosen, or a paper the printer does not list, the template keeps its own page
    // size.
    if (const auto paper = ReportPrinter::paperSize(o.stampacIzvestaja(), o.papir())) {
        t.naPapir(*paper);
    }
    return t;
}

void Stampa::Prikazi(const Izvestaj& izvestaj, int kopija) const {
    const bool virmani = izvestaj.stampac == Izvestaj::Stampac::Virmana;
    PreparedReport report;
    {
        // The wait cursor lasts only while loading and preparing, not while the preview is open.
        const WaitCursor cekanje;
        // The order form is drawn to its own paper.
        ReportTemplate t = virmani ? ReportTemplate::load(okruzenje_.sablon(izvestaj.sablon))
                                   : UcitajSablon(izvestaj.sablon);
        for (const auto& [naziv, tekst] : izvestaj.tekstovi) {
            t.setText(naziv, tekst);
        }
        for (const auto& [naziv, vidljiv] : izvestaj.vidljivost) {
            t.setVisible(naziv, vidljiv);
        }
        // The master rows and every detail read for them see one moment of
        // the register, and only while the pages are made.
        const ReadSnapshot snimak(okruzenje_.SQLite3Konekcija);
        const ReportData data = izvestaj.podaci(okruzenje_.SQLite3Konekcija);
        report = ReportEngine(Format::regionalSeparators(), QDate::currentDate()).prepare(t, data);
    }
    report.title = izvestaj.naslov;
    const Opcije& o = okruzenje_.opcije;
    // Order forms go to the order-form printer, with the order-form group named in messages; every
    // other report goes to the report printer.
    PrikaziIStampaj(report, kopija, virmani ? o.stampacVirmana() : o.stampacIzvestaja(),
                    virmani ? ReportPrinter::Namena::Virmani : ReportPrinter::Namena::Izvestaji);
}

void Stampa::PrikaziIStampaj(const PreparedReport& report, int kopija, const QString& printer,
                             ReportPrinter::Namena namena) const {
    TPrintPreview preview(report, okruzenje_.prompts, printer, parent_, namena);
    // The page text starts as all pages, for five pages "1-5".
    preview.PageNumber->setText(QStringLiteral("1-") + QString::number(report.pageCount()));
    preview.Copies->setValue(kopija);
    // Closing the preview any way but accepting it prints nothing.
    if (okruzenje_.prompts.exec(preview) != QDialog::Accepted) {
        return;
    }
    // The same pages as shown: the prepared report does not change.
    ReportPrinter::print(report, preview.izabraneStrane(), preview.Copies->value(), printer);
}
