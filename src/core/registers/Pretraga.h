#pragma once

#include <QString>
#include <vector>

// The form in which names of firms, units and banks are compared, wherever
// a typed or imported name is matched: composed (NFC), every kind of space
// as one plain space with none at either end, Cyrillic as Serbian Latin, and
// Unicode case-folded, so "TRGOVINA ČAČAK", "Trgovina Čačak", "Трговина
// Чачак" and a decomposed č match.
QString kljucNaziva(const QString& text);

// The search picker's filtering: entries whose text contains the filter
// anywhere, compared in the form above, in the order given. An empty
// filter keeps all of them.
struct StavkaPretrage {
    QString tekst;
    qint64 id = 0;

    bool operator==(const StavkaPretrage&) const = default;
};

std::vector<StavkaPretrage> filtrirajStavke(const std::vector<StavkaPretrage>& stavke,
                                            const QString& filter);
