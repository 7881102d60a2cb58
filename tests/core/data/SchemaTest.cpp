/*
 * Checks that Schema::createDatabase refuses an existing file or a missing folder without touching
 * either, and that it leaves an existing register unchanged when filling fails. It also checks
 * that DemoData::fill builds a consistent register. SQL queries check the counts, references,
 * realised cheques against their specifications, account formats and per-firm numbering.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <map>

#include "core/app/DemoData.h"
#include "core/cheques/KontrolaRacuna.h"
#include "core/common/Error.h"
#include "support/TestDatabase.h"

namespace {

TEST(Schema, RefusesExistingFileAndMissingFolderLeavingNothing) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("baza.db"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("moje");
    }
    // An existing file, even one that is not a database, is refused and keeps its bytes.
    EXPECT_THROW(Schema::createDatabase(path, false), Error);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("moje"));

    // A path under a missing folder is refused, and the folder is not created.
    EXPECT_THROW(Schema::createDatabase(folder.file(QStringLiteral("nema/baza.db")), false), Error);
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("nema"))).exists());
}

TEST(Schema, FailedFillLeavesExistingFileUntouched) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("baza.db"));
    Schema::createDatabase(path, false);
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The fill callback throws; the existing register must keep its bytes and no temporary file
    // may remain beside it.
    EXPECT_THROW(Schema::createDatabase(path, true,
                                        [](const QString&) { throw Error(QStringLiteral("x")); }),
                 Error);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("baza.db")});
}

TEST(DemoData, IsCoherent) {
    TestDatabase db;
    DemoData::Options options;
    // A fixed cheque count and date make the count and due-date checks below exact.
    options.cheques = 600;
    options.today = QDate(2026, 12, 16);
    DemoData::fill(db.connection, db.transaction, options);

    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi")), QStringLiteral("600"));
    // Every reference points at an existing row.
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from cekovi c where not exists (select 1 from "
                                 "firme f where f.id=c.id_firme)"
                                 " or not exists (select 1 from banke b where b.id=c.id_banke)"
                                 " or not exists (select 1 from radnje r where r.id=c.id_radnje "
                                 "and r.id_firme=c.id_firme)")),
        QStringLiteral("0"));
    // Realised cheques are exactly those in specifications, whose totals match.
    EXPECT_EQ(
        db.scalar(QStringLiteral(
            "select count(*) from cekovi where (realizovano<>0) <> (coalesce(id_spec,0)<>0)")),
        QStringLiteral("0"));
    // Each specification's value equals the sum of its cheques within 0.001, and its drawee is the
    // lowest bank id among them.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from specifikacije s where abs(s.vrednost "
                                       "- (select sum(iznos) from cekovi "
                                       "where id_spec=s.id)) > 0.001 or s.id_trasata <> (select "
                                       "min(id_banke) from cekovi where id_spec=s.id)")),
              QStringLiteral("0"));
    // Kept strictly between 0 and 600, so both realised and open cheques occur.
    const int realised =
        db.scalar(QStringLiteral("select count(*) from cekovi where realizovano<>0")).toInt();
    EXPECT_GT(realised, 0);
    EXPECT_LT(realised, 600);
    EXPECT_GT(
        db.scalar(QStringLiteral("select count(*) from cekovi where d_dospeca > 2415018.5 + 46372"))
            .toInt(),
        0);

    // Customer accounts carry valid control digits and their bank's code,
    // which sits at characters 5 to 7 of the bank's own account.
    Query q(db.connection);
    q.setSql(QStringLiteral(
        "select c.br_rn, b.br_rn as banka from cekovi c join banke b on b.id=c.id_banke"));
    int checked = 0;
    for (q.open(); !q.eof(); q.next()) {
        // Each account splits on dashes into a bank code, a 13-character middle and control
        // digits, and the control digits must equal KontrolniBroj of the first two parts joined.
        const QStringList parts = q.asText(0).split(QLatin1Char('-'));
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(parts[1].size(), 13);
        EXPECT_EQ(KontrolaRacuna::KontrolniBroj(parts[0] + parts[1]), parts[2]);
        EXPECT_EQ(parts[0], q.asText(1).mid(4, 3));
        ++checked;
    }
    // Every cheque joins a bank, so the loop must have seen all 600.
    EXPECT_EQ(checked, 600);
    // Firms' current accounts are the entry at id_rn of their lists.
    q.setSql(QStringLiteral("select br_rn, lista_rn, id_rn from firme"));
    for (q.open(); !q.eof(); q.next()) {
        // Entries end with CRLF, hence the empty last element; id_rn is a zero-based index, and
        // value() returns an empty string when it is out of range, which then fails the
        // comparison.
        const QStringList list = q.asText(1).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(list.last().isEmpty());
        EXPECT_EQ(list.value(q.asInteger(2)), q.asText(0));
    }
    // Numbers count per firm from 1.
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select count(*) from (select id_firme from specifikacije group by id_firme "
                  "having min(br)<>1 or max(br)<>count(*)) t")),
              QStringLiteral("0"));
}

}  // namespace
