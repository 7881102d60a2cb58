/*
 * Reads a typed date in one of two shapes: a run of digits split by position, or digit groups
 * between separators. Day, month and year that are not typed come from the base date, and
 * two-digit years go through punaGodina's hundred-year window.
 */
#include "core/common/UnosDatuma.h"

#include <QRegularExpression>
#include <QStringList>

namespace UnosDatuma {

int punaGodina(int yy) {
    // The window starts fifty years before the current year. With base 1975: 1975 - 75 = 1900, so
    // yy 80 gives 1980, and yy 27 gives 1927, which is below base and becomes 2027.
    const int base = QDate::currentDate().year() - 50;
    int year = base - base % 100 + yy;
    if (year < base) {
        year += 100;
    }
    return year;
}

bool razdvaja(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('/') ||
           c == QLatin1Char('-');
}

QDate procitaj(const QString& text, const QDate& base) {
    QString t = text.trimmed();
    // Trailing separators are dropped, so "15.5." reads like "15.5".
    while (!t.isEmpty() && razdvaja(t.back())) {
        t.chop(1);
    }
    int d = 0;
    int m = base.month();
    int y = base.year();
    bool ok = true;
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    if (digitsOnly.match(t).hasMatch()) {
        // ddmm, ddmmyy, ddmmyyyy (and d or dd alone)
        if (t.size() <= 2) {
            d = t.toInt();
        } else if (t.size() == 4 || t.size() == 6 || t.size() == 8) {
            d = t.left(2).toInt();
            m = t.mid(2, 2).toInt();
            if (t.size() == 6) {
                y = punaGodina(t.mid(4).toInt());
            } else if (t.size() == 8) {
                y = t.mid(4).toInt();
            }
        } else {
            return {};
        }
    } else {
        QStringList parts;
        QString part;
        for (const QChar c : t) {
            if (razdvaja(c)) {
                parts << part;
                part.clear();
            } else if (c.isDigit()) {
                part += c;
            } else {
                return {};
            }
        }
        parts << part;
        // An empty group, from two separators in a row or a leading one, is refused, and so are
        // more than three groups.
        if (parts.size() > 3 || parts.contains(QString())) {
            return {};
        }
        d = parts[0].toInt(&ok);
        if (parts.size() > 1) {
            m = parts[1].toInt(&ok);
        }
        if (parts.size() > 2) {
            const QString& yy = parts[2];
            // A one- or two-digit year goes through the window; three digits or more than four are
            // refused.
            if (yy.size() <= 2) {
                y = punaGodina(yy.toInt());
            } else if (yy.size() == 4) {
                y = yy.toInt();
            } else {
                return {};
            }
        }
    }
    // QDate rejects impossible combinations such as day 0 (a typed "0") or day 31 in month 4, and
    // the result is then an invalid date.
    const QDate date(y, m, d);
    return ok && date.isValid() ? date : QDate();
}

}  // namespace UnosDatuma
