/*
 * Builds the statement behind the specification list reports. Its lines are "select *", the
 * requested named sub-select columns, the selected specification ids, the filter's own condition,
 * and a date range on `datum` ordered by ID. The caller must bind :dod and :ddo. A column name
 * missing from the table throws an Error instead of producing a statement.
 */
#include "core/print/UpitSpecifikacija.h"

#include <utility>

#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"

namespace UpitSpecifikacija {

namespace {

// Each column's sub-select, without the comma that follows all but the last.
QString podupit(const QString& kolona) {
    // Names are matched exactly and are case-sensitive, so "BrojC" must be spelled as written
    // here.
    static const std::pair<const char*, const char*> podupiti[] = {
        {"firma", "(select naziv from firme where ID=S.ID_FIRME) as firma"},
        // A bank specification carries no unit: the first unit of the firm.
        {"oznaka",
         "(select oznaka from radnje where ID_firme=S.ID_FIRME order by id limit 1) as oznaka"},
        {"fadresa", "(select adresa from firme where ID=S.ID_FIRME) as fadresa"},
        {"br_rn", "(select br_rn from firme where ID=S.ID_FIRME) as br_rn"},
        {"mesto", "(select mesto from firme where ID=S.ID_FIRME) as mesto"},
        {"trasat", "(select naziv from banke where ID=S.ID_TRASATA) as trasat"},
        {"bmesto", "(select mesto from banke where ID=S.ID_TRASATA) as bmesto"},
        {"bbr_rn", "(select br_rn from banke where ID=S.ID_TRASATA) as bbr_rn"},
        {"pm_mesto", "(select mesto from banke where ID=S.ID_PRIJEMNO) as pm_mesto"},
        {"pm_br_rn", "(select br_rn from banke where ID=S.ID_PRIJEMNO) as pm_br_rn"},
        {"BrojC", "(select COUNT(*) from cekovi where id_spec=S.ID) as BrojC"},
        {"pm_banka", "(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka"},
    };
    for (const auto& [naziv, sql] : podupiti) {
        if (kolona == QLatin1String(naziv)) {
            return QString::fromLatin1(sql);
        }
    }
    // Unknown names fail here, before any statement text is returned.
    throw Error(ui("Nepoznata kolona specifikacije: %1").arg(kolona));
}

}  // namespace

QString sql(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f,
            const QStringList& kolone) {
    QStringList lines{QStringLiteral("select *,")};
    for (qsizetype i = 0; i < kolone.size(); ++i) {
        // Every column except the last gets a comma. With three columns the lines end ",", "," and
        // nothing.
        lines << podupit(kolone[i]) + (i + 1 < kolone.size() ? QStringLiteral(",") : QString());
    }
    lines << QStringLiteral("from specifikacije S where id in (") + Format::listaId(idSpec) +
                 QLatin1Char(')');
    // When the filter has no condition, no line is added for it.
    const QString uslov = Specifikacije::uslovFiltera(f);
    if (!uslov.isEmpty()) {
        lines << uslov;
    }
    // The range is inclusive at both ends. Callers bind the two dates, as zbirnaSpecifikacija does
    // from the filter.
    lines << QStringLiteral("and (datum >=:dod and datum<=:ddo)") << QStringLiteral("order by ID");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace UpitSpecifikacija
