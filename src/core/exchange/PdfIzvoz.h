#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "core/common/Format.h"

class Connection;
class PdfTextEncoder;
class QIODevice;

// The cheque list as a PDF written by the program itself: PDF 1.4, A4 pages
// of 26 rows, one embedded Unicode font (DejaVu Sans, only the glyphs the
// list uses) so that firms, banks and serials print as written in either
// script, the table drawn with lines, every byte in the order and form the
// layout fixes.
//
// Why not the report engine's PDF (the preview's "Sačuvaj PDF"): that one
// lays out every page in memory before drawing it through Qt with embedded
// fonts, which suits a report of some pages. This list is the whole
// register, millions of rows, and its bytes are fixed: it is written page by
// page as the rows are read (PdfObjectWriter), in constant memory, and the
// same export always gives the same file.
namespace PdfIzvoz {

// A text as the bytes inside a PDF string in the list's font (PdfTextEncoder),
// cut with "…" to limit thousandths of the font size (0: whole).
QByteArray PdfText(PdfTextEncoder& e, const QString& text, int limit = 0);

// A row of the list, its five cells as UTF-8 texts: serial number, account,
// due date, amount, status. A cell wider than its column is cut with "…".
struct Red {
    QByteArray serBr, brRn, dospece, iznos, status;
};

// The content stream of page p (from 0) of pages, holding redovi (the page's
// own rows); firma: the firm line's string bytes (PdfText).
QByteArray PdfPage(int p, int pages, std::span<const Red> redovi, const QByteArray& firma,
                   PdfTextEncoder& e);
// Writes the document of brojRedova rows (the empty-list row when none);
// sledecaStrana fills the given rows of the next page (26 or the rest; the
// same rows each page, so their storage is reused) and returns how many it
// filled. firma: the firm's name. Throws when a page does not
// get its rows.
void pisi(QIODevice& out, qsizetype brojRedova, const QString& firma,
          const std::function<int(std::span<Red>)>& sledecaStrana);
// The whole document of rows held in memory.
QByteArray dokument(const std::vector<Red>& redovi, const QString& firma);

// firma: the firm's name as the dashboard shows it; written only when
// idFirme > 0. Pages go to a temporary file as they are made; it is renamed
// over the target when whole.
void ExportPDF(Connection& c, qint64 idFirme, const QString& firma, const QString& path,
               const Format::Separators& s);

}  // namespace PdfIzvoz
