/*
 * Converts between Qt dates and the day count since the epoch, where a fraction of a day is the
 * time of day. It also maps stored Julian reals onto that scale and parses ISO-style date text
 * into a day count.
 */
#include "core/data/SqlDate.h"

#include <QRegularExpression>
#include <cmath>

namespace SqlDate {

namespace {
const QDate epoch(1899, 12, 30);
}

double serialFromDate(const QDate& date) {
    // Dates before the epoch give negative counts; 1 January 1900 gives 2.
    return static_cast<double>(epoch.daysTo(date));
}

QDate dateFromSerial(double serial) {
    // Years 1 to 9999; anything beyond (a damaged or hostile value) is no
    // date rather than an integer overflow.
    if (!std::isfinite(serial) || serial < -693593 || serial >= 2958466) {
        return {};
    }
    // Flooring, rather than truncating, sends a negative fraction to the day before: -0.25 becomes
    // -1, which is 29 December 1899.
    return epoch.addDays(static_cast<qint64>(std::floor(serial)));
}

double serialFromDateTime(const QDateTime& when) {
    // The time of day is added as a fraction of 86400000 ms, so noon adds 0.5.
    return serialFromDate(when.date()) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime dateTimeFromSerial(double serial) {
    const QDate day = dateFromSerial(serial);
    const double fraction = serial - std::floor(serial);
    return QDateTime(day,
                     QTime(0, 0).addMSecs(static_cast<int>(std::lround(fraction * 86400000.0))));
}

double toJulian(double serial) {
    return serial + julianOffset;
}

double serialFromStoredNumber(double stored) {
    // A stored 2415020.5 becomes 2, while a stored 2 is kept as it is.
    return stored > julianThreshold ? stored - julianOffset : stored;
}

std::optional<double> serialFromIsoText(const QString& text) {
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(\.\d+)?)?)?$)"));
    const auto m = iso.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // QDate refuses impossible dates such as 2023-02-30, so they return no value.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) {
        return std::nullopt;
    }
    double seconds = 0;
    if (m.hasCaptured(4)) {
        const int h = m.captured(4).toInt();
        const int min = m.captured(5).toInt();
        const double s =
            (m.hasCaptured(6) ? m.captured(6).toInt() : 0) +
            (m.hasCaptured(7) ? QString(QStringLiteral("0") + m.captured(7)).toDouble() : 0.0);
        // The hour may have two digits, so values from 24 to 99 are refused here; a seconds value
        // of 60 is refused too.
        if (h > 23 || min > 59 || s >= 60) {
            return std::nullopt;
        }
        seconds = h * 3600.0 + min * 60.0 + s;
    }
    // For example, "1900-01-01 06:00" gives 2 + 21600/86400 = 2.25.
    return serialFromDate(date) + seconds / 86400.0;
}

}  // namespace SqlDate
