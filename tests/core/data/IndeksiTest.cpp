#include <gtest/gtest.h>

#include "core/data/Indeksi.h"
#include "support/TestDatabase.h"

namespace {

QString indexNames(TestDatabase& db) {
    return db.scalar(QStringLiteral(
        "select group_concat(name) from (select name from sqlite_master where type='index' "
        "and name like 'idx_%' order by name)"));
}

TEST(KreirajIndekse, CreatesAllEightOnceAndCommits) {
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

}  // namespace
