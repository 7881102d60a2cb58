#include <gtest/gtest.h>

#include <QRegularExpression>

#include <map>

#include "core/data/Connection.h"
#include "core/data/Migracije.h"
#include "core/data/OpisRegistra.h"
#include "core/data/Query.h"
#include "core/data/Registar.h"
#include "core/data/Transaction.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace {

// The catalogue of a register after every schema step, on the engine the
// tests run on: each table and column, with its kind as the description
// names it ("?" for a kind it does not know) and whether it is NOT NULL.
std::map<QString, std::map<QString, QString>> katalog(Connection& c) {
    std::map<QString, std::map<QString, QString>> out;
    Query q(c);
    if (testOnServer()) {
        q.setSql(QStringLiteral(
            "select table_name, column_name, data_type, is_nullable = 'NO', ordinal_position = 1 "
            "from information_schema.columns where table_schema = current_schema() and "
            "table_name <> 'orvaks_sema'"));
    } else {
        q.setSql(QStringLiteral(
            "select m.name, p.name, upper(p.type), p.\"notnull\" <> 0, p.cid = 0 from "
            "sqlite_master m, pragma_table_info(m.name) p where m.type = 'table' and m.name not "
            "like 'sqlite_%'"));
    }
    for (q.open(); !q.eof(); q.next()) {
        const QString type = q.asText(2).toLower();
        const QString vrsta =
            type == QLatin1String("integer") || type == QLatin1String("bigint")
                ? QStringLiteral("ceo")
            : type == QLatin1String("real") || type == QLatin1String("double precision")
                ? QStringLiteral("realan")
            : type == QLatin1String("text") ? QStringLiteral("tekst")
                                            : QStringLiteral("?");
        // The key is NOT NULL on the server and a row number on the file.
        const bool obavezna = q.asInteger(3) != 0 && q.asInteger(4) == 0;
        out[q.asText(0)][q.asText(1)] =
            vrsta + (obavezna ? QStringLiteral(" not null") : QString());
    }
    return out;
}

// The description names every table and column the steps make, with the
// kind each engine keeps and NOT NULL where the steps say it: a table or column added without it
// would be left out of every copy, every digest and every file check.
TEST(OpisRegistra, NamesEveryTableAndColumnOfTheRegister) {
    TestDatabase db;
    Connection c;
    Transaction t(c);
    ASSERT_EQ(Registar::otvori(c, t, db.path()).datoteka.vrsta,
              DatotekaBaze::Stanje::Vrsta::Ispravna);
    std::map<QString, std::map<QString, QString>> opis;
    for (const OpisRegistra::Tabela& tabela : OpisRegistra::tabele()) {
        for (const OpisRegistra::Kolona& k : tabela.kolone) {
            opis[tabela.tabela][QLatin1String(k.naziv)] =
                (k.vrsta == OpisRegistra::Vrsta::Ceo      ? QStringLiteral("ceo")
                 : k.vrsta == OpisRegistra::Vrsta::Realan ? QStringLiteral("realan")
                                                          : QStringLiteral("tekst")) +
                (k.obavezna ? QStringLiteral(" not null") : QString());
        }
    }
    EXPECT_EQ(katalog(c), opis);
    EXPECT_EQ(OpisRegistra::osnovneTabele(),
              (QStringList{"firme", "radnje", "banke", "specifikacije", "cekovi"}));

    // The indexes an opening leaves: those of every step, less those a
    // later step dropped (the keys' and UNIQUE's own are the engine's).
    QStringList opisani;
    for (const OpisRegistra::Indeks& i : OpisRegistra::indeksi()) {
        if (i.ukinut == 0) {
            opisani << i.tabela + QLatin1Char('.') + i.naziv;
        }
    }
    Query q(c);
    q.setSql(testOnServer()
                 ? QStringLiteral("select tablename || '.' || indexname from pg_indexes where "
                                  "schemaname = current_schema() and indexname not like '%_pkey' "
                                  "and indexname not like '%_key'")
                 : QStringLiteral("select tbl_name || '.' || name from sqlite_master where type = "
                                  "'index' and name not like 'sqlite_%'"));
    QStringList postoje;
    for (q.open(); !q.eof(); q.next()) {
        postoje << q.asText(0);
    }
    opisani.sort();
    postoje.sort();
    EXPECT_EQ(postoje, opisani);
}

// A register at an earlier step is read with the columns it has: a column
// a later step adds is not asked of it.
TEST(OpisRegistra, ATableAtAnEarlierStepLacksTheColumnsLaterStepsAdd) {
    const OpisRegistra::Tabela t{QStringLiteral("t"),
                                 {{"id", OpisRegistra::Vrsta::Ceo},
                                  {"a", OpisRegistra::Vrsta::Tekst},
                                  {.naziv = "b", .vrsta = OpisRegistra::Vrsta::Realan, .korak = 7}},
                                 3};
    EXPECT_EQ(t.priKoraku(6).nazivi(), (QStringList{"id", "a"}));
    EXPECT_EQ(t.priKoraku(7).nazivi(), (QStringList{"id", "a", "b"}));
}

}  // namespace

// The build before works on a register one step ahead (a chain's counters
// update one by one after server-upgrade), so a step only adds: tables,
// columns its statements need not name (no NOT NULL without a DEFAULT),
// and indexes; an index a step drops is one of the register's own.
TEST(OpisRegistra, EveryStepOnlyAdds) {
    for (const OpisRegistra::Tabela& t : OpisRegistra::tabele()) {
        for (const OpisRegistra::Kolona& k : t.kolone) {
            if (k.korak > t.korak) {
                EXPECT_TRUE(!k.obavezna || *k.podrazumevano)
                    << t.tabela.toStdString() << "." << k.naziv;
            }
        }
    }
    QStringList indeksi;
    for (const OpisRegistra::Indeks& i : OpisRegistra::indeksi()) {
        indeksi << i.naziv;
    }
    static const QRegularExpression dodaje(
        QStringLiteral("^(CREATE TABLE|CREATE INDEX|CREATE UNIQUE INDEX|ALTER TABLE \\w+ ADD "
                       "COLUMN|DROP INDEX (IF EXISTS )?(\\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    for (int korak = 1; korak <= Migracije::verzija(); ++korak) {
        for (const QString& sql : OpisRegistra::naredbeKoraka(korak)) {
            const QRegularExpressionMatch m = dodaje.match(sql.trimmed());
            EXPECT_TRUE(m.hasMatch()) << korak << ": " << sql.toStdString();
            if (!m.captured(3).isEmpty()) {
                EXPECT_TRUE(indeksi.contains(m.captured(3))) << sql.toStdString();
            }
        }
    }
}
