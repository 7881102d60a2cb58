/*
 * Builds a series of instalment cheques. rate checks the count and the interval and splits the
 * amount in whole cents. It advances the serial with sledeciSerijski for each cheque after the
 * first, and takes each due date from dospece, counted from the first date rather than from the
 * previous one.
 */
#include "core/cheques/SerijaCekova.h"

#include <cmath>

#include "core/common/Error.h"
#include "core/common/Natpis.h"

namespace SerijaCekova {

std::optional<QString> sledeciSerijski(const QString& serijski) {
    qsizetype kraj = serijski.size();
    // Trailing non-digits are skipped, so in "AB12X" the digit run ends before the 'X'.
    while (kraj > 0 && !serijski[kraj - 1].isDigit()) {
        --kraj;
    }
    if (kraj == 0) {
        return std::nullopt;
    }
    qsizetype pocetak = kraj;
    while (pocetak > 0 && serijski[pocetak - 1].isDigit()) {
        --pocetak;
    }
    // Counted as text, so any length of digits carries.
    QString cifre = serijski.mid(pocetak, kraj - pocetak);
    qsizetype i = cifre.size() - 1;
    // Trailing nines turn to zeros and carry left, so "0199" becomes "0200".
    while (i >= 0 && cifre[i] == QLatin1Char('9')) {
        cifre[i] = QLatin1Char('0');
        --i;
    }
    if (i < 0) {
        // When every digit was a nine, the run grows by one, so "99" becomes "100".
        cifre.prepend(QLatin1Char('1'));
    } else {
        cifre[i] = QChar(cifre[i].unicode() + 1);
    }
    return serijski.left(pocetak) + cifre + serijski.mid(kraj);
}

QDate dospece(const QDate& prvo, Razmak razmak, int dana, int redni) {
    switch (razmak) {
        case Razmak::Mesecno:
            // From the first date each time: 31 January, 28/29 February,
            // 31 March.
            return prvo.addMonths(redni);
        case Razmak::Svakih15Dana:
            return prvo.addDays(15LL * redni);
        case Razmak::BrojDana:
            return prvo.addDays(static_cast<qint64>(dana) * redni);
    }
    // This line is reached only for a value outside the three named intervals.
    return prvo;
}

std::vector<Rata> rate(const Zahtev& z) {
    if (z.broj < najmanje || z.broj > najvise) {
        throw Error(ui("Serija ima od %1 do %2 čekova.").arg(najmanje).arg(najvise));
    }
    if (z.razmak == Razmak::BrojDana && z.dana < 1) {
        throw Error(ui("Razmak između čekova mora biti bar jedan dan."));
    }
    // Amounts in whole cents, so the parts add up to the total exactly.
    const qint64 centi = std::llround(z.iznos * 100);
    // For a total of 100.00 in 3 parts, centi is 10000 and deo is 3333. prvi is 10000 - 6666 =
    // 3334, so the three parts add up exactly.
    const qint64 deo = z.ukupanIznos ? centi / z.broj : centi;
    const qint64 prvi = z.ukupanIznos ? centi - deo * (z.broj - 1) : centi;
    std::vector<Rata> out;
    QString serijski = z.prviSerijski;
    for (int r = 0; r < z.broj; ++r) {
        // The first cheque keeps the serial as typed, and each later one counts up from the one
        // before.
        if (r > 0) {
            const std::optional<QString> sledeci = sledeciSerijski(serijski);
            if (!sledeci) {
                throw Error(
                    ui("Serijski broj „%1“ nema cifara koje bi se brojale.").arg(z.prviSerijski));
            }
            serijski = *sledeci;
        }
        out.push_back({serijski, dospece(z.prvoDospece, z.razmak, z.dana, r),
                       static_cast<double>(r == 0 ? prvi : deo) / 100.0});
    }
    return out;
}

}  // namespace SerijaCekova
