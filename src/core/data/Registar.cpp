#include "core/data/Registar.h"

#include <QDir>
#include <QFileInfo>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/Indeksi.h"
#include "core/data/Migracije.h"
#include "core/data/OpisRegistra.h"
#include "core/data/Query.h"
#include "core/data/Schema.h"
#include "core/data/Transaction.h"

namespace Registar {

namespace {

// A sound register on either engine: this build's steps, whether the
// returns are there, and nothing held past the opening.
void zavrsiOtvaranje(Connection& c, Transaction& t, Stanje& s) {
    Migracije::PrimeniMigracije(c, t);
    s.vraceni = c.hasTable(QStringLiteral("vraceni_cekovi"));
    if (!s.vraceni) {
        s.bezVracenih = Migracije::zastoNedostaju(c);
    }
    if (t.active()) {
        t.commitRetaining();
    }
}

// Why an older register read as it is has no table of returns.
QString bezKoraka() {
    return ui(
        "registar je iz starije verzije programa i nema tabelu vraćenih čekova; dopunjuje "
        "ga prvo otvaranje u programu (ili „orvaks-db import“ bez --check).");
}

Stanje otvoriServer(Connection& c, Transaction& t, const QString& address, bool pisanje) {
    Stanje s;
    c.setDatabaseName(address);
    c.open();
    QStringList nema;
    for (const QString& tabela : OpisRegistra::osnovneTabele()) {
        if (!c.hasTable(tabela)) {
            nema << tabela;
        }
    }
    if (!c.hasTable(QStringLiteral("orvaks_sema"))) {
        nema << QStringLiteral("orvaks_sema");
    }
    if (!nema.isEmpty()) {
        // Nothing is made on a server by opening it: that is server-init's.
        s.datoteka = {DatotekaBaze::Stanje::Vrsta::Neupotrebljiva,
                      ui("Na serveru „%1“ nema registra čekova (nedostaje: %2). Registar "
                         "na serveru pravi „orvaks-db server-init“, a postojeći se "
                         "prenosi sa „orvaks-db copy“.")
                          .arg(c.displayName(), nema.join(QStringLiteral(", ")))};
        return s;
    }
    if (const QString zasto = c.engine().whyNoAccess(); !zasto.isEmpty()) {
        s.datoteka = {DatotekaBaze::Stanje::Vrsta::Neupotrebljiva, zasto};
        return s;
    }
    s.datoteka.vrsta = c.readOnly() ? DatotekaBaze::Stanje::Vrsta::SamoZaCitanje
                                    : DatotekaBaze::Stanje::Vrsta::Ispravna;
    if (pisanje) {
        zavrsiOtvaranje(c, t, s);
    } else {
        s.vraceni = c.hasTable(QStringLiteral("vraceni_cekovi"));
        s.bezVracenih = s.vraceni ? QString() : bezKoraka();
    }
    return s;
}

// A register's file: there, checked, and opened as the connection is set.
Stanje otvoriDatoteku(Connection& c, const QString& path) {
    if (!QFileInfo(path).isFile()) {
        throw Error(ui("Baza „%1“ ne postoji.").arg(QDir::toNativeSeparators(path)));
    }
    Stanje s;
    s.datoteka = DatotekaBaze::proveri(path);
    c.setDatabaseName(path);
    c.open();
    return s;
}

}  // namespace

void pripremiServer(Connection& c, Transaction& t, const QString& address) {
    c.setDatabaseName(address);
    c.open();
    for (const QString& tabela :
         OpisRegistra::osnovneTabele() + QStringList{QStringLiteral("orvaks_sema")}) {
        if (c.hasTable(tabela)) {
            throw Error(ui("Na serveru „%1“ već postoji tabela %2: registar se pravi "
                           "samo u praznoj bazi.")
                            .arg(c.displayName(), tabela));
        }
    }
    c.execDirect(Schema::script());
    c.execDirect(QStringLiteral(
        "CREATE TABLE orvaks_sema (verzija INTEGER NOT NULL); INSERT INTO orvaks_sema VALUES (0)"));
    c.schemaChanged();
    if (!KreirajIndekse(c, t)) {
        throw Error(ui("Indeksi registra nisu napravljeni na serveru „%1“.").arg(c.displayName()));
    }
    if (!Migracije::PrimeniMigracije(c, t)) {
        throw Error(ui("Tabele registra nisu dopunjene na serveru „%1“: %2")
                        .arg(c.displayName(), Migracije::zastoNedostaju(c)));
    }
    t.commitRetaining();
}

void napraviUloge(Connection& c, Transaction& t) {
    if (!c.isServer()) {
        throw Error(ui("Uloge postoje samo za registar na serveru."));
    }
    // A role may already be there (another register on the same server,
    // or another server-init at the same moment).
    for (const char* uloga : {ulogaBlagajne, ulogaKancelarije}) {
        c.execDirect(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 NOLOGIN; EXCEPTION WHEN "
                                    "duplicate_object OR unique_violation THEN NULL; END $$")
                         .arg(QLatin1String(uloga)));
    }
    dodeliPrava(c);
    // Nobody's temporary tables in the register's database: the program
    // makes none.
    c.execDirect(QStringLiteral(
        "DO $$ BEGIN EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', "
        "current_database()); EXCEPTION WHEN insufficient_privilege THEN RAISE WARNING "
        "'temporary tables stay allowed: only the database owner may revoke them'; END $$"));
    t.commitRetaining();
}

void dodeliPrava(Connection& c) {
    c.execDirect(QStringLiteral(
        "DO $$ BEGIN "
        "EXECUTE format('GRANT USAGE ON SCHEMA %I TO orvaks_blagajna, orvaks_kancelarija', "
        "current_schema()); "
        "EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO orvaks_blagajna', "
        "current_schema()); "
        "EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %I TO "
        "orvaks_blagajna', current_schema()); "
        "EXECUTE format('GRANT ALL ON ALL TABLES IN SCHEMA %I TO orvaks_kancelarija', "
        "current_schema()); "
        "EXECUTE format('GRANT ALL ON ALL SEQUENCES IN SCHEMA %I TO orvaks_kancelarija', "
        "current_schema()); END $$"));
    // The counter's rights are granted column by column, as the register's
    // description gives them, so it may take no lock that stops the others
    // (LOCK TABLE needs a right to the whole table) and choose no id. Rights
    // an earlier build gave to whole tables go first.
    QStringList pisu;
    QStringList prava;
    for (const OpisRegistra::Tabela& t : OpisRegistra::tabele()) {
        QStringList unos;
        QStringList izmena;
        for (const OpisRegistra::Kolona& k : t.kolone) {
            if (k.blagajnaUnosi) {
                unos << QLatin1String(k.naziv);
            }
            if (k.blagajnaMenja) {
                izmena << QLatin1String(k.naziv);
            }
        }
        if (!unos.isEmpty() || !izmena.isEmpty()) {
            pisu << t.tabela;
        }
        if (!unos.isEmpty()) {
            prava << QStringLiteral("GRANT INSERT (%1) ON %2 TO orvaks_blagajna")
                         .arg(unos.join(QStringLiteral(", ")), t.tabela);
        }
        if (!izmena.isEmpty()) {
            prava << QStringLiteral("GRANT UPDATE (%1) ON %2 TO orvaks_blagajna")
                         .arg(izmena.join(QStringLiteral(", ")), t.tabela);
        }
    }
    c.execDirect(QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %1 FROM "
                                "orvaks_blagajna; ")
                     .arg(pisu.join(QStringLiteral(", "))) +
                 prava.join(QStringLiteral("; ")));
    // Which rows: the counter corrects a cheque while it is still its own
    // (not realised, not returned) and settles a return once; undoing a
    // return is the office's.
    c.execDirect(QStringLiteral(
        "ALTER TABLE cekovi ENABLE ROW LEVEL SECURITY; "
        "DROP POLICY IF EXISTS kancelarija ON cekovi; "
        "CREATE POLICY kancelarija ON cekovi TO orvaks_kancelarija USING (1 = 1) WITH CHECK "
        "(1 = 1); "
        "DROP POLICY IF EXISTS blagajna_citanje ON cekovi; "
        "CREATE POLICY blagajna_citanje ON cekovi FOR SELECT TO orvaks_blagajna USING (1 = 1); "
        "DROP POLICY IF EXISTS blagajna_unos ON cekovi; "
        "CREATE POLICY blagajna_unos ON cekovi FOR INSERT TO orvaks_blagajna WITH CHECK "
        "(1 = 1); "
        "DROP POLICY IF EXISTS blagajna_ispravka ON cekovi; "
        "CREATE POLICY blagajna_ispravka ON cekovi FOR UPDATE TO orvaks_blagajna USING "
        "(coalesce(realizovano, 0) = 0 AND coalesce(id_spec, 0) = 0 AND NOT EXISTS (SELECT 1 "
        "FROM vraceni_cekovi v WHERE v.id_ceka = cekovi.id)) WITH CHECK (coalesce(realizovano, "
        "0) = 0); "
        // A return is settled once, by the counter; after that only the
        // office changes it.
        "ALTER TABLE vraceni_cekovi ENABLE ROW LEVEL SECURITY; "
        "DROP POLICY IF EXISTS kancelarija ON vraceni_cekovi; "
        "CREATE POLICY kancelarija ON vraceni_cekovi TO orvaks_kancelarija USING (1 = 1) WITH "
        "CHECK (1 = 1); "
        "DROP POLICY IF EXISTS blagajna_citanje ON vraceni_cekovi; "
        "CREATE POLICY blagajna_citanje ON vraceni_cekovi FOR SELECT TO orvaks_blagajna USING "
        "(1 = 1); "
        "DROP POLICY IF EXISTS blagajna_unos ON vraceni_cekovi; "
        "CREATE POLICY blagajna_unos ON vraceni_cekovi FOR INSERT TO orvaks_blagajna WITH "
        "CHECK (izmirenje IS NULL); "
        "DROP POLICY IF EXISTS blagajna_izmirenje ON vraceni_cekovi; "
        "CREATE POLICY blagajna_izmirenje ON vraceni_cekovi FOR UPDATE TO orvaks_blagajna "
        "USING (izmirenje IS NULL) WITH CHECK (1 = 1)"));
}

bool imaUloga(Connection& c) {
    Query q(c);
    q.setSql(QStringLiteral("select count(*) from pg_roles where rolname in (:b, :k)"));
    q.bindText(QStringLiteral("b"), QLatin1String(ulogaBlagajne));
    q.bindText(QStringLiteral("k"), QLatin1String(ulogaKancelarije));
    q.open();
    return q.asInteger(0) == 2;
}

Stanje otvori(Connection& c, Transaction& t, const QString& path) {
    if (Connection::isServerAddress(path)) {
        return otvoriServer(c, t, path, true);
    }
    Stanje s = otvoriDatoteku(c, path);
    if (!s.upotrebljiv()) {
        return s;
    }
    KreirajIndekse(c, t);
    zavrsiOtvaranje(c, t, s);
    return s;
}

Stanje otvoriZaCitanje(Connection& c, Transaction& t, const QString& path) {
    c.setReadOnly(true);
    if (Connection::isServerAddress(path)) {
        return otvoriServer(c, t, path, false);
    }
    Stanje s = otvoriDatoteku(c, path);
    if (s.upotrebljiv()) {
        s.vraceni = c.hasTable(QStringLiteral("vraceni_cekovi"));
        s.bezVracenih = s.vraceni ? QString() : bezKoraka();
    }
    return s;
}

}  // namespace Registar
