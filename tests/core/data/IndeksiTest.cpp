#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/cheques/Cekovi.h"
#include "core/data/Indeksi.h"
#include "core/data/Migracije.h"
#include "core/data/ProveraBaze.h"
#include "core/data/Query.h"
#include "core/exchange/IzvozCekova.h"
#include "core/exchange/UvozCekova.h"
#include "core/overview/Kalendar.h"
#include "core/overview/Pregled.h"
#include "support/TestDatabase.h"

namespace {

QString indexNames(TestDatabase& db) {
    return db.scalar(QStringLiteral(
        "select group_concat(name) from (select name from sqlite_master where type='index' "
        "and name like 'idx_%' order by name)"));
}

TEST(KreirajIndekse, CreatesAllEightOnceAndCommits) {
    SKIP_ON_SERVER("SQLite's catalogue");
    TestDatabase db;
    EXPECT_TRUE(KreirajIndekse(db.connection, db.transaction));
    const QString first = indexNames(db);
    EXPECT_EQ(first.split(QLatin1Char(',')).size(), 8);
    EXPECT_TRUE(db.transaction.active());
    db.connection.close();

    // A second start finds them and changes nothing.
    const QString schemaVersion = db.scalar(QStringLiteral("pragma schema_version"));
    EXPECT_TRUE(KreirajIndekse(db.connection, db.transaction));
    EXPECT_EQ(indexNames(db), first);
    EXPECT_EQ(db.scalar(QStringLiteral("pragma schema_version")), schemaVersion);
}

TEST(KreirajIndekse, StopsSilentlyAtTheFirstFailingStatement) {
    SKIP_ON_SERVER("SQLite's catalogue");
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("drop table specifikacije"));
    db.transaction.commitRetaining();
    EXPECT_FALSE(KreirajIndekse(db.connection, db.transaction));
    // The five cheque indexes were made and wait in the open transaction.
    EXPECT_EQ(indexNames(db), QStringLiteral("idx_cekovi_banka,idx_cekovi_filter,idx_cekovi_firma,"
                                             "idx_cekovi_radnja,idx_cekovi_spec"));
    EXPECT_TRUE(db.transaction.active());
    db.transaction.commitRetaining();
    db.connection.close();
    EXPECT_EQ(indexNames(db).split(QLatin1Char(',')).size(), 5);
}

// The statements that run over the whole register at start-up and on the
// dashboard, calendar, cheque list and exports, as SQLite plans them on a
// register as the program leaves it: each reads an index, never the bare
// table; those that add up figures read nothing else (no table lookup); and
// none sorts the whole result in a temporary tree but the calendar of every
// cheque, whose two index ranges are merged. Where ties are broken by id
// and the index holds other columns before it (a firm's list and export,
// the calendar's cheques of one day and serial), only the ties are sorted
// ("RIGHT PART").
TEST(KreirajIndekse, TheRegistersStatementsReadTheirIndexes) {
    SKIP_ON_SERVER("SQLite's query plans");
    TestDatabase db;
    ASSERT_TRUE(KreirajIndekse(db.connection, db.transaction));
    ASSERT_TRUE(Migracije::PrimeniMigracije(db.connection, db.transaction));
    Cekovi::Filter lista;
    Cekovi::Filter listaSve = lista;
    listaSve.samoNerealizovani = false;
    Cekovi::Filter listaFirme = listaSve;
    listaFirme.idFirme = 1;
    const QString full = QStringLiteral("USE TEMP B-TREE FOR ORDER BY");
    const QString ties = QStringLiteral("USE TEMP B-TREE FOR RIGHT PART OF ORDER BY");
    const struct {
        const char* name;
        QString sql;
        bool covering;
        QString sort;
    } cases[] = {
        {"dashboard of a firm", Pregled::sqlPregleda(1), true, {}},
        // Only an empty register shows it (the dashboard lists firms).
        {"dashboard of all firms", Pregled::sqlPregleda(-1), false, {}},
        {"weekly chart of a firm", Pregled::sqlNedelja(1), true, {}},
        {"weekly chart of all firms", Pregled::sqlNedelja(-1), true, {}},
        {"due-date warning", ProveraBaze::sqlUpozorenja(), true, {}},
        {"calendar, unrealised", Kalendar::sqlKalendara(true), true, ties},
        {"calendar, every cheque", Kalendar::sqlKalendara(false), false, full},
        {"cheque list, unrealised", Cekovi::sqlListe(lista), false, {}},
        {"cheque list, every cheque", Cekovi::sqlListe(listaSve), false, {}},
        {"cheque list of a firm", Cekovi::sqlListe(listaFirme), false, ties},
        {"cheque export", IzvozCekova::sqlIzvoza(-1), false, {}},
        {"cheque export of a firm", IzvozCekova::sqlIzvoza(1), false, ties},
    };
    for (const auto& c : cases) {
        Query plan(db.connection);
        plan.setSql(QStringLiteral("explain query plan ") + c.sql);
        // The plan does not depend on the values.
        QRegularExpressionMatchIterator parameters =
            QRegularExpression(QStringLiteral(":(\\w+)")).globalMatch(c.sql);
        while (parameters.hasNext()) {
            plan.bindNull(parameters.next().captured(1));
        }
        QStringList steps;
        for (plan.open(); !plan.eof(); plan.next()) {
            steps << plan.asText(u"detail");
        }
        const QString text = steps.join(u'\n');
        // Steps over the cheques, whatever the statement calls the table.
        const QStringList cekovi =
            steps.filter(QRegularExpression(QStringLiteral("^(SEARCH|SCAN) (cekovi|c|C) ")));
        EXPECT_FALSE(cekovi.isEmpty()) << c.name;
        for (const QString& step : cekovi) {
            EXPECT_TRUE(step.contains(u" INDEX ")) << c.name << ": " << step.toStdString();
            if (c.covering) {
                EXPECT_TRUE(step.contains(u"COVERING INDEX"))
                    << c.name << ": " << step.toStdString();
            }
        }
        const QStringList sorts = steps.filter(QStringLiteral("TEMP B-TREE"));
        EXPECT_EQ(sorts, c.sort.isEmpty() ? QStringList() : QStringList{c.sort})
            << c.name << ":\n"
            << text.toStdString();
    }  // An import's lookup of serials searches the index, never reads them all.
    Query plan(db.connection);
    plan.setSql(QStringLiteral("explain query plan ") + UvozCekova::sqlSerijskih(3));
    for (int i = 0; i < 3; ++i) {
        plan.bindText(QStringLiteral("k%1").arg(i), QStringLiteral("ab%1").arg(i));
    }
    plan.open();
    EXPECT_TRUE(plan.asText(u"detail").startsWith(
        QStringLiteral("SEARCH cekovi USING INDEX idx_cekovi_serijski")))
        << plan.asText(u"detail").toStdString();
}

}  // namespace
