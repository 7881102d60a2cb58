#pragma once

#include <QString>
#include <map>

#include "core/print/Izvestaj.h"
#include "core/report/PreparedReport.h"
#include "core/report/ReportDataset.h"
#include "core/report/ReportTemplate.h"
#include "gui/print/ReportPrinter.h"

struct Okruzenje;
class QWidget;

// The steps every report command shares: the rows read under the wait
// cursor, the template from the program's folder on the paper chosen in the
// Options, the texts the program fills in, and the preview from which the
// user prints.
class Stampa {
public:
    Stampa(Okruzenje& okruzenje, QWidget* parent);

    // The template file beside the program, its pages set to the paper
    // chosen under "Papir" of the report printer (when one is chosen).
    ReportTemplate UcitajSablon(const QString& file) const;

    // The whole command for a described report: `kopija` copies offered, on
    // the printer and paper the description names.
    void Prikazi(const Izvestaj& izvestaj, int kopija = 1) const;

    // Shows the prepared report with "1-N" pages and the copies offered, and
    // when the user confirms prints the pages named on `printer`.
    void PrikaziIStampaj(const PreparedReport& report, int kopija, const QString& printer,
                         ReportPrinter::Namena namena = ReportPrinter::Namena::Izvestaji) const;

private:
    Okruzenje& okruzenje_;
    QWidget* parent_;
};
