#include "core/data/DatotekaBaze.h"

#include <sqlite3.h>

#include <QStringList>
#include <utility>
#include <vector>

#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/Query.h"

namespace DatotekaBaze {

namespace {

// The tables and columns every statement of the program relies on.
const std::vector<std::pair<QString, QStringList>>& sema() {
    static const std::vector<std::pair<QString, QStringList>> tables{
        {QStringLiteral("firme"), {"id", "naziv", "adresa", "mesto", "br_rn", "lista_rn", "id_rn"}},
        {QStringLiteral("radnje"),
         {"id", "naziv", "adresa", "mesto", "oznaka", "id_firme", "ozn_wings"}},
        {QStringLiteral("banke"), {"id", "naziv", "mesto", "br_rn"}},
        {QStringLiteral("cekovi"),
         {"id", "id_firme", "id_radnje", "id_banke", "iznos", "d_prijema", "d_dospeca", "ser_br",
          "br_rn", "realizovano", "d_realizacije", "id_spec"}},
        {QStringLiteral("specifikacije"),
         {"id", "br", "id_trasata", "id_firme", "id_prijemno", "datum", "vrednost", "dospece"}},
    };
    return tables;
}

}  // namespace

Stanje proveri(const QString& path) {
    Connection c;
    c.setDatabaseName(path);
    try {
        Query q(c);
        q.setSql(QStringLiteral("PRAGMA schema_version"));
        q.open();
        if (c.readOnly()) {
            return {Stanje::Vrsta::SamoZaCitanje,
                    DatabaseError::sentence(SQLITE_READONLY) + QStringLiteral("\r\n") +
                        QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY))};
        }
    } catch (const DatabaseError& e) {
        return {Stanje::Vrsta::Neupotrebljiva, e.text()};
    }
    return {};
}

QString nedostajeSema(const QString& path) {
    Connection c;
    c.setDatabaseName(path);
    Query q(c);
    for (const auto& [table, columns] : sema()) {
        q.setSql(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'));
        QStringList present;
        for (q.open(); !q.eof(); q.next()) {
            present << q.asText(u"name").toLower();
        }
        if (present.isEmpty()) {
            return QStringLiteral("tabela ") + table;
        }
        for (const QString& column : columns) {
            if (!present.contains(column)) {
                return QStringLiteral("kolona ") + table + QLatin1Char('.') + column;
            }
        }
    }
    return {};
}

}  // namespace DatotekaBaze
