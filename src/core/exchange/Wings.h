#pragma once

#include <QString>
#include <vector>

class Connection;

// The transfer text for the Wings accounting package: a record of 56 lines
// per cheque of the chosen specifications, each line ended by CR LF.
namespace Wings {

// The cheques of the specifications, in the order the query returns them.
QString tekstTransfera(Connection& c, const std::vector<qint64>& idSpec);
// One cheque's record: its unit's partner code and its amount.
QString zapis(const QString& partner, double iznos);
// The amount as Wings reads it: two decimals, a point, no digit groups.
QString iznos(double value);

}  // namespace Wings
