/*
 * Builds an SQL expression that drops '-', spaces and dots, then writes first three, middle
 * without leading zeros, last two: 160000000001234567 becomes 160-12345-67.
 */
#include "core/data/KanonskiRacun.h"

QString kanonskiRacunSql(const QString& column) {
    const QString x =
        QStringLiteral("replace(replace(replace(%1,'-',''),' ',''),'.','')").arg(column);
    return QStringLiteral(
               "(case when length(%1)>5 then substr(%1,1,3)||'-'||ltrim(substr(%1,4,length(%1)-5),"
               "'0')||'-'||substr(%1,length(%1)-1) else %1 end)")
        .arg(x);
}
