/*
 * Tests reading and importing cheques from worksheets. Rows are built in memory with list(), or
 * written by openpyxl and xlwt and read back from files. UcitajList and UcitajExcel turn them into
 * TUvozRed rows, each with resolved ids and an error text, and UveziRedove writes the rows to the
 * database in one step or throws. The fixture holds firm 1 with bank 5 and unit 7, plus a cheque
 * of firm 2 with serial POSTOJI; red() gives a valid row for firm 1 with one cell replaced.
 * Server-only tests watch sessions and locks from a second connection, and the command-line import
 * is checked for its output and exit codes.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QThread>
#include <QVariant>
#include <cmath>
#include <thread>

#include "core/cheques/Cekovi.h"
#include "core/common/Error.h"
#include "core/data/Migracije.h"
#include "core/data/SqlDate.h"
#include "core/exchange/UvozCekova.h"
#include "core/spreadsheet/Sheet.h"
#include "support/Python.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"

namespace {

// A worksheet from rows of values: texts, numbers, dates and date-times.
Sheet list(const std::vector<std::vector<QVariant>>& rows) {
    // Cell rows[r][c] lands at row r, column c. A string is stored with addString and placed as a
    // text cell, a date or date-time becomes a serial date, and any other valid value becomes a
    // number. An invalid QVariant leaves the cell empty, and finish() is called before the sheet
    // is returned.
    Sheet s;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const QVariant& v = rows[r][c];
            if (v.typeId() == QMetaType::QString) {
                s.addText(r, c, s.addString(v.toString()));
            } else if (v.typeId() == QMetaType::QDate) {
                s.addDate(r, c, SqlDate::serialFromDate(v.toDate()));
            } else if (v.typeId() == QMetaType::QDateTime) {
                const QDateTime t = v.toDateTime();
                // The time becomes a fraction of the day: 10:30 is 37 800 000 ms, which is 0.4375
                // of 86 400 000.
                s.addDate(r, c,
                          SqlDate::serialFromDate(t.date()) +
                              t.time().msecsSinceStartOfDay() / 86400000.0);
            } else if (v.isValid()) {
                s.addNumber(r, c, v.toDouble());
            }
        }
    }
    s.finish();
    return s;
}

// Turns a UTF-8 literal into a text QVariant, so list() writes it as a text cell.
QVariant t(const char* text) {
    return QString::fromUtf8(text);
}

// The nine header texts, in the order in which red() fills its cells.
const std::vector<QVariant> zaglavlje{t("Firma"),         t("Jedinica"),    t("Banka"),
                                      t("Serijski broj"), t("Broj računa"), t("Datum prijema"),
                                      t("Datum dospeća"), t("Iznos"),       t("Realizovano")};

class UvozTest : public ::testing::Test {
protected:
    // Firm 1, Market Čubura, with unit 7 (P01) and bank 5 (Dunavska banka) make red() valid; firm
    // 2's cheque POSTOJI supplies a serial that already exists.
    void SetUp() override {
        db.connection.execDirect(QStringLiteral(
            "insert into firme (id, naziv) values (1, 'Market Čubura'), (2, 'Druga');"
            "insert into banke (id, naziv) values (5, 'Dunavska banka');"
            "insert into radnje (id, id_firme, oznaka) values (7, 1, 'P01');"
            "insert into cekovi (id_firme, ser_br) values (2, 'POSTOJI')"));
    }
    // A valid row with one cell replaced.
    std::vector<QVariant> red(int column = -1, const QVariant& value = {}) {
        // Firm, unit, bank, serial S-1, account, received on 5 January 2026, due on 5 February
        // 2026, an amount of 1234.5 as a number, and NE for not realised.
        std::vector<QVariant> r{t("Market Čubura"), t("P01"),   t("Dunavska banka"),
                                t("S-1"),           t("160-1"), QDate(2026, 1, 5),
                                QDate(2026, 2, 5),  1234.5,     t("NE")};
        // A column of -1 keeps the row whole; any other index replaces that one cell.
        if (column >= 0) {
            r[static_cast<std::size_t>(column)] = value;
        }
        return r;
    }
    // Counts every cheque, the fixture's POSTOJI included.
    int cekova() { return db.scalar(QStringLiteral("select count(*) from cekovi")).toInt(); }

    TestDatabase db;
};

TEST(UvozCekova, HeadersAreNormalised) {
    // Spaces, tabs, line ends, dots and underscores are dropped and ASCII letters are lowered. č,
    // ć and đ fold to c and d, while capitals with diacritics, such as Ć and Ž, stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"Datum dospeća", "datumdospeca"}, {"Broj_računa", "brojracuna"},
        {"Ser. broj", "serbroj"},          {" \tFIRMA.\r\n", "firma"},
        {"DATUM DOSPEĆA", "datumdospeĆa"}, {"ŽIRO đ", "Žirod"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(UvozCekova::NormalizujNaslov(QString::fromUtf8(in)), QString::fromUtf8(out))
            << in;
    }
}

TEST(UvozCekova, AmountsAndRealisedTexts) {
    // Both orders of group and decimal separator are read. A single dot is taken as a decimal
    // point, so 1.234 is 1.234. Two dots with no comma, empty text, letters and infinity give no
    // value.
    const std::pair<const char*, std::optional<double>> amounts[] = {
        {"1.234,56", 1234.56},
        {"1,234.56", 1234.56},
        {"1234,56", 1234.56},
        {"1.234", 1.234},
        {" 12 ", 12},
        {"abc", std::nullopt},
        {"0", 0},
        {"-5", -5},
        {"", std::nullopt},
        {"1.234.567", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& [text, value] : amounts) {
        EXPECT_EQ(UvozCekova::procitajIznosCelije(QString::fromUtf8(text)), value) << text;
    }
    // Yes is DA in any case with or without a final dot, 1, TRUE or x, with or without spaces
    // around it; NE, empty text, 2 and false are no.
    for (const char* yes : {"DA", "Da.", "1", "TRUE", "x", " da "}) {
        EXPECT_TRUE(UvozCekova::procitajRealizovano(QString::fromUtf8(yes))) << yes;
    }
    for (const char* no : {"NE", "", "2", "false"}) {
        EXPECT_FALSE(UvozCekova::procitajRealizovano(QString::fromUtf8(no))) << no;
    }
}

TEST(UvozCekova, DatesFromCellsAndTexts) {
    // One row: a date-time, dates written as text with and without leading zeros and a final dot,
    // 31 February, a word, a plain number and an empty cell.
    const Sheet s = list({{QDateTime(QDate(2025, 3, 5), QTime(10, 30)), t("05.03.2025"),
                           t("5.3.2025."), t("31.02.2025"), t("nonsense"), 45000, QVariant()}});
    const double march5 = SqlDate::serialFromDate(QDate(2025, 3, 5));
    EXPECT_DOUBLE_EQ(*UvozCekova::CitajDatum(s, 0, 0), march5 + 10.5 / 24);  // time kept
    EXPECT_EQ(UvozCekova::CitajDatum(s, 0, 1), march5);
    EXPECT_EQ(UvozCekova::CitajDatum(s, 0, 2), march5);
    // An impossible day, a word, a plain number and an empty cell give no date; the number 45000
    // is not taken as a serial date.
    for (int col : {3, 4, 5, 6}) {
        EXPECT_FALSE(UvozCekova::CitajDatum(s, 0, col).has_value()) << col;
    }
}

TEST_F(UvozTest, HeaderVariantsAndTheRequiredColumns) {
    // Several spellings of the firm header are all accepted.
    for (const char* firma : {"FIRMA", "Naziv firme", "naziv_firme", "  Firma.  "}) {
        std::vector<QVariant> h = zaglavlje;
        h[0] = t(firma);
        const TUvozRedovi r = UvozCekova::UcitajList(db.connection, list({h, red()}));
        ASSERT_EQ(r.size(), 1u) << firma;
        EXPECT_EQ(r[0].IdFirme, 1) << firma;
        EXPECT_EQ(r[0].Greska, QString()) << firma;
    }
    std::vector<QVariant> h = zaglavlje;
    h[6] = t("DATUM DOSPEĆA");  // the capital Ć stays
    // After normalisation the capital Ć is kept, so the header does not match the due-date column,
    // and reading throws the message about missing required columns.
    try {
        UvozCekova::UcitajList(db.connection, list({h, red()}));
        ADD_FAILURE() << "read without the due-date column";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Nedostaju obavezne kolone. Koristite dugme „Sačuvaj "
                                           "šablon“ za ispravan raspored."));
    }
    // The rightmost of two amount columns counts; extra columns are ignored.
    h = zaglavlje;
    h.push_back(t("Napomena"));
    h.push_back(t("IZNOS"));
    // The first amount column holds a non-number, yet the row reads 99.5 from the second IZNOS
    // column.
    std::vector<QVariant> row = red(7, t("nije broj"));
    row.push_back(t("bilo šta"));
    row.push_back(t("99,5"));
    const TUvozRedovi r = UvozCekova::UcitajList(db.connection, list({h, row}));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Iznos, 99.5);
}

TEST_F(UvozTest, EachRowGetsTheMessageOfItsLastFailingCheck) {
    // 22 cases in sheet order, each pairing a row with the error text it must get, empty for a
    // valid row. The row without the caron on Č fails, so diacritics must match. P01 written in
    // Cyrillic finds unit P01.
    const std::vector<std::pair<std::vector<QVariant>, const char*>> cases{
        {red(), ""},
        {red(0, t("Nepoznata")), "Firma ne postoji"},
        // Names match in any letter case of any letter, composed or not,
        // with any kind of space around and between the words.
        {red(0, t(" market čubura ")), ""},
        {red(0, t("MARKET ČUBURA")), ""},
        {red(0, t("Market c\u030Cubura")), ""},
        {red(0, t("\u00A0Market\u00A0\u00A0Čubura\t")), ""},
        {red(2, t("DUNAVSKA BANKA")), ""},
        // and in either script of Serbian
        {red(0, t("МАРКЕТ ЧУБУРА")), ""},
        {red(2, t("Дунавска банка")), ""},
        {red(1, t("П01")), ""},
        {red(0, t("Market Cubura")), "Firma ne postoji"},
        {red(2, t("Nema banke")), "Banka ne postoji"},
        {red(1, t("P99")), "Jedinica ne postoji"},
        {red(6, t("32.01.2026")), "Neispravan datum dospeća"},
        {red(5, t("juče")), "Neispravan datum prijema"},
        {red(7, t("abc")), "Neispravan iznos"},
        {red(7, 0), "Iznos mora biti veći od nule"},
        {red(7, -5), "Iznos mora biti veći od nule"},
        {red(3, t(" postoji ")), "Serijski broj već postoji"},  // a cheque of another firm
        {[this] {
             // An unknown firm together with a bad amount: the amount is checked later, so its
             // message is the one kept.
             auto r = red(0, t("Nepoznata"));
             r[7] = t("abc");
             return r;
         }(),
         "Neispravan iznos"},
        {[this] {
             auto r = red(0, t("Nepoznata"));
             r[3] = t("POSTOJI");
             return r;
         }(),
         "Firma ne postoji"},    // the serial is looked up only for a known firm
        {red(3, t("S-1")), ""},  // the same new serial twice in one workbook
    };
    // The header comes first and then one row per case, so case i sits at sheet row i + 1, which
    // RedUListu reports.
    std::vector<std::vector<QVariant>> rows{zaglavlje};
    for (const auto& c : cases) {
        rows.push_back(c.first);
    }
    rows.push_back(red(3, t("   ")));  // no serial: neither shown nor counted
    // A completely empty row, which is skipped as well.
    rows.push_back({});
    const TUvozRedovi r = UvozCekova::UcitajList(db.connection, list(rows));
    ASSERT_EQ(r.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(r[i].Greska, QString::fromUtf8(cases[i].second)) << i;
        EXPECT_EQ(r[i].RedUListu, static_cast<int>(i) + 1);
    }
    const TUvozRed& ok = r[0];
    EXPECT_EQ(ok.IdFirme, 1);
    EXPECT_EQ(ok.IdRadnje, 7);
    EXPECT_EQ(ok.IdBanke, 5);
    EXPECT_EQ(ok.SerBr, QStringLiteral("S-1"));
    EXPECT_EQ(ok.BrRn, QStringLiteral("160-1"));
    EXPECT_EQ(ok.DPrijema, SqlDate::serialFromDate(QDate(2026, 1, 5)));
    EXPECT_EQ(ok.DDospeca, SqlDate::serialFromDate(QDate(2026, 2, 5)));
    EXPECT_FALSE(ok.Realizovano);
    // The bad amount abc of case 15 leaves Iznos as NaN, not zero.
    EXPECT_TRUE(std::isnan(r[15].Iznos));
    // 22 rows are read and 12 of them fail: case 1 and cases 10 to 20. When there are errors, the
    // line gives no count of valid rows and forbids the import.
    EXPECT_EQ(UvozCekova::statusLinija(r),
              QStringLiteral("Učitano redova: 22 | Grešaka: 12 — uvoz nije dozvoljen dok se "
                             "greške ne isprave."));
}

TEST_F(UvozTest, WithoutOptionalColumns) {
    // No unit, account, date received or realised column: the date received
    // is the due date, the unit none.
    const TUvozRedovi r = UvozCekova::UcitajList(
        db.connection,
        list({{t("Banka"), t("Firma"), t("Ser broj"), t("Datum dospeća"), t("Iznos")},
              {t("Dunavska banka"), t("Market Čubura"), 123, QDate(2026, 4, 1), 10}}));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Greska, QString());
    // A number cell of 123 in the serial column becomes the text 123.
    EXPECT_EQ(r[0].SerBr, QStringLiteral("123"));
    EXPECT_EQ(r[0].IdRadnje, 0);
    // With no date-received column, the due date fills it.
    EXPECT_EQ(r[0].DPrijema, r[0].DDospeca);
    EXPECT_EQ(r[0].BrRn, QString());
    EXPECT_EQ(UvozCekova::statusLinija(r),
              QStringLiteral("Učitano redova: 1 | Ispravnih: 1 | Grešaka: 0"));
}

// Between the preview and the import another clerk enters a cheque with one
// of the workbook's serials: the import writes nothing and names it.
TEST_F(UvozTest, SerialsEnteredMeanwhileStopTheImport) {
    // Two valid rows, U-20 and S-6, checked against the database as it stood when they were read.
    TUvozRedovi redovi = UvozCekova::UcitajList(
        db.connection, list({zaglavlje, red(3, t("U-20")), red(3, t("S-6"))}));
    ASSERT_EQ(UvozCekova::brojGresaka(redovi), 0);
    redovi[0].BrojRata = 3;            // U-20, U-21, U-22
    db.transaction.commitRetaining();  // the preview is shown; the clerk looks at it
    // A second connection on the same database, acting as another clerk, commits cheques of firm 2
    // with S-6, U-22 and U-21 after the preview.
    Connection other;
    other.setDatabaseName(db.path());
    {
        Transaction t(other);
        TestCek().firma(2).serBr(QStringLiteral("S-6")).upisi(other);
        TestCek().firma(2).serBr(QStringLiteral("U-22")).upisi(other);
        TestCek().firma(2).serBr(QStringLiteral("U-21")).upisi(other);
        t.commitRetaining();
    }
    const int pre = cekova();
    // The import must throw and write nothing. The message lists the shared serials row by row,
    // the series' serials in their own order (U-21 before U-22), and then S-6.
    try {
        UvozCekova::UveziRedove(db.connection, db.transaction, redovi);
        ADD_FAILURE();
    } catch (const Error& e) {
        // The series row by the serials it shares, not by its own first.
        EXPECT_EQ(e.text(), QStringLiteral("U međuvremenu su uneti čekovi sa serijskim brojevima: "
                                           "U-21, U-22, S-6. Ništa nije upisano; učitajte fajl "
                                           "ponovo."));
    }
    EXPECT_EQ(cekova(), pre);
}

// An entry typed at a counter while an import checks and writes its serials
// waits for the import, so the two cannot both write one serial; entries do
// not wait for each other.
TEST_F(UvozTest, AnEntryWaitsForAnImportWritingSerials) {
    if (!testOnServer()) {
        GTEST_SKIP() << "the file has one writer at a time anyway";
    }
    // The fixture rows are committed so the other sessions can see them.
    db.transaction.commitRetaining();
    Connection clerk;
    clerk.setDatabaseName(db.path());
    Transaction ct(clerk);
    {
        // Another clerk in the middle of an entry does not stop this one.
        Connection other;
        other.setDatabaseName(db.path());
        Transaction ot(other);
        // The other session holds serials with true, as an entry in progress does; the clerk's
        // entry of UNOS-0 right after must not wait for it.
        Cekovi::drziSerijske(other, true);
        // A hold goes to the server with the session's next statement.
        other.execDirect(QStringLiteral("select 1"));
        TCekovi c;
        c.id_firme = 1;
        c.id_banke = 5;
        c.ser_br = QStringLiteral("UNOS-0");
        Cekovi::dodajCek(clerk, ct, c);
    }
    Connection import;
    import.setDatabaseName(db.path());
    Transaction it(import);
    // The import session holds with false, and the select that follows sends the hold to the
    // server before the clerk's second entry starts.
    Cekovi::drziSerijske(import, false);
    import.execDirect(QStringLiteral("select 1"));
    // The clerk's server process id lets the loop below find its waiting locks in pg_locks.
    Query who(clerk);
    who.setSql(QStringLiteral("select pg_backend_pid()"));
    who.open();
    const qint64 clerkPid = who.asInteger(0);
    who.close();
    const int pre = cekova();
    // The entry runs on its own thread because it blocks until the import's transaction ends.
    std::thread entry([&] {
        TCekovi c;
        c.id_firme = 1;
        c.id_banke = 5;
        c.ser_br = QStringLiteral("UNOS-1");
        Cekovi::dodajCek(clerk, ct, c);
    });
    // Until the entry waits for the import's hold.
    for (;;) {
        Query q(import);
        q.setSql(QStringLiteral("select count(*) from pg_locks where pid=%1 and not granted")
                     .arg(clerkPid));
        q.open();
        if (q.asInteger(0) > 0) {
            break;
        }
        q.close();
        QThread::msleep(10);
    }
    // While the entry waits, none of its rows is visible.
    EXPECT_EQ(cekova(), pre);
    // Committing the import releases the hold; the entry then finishes and adds exactly one
    // cheque.
    it.commitRetaining();
    entry.join();
    EXPECT_EQ(cekova(), pre + 1);
}

// A command that fails on the server ends its transaction there: the
// session is not left waiting inside one, holding the firm or the serial
// numbers, so the office's run for that firm and the next entry go on.
TEST_F(UvozTest, AFailedImportOrSeriesHoldsNothingOnTheServer) {
    if (!testOnServer()) {
        GTEST_SKIP() << "sessions and their locks are the server's";
    }
    // A trigger raises an error on every insert of a serial starting with S-2, so both the import
    // and the series below fail on the server at their second cheque.
    db.connection.execDirect(QStringLiteral(
        "create function pad() returns trigger language plpgsql as $f$ begin if "
        "new.ser_br like 'S-2%' then raise exception 'disk je pun'; end if; return new; end $f$;"
        "create trigger pad before insert on cekovi for each row execute function pad()"));
    db.transaction.commitRetaining();
    Connection other;
    other.setDatabaseName(db.path());
    // The fixture session's process id, watched from the other connection.
    const QString pid = db.scalar(QStringLiteral("select pg_backend_pid()"));
    // Gives the session's state and its number of advisory, tuple and transaction-id locks, joined
    // by a bar; idle|0 means no open transaction and no held lock.
    const auto held = [&] {
        Query q(other);
        q.setSql(QStringLiteral("select (select state from pg_stat_activity where pid=%1) || '|' "
                                "|| (select count(*) from pg_locks where pid=%1 and locktype in "
                                "('advisory', 'tuple', 'transactionid'))")
                     .arg(pid));
        q.open();
        return q.asText(0);
    };
    // A valid row followed by a row with serial S-2.
    TUvozRedovi redovi =
        UvozCekova::UcitajList(db.connection, list({zaglavlje, red(), red(3, t("S-2"))}));
    ASSERT_EQ(UvozCekova::brojGresaka(redovi), 0);
    EXPECT_THROW(UvozCekova::UveziRedove(db.connection, db.transaction, redovi), Error);
    EXPECT_EQ(held(), QStringLiteral("idle|0"));
    TCekovi osnova;
    osnova.id_firme = 1;
    osnova.id_banke = 5;
    // A series of three starting at S-1 reaches S-2, so it fails on its second cheque.
    SerijaCekova::Zahtev z;
    z.broj = 3;
    z.iznos = 100;
    z.prvoDospece = QDate(2027, 1, 31);
    z.prviSerijski = QStringLiteral("S-1");
    EXPECT_THROW(
        (void)Cekovi::dodajSeriju(db.connection, db.transaction, osnova, SerijaCekova::rate(z)),
        Error);
    EXPECT_EQ(held(), QStringLiteral("idle|0"));
    // Only the fixture's POSTOJI remains: neither the import nor the series kept a row.
    EXPECT_EQ(cekova(), 1);
}

TEST_F(UvozTest, InsertsAllRowsOrNone) {
    SKIP_ON_SERVER("a fault made by an SQLite trigger");
    TUvozRedovi redovi =
        UvozCekova::UcitajList(db.connection, list({zaglavlje, red(), red(3, t("S-2"))}));
    // The second row is marked realised so that its flag can be checked after the write.
    redovi[1].Realizovano = true;
    // A failing second insert undoes the first.
    db.connection.execDirect(
        QStringLiteral("create trigger pad before insert on cekovi when new.ser_br='S-2' begin "
                       "select raise(abort, 'disk je pun'); end"));
    db.transaction.commitRetaining();
    const int pre = cekova();
    EXPECT_THROW(UvozCekova::UveziRedove(db.connection, db.transaction, redovi), Error);
    EXPECT_EQ(cekova(), pre);
    // After the failure the transaction is still active, ready for another try.
    EXPECT_TRUE(db.transaction.active());

    db.connection.execDirect(QStringLiteral("drop trigger pad"));
    UvozCekova::UveziRedove(db.connection, db.transaction, redovi);
    // Committed: another connection sees the rows.
    Connection other;
    other.setDatabaseName(db.path());
    Query q(other);
    q.setSql(
        QStringLiteral("select id_firme, id_radnje, id_banke, iznos, d_prijema, d_dospeca, "
                       "ser_br, br_rn, realizovano, d_realizacije, id_spec from cekovi "
                       "where ser_br like 'S-%' order by ser_br"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asInteger(0), 1);
    EXPECT_EQ(q.asInteger(1), 7);
    EXPECT_EQ(q.asInteger(2), 5);
    EXPECT_EQ(q.asDouble(3), 1234.5);
    // d_prijema is stored as a Julian day number and compared as a double; d_dospeca is read back
    // as a date.
    EXPECT_EQ(q.asDouble(4), SqlDate::toJulian(SqlDate::serialFromDate(QDate(2026, 1, 5))));
    EXPECT_EQ(q.asDate(5), QDate(2026, 2, 5));
    EXPECT_EQ(q.asText(7), QStringLiteral("160-1"));
    EXPECT_FALSE(q.asFlag(8));
    // A row that is not realised has no realisation date, and an imported row has no
    // specification.
    EXPECT_TRUE(q.isNull(9));
    EXPECT_TRUE(q.isNull(10));
    q.next();
    EXPECT_EQ(q.asText(6), QStringLiteral("S-2"));
    EXPECT_TRUE(q.asFlag(8));
}

// Workbooks made by an independent writer, read with the program's code.
class UvozIzFajla : public UvozTest {
protected:
    // Skips before the base SetUp when the fixture writers are missing. The commit makes the
    // fixture rows visible to the command-line tool's own connection.
    void SetUp() override {
        if (!pythonHasSpreadsheets()) {
            GTEST_SKIP() << "python3-openpyxl and python3-xlwt are needed for the fixtures";
        }
        UvozTest::SetUp();
        db.connection.execDirect(QStringLiteral("COMMIT; BEGIN"));
    }
    // Runs a Python script with the target path as its argument, expects it to succeed and returns
    // the path.
    QString make(const char* name, const QString& script) {
        const QString path = db.folder.file(QLatin1String(name));
        const PythonRun run = runPython(script, {path});
        EXPECT_EQ(run.code, 0) << run.output.toStdString();
        return path;
    }
};

TEST_F(UvozIzFajla, TheTemplateRoundTrip) {
    const QString sablon = db.folder.file(QStringLiteral("sablon.xlsx"));
    UvozCekova::SacuvajSablon(sablon);
    // Read by openpyxl: the sheet, both rows, every cell a text.
    const PythonRun read = runPython(QStringLiteral(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(ws.title)
for row in ws.iter_rows():
    print([(c.data_type, c.value) for c in row])
d = ws.column_dimensions['D']
print(ws['D2'].number_format, ws['E2'].number_format, d.number_format, d.min, d.max)
)PY"),
                                     {sablon});
    ASSERT_EQ(read.code, 0) << read.output.toStdString();
    // The template's single sheet is named Cekovi. It has a header of ten texts, Broj rata last,
    // and an example row whose serial and account cells are empty. Columns D and E are formatted
    // as text, @.
    EXPECT_EQ(read.output,
              QStringLiteral(
                  "Cekovi\n"
                  "[('s', 'Firma'), ('s', 'Jedinica'), ('s', 'Banka'), ('s', 'Serijski broj'), "
                  "('s', 'Broj računa'), ('s', 'Datum prijema'), ('s', 'Datum dospeća'), ('s', "
                  "'Iznos'), ('s', 'Realizovano'), ('s', 'Broj rata')]\n"
                  "[('s', 'Naziv firme'), ('s', 'Oznaka jedinice'), ('s', 'Naziv banke'), ('n', "
                  "None), ('n', None), ('s', 'dd.mm.yyyy.'), ('s', 'dd.mm.yyyy.'), ('s', '0,00'), "
                  "('s', 'NE'), ('s', '1')]\n"
                  "@ @ @ 4 5\n"));
    // Unchanged it has no data; with one row filled in it imports.
    EXPECT_TRUE(UvozCekova::UcitajExcel(db.connection, sablon).empty());
    // openpyxl appends a filled row. The serial is text, so 00123 keeps its zeros, and 1.500,00
    // reads as 1500.
    const PythonRun fill = runPython(QStringLiteral(R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
wb.worksheets[0].append(['Market Čubura', 'P01', 'Dunavska banka', '00123', '160-1', '05.01.2026', '05.02.2026', '1.500,00', 'DA'])
wb.save(sys.argv[1])
)PY"),
                                     {sablon});
    ASSERT_EQ(fill.code, 0) << fill.output.toStdString();
    const TUvozRedovi r = UvozCekova::UcitajExcel(db.connection, sablon);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Greska, QString());
    EXPECT_EQ(r[0].SerBr, QStringLiteral("00123"));
    EXPECT_EQ(r[0].Iznos, 1500);
    EXPECT_TRUE(r[0].Realizovano);
}

TEST_F(UvozIzFajla, OnlyTheFirstSheetCounts) {
    // The first sheet lacks an amount column while the second has every required header, so the
    // error shows that only the first sheet is read.
    const QString path = make("dva-lista.xlsx", QStringLiteral(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
wb.active.append(['Firma', 'Banka', 'Serijski broj', 'Datum dospeća'])
wb.active.append(['Market Čubura', 'Dunavska banka', 'A', '01.01.2026'])
other = wb.create_sheet('Drugi')
other.append(['Firma', 'Banka', 'Serijski broj', 'Datum dospeća', 'Iznos'])
wb.save(sys.argv[1])
)PY"));
    try {
        UvozCekova::UcitajExcel(db.connection, path);
        ADD_FAILURE() << "the second sheet was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Nedostaju obavezne kolone."))) << e.what();
    }
}

TEST_F(UvozIzFajla, TheCommandLineChecksAndImports) {
    // 20,000 rows from openpyxl and an XLS from xlwt with errors.
    const QString velik = make("velik.xlsx", QStringLiteral(R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet('Cekovi')
ws.append(['Firma', 'Jedinica', 'Banka', 'Serijski broj', 'Broj računa', 'Datum prijema', 'Datum dospeća', 'Iznos', 'Realizovano'])
for i in range(20000):
    ws.append(['Market Čubura', 'P01' if i % 2 else None, 'Dunavska banka', 'V-%05d' % i, '160-1',
               datetime.datetime(2026, 1, 1, 9, 15), datetime.date(2026, 3, 1) + datetime.timedelta(days=i % 90),
               [12.5, '1.234,56', '1,234.56', 7][i % 4], ['DA', None, 'x', 'ne'][i % 4]])
    if i % 1000 == 0:
        ws.append([None, None, None, None])
wb.save(sys.argv[1])
)PY"));
    // Row 2 of the XLS is valid and row 3 stays empty. Row 4 has an unknown firm and the text
    // sutra as its due date, and the date is the later check to fail.
    const QString greske = make("greske.xls", QStringLiteral(R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet('Cekovi')
for col, h in enumerate(['Firma', 'Banka', 'Serijski broj', 'Datum dospeća', 'Iznos']):
    ws.write(0, col, h)
d = xlwt.easyxf(num_format_str='DD.MM.YYYY')
ws.write(1, 0, 'Market Čubura'); ws.write(1, 1, 'Dunavska banka'); ws.write(1, 2, 'X-1'); ws.write(1, 3, datetime.date(2026, 5, 1), d); ws.write(1, 4, 100)
ws.write(3, 0, 'Nepoznata'); ws.write(3, 1, 'Dunavska banka'); ws.write(3, 2, 'X-2'); ws.write(3, 3, 'sutra'); ws.write(3, 4, 5)
wb.save(sys.argv[1])
)PY"));
    // Runs the tool's import on the test database with the given arguments and returns its exit
    // code; both outputs go into out.
    const auto tool = [this](const QStringList& args, QString* out) {
        QProcess p;
        p.start(QStringLiteral(ORVAKS_DB_TOOL),
                QStringList{QStringLiteral("import"), db.path()} + args);
        p.waitForFinished(-1);
        *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    QString out;
    // Errors give exit code 1. Each row is listed by its 1-based sheet row, followed by the status
    // line.
    EXPECT_EQ(tool({greske}, &out), 1);
    EXPECT_EQ(out, QStringLiteral("2: OK\n4: Neispravan datum dospeća\n"
                                  "Učitano redova: 2 | Grešaka: 1 — uvoz nije dozvoljen dok se "
                                  "greške ne isprave.\n"));
    const int pre = cekova();
    // --check with no errors gives exit code 3 and writes nothing; the counts use a dot as the
    // group separator.
    EXPECT_EQ(tool({velik, QStringLiteral("--check")}, &out), 3);
    EXPECT_TRUE(
        out.endsWith(QStringLiteral("Učitano redova: 20.000 | Ispravnih: 20.000 | Grešaka: 0\n")));
    EXPECT_TRUE(out.startsWith(QStringLiteral("2: OK\n4: OK\n5: OK\n")));  // row 3 is empty
    EXPECT_EQ(cekova(), pre);
    // Our reads keep a lock until the transaction ends; the tool must write.
    db.connection.execDirect(QStringLiteral("COMMIT; BEGIN"));
    // The real import exits with 0.
    EXPECT_EQ(tool({velik}, &out), 0);
    EXPECT_TRUE(
        out.endsWith(QStringLiteral("Čekovi su uspešno uvezeni. Upisano čekova: 20.000.\n")));
    db.connection.execDirect(QStringLiteral("COMMIT; BEGIN"));
    EXPECT_EQ(cekova(), pre + 20000);
    // An i % 4 of 1 or 2 gives 1234.56 from either text form, which makes 10 000 rows.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi where ser_br like 'V-%' and "
                                       "iznos=1234.56")),
              QStringLiteral("10000"));
    // DA and x, at i % 4 of 0 and 2, are realised, which makes 10 000 rows.
    EXPECT_EQ(
        db.scalar(QStringLiteral("select sum(realizovano) from cekovi where ser_br like 'V-%'")),
        QStringLiteral("10000"));
    // Again: every serial is now taken, nothing is inserted.
    EXPECT_EQ(tool({velik}, &out), 1);
    EXPECT_TRUE(out.startsWith(QStringLiteral("2: Serijski broj već postoji\n")));
    // A file that begins with the text SQLite format 3 is not a workbook; the tool says so in one
    // line and exits with 1.
    const QString tekst = db.folder.file(QStringLiteral("tekst.db"));
    {
        QFile f(tekst);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("SQLite format 3") > 0);
    }
    EXPECT_EQ(tool({tekst}, &out), 1);
    EXPECT_EQ(out, QStringLiteral(
                       "orvaks-db: Izabrana datoteka nije Excel radna sveska (XLSX ili XLS).\n"));
}

}  // namespace

namespace {

TEST_F(UvozTest, ARowWithInstalmentsBecomesASeries) {
    // Migrations are applied first, since the series below are read back from cekovi_serije and
    // serije.
    ASSERT_TRUE(Migracije::PrimeniMigracije(db.connection, db.transaction));
    std::vector<QVariant> naslov = zaglavlje;
    naslov.push_back(t("Broj rata"));
    // A row with the given serial, due on 31 January 2027, with the instalment count as a tenth
    // cell.
    const auto sa = [this](const char* serial, const QVariant& rata) {
        std::vector<QVariant> r = red(3, t(serial));
        r[6] = QDate(2027, 1, 31);
        r.push_back(rata);
        return r;
    };
    // Serials a series would reach are taken already: the row names them,
    // not its own first serial, which is free.
    db.connection.execDirect(
        QStringLiteral("insert into cekovi (id_firme, ser_br) values (1, 'Z-3'), (1, 'z-4 ')"));
    // Seven rows: A-08 in 3 instalments, B-1 with no count, C-1 in 1, D-1 in 37, E-1 in x, BEZ in
    // 2 and Z-1 in 4.
    const TUvozRedovi redovi = UvozCekova::UcitajList(
        db.connection,
        list({naslov, sa("A-08", 3.0), sa("B-1", {}), sa("C-1", t("1")), sa("D-1", t("37")),
              sa("E-1", t("x")), sa("BEZ", 2.0), sa("Z-1", 4.0)}));
    ASSERT_EQ(redovi.size(), 7U);
    // The last four rows fail. 37 and x are refused as counts, BEZ has no digits to count on, and
    // Z-1 in 4 would reach Z-3 and the stored z-4, which is matched regardless of case and
    // trailing space.
    const QStringList greske{redovi[3].Greska, redovi[4].Greska, redovi[5].Greska,
                             redovi[6].Greska};
    EXPECT_EQ(greske, (QStringList{"Neispravan broj rata", "Neispravan broj rata",
                                   "Serijski broj bez cifara ne može činiti seriju",
                                   "Serijski brojevi serije već postoje: Z-3, Z-4"}));
    const int pre = cekova();
    TUvozRedovi ispravni(redovi.begin(), redovi.begin() + 3);
    for (const TUvozRed& r : ispravni) {
        EXPECT_TRUE(r.Greska.isEmpty()) << r.SerBr.toStdString() << r.Greska.toStdString();
    }
    // The 3 cheques of A's series plus B-1 and C-1 make five.
    UvozCekova::UveziRedove(db.connection, db.transaction, ispravni);
    EXPECT_EQ(cekova(), pre + 5);
    // A series keeps the width of its number: A-08 goes on to A-09 and A-10, numbered 1 to 3 of 3.
    // B-1 and C-1 form no series.
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select group_concat(x, ' ') from (select c.ser_br || '@' || s.redni_broj || "
                  "'/' || r.broj as x from cekovi c join cekovi_serije s on s.id_ceka=c.id join "
                  "serije r on r.id=s.id_serije order by c.id) t")),
              QStringLiteral("A-08@1/3 A-09@2/3 A-10@3/3"));
    // All three cheques of the series share the row's amount, account and unit.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi where ser_br like 'A-%' and "
                                       "iznos=1234.5 and br_rn='160-1' and id_radnje=7")),
              QStringLiteral("3"));
}

}  // namespace
