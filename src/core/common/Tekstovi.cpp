/*
 * Maps each field kind to its Serbian name and length limit. It checks a text against that limit,
 * then against control characters, and reports the first problem found.
 */
#include "core/common/Tekstovi.h"

#include "core/common/Natpis.h"

namespace Tekstovi {

namespace {

struct Opis {
    const char* naziv;
    int najvise;
};

Opis opis(Polje p) {
    switch (p) {
        case Polje::Naziv:
            return {UI_TEKST("Naziv"), 200};
        case Polje::Adresa:
            return {UI_TEKST("Adresa"), 200};
        case Polje::Mesto:
            return {UI_TEKST("Mesto"), 100};
        case Polje::SerBr:
            return {UI_TEKST("Serijski broj"), 50};
        case Polje::BrRn:
            return {UI_TEKST("Broj računa"), 60};
        case Polje::Oznaka:
            return {UI_TEKST("Oznaka"), 50};
        case Polje::Napomena:
            return {UI_TEKST("Napomena"), 500};
    }
    // Reached only for a value outside the enum: the general name and 200 characters.
    return {UI_TEKST("Tekst"), 200};
}

}  // namespace

int najvise(Polje p) {
    return opis(p).najvise;
}

QString zasto(const QString& tekst, Polje p) {
    const Opis o = opis(p);
    // The length is QString's count of UTF-16 units, so a character outside the BMP counts twice.
    if (tekst.size() > o.najvise) {
        return ui("%1 je predugačak: najviše %2 znakova (upisano %3).")
            .arg(uiIz(o.naziv))
            .arg(o.najvise)
            .arg(tekst.size());
    }
    for (const QChar c : tekst) {
        if (c.category() == QChar::Other_Control) {
            return ui("%1 sadrži nedozvoljen znak (kontrolni znak %2).")
                .arg(uiIz(o.naziv))
                .arg(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
        }
    }
    return {};
}

}  // namespace Tekstovi
