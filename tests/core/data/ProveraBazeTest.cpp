/*
 * Checks the register check in four parts: the full report with its table counts and its cheques
 * that lack a firm or bank, the automatic check that speaks only when something is wrong, the
 * due-date warning, and the stopping of the background check. The fixture seeds one firm, one
 * bank, two business units and one specification. Cheques are then added one by one through an
 * insert whose realised value is spliced in as SQL text. Each test compares ProveraBaze's texts
 * word for word, so a changed message, line break or separator fails it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "core/app/DemoData.h"
#include "core/common/Error.h"
#include "core/data/Indeksi.h"
#include "core/data/Migracije.h"
#include "core/data/ProveraBaze.h"
#include "core/data/ProveraUPozadini.h"
#include "core/data/Query.h"
#include "support/TestDatabase.h"

namespace {

// The two separators amounts are formatted with; the expected texts show a dot between thousands
// and a comma before decimals, as in 2.234,50.
const Format::Separators serbian{QStringLiteral(","), QStringLiteral(".")};
// A fixed day, so every due date below is set relative to it and the expected counts never depend
// on when the tests run.
const QDate today(2026, 12, 16);

class ProveraBazeTest : public ::testing::Test {
protected:
    // Only firm 1 and bank 1 exist, so a cheque naming any other firm or bank id is an orphan for
    // the report.
    void SetUp() override {
        db.connection.execDirect(
            QStringLiteral("insert into firme (id, naziv) values (1, 'F');"
                           "insert into banke (id, naziv) values (1, 'B');"
                           "insert into radnje (id, id_firme) values (1, 1), (2, 1);"
                           "insert into specifikacije (id) values (1);"));
    }
    // realised is written as SQL: the warning must count values of every
    // storage class ("0.0", "'0'", "NULL") as the register may hold them,
    // which the cheque builder's typed values cannot write.
    void cheque(int firm, int bank, const QDate& due, double amount, const char* realised = "0") {
        Query q(db.connection);
        // Only realised is spliced into the text; firm, bank, date and amount go through bound
        // parameters, so the date is stored in the register's own date form.
        q.setSql(
            QStringLiteral("insert into cekovi (id_firme, id_banke, d_dospeca, iznos, realizovano) "
                           "values (:f, :b, :d, :i, %1)")
                .arg(QLatin1String(realised)));
        q.bindInt(QStringLiteral("f"), firm);
        q.bindInt(QStringLiteral("b"), bank);
        q.bindDate(QStringLiteral("d"), due);
        q.bindDouble(QStringLiteral("i"), amount);
        q.exec();
    }
    // Seven days is the default horizon: a cheque due on the seventh day counts, one due on the
    // eighth does not.
    QString warning(int days = 7) {
        return ProveraBaze::upozorenjeODospecu(db.connection, today, days, serbian);
    }
    TestDatabase db;
};

TEST_F(ProveraBazeTest, ReportCountsTablesAndOrphans) {
    // Of these three, firm 7 is missing once and bank 9 twice, which gives the report's orphan
    // lines their 1 and 2.
    cheque(1, 1, today, 1000);
    cheque(1, 9, today, 1000);  // bank 9 does not exist
    cheque(7, 9, today, 1000);  // neither firm nor bank
    // A server's report says what it was asked.
    const QString server =
        testOnServer()
            ? QStringLiteral("\r\n(server: provereni indeksi i čekovi bez firme ili banke)")
            : QString();
    EXPECT_EQ(
        ProveraBaze::izvestaj(db.connection),
        QStringLiteral("Integritet baze: ok") + server +
            QStringLiteral("\r\n\r\nFirme: 1\r\nPoslovne jedinice: 2\r\n"
                           "Čekovi: 3\r\nSpecifikacije: 1\r\n\r\nČekovi bez postojeće firme: 1\r\n"
                           "Čekovi bez postojeće banke: 2"));
    // Orphans make the automatic check give exactly one message, a warning rather than an error,
    // pointing to the full report.
    const auto messages = ProveraBaze::automatska(db.connection);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].vrsta, ProveraBaze::Poruka::Vrsta::Upozorenje);
    EXPECT_EQ(
        messages[0].tekst,
        QStringLiteral("Automatska provera je pronašla zapise bez povezane firme ili banke.\r\n"
                       "Otvorite Opcije → Proveri bazu za detaljan izveštaj."));
}

TEST_F(ProveraBazeTest, SoundDatabaseSaysNothingAndFailuresAreReported) {
    SKIP_ON_SERVER("SQLite's own messages");
    cheque(1, 1, today, 1000);
    EXPECT_TRUE(ProveraBaze::automatska(db.connection).empty());

    // With a table gone, the automatic check returns the engine's message as an error instead of
    // throwing, while the full report throws.
    db.connection.execDirect(QStringLiteral("drop table banke"));
    const auto messages = ProveraBaze::automatska(db.connection);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].vrsta, ProveraBaze::Poruka::Vrsta::Greska);
    EXPECT_TRUE(messages[0].tekst.startsWith(
        QStringLiteral("Automatska provera baze nije uspela:\r\nno such table: banke")));
    EXPECT_THROW(ProveraBaze::izvestaj(db.connection), Error);
}

TEST_F(ProveraBazeTest, DamagedFileIsReportedNotCrashed) {
    SKIP_ON_SERVER("a damaged file");
    // Three hundred rows and an extra index spread the file over many pages, so its middle holds
    // table or index data.
    for (int i = 0; i < 300; ++i) {
        cheque(1, 1, today, i);
    }
    db.connection.execDirect(QStringLiteral("create index x on cekovi(iznos)"));
    // Committed and closed first, so the damage lands in the file itself and the check has to open
    // it anew.
    db.transaction.commitRetaining();
    db.connection.close();
    {
        // Overwrite the middle pages with garbage.
        QFile f(db.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        // 8192 bytes of one repeated value; what they hit depends on the file's layout, so only an
        // error starting with the check's failure text is asked for.
        f.write(QByteArray(8192, '\x5a'));
    }
    const auto messages = ProveraBaze::automatska(db.connection);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].vrsta, ProveraBaze::Poruka::Vrsta::Greska);
    EXPECT_TRUE(messages[0].tekst.startsWith(QStringLiteral("Automatska provera")));
}

TEST_F(ProveraBazeTest, DueDateWarningTexts) {
    EXPECT_EQ(warning(), QString());

    cheque(1, 1, today.addDays(-1), 1234.5);          // overdue
    cheque(1, 1, today.addDays(-400), 1000, "NULL");  // NULL counts as unrealised
    cheque(1, 1, today.addDays(-3), 99999, "1");      // realised: never counted
    // 1234,50 plus 1000 gives 2.234,50 over two cheques; the realised 99999 appears in neither
    // part.
    EXPECT_EQ(warning(),
              QStringLiteral("Isteklo je 2 nerealizovanih čekova u ukupnom iznosu 2.234,50 RSD."));

    cheque(1, 1, today, 100);                // due today: soon, not overdue
    cheque(1, 1, today.addDays(7), 200.25);  // the last day of the horizon
    cheque(1, 1, today.addDays(8), 5000);    // beyond it
    // Due today (100) and on day seven (200,25) give 300,25; the 5000 on day eight stays out.
    EXPECT_EQ(warning(),
              QStringLiteral("Isteklo je 2 nerealizovanih čekova u ukupnom iznosu 2.234,50 RSD."
                             "\r\n\r\nU narednih 7 dana dospeva 2 nerealizovanih čekova u "
                             "ukupnom iznosu 300,25 RSD."));
    // An eight-day horizon takes in the 5000 as well: 3 cheques, 5.300,25.
    EXPECT_TRUE(warning(8).endsWith(QStringLiteral(
        "U narednih 8 dana dospeva 3 nerealizovanih čekova u ukupnom iznosu 5.300,25 RSD.")));

    // 2415018.5 is 2461114.5 less 46096, the Julian value of day 0 as the date tests show, and
    // 46372 is the fixed day's serial, 276 days after 15 March 2026; every cheque due before today
    // becomes realised, so only the coming part of the warning remains.
    db.connection.execDirect(
        QStringLiteral("update cekovi set realizovano=1 where d_dospeca < 2415018.5 + 46372"));
    EXPECT_EQ(
        warning(),
        QStringLiteral(
            "U narednih 7 dana dospeva 2 nerealizovanih čekova u ukupnom iznosu 300,25 RSD."));
}

TEST_F(ProveraBazeTest, DueDateWarningReadsItsIndexAndCountsAsTheTable) {
    SKIP_ON_SERVER("SQLite's query plans and storage forms");
    // Realised as NULL, 0, 0.0, '0', 1, 2 and a word, on equal due dates.
    const char* const values[] = {"NULL", "0", "0.0", "'0'", "1", "2", "'da'"};
    // i % 14 - 6 spreads due dates from six days back to seven ahead, and i % 7 cycles the seven
    // realised forms, so each form falls on dates on both sides of today.
    for (int i = 0; i < 70; ++i) {
        cheque(1, 1, today.addDays(i % 14 - 6), 10 + i, values[i % 7]);
    }
    // The plan check below expects idx_cekovi_otvoreni to be present after the steps are applied.
    ASSERT_TRUE(Migracije::PrimeniMigracije(db.connection, db.transaction));
    // The same statement read from the table alone, without any index.
    Query before(db.connection);
    // NOT INDEXED forces a table scan, so if the index and the table disagree on which realised
    // values count, a column differs.
    before.setSql(
        QString(ProveraBaze::sqlUpozorenja())
            .replace(QStringLiteral("from cekovi "), QStringLiteral("from cekovi not indexed ")));
    Query now(db.connection);
    now.setSql(ProveraBaze::sqlUpozorenja());
    for (Query* q : {&before, &now}) {
        q->bindDate(QStringLiteral("danas"), today);
        q->bindDate(QStringLiteral("do"), today.addDays(7));
        q->open();
    }
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(now.asText(col), before.asText(col)) << col;
    }
    // A nonzero first column keeps the comparison from passing on two empty results.
    EXPECT_NE(now.asInteger(0), 0);
    // Each of its four sub-selects reads the unrealised cheques' index alone.
    Query plan(db.connection);
    plan.setSql(QStringLiteral("explain query plan ") + ProveraBaze::sqlUpozorenja());
    plan.bindDate(QStringLiteral("danas"), today);
    // Both bounds on one day: the plan follows the statement's shape, not the width of the range.
    plan.bindDate(QStringLiteral("do"), today);
    QStringList steps;
    for (plan.open(); !plan.eof(); plan.next()) {
        steps << plan.asText(u"detail");
    }
    EXPECT_EQ(steps.filter(QStringLiteral("SEARCH cekovi USING COVERING INDEX idx_cekovi_otvoreni"))
                  .size(),
              4)
        << steps.join(u'\n').toStdString();
}

// A stop asked for at any moment of the background check ends it as
// stopped: before its connection opens, before its first statement,
// inside the integrity check or between statements.
TEST(ProveraUPozadini, AStopIsNeverLost) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("baza.db"));
    DemoData::Options options;
    options.cheques = 20000;
    DemoData::napraviBazu(path, options);
    int stopped = 0;
    // Delays from none to thirty milliseconds place the stop before the start, inside the
    // integrity check and later; twenty thousand cheques give the check work to be stopped in.
    for (const int micros : {0, 0, 50, 200, 1000, 3000, 10000, 30000}) {
        ProveraUPozadini provera;
        bool prekinuta = false;
        int delivered = 0;
        QObject::connect(&provera, &ProveraUPozadini::gotovo,
                         [&](const std::vector<ProveraBaze::Poruka>& poruke, bool p) {
                             prekinuta = p;
                             ++delivered;
                             EXPECT_TRUE(!p || poruke.empty());
                         });
        provera.pokreni(path);
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
        // prekini tells whether the stop was taken; after sacekaj returns, gotovo must have fired
        // exactly once.
        const bool taken = provera.prekini();
        provera.sacekaj();
        ASSERT_EQ(delivered, 1) << micros;
        // A check that had finished first reports as done; any other stop
        // holds.
        EXPECT_EQ(prekinuta, taken) << micros;
        stopped += taken ? 1 : 0;
    }
    // At least one of the eight runs must have been stopped, or no stop was ever tested.
    EXPECT_GT(stopped, 0);
}

}  // namespace
