#include "core/data/DatotekaBaze.h"

#include <sqlite3.h>

#include <QStringList>
#include <utility>
#include <vector>

#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/Query.h"

namespace DatotekaBaze {

namespace {

// The tables and columns every statement of the program relies on, then
// the tables the program adds itself (they may be missing from an older
// file).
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

const std::vector<std::pair<QString, QStringList>>& naseTabele() {
    static const std::vector<std::pair<QString, QStringList>> tables{
        {QStringLiteral("vraceni_cekovi"),
         {"id", "id_ceka", "d_vracanja", "razlog", "napomena", "izmirenje", "d_izmirenja"}},
    };
    return tables;
}

QStringList kolone(Query& q, const QString& table) {
    // table_xinfo also lists hidden and generated columns.
    q.setSql(QStringLiteral("PRAGMA table_xinfo(") + table + QLatin1Char(')'));
    QStringList present;
    for (q.open(); !q.eof(); q.next()) {
        present << q.asText(u"name").toLower();
    }
    return present;
}

}  // namespace

Stanje proveri(const QString& path) {
    try {
        Connection c;
        c.setDatabaseName(path);
        c.setReadOnly(true);
        Query q(c);
        q.setSql(QStringLiteral("PRAGMA schema_version"));
        q.open();
    } catch (const DatabaseError& e) {
        const int code = e.code() & 0xff;
        return {code == SQLITE_BUSY || code == SQLITE_LOCKED ? Stanje::Vrsta::Zauzeta
                                                             : Stanje::Vrsta::Neupotrebljiva,
                e.text()};
    }
    try {
        if (const QString zasto = zastoNijeRegistar(path); !zasto.isEmpty()) {
            return {Stanje::Vrsta::Neupotrebljiva, zasto};
        }
        Connection c;
        c.setDatabaseName(path);
        c.open();
        if (c.readOnly()) {
            return {Stanje::Vrsta::SamoZaCitanje,
                    DatabaseError::sentence(SQLITE_READONLY) + QStringLiteral("\r\n") +
                        QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY))};
        }
    } catch (const DatabaseError& e) {
        const int code = e.code() & 0xff;
        return {code == SQLITE_BUSY || code == SQLITE_LOCKED ? Stanje::Vrsta::Zauzeta
                                                             : Stanje::Vrsta::Neupotrebljiva,
                e.text()};
    }
    return {};
}

QString nedostajeSema(const QString& path) {
    Connection c;
    c.setDatabaseName(path);
    c.setReadOnly(true);
    Query q(c);
    for (const auto& [table, columns] : sema()) {
        const QStringList present = kolone(q, table);
        if (present.isEmpty()) {
            return ui("tabela ") + table;
        }
        for (const QString& column : columns) {
            if (!present.contains(column)) {
                return ui("kolona ") + table + QLatin1Char('.') + column;
            }
        }
    }
    return {};
}

QString zastoNijeRegistar(const QString& path) {
    if (const QString missing = nedostajeSema(path); !missing.isEmpty()) {
        return ui("Datoteka nije baza ovog programa: nedostaje %1.").arg(missing);
    }
    Connection c;
    c.setDatabaseName(path);
    c.setReadOnly(true);
    Query q(c);
    q.setSql(
        QStringLiteral("select type,name,coalesce(sql,'') from sqlite_master where type in "
                       "('trigger','view') or (type='table' and sql like 'create virtual%')"));
    q.open();
    if (!q.eof()) {
        const QString type = q.asText(0);
        const QString what = type == QLatin1String("trigger") ? ui("okidač (trigger)")
                             : type == QLatin1String("view")  ? ui("pogled (view)")
                                                              : ui("virtuelnu tabelu");
        return ui("Datoteka sadrži %1 „%2“, a baza ovog programa ih nema; takva "
                  "datoteka se ne koristi.")
            .arg(what, q.asText(1));
    }
    std::vector<std::pair<QString, QStringList>> all = sema();
    all.insert(all.end(), naseTabele().begin(), naseTabele().end());
    for (const auto& [table, columns] : all) {
        for (const QString& column : kolone(q, table)) {
            if (!columns.contains(column)) {
                return ui("Datoteka nije baza ovog programa: tabela %1 ima kolonu %2 "
                          "koju program ne poznaje.")
                    .arg(table, column);
            }
        }
    }
    return {};
}

}  // namespace DatotekaBaze
