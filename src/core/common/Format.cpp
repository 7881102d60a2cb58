#include "core/common/Format.h"

#include <QLocale>
#include <cmath>
#include <cstdio>

namespace Format {

Separators regionalSeparators() {
    const QLocale locale;  // the default locale: the system's unless the program set one
    return {locale.decimalPoint(), locale.groupSeparator()};
}

namespace {

// The value in hundredths as a digit string, rounded from its 15 significant
// digits, so that binary noise (1.005 is 1.00499999...) does not decide.
QString hundredths(double magnitude) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);
    // buf: d.dddddddddddddde[+-]xx
    QString digits;
    int i = 0;
    for (; buf[i] && buf[i] != 'e'; ++i) {
        if (buf[i] >= '0' && buf[i] <= '9') {
            digits.append(QLatin1Char(buf[i]));
        }
    }
    const int exponent = std::atoi(buf + i + 1);
    // digits d1..d15 stand for d1.d2...d15 x 10^exponent; hundredths keep
    // exponent + 3 leading digits.
    const int keep = exponent + 3;
    if (keep <= 0) {
        return keep == 0 && digits[0] >= QLatin1Char('5') ? QStringLiteral("1")
                                                          : QStringLiteral("0");
    }
    if (keep >= digits.size()) {
        return digits + QString(keep - digits.size(), QLatin1Char('0'));
    }
    QString kept = digits.left(keep);
    if (digits[keep] >= QLatin1Char('5')) {
        int j = kept.size() - 1;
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

QString iznos(double value, const Separators& separators) {
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    QString cents = hundredths(std::fabs(value));
    while (cents.size() < 3) {
        cents.prepend(QLatin1Char('0'));
    }
    const QString whole = cents.left(cents.size() - 2);
    QString grouped;
    for (int i = 0; i < whole.size(); ++i) {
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
            if (c == decimal && i == lastSeparator) {
                plain += QLatin1Char('.');
            }
            continue;
        }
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
    return date.toString(QStringLiteral("dd.MM.yyyy."));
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

QString redniBroj(int number) {
    return QString::number(number) + QLatin1Char('.');
}

QString listaId(const std::vector<int>& ids) {
    QString text;
    for (const int id : ids) {
        if (!text.isEmpty()) {
            text.append(QLatin1Char(','));
        }
        text.append(QString::number(id));
    }
    return text;
}

}  // namespace Format
