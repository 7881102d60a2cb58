#include "core/data/Migracije.h"

#include <QStringList>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/KanonskiRacun.h"
#include "core/data/Query.h"
#include "core/data/Registar.h"
#include "core/data/Savepoint.h"
#include "core/data/Transaction.h"

namespace Migracije {

namespace {

// A step's statements for both engines, and those a server alone needs.
struct Korak {
    QStringList naredbe;
    QStringList naServeru = {};
};

// The steps in order, numbered from 1; after step n (its statements in one
// savepoint) PrimeniMigracije sets user_version to n. A new step goes at the
// end and never changes once released.
const std::vector<Korak>& koraci() {
    static const std::vector<Korak> steps{
        // 1: cheques returned unpaid by the bank, and the account index the
        // counter's history check runs on.
        {{QStringLiteral("CREATE TABLE IF NOT EXISTS vraceni_cekovi (\n"
                         "    id INTEGER PRIMARY KEY,\n"
                         "    id_ceka INTEGER NOT NULL UNIQUE,\n"
                         "    d_vracanja REAL NOT NULL,\n"
                         "    razlog INTEGER NOT NULL CHECK (razlog BETWEEN 1 AND 5),\n"
                         "    napomena TEXT,\n"
                         "    izmirenje INTEGER CHECK (izmirenje BETWEEN 1 AND 3),\n"
                         "    d_izmirenja REAL,\n"
                         "    CHECK ((izmirenje IS NULL) = (d_izmirenja IS NULL))\n"
                         ")"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_racun ON cekovi(br_rn)")}},
        // 2: the counter finds a drawer's cheques however the account was
        // written, so its index is on the account's one written form.
        {{QStringLiteral("DROP INDEX IF EXISTS idx_cekovi_racun"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_kanon ON cekovi") +
              kanonskiRacunSql(QStringLiteral("br_rn"))}},
        // 3: a firm's dashboard, the due-date warning, the calendar and the
        // weekly chart read their figures from these indexes alone, without
        // a table lookup; the cheque list and the exports take their order
        // by due date (then id, the row's own order) from the first, without
        // a sort. "Unrealised" is written coalesce(realizovano,0) in those
        // statements, so two indexes are on that expression; they hold
        // realizovano itself too, which lets SQLite read them as covering.
        {{QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_dospece ON cekovi(d_dospeca)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_firma_dospece ON cekovi(id_firme,"
                         "d_dospeca,realizovano,iznos)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_otvoreni ON cekovi(coalesce("
                         "realizovano,0),d_dospeca,ser_br,iznos,realizovano,id_firme)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_firma_otvoreni ON cekovi(id_firme,"
                         "coalesce(realizovano,0),d_dospeca,realizovano,iznos)")}},
        // 4: a customer's instalments entered as one series: the series,
        // and each of its cheques with its place in it (the five original
        // tables stay as they are).
        {{QStringLiteral("CREATE TABLE IF NOT EXISTS serije (\n"
                         "    id INTEGER PRIMARY KEY,\n"
                         "    broj INTEGER NOT NULL,\n"
                         "    d_unosa REAL NOT NULL\n"
                         ")"),
          QStringLiteral("CREATE TABLE IF NOT EXISTS cekovi_serije (\n"
                         "    id_ceka INTEGER PRIMARY KEY,\n"
                         "    id_serije INTEGER NOT NULL,\n"
                         "    redni_broj INTEGER NOT NULL\n"
                         ")"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_serije ON cekovi_serije(id_serije,"
                         "redni_broj)")}},
        // 5: a server made by an earlier build compares and sorts texts as
        // its database's locale says; the file compares their bytes. Its
        // text columns take the byte order ("C"), as new ones are made.
        {{},
         {QStringLiteral(
             "DO $$ DECLARE k record; BEGIN FOR k IN SELECT c.relname, a.attname FROM "
             "pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE c.relnamespace = "
             "current_schema()::regnamespace AND c.relkind = 'r' AND c.relname IN ('firme', "
             "'radnje', 'banke', 'cekovi', 'specifikacije', 'vraceni_cekovi', 'serije', "
             "'cekovi_serije') AND a.attnum > 0 AND NOT a.attisdropped AND a.atttypid = "
             "'text'::regtype AND a.attcollation <> (SELECT oid FROM pg_collation WHERE collname "
             "= 'C' AND collnamespace = 'pg_catalog'::regnamespace) LOOP EXECUTE format('ALTER "
             "TABLE %I ALTER COLUMN %I TYPE text COLLATE \"C\"', k.relname, k.attname); END "
             "LOOP; END $$")}},
    };
    return steps;
}

}  // namespace

int verzija() {
    return static_cast<int>(koraci().size());
}

int verzijaBaze(Connection& c) {
    return c.schemaVersion();
}

bool PrimeniMigracije(Connection& c, Transaction& t) {
    // The steps of one opening are committed together: a file killed in
    // the middle of its first start is as it was or has every step.
    bool uspelo = true;
    bool promenjeno = false;
    try {
        for (int step = verzijaBaze(c); step < verzija(); ++step) {
            Savepoint sp(c);
            const Korak& korak = koraci()[static_cast<std::size_t>(step)];
            for (const QString& sql : korak.naredbe) {
                c.execDirect(sql);
            }
            if (c.isServer()) {
                for (const QString& sql : korak.naServeru) {
                    c.execDirect(sql);
                }
            }
            // The step and its number together, or neither.
            c.setSchemaVersion(step + 1);
            sp.release();
            c.schemaChanged();
            promenjeno = true;
        }
    } catch (const Error&) {
        // The failing step left nothing; the steps before it stay.
        uspelo = false;
    }
    // A table a step made on a server is the roles' as the others are. A
    // user that may change the tables may grant them; should it fail, the
    // steps stay and the roles keep what they had (server-init gives it).
    if (promenjeno && uspelo && c.isServer() && Registar::imaUloga(c)) {
        try {
            Savepoint sp(c);
            Registar::dodeliPrava(c);
            sp.release();
        } catch (const Error&) {
        }
    }
    if (promenjeno && t.active()) {
        // Another program holding the file: the steps wait for a later
        // opening, and this one goes on with the file as it was.
        try {
            t.commitRetaining();
        } catch (const Error&) {
            c.schemaChanged();
            uspelo = false;
        }
    }
    return uspelo;
}

void napraviDo(Connection& c, int korak) {
    for (int step = 0; step < korak && step < verzija(); ++step) {
        for (const QString& sql : koraci()[static_cast<std::size_t>(step)].naredbe) {
            c.execDirect(sql);
        }
    }
}

QString zastoNedostaju(Connection& c) {
    if (verzijaBaze(c) > verzija()) {
        return ui(
            "datoteka je iz novije verzije programa, koja ih vodi drugačije. "
            "Koristite tu verziju.");
    }
    if (c.readOnly()) {
        return ui(
            "datoteka je otvorena samo za čitanje, pa tabela nije mogla biti "
            "dodata. Proverite dozvole za datoteku.");
    }
    return ui("tabela nije mogla biti dodata pri otvaranju baze (pokrenite program ponovo).");
}

}  // namespace Migracije
