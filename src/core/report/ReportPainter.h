#pragma once

#include <QString>
#include <vector>

#include "core/report/PreparedReport.h"

class QPainter;

// Draws prepared pages: on the preview, on a printer, into a PDF.
namespace ReportPainter {

// Draws a page with its top-left corner at the painter's origin, at
// `dotsPerMm` device dots per millimetre.
void paint(const PreparedPage& page, QPainter& painter, double dotsPerMm);

// Writes the pages (all when `pages` is empty; numbers from 1) as a PDF with
// real text, through a temporary file renamed over `path` when complete.
// Throws an Error when the file cannot be written.
void writePdf(const PreparedReport& report, const QString& path,
              const std::vector<int>& pages = {});

}  // namespace ReportPainter
