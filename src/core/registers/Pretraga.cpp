#include "core/registers/Pretraga.h"

std::vector<StavkaPretrage> filtrirajStavke(const std::vector<StavkaPretrage>& stavke,
                                            const QString& filter) {
    const QString needle = filter.toLower();
    std::vector<StavkaPretrage> result;
    for (const StavkaPretrage& s : stavke) {
        if (needle.isEmpty() || s.tekst.toLower().contains(needle)) {
            result.push_back(s);
        }
    }
    return result;
}
