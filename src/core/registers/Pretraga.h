#pragma once

#include <QString>
#include <vector>

// The search picker's filtering: entries whose text contains the filter
// anywhere, compared in lower case (Unicode-aware, so Č finds č), in the
// order given. An empty filter keeps all of them.
struct StavkaPretrage {
    QString tekst;
    int id = 0;

    bool operator==(const StavkaPretrage&) const = default;
};

std::vector<StavkaPretrage> filtrirajStavke(const std::vector<StavkaPretrage>& stavke,
                                            const QString& filter);
