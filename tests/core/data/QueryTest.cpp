/*
 * Checks the data layer on the test register, on the SQLite file or, where testOnServer holds, on
 * the server. Dates are checked in every stored form and inside date filters. Query's parameters,
 * column lookup and NULL readings are checked as the callers see them. commitRetaining and
 * savepoints are judged by what survives a closed connection or a failed statement. The
 * server-only tests end the clerk's session from a second connection to show that a lost
 * connection fails one command and the next reconnects, and that a ReadSnapshot keeps its
 * statements on one moment.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/data/DatabaseError.h"
#include "core/data/ReadSnapshot.h"
#include "core/data/Savepoint.h"
#include "core/data/SqlDate.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace {

// The due day the date tests share: stored as the Julian 2461114.5, read as the day serial 46096.
const QDate due(2026, 3, 15);

TEST(SqlDate, WholeDayIsStoredAsJulianMidnight) {
    TestDatabase db;
    Query q(db.connection);
    q.setSql(QStringLiteral("insert into cekovi (d_dospeca) values (:d)"));
    q.bindDate(QStringLiteral("d"), due);
    // The bound date goes in as a Julian day number at midnight, hence the .5, since Julian days
    // begin at noon.
    q.exec();
    // 15 March 2026 is day 46096 after 30 December 1899.
    EXPECT_EQ(db.scalar(QStringLiteral("select d_dospeca from cekovi")),
              QStringLiteral("2461114.5"));
    q.setSql(QStringLiteral("select d_dospeca from cekovi"));
    q.open();
    // Reading by an upper-case name finds the column, so names are matched regardless of case.
    EXPECT_EQ(q.asDate(QStringLiteral("D_DOSPECA")), due);
}

TEST(SqlDate, AllThreeStoredFormsReadAsTheSameDay) {
    SKIP_ON_SERVER("dates stored as text exist on the file only");
    TestDatabase db;
    // Seven rows: the Julian real, the serial 46096, ISO text without a time, with a time, with a
    // T and milliseconds, a serial with a fraction, and NULL.
    db.connection.execDirect(QStringLiteral(
        "insert into cekovi (id, d_dospeca) values (1, 2461114.5), (2, 46096), "
        "(3, '2026-03-15'), (4, '2026-03-15 13:45:10'), (5, '2026-03-15T06:00:00.250'), "
        "(6, 46096.75), (7, NULL)"));
    Query q(db.connection);
    q.setSql(QStringLiteral("select id, d_dospeca from cekovi order by id"));
    q.open();
    std::vector<double> serials;
    for (; !q.eof(); q.next()) {
        serials.push_back(q.asDateTime(1));
        // Row 7 is NULL and reads as day zero, so only rows 1 to 6 are held to the due day.
        if (q.asInteger(0) <= 6) {
            EXPECT_EQ(q.asDate(1), due) << "row " << q.asInteger(0);
        }
    }
    ASSERT_EQ(serials.size(), 7u);
    // asDateTime gives the day serial: the Julian 2461114.5 less 2415018.5 is 46096.0.
    EXPECT_DOUBLE_EQ(serials[0], 46096.0);
    // Row 4: 13:45:10 is 49510 seconds, so 49510/86400 of a day is added.
    EXPECT_NEAR(serials[3], 46096.0 + (13 * 3600 + 45 * 60 + 10) / 86400.0, 1e-9);
    // Row 5: six hours is 0.25 of a day, plus a quarter of a second.
    EXPECT_NEAR(serials[4], 46096.25 + 0.25 / 86400.0, 1e-9);
    EXPECT_DOUBLE_EQ(serials[5], 46096.75);
    EXPECT_DOUBLE_EQ(serials[6], 0.0);  // NULL is day 0, 30 December 1899
}

TEST(SqlDate, OnlyJulianRealsTakePartInDateFilters) {
    SKIP_ON_SERVER("dates stored as text exist on the file only");
    TestDatabase db;
    db.connection.execDirect(QStringLiteral(
        "insert into cekovi (id, d_dospeca) values (1, 2461114.5), (2, 46096), (3, '2026-03-15')"));
    Query q(db.connection);
    // The bound days are stored as Julian reals, 2461113.5 and 2461114.5 here.
    q.setSql(QStringLiteral("select id from cekovi where d_dospeca>=:dod and d_dospeca<=:ddo"));
    q.bindDate(QStringLiteral("dod"), due.addDays(-1));
    q.bindDate(QStringLiteral("ddo"), due);
    // Only row 1 falls inside: the integer 46096 lies far below the lower bound, and SQLite orders
    // any text above every number, so the ISO text lies above the upper bound.
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asInteger(0), 1);
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST(SqlDate, IsoTextParsing) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Valid are a date alone, a date with hours and minutes, and one with a T and fractional
    // seconds; invalid are a day February lacks, a non-ISO order, hour 25 and the empty text.
    const Case cases[] = {{"2026-03-15", true},
                          {"2026-03-15 08:30", true},
                          {"2026-03-15T08:30:59.5", true},
                          {"2026-02-30", false},
                          {"15.03.2026.", false},
                          {"2026-03-15 25:00:00", false},
                          {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(SqlDate::serialFromIsoText(QString::fromLatin1(c.text)).has_value(), c.valid)
            << c.text;
    }
}

TEST(SqlDate, UnreadableDateTextIsAnErrorNamingTheColumn) {
    SKIP_ON_SERVER("dates stored as text exist on the file only");
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("insert into cekovi (d_dospeca) values ('juče')"));
    Query q(db.connection);
    q.setSql(QStringLiteral("select d_dospeca from cekovi"));
    q.open();
    try {
        // The text matches no stored form, so reading it as a date throws, with both the value and
        // the column in the message.
        q.asDate(0);
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("juče")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("d_dospeca")));
    }
}

TEST(Query, NullsReadAsZeroEmptyFalseAndDayZero) {
    TestDatabase db;
    // Only id is given; every other column is left to its default or NULL.
    db.connection.execDirect(QStringLiteral("insert into cekovi (id) values (1)"));
    Query q(db.connection);
    q.setSql(QStringLiteral("select * from cekovi"));
    q.open();
    EXPECT_EQ(q.asInteger(QStringLiteral("id_spec")), 0);
    EXPECT_EQ(q.asDouble(QStringLiteral("iznos")), 0.0);
    EXPECT_EQ(q.asText(QStringLiteral("ser_br")), QString());
    EXPECT_FALSE(q.asFlag(QStringLiteral("realizovano")));
    // A NULL date reads as day zero, 30 December 1899, like the serial 0 in the stored-forms test.
    EXPECT_EQ(q.asDate(QStringLiteral("d_realizacije")), QDate(1899, 12, 30));
}

TEST(Query, FlagsAndTheirLiterals) {
    TestDatabase db;
    // true and false as SQL literals, 2, 0.5 and NULL: any nonzero value reads as set, and NULL as
    // clear.
    db.connection.execDirect(QStringLiteral(
        "insert into cekovi (id, realizovano) values (1, true), (2, false), (3, 2), (4, 0.5), "
        "(5, NULL)"));
    Query q(db.connection);
    q.setSql(QStringLiteral("select id, realizovano from cekovi"));
    q.open();
    std::map<qint64, bool> flags;
    for (; !q.eof(); q.next()) {
        flags[q.asInteger(0)] = q.asFlag(1);
    }
    EXPECT_EQ(flags,
              (std::map<qint64, bool>{{1, true}, {2, false}, {3, true}, {4, true}, {5, false}}));

    Query w(db.connection);
    w.setSql(QStringLiteral("insert into cekovi (id, realizovano) values (:id, :r)"));
    w.bindInt(QStringLiteral("id"), 10);
    // bindFlag stores true as the integer 1.
    w.bindFlag(QStringLiteral("r"), true);
    w.exec();
    EXPECT_EQ(db.scalar(QStringLiteral("select realizovano from cekovi where id=10")),
              QStringLiteral("1"));
    // A row inserted without realizovano holds 0 there, not NULL.
    db.connection.execDirect(QStringLiteral("insert into cekovi (id) values (11)"));
    EXPECT_EQ(db.scalar(QStringLiteral("select realizovano from cekovi where id=11")),
              QStringLiteral("0"));
}

TEST(Query, NamedParametersLinesAndColumns) {
    TestDatabase db;
    db.connection.execDirect(
        QStringLiteral("insert into specifikacije (id, id_trasata, id_prijemno) values (1, 7, 2), "
                       "(2, 3, 7), (3, 4, 5)"));
    Query q(db.connection);
    // add appends a line; sql() returns the lines joined by a newline.
    q.add(QStringLiteral("select count(*) as broj from specifikacije"));
    // :id and :ID are one parameter, so binding it once fills both; rows 1 (trasat 7) and 2
    // (prijemno 7) give the count 2.
    q.add(QStringLiteral("where id_trasata=:id or id_prijemno=:ID"));
    EXPECT_EQ(
        q.sql(),
        QStringLiteral(
            "select count(*) as broj from specifikacije\nwhere id_trasata=:id or id_prijemno=:ID"));
    q.bindInt(QStringLiteral("id"), 7);
    q.open();
    EXPECT_EQ(q.asInteger(QStringLiteral("BROJ")), 2);
    EXPECT_EQ(q.asInteger(0), 2);
    // A column the result lacks throws instead of reading as zero.
    EXPECT_THROW(q.asInteger(QStringLiteral("nema")), DatabaseError);

    // Texts are stored exactly as given.
    const QString name = QStringLiteral("O'Brien \"100%\" _x_; drop table firme; -- Čačak");
    Query w(db.connection);
    w.setSql(QStringLiteral("insert into firme (naziv) values (:naziv)"));
    // The name may be given with its leading colon.
    w.bindText(QStringLiteral(":naziv"), name);
    w.exec();
    // Quotes, percent and underscore signs, a semicolon and a comment marker come back unchanged,
    // since the text travels as a bound value and not as SQL.
    EXPECT_EQ(db.scalar(QStringLiteral("select naziv from firme")), name);
}

TEST(Query, ErrorsCarrySqliteMessage) {
    SKIP_ON_SERVER("SQLite's own messages");
    TestDatabase db;
    Query q(db.connection);
    q.setSql(QStringLiteral("select * from nepostojeca"));
    try {
        q.open();
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("no such table: nepostojeca")));
    }
    q.setSql(QStringLiteral("select * from firme where id=:id"));
    EXPECT_THROW(q.open(), DatabaseError);  // :id has no value
}

TEST(Transaction, CommitRetainingMakesChangesDurableAndStaysOpen) {
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('A')"));
    EXPECT_TRUE(db.transaction.active());
    db.transaction.commitRetaining();
    EXPECT_TRUE(db.transaction.active());
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('B')"));
    db.connection.close();  // ends the open transaction without committing

    // A second connection sees only A: the commit reached the file, and B went with the closed
    // connection.
    Connection other;
    other.setDatabaseName(db.path());
    Query q(other);
    q.setSql(QStringLiteral("select group_concat(naziv) from banke"));
    q.open();
    EXPECT_EQ(q.asText(0), QStringLiteral("A"));
}

TEST(Transaction, SavepointUndoesAFailedRunInsideTheOpenTransaction) {
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('prije')"));
    try {
        // The throw leaves this scope without release, which undoes 'u toku' while the outer
        // transaction stays open.
        Savepoint sp(db.connection);
        db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('u toku')"));
        db.connection.execDirect(QStringLiteral("insert into nepostojeca values (1)"));
        sp.release();
    } catch (const DatabaseError&) {
    }
    EXPECT_TRUE(db.transaction.active());
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(naziv) from banke")),
              QStringLiteral("prije"));
    {
        // A released savepoint keeps its row inside the outer transaction, and the commit makes it
        // durable: prije and posle, two rows.
        Savepoint sp(db.connection);
        db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('posle')"));
        sp.release();
    }
    db.transaction.commitRetaining();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from banke")), QStringLiteral("2"));
}

// The server drops the clerk's connection (a restart, the network): the
// command it happens in ends with one message and leaves nothing written,
// and the next command reconnects without a restart of the program.
TEST(Connection, ADroppedServerConnectionIsToldAndTheNextCommandReconnects) {
    if (!testOnServer()) {
        GTEST_SKIP() << "a file has no connection to lose";
    }
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("insert into firme (naziv) values ('Prva')"));
    db.transaction.commitRetaining();
    // A second connection on the same register ends the clerk's session by its process id, as a
    // server restart would.
    Connection admin;
    admin.setDatabaseName(db.path());
    const auto drop = [&] { endSession(admin, sessionPid(db.connection)); };
    // A command's write in the middle of its work.
    db.connection.execDirect(QStringLiteral("insert into firme (naziv) values ('Druga')"));
    drop();
    try {
        // The drop falls between the write and its COMMIT, so the COMMIT fails as an unknown
        // outcome.
        db.transaction.commitRetaining();
        ADD_FAILURE();
    } catch (const CommitUnknown& e) {
        // The session's end reaches the program with its COMMIT: whether that
        // COMMIT was done first, only the register can tell (it was not).
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Veza sa serverom baze „")) &&
                    e.text().contains(QStringLiteral("nije poznato da li je upisano")))
            << e.what();
    }
    // The next commands, on a connection made again: nothing of the lost one.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from firme")), QStringLiteral("1"));
    // A session ended while the clerk thinks (a server restart): the next
    // read simply runs on a new connection, and so does the next write.
    drop();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from firme")), QStringLiteral("1"));
    drop();
    // A write after a drop also runs on a fresh connection; the row is then deleted so the count
    // stays at one.
    db.connection.execDirect(QStringLiteral("insert into firme (naziv) values ('Posle')"));
    db.transaction.commitRetaining();
    db.connection.execDirect(QStringLiteral("delete from firme where naziv='Posle'"));
    db.transaction.commitRetaining();
    // Lost while a read of the write's transaction still had its cursor: its
    // CLOSE fails unseen, and the COMMIT that follows is told as failed, not
    // skipped on the new connection as if it had passed.
    db.connection.execDirect(QStringLiteral("insert into firme (naziv) values ('Izgubljena')"));
    {
        Query many(db.connection);
        many.setSql(QStringLiteral("select generate_series(1, 5000)"));
        many.open();
        drop();
        many.close();
    }
    EXPECT_THROW(db.transaction.commitRetaining(), DatabaseError);
    // Izgubljena went with its connection: the count is still one.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from firme")), QStringLiteral("1"));
    db.connection.execDirect(QStringLiteral("insert into firme (naziv) values ('Treca')"));
    db.transaction.commitRetaining();
    // Only Prva and Treca: neither Druga nor Izgubljena reached the register.
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(naziv, ',') from (select naziv from "
                                       "firme order by id) f")),
              QStringLiteral("Prva,Treca"));
    // A statement prepared before the drop is prepared again.
    Query q(db.connection);
    q.setSql(QStringLiteral("update firme set adresa=:a where naziv='Prva'"));
    q.bindText(QStringLiteral("a"), QStringLiteral("x"));
    q.exec();
    drop();
    // The first run after the drop fails; the second prepares the statement on the new connection
    // and succeeds.
    EXPECT_THROW(q.exec(), DatabaseError);
    q.exec();
    db.transaction.commitRetaining();
    EXPECT_EQ(db.scalar(QStringLiteral("select adresa from firme where naziv='Prva'")),
              QStringLiteral("x"));
    // A statement the server stops for its time limit.
    db.connection.execDirect(QStringLiteral("set statement_timeout = 50"));
    // Cetvrta shares a transaction with the slow statement, and the timeout takes it along: after
    // the commit the count is still two.
    db.connection.execDirect(QStringLiteral("insert into firme (naziv) values ('Cetvrta')"));
    try {
        db.connection.execDirect(QStringLiteral("select pg_sleep(2)"));
        ADD_FAILURE();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("trajala duže od dozvoljenog"))) << e.what();
    }
    // The limit is lifted so the commit and later statements run without it.
    db.connection.execDirect(QStringLiteral("set statement_timeout = 0"));
    db.transaction.commitRetaining();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from firme")), QStringLiteral("2"));
}

// Statements read inside one ReadSnapshot agree with each other: what
// another clerk commits meanwhile is seen only after the scope. (A file's
// reader holds the file's lock instead: nobody commits meanwhile.)
TEST(ReadSnapshot, StatementsInsideSeeOneMoment) {
    if (!testOnServer()) {
        GTEST_SKIP() << "a file's open transaction is one moment already";
    }
    TestDatabase db;
    Connection other;
    other.setDatabaseName(db.path());
    Transaction otherT(other);
    // Another connection commits one firm each time, as a second clerk would.
    const auto enter = [&] {
        other.execDirect(QStringLiteral("insert into firme (naziv) values ('x')"));
        otherT.commitRetaining();
    };
    const auto count = [&] { return db.scalar(QStringLiteral("select count(*) from firme")); };
    enter();
    {
        const ReadSnapshot snapshot(db.connection);
        EXPECT_EQ(count(), QStringLiteral("1"));
        enter();
        EXPECT_EQ(count(), QStringLiteral("1"));
        {
            // A nested snapshot keeps the outer one's moment.
            const ReadSnapshot inner(db.connection);
            EXPECT_EQ(count(), QStringLiteral("1"));
        }
        enter();
        EXPECT_EQ(count(), QStringLiteral("1"));
        // A write is not a read: the server refuses it and nothing is kept.
        EXPECT_THROW(db.connection.execDirect(QStringLiteral("insert into firme (naziv) values "
                                                             "('y')")),
                     DatabaseError);
    }
    // Outside the scope, all three committed rows are seen.
    EXPECT_EQ(count(), QStringLiteral("3"));
    // The session is not left inside a transaction.
    const QString pid = db.scalar(QStringLiteral("select pg_backend_pid()"));
    Query state(other);
    state.setSql(QStringLiteral("select state from pg_stat_activity where pid=") + pid);
    state.open();
    // idle, not idle in a transaction: the snapshot's scope closed what it opened.
    EXPECT_EQ(state.asText(0), QStringLiteral("idle"));
    state.close();
    // Inside a write, the reads share the write's transaction and it commits.
    db.connection.execDirect(QStringLiteral("insert into firme (naziv) values ('z')"));
    {
        const ReadSnapshot snapshot(db.connection);
        // The uncommitted z counts here, because the snapshot reads inside the write's
        // transaction.
        EXPECT_EQ(count(), QStringLiteral("4"));
    }
    db.transaction.commitRetaining();
    EXPECT_EQ(count(), QStringLiteral("4"));
}

TEST(Connection, NeverCreatesAFile) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("baza.db"));
    Connection c;
    c.setDatabaseName(path);
    // Opening a path that does not exist throws and leaves no file behind; a connection with no
    // name throws as well.
    EXPECT_THROW(c.open(), DatabaseError);
    EXPECT_FALSE(QFile::exists(path));
    Connection unnamed;
    EXPECT_THROW(unnamed.open(), DatabaseError);
}

TEST(Connection, OpensOnTheFirstStatement) {
    TestDatabase db;
    // A new TestDatabase has neither a connection nor an active transaction until its first
    // statement opens both.
    EXPECT_FALSE(db.connection.connected());
    EXPECT_FALSE(db.transaction.active());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from firme")), QStringLiteral("0"));
    EXPECT_TRUE(db.connection.connected());
    EXPECT_TRUE(db.transaction.active());
}

}  // namespace
