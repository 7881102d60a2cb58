/*
 * Converts a firm's account list to and from the single text column it is stored in. For example,
 * {"a","b"} is stored as "a\r\nb\r\n" and decodes back to {"a","b"}; an empty list is stored as
 * empty text.
 */
#include "core/registers/ListaRacuna.h"

namespace ListaRacuna {

QString kodiraj(const QStringList& accounts) {
    QString text;
    for (const QString& a : accounts) {
        text += a + QStringLiteral("\r\n");
    }
    return text;
}

QStringList dekodiraj(const QString& stored) {
    QStringList entries;
    QString current;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            entries << current;
            current.clear();
            // The LF of a CR LF pair is skipped here, so one break yields one entry instead of an
            // extra empty one.
            if (c == QLatin1Char('\r') && i + 1 < stored.size() &&
                stored[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) {
        entries << current;
    }
    return entries;
}

}  // namespace ListaRacuna
