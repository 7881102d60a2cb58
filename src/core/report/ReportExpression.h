#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "core/common/Format.h"

class ReportDataset;

// What the fields of a report text can see while a band is printed.
struct ReportContext {
    // The current rows: a field looks in the detail row first, then in the
    // master row, then in the single-row datasets (a firm's header).
    const ReportDataset* detail = nullptr;
    int detailRow = -1;
    const ReportDataset* master = nullptr;
    int masterRow = -1;
    std::vector<const ReportDataset*> singles;
    // The rows aggregates run over: COUNT counts the first dataset's rows;
    // SUM, MIN, MAX and AVG run over every dataset that has the column.
    std::vector<const ReportDataset*> scope;
    // The running number of the current data row, from 1.
    int line = 0;
    int page = 0;
    QDate date;
    Format::Separators separators;
    // Names the template in error messages.
    QString source;
};

// Report texts: literal text with fields in brackets, "[name]" or
// "[name:format]". A name is a column, or PAGE, PAGES, DATE, LINE, COUNT,
// or SUM(column), MIN(column), MAX(column), AVG(column). Formats: numbers as
// "#,##0.00", "0.00", "0" (the regional separators), dates as "dd.mm.yyyy."
// or "dd.mm.yy" and times as "hh:nn" (a stored date number reads as that
// date). "[[" is a literal "[". An unknown name throws an Error.
namespace ReportExpression {

// PAGES is known only when every page is made; it is left as this marker
// and filled in afterwards.
inline const QString pagesMarker = QStringLiteral("\x01PAGES\x01");

QString evaluate(const QString& text, const ReportContext& context);
QString format(const QVariant& value, const QString& pattern, const Format::Separators& s);
// The dataset columns a text's fields name, aggregates' arguments included
// and the built-in names left out, in order.
QStringList columns(const QString& text);

}  // namespace ReportExpression
