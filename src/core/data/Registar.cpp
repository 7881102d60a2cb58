/*
 * Opens the cheque register from a file or a server address and, on a server, builds it, upgrades
 * it and sets its roles and rights. otvori and otvoriZaCitanje choose by address: a file is
 * checked by DatotekaBaze::proveri and then, for writing, given indexes and migration steps, while
 * a server is only checked for its tables, access and schema version. pripremiServer makes a
 * register in an empty database, and nadogradiServer applies newer steps under the register's
 * owner role. The role functions create missing roles, hand the tables to the owner, then revoke
 * and grant so each role ends with exactly the rights dodeliPrava lists.
 */
#include "core/data/Registar.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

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

// A sound file: this build's steps, whether the returns are there, and
// nothing held past the opening.
void zavrsiOtvaranje(Connection& c, Transaction& t, Stanje& s) {
    // The steps run before the table is looked for, since a step may be what adds it; only if it
    // is still missing is the reason asked for.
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
    // Used by read-only opening, which applies no steps, so a missing table there is explained
    // rather than added.
    return ui(
        "registar je iz starije verzije programa i nema tabelu vraćenih čekova; dopunjuje "
        "ga prvo otvaranje u programu (ili „orvaks-db import“ bez --check).");
}

// Checks in a fixed order and returns at the first fault: the base tables and orvaks_sema, the
// server's access, then, only when writing, the schema version. A read-only opening therefore
// accepts any version.
Stanje otvoriServer(Connection& c, Transaction& t, const QString& address, bool pisanje,
                    int verzijaPrograma) {
    Stanje s;
    c.setDatabaseName(address);
    c.open();
    // Every missing table is collected so the message names them all, not just the first.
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
    // A non-empty reason from the engine makes the register unusable with that text.
    if (const QString zasto = c.engine().whyNoAccess(); !zasto.isEmpty()) {
        s.datoteka = {DatotekaBaze::Stanje::Vrsta::Neupotrebljiva, zasto};
        return s;
    }
    if (pisanje) {
        const QString zasto =
            zastoNeRadi(Migracije::verzijaBaze(c), verzijaPrograma, c.displayName());
        if (!zasto.isEmpty()) {
            s.datoteka = {DatotekaBaze::Stanje::Vrsta::Neupotrebljiva, zasto};
            return s;
        }
    }
    // A connection set read-only yields SamoZaCitanje, otherwise Ispravna; the returns table is
    // only looked for here, never made.
    s.datoteka.vrsta = c.readOnly() ? DatotekaBaze::Stanje::Vrsta::SamoZaCitanje
                                    : DatotekaBaze::Stanje::Vrsta::Ispravna;
    s.vraceni = c.hasTable(QStringLiteral("vraceni_cekovi"));
    if (!s.vraceni) {
        s.bezVracenih =
            ui("registar na serveru je iz starije verzije programa i nema tabelu vraćenih "
               "čekova; dopunjuje ga administrator komandom „orvaks-db server-upgrade“.");
    }
    if (t.active()) {
        t.commitRetaining();
    }
    return s;
}

// A register's file: there, checked, and opened as the connection is set.
Stanje otvoriDatoteku(Connection& c, const QString& path) {
    // A missing file is thrown to the caller, not returned as a state; its path is shown with the
    // platform's separators.
    if (!QFileInfo(path).isFile()) {
        throw Error(ui("Baza „%1“ ne postoji.").arg(QDir::toNativeSeparators(path)));
    }
    Stanje s;
    // The file's state is taken before opening, and the connection is opened whatever it says;
    // callers read upotrebljiv() afterwards.
    s.datoteka = DatotekaBaze::proveri(path);
    c.setDatabaseName(path);
    c.open();
    return s;
}

// The register's tables on its server, those there now, and the table of
// its schema step.
QStringList tabeleRegistra(Connection& c) {
    // Only tables that exist now are listed, so the GRANT and ALTER statements built from this
    // list name no missing table; orvaks_sema comes last.
    QStringList out;
    for (const OpisRegistra::Tabela& t : OpisRegistra::tabele()) {
        if (c.hasTable(t.tabela)) {
            out << t.tabela;
        }
    }
    if (c.hasTable(QStringLiteral("orvaks_sema"))) {
        out << QStringLiteral("orvaks_sema");
    }
    return out;
}

// The register's schema as SQL names it.
QString sema(Connection& c) {
    // quote_ident gives the name ready to be pasted into statements as an identifier.
    Query q(c);
    q.setSql(QStringLiteral("select quote_ident(nspname) from pg_namespace where oid=") +
             UlogeRegistra::semaRegistraSql());
    q.open();
    return q.asText(0);
}

// The sequences that number the register's rows.
QStringList brojaciRegistra(Connection& c) {
    // One query per existing table asks for the sequence behind its first described column; a
    // column with none gives NULL, read as empty text, and is skipped.
    QStringList out;
    for (const OpisRegistra::Tabela& t : OpisRegistra::tabele()) {
        if (!c.hasTable(t.tabela)) {
            continue;
        }
        Query q(c);
        q.setSql(QStringLiteral("select pg_get_serial_sequence(:t, :k)"));
        q.bindText(QStringLiteral("t"), t.tabela);
        q.bindText(QStringLiteral("k"), QLatin1String(t.kolone.front().naziv));
        q.open();
        if (!q.eof() && !q.asText(0).isEmpty()) {
            out << q.asText(0);
        }
    }
    return out;
}

bool postojiUloga(Connection& c, const QString& ime) {
    Query q(c);
    q.setSql(QStringLiteral("select count(*) from pg_roles where rolname=:r"));
    q.bindText(QStringLiteral("r"), ime);
    q.open();
    // count(*) gives exactly one row, so asInteger(0) has a row to read.
    return q.asInteger(0) != 0;
}

// The three roles where they are not yet, the user running this a member
// of the owner, and the register's tables the owner's.
void napraviUlogeIPredaj(Connection& c, const UlogeRegistra::Nazivi& u) {
    // Only roles not found are created, so a second run does not fail on existing ones.
    for (const QString& uloga : {u.blagajna, u.kancelarija, u.vlasnik}) {
        if (!postojiUloga(c, uloga)) {
            c.execDirect(
                QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(UlogeRegistra::identifikator(uloga)));
        }
    }
    const QString v = UlogeRegistra::identifikator(u.vlasnik);
    Query clan(c);
    // pg_has_role with one role name checks the current user. Membership in the owner role is what
    // lets a user who is not a superuser hand the tables to it below.
    clan.setSql(QStringLiteral("select pg_has_role(:v, 'MEMBER')"));
    clan.bindText(QStringLiteral("v"), u.vlasnik);
    clan.open();
    if (clan.asInteger(0) == 0) {
        c.execDirect(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(v));
    }
    c.execDirect(QStringLiteral("GRANT USAGE, CREATE ON SCHEMA %1 TO %2").arg(sema(c), v));
    // Each existing register table becomes the owner's, orvaks_sema included.
    for (const QString& tabela : tabeleRegistra(c)) {
        c.execDirect(QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(tabela, v));
    }
}

// An earlier build's roles were the whole cluster's ("orvaks_blagajna",
// "orvaks_kancelarija"). Their members become members of this register's
// own roles, so every clerk keeps working, and the shared roles lose their
// rights on this register. Says what it moved.
QStringList prenesiZajednickeUloge(Connection& c, const UlogeRegistra::Nazivi& u) {
    // Each of the two shared roles is skipped if its name equals the register's own role, or if it
    // cannot read cekovi in this register's schema. Otherwise its members get the new role, the
    // shared role loses its table, sequence and schema rights here, and a line "old → new:
    // members" is recorded, with "-" when it had none.
    QStringList out;
    const std::pair<const char*, QString> parovi[] = {{"orvaks_blagajna", u.blagajna},
                                                      {"orvaks_kancelarija", u.kancelarija}};
    // Table, sequence and schema names are gathered once, before any right changes.
    const QString tabele = tabeleRegistra(c).join(QStringLiteral(", "));
    const QString brojaci = brojaciRegistra(c).join(QStringLiteral(", "));
    const QString s = sema(c);
    for (const auto& [stara, nova] : parovi) {
        const QString ime = QLatin1String(stara);
        if (ime == nova) {
            continue;
        }
        Query ima(c);
        ima.setSql(QStringLiteral("select count(*) from pg_roles r, pg_class t where "
                                  "r.rolname=:r and t.relname='cekovi' and t.relnamespace=") +
                   UlogeRegistra::semaRegistraSql() +
                   QStringLiteral(" and has_table_privilege(r.oid, t.oid, 'SELECT')"));
        ima.bindText(QStringLiteral("r"), ime);
        ima.open();
        if (ima.asInteger(0) == 0) {
            continue;
        }
        Query clanovi(c);
        clanovi.setSql(QStringLiteral(
            "select m.rolname from pg_auth_members a join pg_roles g on g.oid=a.roleid join "
            "pg_roles m on m.oid=a.member where g.rolname=:r order by m.rolname"));
        clanovi.bindText(QStringLiteral("r"), ime);
        QStringList imena;
        for (clanovi.open(); !clanovi.eof(); clanovi.next()) {
            imena << clanovi.asText(0);
        }
        // The member names are collected and the query closed before the first GRANT runs on the
        // connection.
        clanovi.close();
        for (const QString& clan : imena) {
            c.execDirect(
                QStringLiteral("GRANT %1 TO %2")
                    .arg(UlogeRegistra::identifikator(nova), UlogeRegistra::identifikator(clan)));
        }
        c.execDirect(QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(tabele, ime));
        // The sequence REVOKE is left out when there are no sequences, since an empty name list
        // would not be valid SQL.
        if (!brojaci.isEmpty()) {
            c.execDirect(QStringLiteral("REVOKE ALL ON SEQUENCE %1 FROM %2").arg(brojaci, ime));
        }
        c.execDirect(QStringLiteral("REVOKE USAGE ON SCHEMA %1 FROM %2").arg(s, ime));
        out << QStringLiteral("%1 → %2: %3")
                   .arg(ime, nova,
                        imena.isEmpty() ? QStringLiteral("-") : imena.join(QStringLiteral(", ")));
    }
    return out;
}

// Nobody's temporary tables in the register's database: the program makes
// none.
void zabraniPrivremeneTabele(Connection& c) {
    // Inside the DO block a missing right becomes a warning, so a user who does not own the
    // database still finishes the rest.
    c.execDirect(QStringLiteral(
        "DO $$ BEGIN EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', "
        "current_database()); EXCEPTION WHEN insufficient_privilege THEN RAISE WARNING "
        "'temporary tables stay allowed: only the database owner may revoke them'; END $$"));
}

}  // namespace

// Refuses if any base table or orvaks_sema is already there, so nothing is made over an existing
// register. Then come the schema script, the version table with one row of 0, indexes and
// migration steps, each failure thrown with the server's name, and one commit.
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
    // Told to the connection after the script, before the index and step functions look at the new
    // tables.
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

// The database's name and the register schema's name together give the role names through
// zaRegistar.
UlogeRegistra::Nazivi uloge(Connection& c) {
    Query q(c);
    q.setSql(QStringLiteral("select current_database(), (select nspname from pg_namespace where "
                            "oid=") +
             UlogeRegistra::semaRegistraSql() + QStringLiteral(")"));
    q.open();
    return UlogeRegistra::zaRegistar(q.asText(0), q.asText(1));
}

// Roles and ownership come before rights, since the grants name the roles; the temporary-table
// rule and one commit follow.
void napraviUloge(Connection& c, Transaction& t) {
    if (!c.isServer()) {
        throw Error(ui("Uloge postoje samo za registar na serveru."));
    }
    const UlogeRegistra::Nazivi u = uloge(c);
    napraviUlogeIPredaj(c, u);
    dodeliPrava(c, u);
    zabraniPrivremeneTabele(c);
    t.commitRetaining();
}

void dodeliPrava(Connection& c, const UlogeRegistra::Nazivi& u) {
    const QString b = UlogeRegistra::identifikator(u.blagajna);
    const QString k = UlogeRegistra::identifikator(u.kancelarija);
    const QString v = UlogeRegistra::identifikator(u.vlasnik);
    const QString s = sema(c);
    // sve covers every existing table for reading; redovi drops orvaks_sema, so the office writes
    // rows but never the version.
    const QStringList sve = tabeleRegistra(c);
    QStringList redovi = sve;
    redovi.removeAll(QStringLiteral("orvaks_sema"));
    const QStringList brojaci = brojaciRegistra(c);
    const QString obe = b + QStringLiteral(", ") + k;
    // What the roles had is taken away first, so each has exactly what is
    // given below, whatever an earlier build gave.
    QStringList naredbe{
        QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(sve.join(QStringLiteral(", ")), obe),
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(s, obe),
        QStringLiteral("GRANT SELECT ON %1 TO %2").arg(sve.join(QStringLiteral(", ")), obe),
        QStringLiteral("GRANT INSERT, UPDATE, DELETE ON %1 TO %2")
            .arg(redovi.join(QStringLiteral(", ")), k),
    };
    // Sequence statements are added only when a sequence exists; both roles get USAGE and SELECT
    // on them.
    if (!brojaci.isEmpty()) {
        naredbe << QStringLiteral("REVOKE ALL ON SEQUENCE %1 FROM %2")
                       .arg(brojaci.join(QStringLiteral(", ")), obe)
                << QStringLiteral("GRANT USAGE, SELECT ON SEQUENCE %1 TO %2")
                       .arg(brojaci.join(QStringLiteral(", ")), obe);
    }
    // The counter's rights are granted column by column, as the register's
    // description gives them, so it may take no lock that stops the others
    // (LOCK TABLE needs a right to the whole table) and choose no id.
    for (const OpisRegistra::Tabela& t : OpisRegistra::tabele()) {
        // Tables of the description that are not on this server yet are skipped.
        if (!sve.contains(t.tabela)) {
            continue;
        }
        QStringList unos;
        QStringList izmena;
        for (const OpisRegistra::Kolona& kol : t.kolone) {
            if (kol.blagajnaUnosi) {
                unos << QLatin1String(kol.naziv);
            }
            if (kol.blagajnaMenja) {
                izmena << QLatin1String(kol.naziv);
            }
            // An empty description adds no comment; a quote in it is doubled, so "it's" goes into
            // the statement as 'it''s'.
            if (*kol.opis) {
                naredbe << QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3'")
                               .arg(t.tabela, QLatin1String(kol.naziv),
                                    QString::fromUtf8(kol.opis).replace(QLatin1Char('\''),
                                                                        QStringLiteral("''")));
            }
        }
        // Column lists come from the description; a table with no column the counter may insert or
        // change gets no grant of that kind.
        if (!unos.isEmpty()) {
            naredbe << QStringLiteral("GRANT INSERT (%1) ON %2 TO %3")
                           .arg(unos.join(QStringLiteral(", ")), t.tabela, b);
        }
        if (!izmena.isEmpty()) {
            naredbe << QStringLiteral("GRANT UPDATE (%1) ON %2 TO %3")
                           .arg(izmena.join(QStringLiteral(", ")), t.tabela, b);
        }
    }
    // A table the owner makes later (a step of a later build) is read by
    // both and written by the office from the start; the counter's columns
    // come with the next server-upgrade.
    naredbe << QStringLiteral(
                   "ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 GRANT SELECT ON "
                   "TABLES TO %3")
                   .arg(v, s, obe)
            << QStringLiteral(
                   "ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 GRANT INSERT, "
                   "UPDATE, DELETE ON TABLES TO %3")
                   .arg(v, s, k)
            << QStringLiteral(
                   "ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 GRANT USAGE, "
                   "SELECT ON SEQUENCES TO %3")
                   .arg(v, s, obe);
    // Which rows: the counter corrects a cheque while it is still its own
    // (not realised, not returned) and settles a return once; undoing a
    // return is the office's.
    naredbe << QStringLiteral("ALTER TABLE cekovi ENABLE ROW LEVEL SECURITY")
            << QStringLiteral("DROP POLICY IF EXISTS kancelarija ON cekovi")
            << QStringLiteral(
                   "CREATE POLICY kancelarija ON cekovi TO %1 USING (1 = 1) WITH "
                   "CHECK (1 = 1)")
                   .arg(k)
            << QStringLiteral("DROP POLICY IF EXISTS blagajna_citanje ON cekovi")
            << QStringLiteral(
                   "CREATE POLICY blagajna_citanje ON cekovi FOR SELECT TO %1 USING (1 = 1)")
                   .arg(b)
            << QStringLiteral("DROP POLICY IF EXISTS blagajna_unos ON cekovi")
            << QStringLiteral(
                   "CREATE POLICY blagajna_unos ON cekovi FOR INSERT TO %1 WITH CHECK (1 = 1)")
                   .arg(b)
            << QStringLiteral("DROP POLICY IF EXISTS blagajna_ispravka ON cekovi")
            << QStringLiteral(
                   "CREATE POLICY blagajna_ispravka ON cekovi FOR UPDATE TO %1 USING "
                   "(coalesce(realizovano, 0) = 0 AND coalesce(id_spec, 0) = 0 AND NOT EXISTS "
                   "(SELECT 1 FROM vraceni_cekovi v WHERE v.id_ceka = cekovi.id)) WITH CHECK "
                   "(coalesce(realizovano, 0) = 0)")
                   .arg(b);
    // A return is settled once, by the counter; after that only the office
    // changes it.
    naredbe << QStringLiteral("ALTER TABLE vraceni_cekovi ENABLE ROW LEVEL SECURITY")
            << QStringLiteral("DROP POLICY IF EXISTS kancelarija ON vraceni_cekovi")
            << QStringLiteral(
                   "CREATE POLICY kancelarija ON vraceni_cekovi TO %1 USING (1 = 1) "
                   "WITH CHECK (1 = 1)")
                   .arg(k)
            << QStringLiteral("DROP POLICY IF EXISTS blagajna_citanje ON vraceni_cekovi")
            << QStringLiteral(
                   "CREATE POLICY blagajna_citanje ON vraceni_cekovi FOR SELECT TO "
                   "%1 USING (1 = 1)")
                   .arg(b)
            << QStringLiteral("DROP POLICY IF EXISTS blagajna_unos ON vraceni_cekovi")
            << QStringLiteral(
                   "CREATE POLICY blagajna_unos ON vraceni_cekovi FOR INSERT TO %1 "
                   "WITH CHECK (izmirenje IS NULL)")
                   .arg(b)
            << QStringLiteral("DROP POLICY IF EXISTS blagajna_izmirenje ON vraceni_cekovi")
            << QStringLiteral(
                   "CREATE POLICY blagajna_izmirenje ON vraceni_cekovi FOR UPDATE TO "
                   "%1 USING (izmirenje IS NULL) WITH CHECK (1 = 1)")
                   .arg(b);
    // Run one by one in list order, so the revokes come before the grants and each policy is
    // dropped before it is made again.
    for (const QString& sql : naredbe) {
        c.execDirect(sql);
    }
}

// Only roles and ownership; no rights are granted here.
void pripremiUloge(Connection& c, Transaction& t) {
    if (!c.isServer()) {
        throw Error(ui("Uloge postoje samo za registar na serveru."));
    }
    napraviUlogeIPredaj(c, uloge(c));
    t.commitRetaining();
}

// A file address is refused, and every base table plus orvaks_sema must exist. A register newer
// than this build is refused: bio 9 with sada 8 throws, while bio 8 or lower goes on.
Nadogradnja nadogradiServer(Connection& c, Transaction& t, const QString& address) {
    if (!Connection::isServerAddress(address)) {
        throw Error(
            ui("„orvaks-db server-upgrade“ dopunjuje registar na serveru; datoteku "
               "dopunjuje njeno prvo otvaranje u programu."));
    }
    c.setDatabaseName(address);
    c.open();
    for (const QString& tabela :
         OpisRegistra::osnovneTabele() + QStringList{QStringLiteral("orvaks_sema")}) {
        if (!c.hasTable(tabela)) {
            throw Error(ui("Na serveru „%1“ nema registra čekova (nedostaje tabela %2); pravi ga "
                           "„orvaks-db server-init“.")
                            .arg(c.displayName(), tabela));
        }
    }
    Nadogradnja n;
    n.bio = Migracije::verzijaBaze(c);
    n.sada = Migracije::verzija();
    if (n.bio > n.sada) {
        throw Error(ui("Registar na serveru „%1“ je verzije %2, novije od ove verzije programa "
                       "(%3): dopunjuje ga orvaks-db verzije programa koja ga je dopunila.")
                        .arg(c.displayName())
                        .arg(n.bio)
                        .arg(n.sada));
    }
    // Roles, ownership and the shared roles' move come before the steps, so the owner exists when
    // SET ROLE names it.
    const UlogeRegistra::Nazivi u = uloge(c);
    napraviUlogeIPredaj(c, u);
    n.prenete = prenesiZajednickeUloge(c, u);
    {
        // The steps as the owner: what they make is the owner's, as the
        // tables before them.
        c.execDirect(QStringLiteral("SET ROLE %1").arg(UlogeRegistra::identifikator(u.vlasnik)));
        // A failed step aborts the transaction, and its rollback undoes the
        // SET ROLE as well.
        const auto vrati = qScopeGuard([&c] {
            // An error from RESET ROLE is swallowed: after a failed step the aborted transaction
            // can make it fail too, and an exception escaping the guard's destructor would end the
            // program.
            try {
                c.execDirect(QStringLiteral("RESET ROLE"));
            } catch (const Error&) {
            }
        });
        Migracije::primeniKorake(c);
        // Indexes are made after the steps, still under the owner's role.
        for (const QString& sql : indeksiBaze()) {
            c.execDirect(sql);
        }
    }
    // Rights are granted after the role is reset, on every table the steps left, new ones
    // included.
    dodeliPrava(c, u);
    zabraniPrivremeneTabele(c);
    t.commitRetaining();
    return n;
}

// Accepts the program's version or one above it. With programa 7: registra 6 asks for
// server-upgrade, 7 and 8 give the empty string, 9 asks for a newer program.
QString zastoNeRadi(int registra, int programa, const QString& server) {
    if (registra < programa) {
        return ui("Registar na serveru „%1“ je verzije %2, a ova verzija programa radi sa "
                  "verzijom %3. Administrator ga dopunjuje komandom „orvaks-db server-upgrade "
                  "%1“; do tada se radi prethodnom verzijom programa.")
            .arg(server)
            .arg(registra)
            .arg(programa);
    }
    if (registra > programa + 1) {
        return ui("Registar na serveru „%1“ je verzije %2, a ova verzija programa radi sa "
                  "verzijom %3 (ili jednom novijom). Instalirajte noviju verziju programa; "
                  "administrator je dopunio registar komandom „orvaks-db server-upgrade“.")
            .arg(server)
            .arg(registra)
            .arg(programa);
    }
    return {};
}

Stanje otvori(Connection& c, Transaction& t, const QString& path, int verzijaPrograma) {
    // A server address opens for writing; a negative version means this build's own, from
    // Migracije::verzija(). An unusable file is returned at once; otherwise indexes are made and
    // the opening is finished with the steps.
    if (Connection::isServerAddress(path)) {
        return otvoriServer(c, t, path, true,
                            verzijaPrograma < 0 ? Migracije::verzija() : verzijaPrograma);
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
    // Read-only is set before either kind of opening. A file then gets no indexes and no steps, so
    // a missing returns table is only explained.
    c.setReadOnly(true);
    if (Connection::isServerAddress(path)) {
        return otvoriServer(c, t, path, false, Migracije::verzija());
    }
    Stanje s = otvoriDatoteku(c, path);
    if (s.upotrebljiv()) {
        s.vraceni = c.hasTable(QStringLiteral("vraceni_cekovi"));
        s.bezVracenih = s.vraceni ? QString() : bezKoraka();
    }
    return s;
}

}  // namespace Registar
