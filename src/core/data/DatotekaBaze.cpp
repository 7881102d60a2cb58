/*
 * Judges a database file before the program uses it, mostly on read-only connections. proveri
 * first reads the header, then asks zastoNijeRegistar, which starts with nedostajeSema, and
 * finally opens the file for writing to learn whether the system refuses writes. It turns any
 * DatabaseError into a Stanje, while the other functions let it propagate. zastoNijeOpisRegistra
 * goes further: it builds in memory the register this build makes at the file's schema step and
 * compares normalised descriptions of every table and index with the file's.
 */
#include "core/data/DatotekaBaze.h"

#include <QStringList>
#include <map>
#include <utility>
#include <vector>

#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/Indeksi.h"
#include "core/data/Migracije.h"
#include "core/data/OpisRegistra.h"
#include "core/data/Query.h"
#include "core/data/Schema.h"
#include "core/data/SqliteErrors.h"

namespace DatotekaBaze {

namespace {

QStringList kolone(Query& q, const QString& table) {
    // table_xinfo also lists hidden and generated columns.
    q.setSql(QStringLiteral("PRAGMA table_xinfo(") + table + QLatin1Char(')'));
    QStringList present;
    for (q.open(); !q.eof(); q.next()) {
        // Only this side is lower-cased, so a schema name matches only if it is written in lower
        // case.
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
        // Held kinds mean "try later" (Zauzeta); every other failure makes the file
        // Neupotrebljiva, carrying the error's own text.
        return {e.held() ? Stanje::Vrsta::Zauzeta : Stanje::Vrsta::Neupotrebljiva, e.text()};
    }
    try {
        // The schema is judged before the writable open, so a foreign file is reported as
        // Neupotrebljiva even when it is also read-only.
        if (const QString zasto = zastoNijeRegistar(path); !zasto.isEmpty()) {
            return {Stanje::Vrsta::Neupotrebljiva, zasto};
        }
        // This connection is not set read-only, so readOnly() afterwards reports whether the
        // system itself refused write access.
        Connection c;
        c.setDatabaseName(path);
        c.open();
        if (c.readOnly()) {
            return {Stanje::Vrsta::SamoZaCitanje, SqliteErrors::readOnly().text()};
        }
    } catch (const DatabaseError& e) {
        return {e.held() ? Stanje::Vrsta::Zauzeta : Stanje::Vrsta::Neupotrebljiva, e.text()};
    }
    // A default Stanje: Ispravna with an empty opis.
    return {};
}

QString nedostajeSema(const QString& path) {
    Connection c;
    c.setDatabaseName(path);
    c.setReadOnly(true);
    Query q(c);
    // The tables every statement of the program relies on; those the
    // program adds itself may be missing from an older file.
    for (const OpisRegistra::Tabela& t : OpisRegistra::tabele()) {
        if (t.korak > 0) {
            continue;
        }
        const QString& table = t.tabela;
        const QStringList present = kolone(q, table);
        if (present.isEmpty()) {
            return ui("tabela ") + table;
        }
        for (const OpisRegistra::Kolona& k : t.kolone) {
            const QString column = QLatin1String(k.naziv);
            // Only columns of step 0 must be present. A base table missing a later step's column
            // still passes here.
            if (k.korak == 0 && !present.contains(column)) {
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
    // Any trigger or view, or any table whose stored text starts with "create virtual". SQLite's
    // LIKE ignores ASCII case, so "CREATE VIRTUAL" matches too.
    q.setSql(
        QStringLiteral("select type,name,coalesce(sql,'') from sqlite_master where type in "
                       "('trigger','view') or (type='table' and sql like 'create virtual%')"));
    q.open();
    // Only the first such object is named; one is enough to refuse the file.
    if (!q.eof()) {
        const QString type = q.asText(0);
        // Any row that is neither a trigger nor a view came from the virtual-table branch of the
        // query.
        const QString what = type == QLatin1String("trigger") ? ui("okidač (trigger)")
                             : type == QLatin1String("view")  ? ui("pogled (view)")
                                                              : ui("virtuelnu tabelu");
        return ui("Datoteka sadrži %1 „%2“, a baza ovog programa ih nema; takva "
                  "datoteka se ne koristi.")
            .arg(what, q.asText(1));
    }
    // Walks every table of the description, including later steps' tables. A table the file lacks
    // gives an empty column list and so passes this loop.
    for (const OpisRegistra::Tabela& t : OpisRegistra::tabele()) {
        const QString& table = t.tabela;
        const QStringList columns = t.nazivi();
        for (const QString& column : kolone(q, table)) {
            // present is lower-case; a column of the file that t.nazivi() does not list makes the
            // file foreign.
            if (!columns.contains(column)) {
                return ui("Datoteka nije baza ovog programa: tabela %1 ima kolonu %2 "
                          "koju program ne poznaje.")
                    .arg(table, column);
            }
        }
    }
    return {};
}

namespace {

// A definition's text as compared: lower case, one space between words, no
// "if not exists", no quotes around names.
QString normalizovano(QString sql) {
    // simplified() trims the text and collapses each run of whitespace to one space. For example,
    // CREATE TABLE IF NOT EXISTS "x" ( a INTEGER , b ) ends as create table x(a integer,b). The
    // quote removal also applies inside string literals.
    sql = sql.toLower().simplified();
    sql.remove(QStringLiteral("if not exists "));
    sql.remove(QLatin1Char('"'));
    sql.replace(QStringLiteral(" ("), QStringLiteral("("));
    sql.replace(QStringLiteral("( "), QStringLiteral("("));
    sql.replace(QStringLiteral(" )"), QStringLiteral(")"));
    sql.replace(QStringLiteral(" ,"), QStringLiteral(","));
    sql.replace(QStringLiteral(", "), QStringLiteral(","));
    return sql;
}

// The CHECK clauses of a table's definition, each with its parentheses.
QStringList provere(const QString& sql) {
    QStringList out;
    for (qsizetype at = sql.indexOf(QStringLiteral("check(")); at >= 0;
         at = sql.indexOf(QStringLiteral("check("), at + 6)) {
        int depth = 0;
        // Starts on the opening parenthesis and counts depth until the matching close. For
        // "check(a>0 and (b<1))" the loop stops at index 19, and mid takes all 20 characters. If
        // the parentheses never balance, it takes the rest of the text.
        qsizetype end = at + 5;
        for (; end < sql.size(); ++end) {
            if (sql[end] == QLatin1Char('(')) {
                ++depth;
            } else if (sql[end] == QLatin1Char(')') && --depth == 0) {
                break;
            }
        }
        out << sql.mid(at, end - at + 1);
    }
    return out;
}

// What a table is, as far as it decides what the program's statements do:
// its columns (name, declared type, NOT NULL, default, key, hidden), rowid
// and strictness, its CHECK clauses and any collation, reference, generated
// column or AUTOINCREMENT.
QString opisTabele(Connection& c, const QString& table) {
    // The parts are joined by newlines into one text, compared whole.
    QStringList out;
    Query q(c);
    q.setSql(QStringLiteral("select wr, strict from pragma_table_list where name=:t"));
    q.bindText(QStringLiteral("t"), table);
    q.open();
    out << QStringLiteral("wr=%1 strict=%2").arg(q.asText(0), q.asText(1));
    q.close();
    // One line per column, in cid order, so a reordered column differs too. A column with no
    // default shows as '-'.
    q.setSql(
        QStringLiteral("select name, lower(type), \"notnull\", coalesce(dflt_value,'-'), pk, "
                       "hidden from pragma_table_xinfo(:t) order by cid"));
    q.bindText(QStringLiteral("t"), table);
    for (q.open(); !q.eof(); q.next()) {
        QStringList kolona;
        // Six fields, in the order of the select, joined by '|', e.g. "id|integer|0|-|1|0".
        for (int i = 0; i < 6; ++i) {
            kolona << q.asText(i);
        }
        out << kolona.join(QLatin1Char('|'));
    }
    q.close();
    q.setSql(QStringLiteral("select sql from sqlite_master where type='table' and name=:t"));
    q.bindText(QStringLiteral("t"), table);
    q.open();
    // The stored CREATE text, normalised, from which the CHECK clauses and word counts are taken.
    const QString sql = normalizovano(q.asText(0));
    out << provere(sql);
    // Counts of each word in the whole definition, e.g. "collate:1". " as(" catches a generated
    // column written in its short form, without the word "generated".
    for (const char* rec : {"collate", "references", "generated", "autoincrement", " as("}) {
        out << QStringLiteral("%1:%2").arg(QLatin1String(rec)).arg(sql.count(QLatin1String(rec)));
    }
    return out.join(QLatin1Char('\n'));
}

// The file's definitions: each table and index by name, as compared.
std::map<QString, QString> opisi(Connection& c) {
    std::map<QString, QString> out;
    // Tables are only listed here and described after this block has ended and its Query is gone,
    // so opisTabele's own queries never run beside the open listing.
    std::vector<std::pair<QString, QString>> objekti;  // type, name
    {
        Query q(c);
        q.setSql(
            QStringLiteral("select type, name, coalesce(sql,'') from sqlite_master where "
                           "name not like 'sqlite_%' order by type, name"));
        for (q.open(); !q.eof(); q.next()) {
            objekti.emplace_back(q.asText(0), q.asText(1));
            // Indexes and any other non-table objects are described by their normalised CREATE
            // text. The query leaves out names starting with sqlite_ (SQLite's own), and an object
            // without sql text gets the empty text.
            if (q.asText(0) != QLatin1String("table")) {
                out[q.asText(0) + QLatin1Char(' ') + q.asText(1)] = normalizovano(q.asText(2));
            }
        }
    }
    for (const auto& [vrsta, naziv] : objekti) {
        if (vrsta == QLatin1String("table")) {
            out[QStringLiteral("table ") + naziv] = opisTabele(c, naziv);
        }
    }
    return out;
}

}  // namespace

QString zastoNijeOpisRegistra(const QString& path) {
    Connection c;
    c.setDatabaseName(path);
    c.setReadOnly(true);
    // The file's own schema step, read before anything is built.
    const int korak = c.schemaVersion();
    if (korak > Migracije::verzija()) {
        return ui("Datoteka je iz novije verzije programa (korak %1; ovaj program zna do koraka "
                  "%2) i ne vraća se ovom verzijom.")
            .arg(korak)
            .arg(Migracije::verzija());
    }
    // The register this build makes, at the file's step, with every index an
    // opening may add.
    Connection opis;
    // A fresh in-memory database, built in the same order an opening would follow: base script,
    // start-up indexes, then the steps up to the file's one. The result is what a sound file at
    // that step must look like.
    opis.setDatabaseName(QStringLiteral(":memory:"));
    opis.execDirect(Schema::script());
    for (const QString& sql : indeksiBaze()) {
        opis.execDirect(sql);
    }
    Migracije::napraviDo(opis, korak);
    const std::map<QString, QString> nasi = opisi(opis);
    // Only the file's objects are walked. One that our build lacks, or one whose description
    // differs, refuses the file.
    for (const auto& [objekat, definicija] : opisi(c)) {
        const auto it = nasi.find(objekat);
        if (it == nasi.end()) {
            return ui("Datoteka nije vraćena: sadrži %1 koji baza ovog programa nema.")
                .arg(objekat);
        }
        // The descriptions are compared as whole texts. A default of 0 where ours has none gives
        // "|0|" against "|-|" in that column's line.
        if (it->second != definicija) {
            return ui("Datoteka nije vraćena: %1 nije kakav ga program pravi (drugačiji tip, "
                      "podrazumevana vrednost, ključ, provera ili indeks).")
                .arg(objekat);
        }
    }
    return {};
}

}  // namespace DatotekaBaze
