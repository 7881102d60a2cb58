#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/specifications/Specifikacije.h"

// The query of the selected bank specifications that their reports
// and the payment orders share: "select *," with the named columns of the
// specification's firm, unit and banks, the id list, the filter's condition
// and the date range (":dod", ":ddo"), by id. Each column is written here
// once; a report names the ones it needs, in its order.
namespace UpitSpecifikacija {

// The names a caller may ask for: firma, oznaka, fadresa, br_rn, mesto,
// trasat, bmesto, bbr_rn, pm_mesto, pm_br_rn, BrojC, pm_banka. An unknown
// name throws.
QString sql(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f,
            const QStringList& kolone);

}  // namespace UpitSpecifikacija
