/*
 * Builds the display texts for amounts, dates, counts and id lists, and reads typed amounts back.
 * Amounts first take iznosKratko, which writes digits straight from whole cents. Otherwise they
 * fall back to hundredths(), which rounds from the shortest decimal text of the double; iznos()
 * then groups the thousands and drops the sign of an amount that rounds to zero. procitajIznos
 * decides which separator is the decimal one and drops the other.
 */
#include "core/common/Format.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Format {

Separators regionalSeparators() {
    const QLocale locale;  // the default locale: the system's unless the program set one
    return {locale.decimalPoint(), locale.groupSeparator()};
}

namespace {

// The value in hundredths as a digit string, rounded half away from zero
// from the shortest decimal that reads back as the same double, so that
// binary noise (1.005 is 1.00499999...) does not decide and every amount a
// double holds to the cent keeps its cents.
QString hundredths(double magnitude) {
    char buf[64];
    // With no precision given, to_chars writes the shortest digits that read back as the same
    // double: 1.005 gives "1.005e+00".
    const auto written =
        std::to_chars(buf, buf + sizeof buf - 1, magnitude, std::chars_format::scientific);
    *written.ptr = '\0';
    // buf: d[.ddd]e[+-]xx
    QString digits;
    int i = 0;
    for (; buf[i] && buf[i] != 'e'; ++i) {
        if (buf[i] >= '0' && buf[i] <= '9') {
            digits.append(QLatin1Char(buf[i]));
        }
    }
    const int exponent = std::atoi(buf + i + 1);
    // digits d1..dn stand for d1.d2...dn x 10^exponent; hundredths keep
    // exponent + 3 leading digits.
    const int keep = exponent + 3;
    // keep is 0 for values in [0.001, 0.01): 0.005 rounds up to one hundredth. Anything smaller is
    // 0.
    if (keep <= 0) {
        return keep == 0 && digits[0] >= QLatin1Char('5') ? QStringLiteral("1")
                                                          : QStringLiteral("0");
    }
    // Fewer digits than places are padded: 12 gives "12" and exponent 1, so keep is 4 and the
    // result is "1200".
    if (keep >= digits.size()) {
        return digits + QString(keep - digits.size(), QLatin1Char('0'));
    }
    QString kept = digits.left(keep);
    // Rounds half up on the first dropped digit, carrying through nines: "999" followed by 5
    // becomes "1000".
    if (digits[keep] >= QLatin1Char('5')) {
        qsizetype j = kept.size() - 1;
        while (j >= 0 && kept[j] == QLatin1Char('9')) {
            kept[j] = QLatin1Char('0');
            --j;
        }
        if (j < 0) {
            kept.prepend(QLatin1Char('1'));
        } else {
            kept[j] = QChar(kept[j].unicode() + 1);
        }
    }
    return kept;
}

}  // namespace

int iznosKratko(double value, const Separators& separators, char16_t* out, int capacity) {
    // Below a billion, a value whose hundredths are within a millionth of a
    // whole number has that number as its rounded hundredths too.
    const double magnitude = std::fabs(value);
    if (!std::isfinite(value) || magnitude >= 1e9) {
        return -1;
    }
    const double scaled = magnitude * 100;
    const double whole = std::nearbyint(scaled);
    // Values more than a millionth from whole cents go to the slow path.
    if (std::fabs(scaled - whole) >= 1e-6) {
        return -1;
    }
    auto cents = static_cast<qint64>(whole);
    char digits[16];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + cents % 10);
        cents /= 10;
    } while (cents > 0 || n < 3);
    // digits holds the number backwards: two decimals, then the whole part.
    int length = 0;
    const auto put = [&](QStringView text) {
        for (const QChar c : text) {
            if (length == capacity) {
                return false;
            }
            out[length++] = c.unicode();
        }
        return true;
    };
    const auto putDigit = [&](char d) {
        if (length == capacity) {
            return false;
        }
        out[length++] = static_cast<char16_t>(d);
        return true;
    };
    // An amount that rounds to 0.00 gets no minus sign.
    if (value < 0 && !(n == 3 && digits[0] == '0' && digits[1] == '0' && digits[2] == '0') &&
        !putDigit('-')) {
        return -1;
    }
    for (int i = n - 1; i >= 2; --i) {
        // A group separator follows a digit when the whole-part digits after it are a multiple of
        // three. For 1234567.00, n is 9 and separators follow i = 8 and i = 5, giving 1.234.567.
        if (!putDigit(digits[i]) || (i > 2 && (i - 2) % 3 == 0 && !put(separators.group))) {
            return -1;
        }
    }
    if (!put(separators.decimal) || !putDigit(digits[1]) || !putDigit(digits[0])) {
        return -1;
    }
    return length;
}

QString iznos(double value, const Separators& separators) {
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    // Every amount a list shows goes through here: the common amounts
    // without a text round trip.
    char16_t buffer[64];
    const int length = iznosKratko(value, separators, buffer, 64);
    // -1 means the amount is not whole cents, is too large, or the buffer is too small; the
    // general path below handles it.
    if (length >= 0) {
        return QString(reinterpret_cast<const QChar*>(buffer), length);
    }
    const double magnitude = std::fabs(value);
    QString cents = hundredths(magnitude);
    // Padding to three digits gives a whole part: "7" becomes "007", shown as 0.07.
    while (cents.size() < 3) {
        cents.prepend(QLatin1Char('0'));
    }
    const QString whole = cents.left(cents.size() - 2);
    QString grouped;
    for (int i = 0; i < whole.size(); ++i) {
        // A separator goes before each digit whose remaining count is a multiple of three, the
        // same rule as iznosKratko.
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped.append(separators.group);
        }
        grouped.append(whole[i]);
    }
    const bool negative = value < 0 && cents != QStringLiteral("000");
    return (negative ? QStringLiteral("-") : QString()) + grouped + separators.decimal +
           cents.right(2);
}

QString iznos(double value) {
    return iznos(value, regionalSeparators());
}

std::optional<double> procitajIznos(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    if (t.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype lastDot = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype lastComma = t.lastIndexOf(QLatin1Char(','));
    const qsizetype lastSeparator = std::max(lastDot, lastComma);
    QChar decimal;
    // With both separators present, the later one is decimal: "1.234,5" reads as 1234.5. With one
    // kind only, it is decimal only if it occurs once with at most two digits after it, so "1,5"
    // is 1.5 but "1,234" is 1234.
    if (lastDot >= 0 && lastComma >= 0) {
        decimal = lastDot > lastComma ? QLatin1Char('.') : QLatin1Char(',');
    } else if (lastSeparator >= 0) {
        const QChar sep = t[lastSeparator];
        if (t.count(sep) == 1 && t.size() - lastSeparator - 1 <= 2) {
            decimal = sep;
        }
    }
    QString plain;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // Only the last separator becomes '.'; every other separator is dropped as grouping.
            if (c == decimal && i == lastSeparator) {
                plain += QLatin1Char('.');
            }
            continue;
        }
        // A sign is accepted only as the first character once spaces are gone; any other non-digit
        // rejects the text.
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9'))) {
            return std::nullopt;
        }
        plain += c;
    }
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString datum(const QDate& date) {
    int y = 0;
    int m = 0;
    int d = 0;
    date.getDate(&y, &m, &d);
    // The fast path needs exactly four year digits; invalid dates and other years use the general
    // format.
    if (!date.isValid() || y < 1000 || y > 9999) {
        return date.toString(QStringLiteral("dd.MM.yyyy."));
    }
    // Shown for every row of every list: made directly, not by a format
    // parsed at each call.
    const char16_t text[] = {char16_t(u'0' + d / 10),
                             char16_t(u'0' + d % 10),
                             u'.',
                             char16_t(u'0' + m / 10),
                             char16_t(u'0' + m % 10),
                             u'.',
                             char16_t(u'0' + y / 1000),
                             char16_t(u'0' + y / 100 % 10),
                             char16_t(u'0' + y / 10 % 10),
                             char16_t(u'0' + y % 10),
                             u'.'};
    return QString(reinterpret_cast<const QChar*>(text), 11);
}

QString datumIzvestaja(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString datumNaloga(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yy."));
}

QString datumVreme(const QDateTime& when) {
    return when.toString(QStringLiteral("dd.MM.yyyy. hh:mm"));
}

QString pecatMinuta(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyyMMdd-hhmm"));
}

QString pecatSekunde(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

QString broj(qint64 number) {
    // Built once on the first call and reused afterwards.
    static const QLocale sr(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
    return sr.toString(number);
}

QString redniBroj(int number) {
    return QString::number(number) + QLatin1Char('.');
}

QString listaId(const std::vector<qint64>& ids) {
    QString text;
    for (const qint64 id : ids) {
        // The first id gets no comma before it; an empty vector gives an empty string.
        if (!text.isEmpty()) {
            text.append(QLatin1Char(','));
        }
        text.append(QString::number(id));
    }
    return text;
}

}  // namespace Format
