#pragma once

#include <QDate>

#include "core/common/Format.h"
#include "core/report/PreparedReport.h"
#include "core/report/ReportDataset.h"
#include "core/report/ReportTemplate.h"

// Lays a template's bands out over its data into pages.
//
// Bands print in this order: the report title (first page), the page header
// (every page), the master header, then per master row the master data band
// followed by the detail header, the detail rows and the detail footer, then
// the master footer and the summary; the page footer closes every page. A
// band that does not fit above the page footer starts a new page, where the
// page header and the headers marked to repeat are printed again. Bands
// never split; a stretching band grows to fit its wrapped texts.
class ReportEngine {
public:
    ReportEngine(Format::Separators separators, QDate today);

    PreparedReport prepare(const ReportTemplate& t, const ReportData& data) const;

    // The height a text needs in a box of the given width, in millimetres.
    static double textHeight(const QString& text, const ReportTemplate::Object& object);

private:
    Format::Separators separators_;
    QDate today_;
};
