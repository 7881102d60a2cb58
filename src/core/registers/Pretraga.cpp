/*
 * Builds the normalised comparison key for names and filters the picker entries by substring match
 * on those keys.
 */
#include "core/registers/Pretraga.h"

#include "core/common/Pismo.h"

QString kljucNaziva(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString key;
    key.reserve(composed.size());
    bool space = false;
    for (const QChar c : composed) {
        if (c.isSpace()) {
            // A space is only remembered, and it is written before the next visible character. So
            // leading and trailing spaces vanish and any run of spaces becomes one: "  A \t B  "
            // gives "A B".
            space = !key.isEmpty();
            continue;
        }
        if (space) {
            key.append(QLatin1Char(' '));
            space = false;
        }
        key.append(c);
    }
    // One script: a name kept in Cyrillic is found by its Latin spelling
    // and the other way round.
    return Pismo::uLatinicu(key).toCaseFolded();
}

std::vector<StavkaPretrage> filtrirajStavke(const std::vector<StavkaPretrage>& stavke,
                                            const QString& filter) {
    // The filter's key is computed once; each entry's key is recomputed on every call.
    const QString needle = kljucNaziva(filter);
    std::vector<StavkaPretrage> result;
    for (const StavkaPretrage& s : stavke) {
        if (needle.isEmpty() || kljucNaziva(s.tekst).contains(needle)) {
            result.push_back(s);
        }
    }
    return result;
}
