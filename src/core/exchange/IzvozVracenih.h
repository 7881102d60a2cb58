#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "core/common/Format.h"

class Connection;

// The returned cheques of a firm (0 or less: all firms) whose return date
// falls in the range, as CSV and XLSX files (Izvoz::vraceni), by the calls'
// old names.
namespace IzvozVracenih {

// BOM, "sep=;", the header, the quoted rows, CR LF after every line.
void ExportCSV(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_,
               const QString& path, const Format::Separators& s);
// Sheet "Vraćeni čekovi": text, date ("dd.mm.yyyy.") and number ("0.00")
// cells, and "Izvezeno: " with the time two rows below the data.
void ExportXLSX(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_,
                const QString& path, const QDateTime& now);

}  // namespace IzvozVracenih
