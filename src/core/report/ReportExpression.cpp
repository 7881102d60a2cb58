/*
 * Evaluates report texts. evaluate copies literal characters and passes each bracketed field to
 * field, which resolves built-in names, aggregates over the context's scope, or column values
 * through lookup, then hands the value to format. format chooses plain, date or number output from
 * the pattern. columns scans the same bracket syntax without a context to list the columns a text
 * names.
 */
#include "core/report/ReportExpression.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/SqlDate.h"
#include "core/report/ReportDataset.h"

namespace ReportExpression {

namespace {

// Any pattern without # or 0 is a date or time pattern: "hh:nn" is one, "0.00" is not.
bool isDatePattern(const QString& pattern) {
    return !pattern.contains(QLatin1Char('#')) && !pattern.contains(QLatin1Char('0'));
}

// Separators go in from the right, stopping before the first digit: "1234567" with "." becomes
// "1.234.567" and "123456" becomes "123.456". The digits must carry no sign.
QString grouped(QString digits, const QString& separator) {
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) {
        digits.insert(i, separator);
    }
    return digits;
}

QString number(double value, const QString& pattern, const Format::Separators& s) {
    // decimals counts everything after the first point, so "#,##0.000" gives 3; any comma turns
    // grouping on.
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
    const bool group = pattern.contains(QLatin1Char(','));
    if (decimals == 2 && group) {
        return Format::iznos(value, s);  // exactly as every screen shows amounts
    }
    // Example with "0.00": 1.005 is held just below itself, so times 100 it is 100.49999…; the
    // small lift makes it round to 101, giving 1.01.
    const double scale = std::pow(10.0, decimals);
    // Half away from zero, after the binary noise of the last digits.
    const double rounded =
        std::round(value * scale * (1 + 8 * std::numeric_limits<double>::epsilon())) / scale;
    QString text = QString::number(std::fabs(rounded), 'f', decimals);
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    const QString fraction = decimals > 0 ? text.section(QLatin1Char('.'), 1, 1) : QString();
    if (group) {
        whole = grouped(whole, s.group);
    }
    // The sign follows the rounded value, so -0.004 with "0.00" prints without a minus.
    QString out = rounded < 0 ? QStringLiteral("-") + whole : whole;
    return decimals > 0 ? out + s.decimal + fraction : out;
}

// Strings are read as ISO text, other values as stored numbers; anything unreadable gives an
// invalid time, which date turns into empty text.
QDateTime asDateTime(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate) {
        return value.toDate().startOfDay();
    }
    if (value.typeId() == QMetaType::QDateTime) {
        return value.toDateTime();
    }
    double serial = 0;
    if (value.typeId() == QMetaType::QString) {
        const auto iso = SqlDate::serialFromIsoText(value.toString());
        if (!iso) {
            return {};
        }
        serial = *iso;
    } else {
        bool ok = false;
        serial = SqlDate::serialFromStoredNumber(value.toDouble(&ok));
        if (!ok) {
            return {};
        }
    }
    return SqlDate::dateTimeFromSerial(serial);
}

QString date(const QVariant& value, const QString& pattern) {
    const QDateTime when = asDateTime(value);
    if (!when.isValid()) {
        return {};
    }
    // Our letters: mm is the month, nn the minute.
    QString qt;
    // Every other letter passes to Qt unchanged, so "dd.mm.yyyy." becomes "dd.MM.yyyy.".
    for (const QChar c : pattern) {
        qt += c == QLatin1Char('m')   ? QLatin1Char('M')
              : c == QLatin1Char('n') ? QLatin1Char('m')
                                      : c;
    }
    return when.toString(qt);
}

QString plain(const QVariant& value, const Format::Separators& s) {
    switch (value.typeId()) {
        // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3, with the
        // regional decimal sign.
        case QMetaType::Double: {
            QString t = QString::number(value.toDouble(), 'g', 15);
            return t.replace(QLatin1Char('.'), s.decimal);
        }
        case QMetaType::QDate:
            return Format::datum(value.toDate());
        default:
            return value.toString();
    }
}

// Looks a column up in the current rows; false when no dataset has it.
bool lookup(const ReportContext& c, const QString& name, QVariant& out) {
    // A dataset that has the column ends the search even when its row is -1 or out of range,
    // giving a null value rather than falling through.
    const auto from = [&name, &out](const ReportDataset* d, int row) {
        if (!d) {
            return false;
        }
        const int col = d->column(name);
        if (col < 0) {
            return false;
        }
        out = row >= 0 && row < d->size() ? d->rows()[row][col] : QVariant();
        return true;
    };
    if (from(c.detail, c.detailRow) || from(c.master, c.masterRow)) {
        return true;
    }
    for (const ReportDataset* d : c.singles) {
        if (from(d, 0)) {
            return true;
        }
    }
    return false;
}

QVariant aggregate(const ReportContext& c, const QString& function, const QString& column) {
    if (function == QLatin1String("COUNT")) {
        // COUNT is the row count of the first dataset in scope, zero with none; the column is not
        // looked at.
        return c.scope.empty() ? 0 : c.scope.front()->size();
    }
    double sum = 0;
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    int count = 0;
    bool known = false;
    bool anyRows = false;
    for (const ReportDataset* d : c.scope) {
        anyRows = anyRows || d->size() > 0;
        const int col = d->column(column);
        if (col < 0) {
            continue;
        }
        known = true;
        for (const ReportDataset::Row& row : d->rows()) {
            // Nulls are skipped: values 2, null and 4 give SUM 6, AVG 3 and a count of 2; every
            // dataset in scope that has the column adds its rows.
            if (row[col].isNull()) {
                continue;
            }
            const double v = row[col].toDouble();
            sum += v;
            min = std::min(min, v);
            max = std::max(max, v);
            ++count;
        }
    }
    // Rows without the column mean a mistake in the template; no rows at all
    // is an empty report.
    if (!known && anyRows) {
        throw Error(ui("Šablon „%1“: polje %2(%3) ne postoji.").arg(c.source, function, column));
    }
    // SUM of no values is 0, while MIN, MAX and AVG give null.
    if (function == QLatin1String("SUM")) {
        return sum;
    }
    if (count == 0) {
        return {};
    }
    if (function == QLatin1String("MIN")) {
        return min;
    }
    if (function == QLatin1String("MAX")) {
        return max;
    }
    return sum / count;
}

QString field(const QString& inside, const ReportContext& c) {
    const qsizetype colon = inside.indexOf(QLatin1Char(':'));
    // Splits at the first colon, so "[DATE:hh:nn]" gives DATE with the pattern "hh:nn"; the name
    // is trimmed, the pattern taken as written.
    const QString name = (colon < 0 ? inside : inside.left(colon)).trimmed();
    const QString pattern = colon < 0 ? QString() : inside.mid(colon + 1);
    const QString upper = name.toUpper();
    QVariant value;
    if (upper == QLatin1String("PAGE")) {
        value = c.page;
    } else if (upper == QLatin1String("PAGES")) {
        // PAGES skips format so the marker stays intact for the engine.
        return pagesMarker;
    } else if (upper == QLatin1String("DATE")) {
        value = c.date;
        // DATE without a pattern goes straight to Format::datum.
        if (pattern.isEmpty()) {
            return Format::datum(c.date);
        }
    } else if (upper == QLatin1String("LINE")) {
        value = c.line;
    } else if (upper == QLatin1String("COUNT")) {
        value = aggregate(c, upper, {});
    } else if (name.endsWith(QLatin1Char(')')) && name.contains(QLatin1Char('('))) {
        const qsizetype open = name.indexOf(QLatin1Char('('));
        const QString function = name.left(open).trimmed().toUpper();
        if (function != QLatin1String("SUM") && function != QLatin1String("MIN") &&
            function != QLatin1String("MAX") && function != QLatin1String("AVG") &&
            function != QLatin1String("COUNT")) {
            throw Error(ui("Šablon „%1“: nepoznata funkcija %2.").arg(c.source, function));
        }
        // The text between the parentheses is the column; COUNT(x) counts rows just as COUNT does.
        value = aggregate(c, function, name.mid(open + 1, name.size() - open - 2).trimmed());
    } else if (!lookup(c, name, value)) {
        throw Error(ui("Šablon „%1“: polje [%2] ne postoji.").arg(c.source, name));
    }
    return format(value, pattern, c.separators);
}

}  // namespace

QString format(const QVariant& value, const QString& pattern, const Format::Separators& s) {
    // Null or invalid values print as nothing, whatever the pattern.
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    if (pattern.isEmpty()) {
        return plain(value, s);
    }
    if (isDatePattern(pattern)) {
        return date(value, pattern);
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    // A value that is not numeric keeps its text: "abc" with "0.00" prints "abc".
    return ok ? number(v, pattern, s) : value.toString();
}

// A lone ] is copied as text, "[[" yields one [, and a [ without a closing ] throws: "Total [[x]
// [PAGE]" on page 3 gives "Total [x] 3".
QString evaluate(const QString& text, const ReportContext& context) {
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('[')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
                out += QLatin1Char('[');
                i += 2;
                continue;
            }
            const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                throw Error(ui("Šablon „%1“: polje bez zatvorene zagrade u tekstu „%2“.")
                                .arg(context.source, text));
            }
            out += field(text.mid(i + 1, close - i - 1), context);
            i = close + 1;
        } else {
            out += ch;
            ++i;
        }
    }
    return out;
}

// Unlike evaluate, an unclosed bracket ends the scan quietly; repeated names are listed again, and
// an aggregate with empty parentheses adds nothing.
QStringList columns(const QString& text) {
    QStringList out;
    qsizetype i = 0;
    while ((i = text.indexOf(QLatin1Char('['), i)) >= 0) {
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            i += 2;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0) {
            break;
        }
        const QString inside = text.mid(i + 1, close - i - 1);
        const QString name = inside.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString upper = name.toUpper();
        const qsizetype open = name.indexOf(QLatin1Char('('));
        if (open >= 0 && name.endsWith(QLatin1Char(')'))) {
            const QString argument = name.mid(open + 1, name.size() - open - 2).trimmed();
            if (!argument.isEmpty()) {
                out << argument;
            }
        } else if (upper != QLatin1String("PAGE") && upper != QLatin1String("PAGES") &&
                   upper != QLatin1String("DATE") && upper != QLatin1String("LINE") &&
                   upper != QLatin1String("COUNT")) {
            out << name;
        }
        i = close + 1;
    }
    return out;
}

}  // namespace ReportExpression
