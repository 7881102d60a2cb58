/*
 * Tests SerijaCekova, which plans a series of instalment cheques from one request, and the Cekovi
 * calls that store such a series. The plain tests cover counting serials up, spacing due dates and
 * splitting a total to the cent. The SerijaUBazi fixture applies migrations and seeds one firm,
 * shop and bank. Its tests cover the rows and links dodajSeriju writes, remaining instalments, the
 * orvaks-db listings, and deletion into an archive with restore. They also check rollback of a
 * failed series and keys that make a retried entry write once.
 */
#include <gtest/gtest.h>
#include <QProcess>

#include "core/cheques/Cekovi.h"
#include "core/cheques/SerijaCekova.h"
#include "core/common/Error.h"
#include "core/data/Migracije.h"
#include "core/data/SqlDate.h"
#include "support/TestDatabase.h"

namespace {

using SerijaCekova::Razmak;

// sledeciSerijski adds one to the last run of digits, carrying and widening it ("0999" to "1000",
// "9" to "10"). Letters, separators and leading zeros around it stay, and digits before letters,
// as in "12AB", count too.
TEST(SerijaCekova, SerialsCountUpKeepingLettersAndZeros) {
    const struct {
        const char* od;
        const char* sledeci;
    } cases[] = {
        {"AB0098", "AB0099"}, {"AB0099", "AB0100"}, {"9", "10"},       {"0999", "1000"},
        {"X-19/A", "X-20/A"}, {"12AB", "13AB"},     {"A1B9", "A1B10"}, {"Č007", "Č008"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SerijaCekova::sledeciSerijski(QString::fromUtf8(c.od)),
                  QString::fromUtf8(c.sledeci))
            << c.od;
    }
    // With no digit at all there is no next serial.
    EXPECT_EQ(SerijaCekova::sledeciSerijski(QStringLiteral("ABC")), std::nullopt);
    SerijaCekova::Zahtev z;
    z.broj = 3;
    z.iznos = 100;
    z.prvoDospece = QDate(2027, 1, 31);
    z.prviSerijski = QStringLiteral("ABC");
    // rate refuses the same serial with an Error whose text quotes it.
    try {
        (void)SerijaCekova::rate(z);
        ADD_FAILURE() << "a serial without digits counted";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Serijski broj „ABC“ nema cifara koje bi se brojale."));
    }
    z.prviSerijski = QStringLiteral("A1");
    // Counts of 1 and 37 are both refused, while 3 and 6 pass elsewhere.
    for (const int n : {1, 37}) {
        z.broj = n;
        EXPECT_THROW((void)SerijaCekova::rate(z), Error) << n;
    }
}

TEST(SerijaCekova, DueDatesKeepTheDayOrTheMonthsLastDay) {
    // Each monthly date comes from the first due date, not the one before, so after February's
    // clamped 29th March is back on the 31st.
    const QDate jan31(2028, 1, 31);
    const QDate expected[] = {jan31, QDate(2028, 2, 29), QDate(2028, 3, 31), QDate(2028, 4, 30)};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(SerijaCekova::dospece(jan31, Razmak::Mesecno, 0, r), expected[r]) << r;
    }
    EXPECT_EQ(SerijaCekova::dospece(QDate(2027, 1, 31), Razmak::Mesecno, 0, 1), QDate(2027, 2, 28));
    // Every 15 days, instalment 2 is 30 days on: 31 January plus 30 in leap 2028 is 1 March.
    EXPECT_EQ(SerijaCekova::dospece(jan31, Razmak::Svakih15Dana, 0, 2), QDate(2028, 3, 1));
    // With a spacing of 10 days, r 3 is again 30 days on.
    EXPECT_EQ(SerijaCekova::dospece(jan31, Razmak::BrojDana, 10, 3), QDate(2028, 3, 1));
}

// 1000 / 6 is 166.666..., cut to 166.66; the five later instalments total 833.30, so the first
// takes 166.70.
TEST(SerijaCekova, ATotalIsSplitToTheCentWithTheRemainderFirst) {
    SerijaCekova::Zahtev z;
    z.broj = 6;
    z.ukupanIznos = true;
    z.iznos = 1000;
    z.prvoDospece = QDate(2027, 1, 15);
    z.prviSerijski = QStringLiteral("AB0098");
    const std::vector<SerijaCekova::Rata> r = SerijaCekova::rate(z);
    ASSERT_EQ(r.size(), 6U);
    EXPECT_DOUBLE_EQ(r[0].iznos, 166.70);
    double zbir = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        if (i > 0) {
            EXPECT_DOUBLE_EQ(r[i].iznos, 166.66);
        }
        zbir += r[i].iznos;
    }
    EXPECT_NEAR(zbir, 1000, 1e-9);
    // Serials run AB0098, AB0099, AB0100, so the third carries into a new hundred.
    EXPECT_EQ(r[2].serBr, QStringLiteral("AB0100"));
    EXPECT_EQ(r[5].dospece, QDate(2027, 6, 15));
    // With ukupanIznos false the amount is per instalment.
    z.ukupanIznos = false;
    EXPECT_DOUBLE_EQ(SerijaCekova::rate(z)[3].iznos, 1000);
}

class SerijaUBazi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Migracije::PrimeniMigracije(db.connection, db.transaction));
        db.connection.execDirect(
            QStringLiteral("insert into firme (id, naziv) values (1, 'Firma');"
                           "insert into radnje (id, oznaka, id_firme) values (1, 'P1', 1);"
                           "insert into banke (id, naziv) values (1, 'Banka')"));
        db.transaction.commitRetaining();
        osnova.id_firme = 1;
        osnova.id_radnje = 1;
        osnova.id_banke = 1;
        // osnova is the template whose firm, shop, bank, receipt date and account go to each
        // instalment.
        osnova.d_prijema = SqlDate::serialFromDate(QDate(2026, 12, 17));
        osnova.br_rn = QStringLiteral("160-0000000012345-95");
        // Six instalments totalling 1200, so 200 each, monthly from 31 January 2027.
        z.broj = 6;
        z.iznos = 1200;
        z.ukupanIznos = true;
        z.prvoDospece = QDate(2027, 1, 31);
        z.prviSerijski = QStringLiteral("AB0001");
    }
    TestDatabase db;
    TCekovi osnova;
    SerijaCekova::Zahtev z;
};

TEST_F(SerijaUBazi, SavedAsOneWithEachChequesPlace) {
    const std::vector<TCekovi> c =
        Cekovi::dodajSeriju(db.connection, db.transaction, osnova, SerijaCekova::rate(z));
    ASSERT_EQ(c.size(), 6U);
    EXPECT_EQ(c[0].firma, QStringLiteral("Firma"));
    EXPECT_EQ(c[0].oznaka, QStringLiteral("P1"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from cekovi where br_rn='160-0000000012345-95' "
                                 "and id_banke=1 and id_radnje=1")),
        QStringLiteral("6"));
    // Each cheque links to the series row with its place 1 to 6 and the series count 6.
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(x, ' ') from (select s.redni_broj || "
                                       "'/' || r.broj || ':' || c.ser_br as x from cekovi c join "
                                       "cekovi_serije s on s.id_ceka=c.id join serije r on "
                                       "r.id=s.id_serije order by s.redni_broj) t")),
              QStringLiteral("1/6:AB0001 2/6:AB0002 3/6:AB0003 4/6:AB0004 5/6:AB0005 6/6:AB0006"));
    EXPECT_EQ(SqlDate::dateFromSerial(c[1].d_dospeca), QDate(2027, 2, 28));
    // Multiplying by 100 and casting compares whole cents: 1200.00 gives 120000.
    EXPECT_EQ(db.scalar(QStringLiteral("select cast(sum(iznos)*100 as integer) from cekovi")),
              QStringLiteral("120000"));

    // Still to come: the unrealised instalments due from a day on.
    db.connection.execDirect(
        QStringLiteral("update cekovi set realizovano=1 where ser_br='AB0001'"));
    db.transaction.commitRetaining();
    // The cheques due 31 January and 28 February fall before 1 March, leaving four at 200.
    const Cekovi::Rate rate = Cekovi::preostaleRate(db.connection, 1, QDate(2027, 3, 1));
    EXPECT_EQ(rate.broj, 4);  // 31 March to 30 June
    EXPECT_DOUBLE_EQ(rate.iznos, 800);
    EXPECT_EQ(Cekovi::preostaleRate(db.connection, 2, QDate(2027, 3, 1)).broj, 0);

    // orvaks-db lists the series for a script.
    QProcess tool;
    // The series command takes the database path and prints a header line first.
    tool.start(QStringLiteral(ORVAKS_DB_TOOL), {QStringLiteral("series"), db.path()});
    ASSERT_TRUE(tool.waitForFinished(-1));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    // From the second tab field: firm, count, first serial, account, first and last due dates,
    // total, then 5 and 1,000.00, which agree with the five unrealised instalments at 200.
    EXPECT_EQ(lines[1].section(QLatin1Char('\t'), 1),
              QStringLiteral("Firma\t6\tAB0001\t160-0000000012345-95\t31.01.2027.\t30.06.2027.\t"
                             "1,200.00\t5\t1,000.00"));
}

// A deletion keeps each cheque as it was in the register itself, in the same
// transaction; orvaks-db lists it and puts it back, in its series again.
TEST_F(SerijaUBazi, ADeletedChequeIsKeptAndPutBack) {
    // Three instalments of 400 this time, AB0001 to AB0003.
    z.broj = 3;
    const std::vector<TCekovi> c =
        Cekovi::dodajSeriju(db.connection, db.transaction, osnova, SerijaCekova::rate(z));
    ASSERT_EQ(c.size(), 3U);
    // A snapshot of AB0002's columns, compared after the undelete.
    const QString pre = db.scalar(QStringLiteral(
        "select id_firme||' '||id_radnje||' '||id_banke||' '||iznos||' '||d_prijema||' '||"
        "d_dospeca||' '||br_rn||' '||kljuc from cekovi where ser_br='AB0002'"));
    // An empty tekst() means the deletion went through.
    EXPECT_EQ(Cekovi::obrisiCekove(db.connection, db.transaction, {c[1].id}).tekst(), QString());
    EXPECT_EQ(Cekovi::obrisiCekove(db.connection, db.transaction, {c[2].id}).tekst(), QString());
    // Entries come in deletion order, each with the cheque, its place in the series, who and when.
    const std::vector<Cekovi::ObrisanCek> obrisani = Cekovi::obrisaniCekovi(db.connection);
    ASSERT_EQ(obrisani.size(), 2U);
    EXPECT_EQ(obrisani[0].cek.id, c[1].id);
    EXPECT_EQ(obrisani[0].cek.ser_br, QStringLiteral("AB0002"));
    EXPECT_EQ(obrisani[0].redniBroj, 2);
    EXPECT_FALSE(obrisani[0].ko.isEmpty());
    EXPECT_EQ(SqlDate::dateFromSerial(obrisani[0].kada), QDate::currentDate());
    db.transaction.commitRetaining();

    QProcess tool;
    // The deleted command prints a header line and one line per archived cheque.
    tool.start(QStringLiteral(ORVAKS_DB_TOOL), {QStringLiteral("deleted"), db.path()});
    ASSERT_TRUE(tool.waitForFinished(-1));
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    // Fields 3 to 5 are firm, serial and account.
    EXPECT_EQ(lines[1].section(QLatin1Char('\t'), 3, 5),
              QStringLiteral("Firma\tAB0002\t160-0000000012345-95"));

    // undelete takes the archive entry's id, not the cheque's.
    tool.start(QStringLiteral(ORVAKS_DB_TOOL),
               {QStringLiteral("undelete"), db.path(), QString::number(obrisani[0].id)});
    ASSERT_TRUE(tool.waitForFinished(-1));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select id_firme||' '||id_radnje||' '||id_banke||' '||iznos||' '||d_prijema||"
                  "' '||d_dospeca||' '||br_rn||' '||kljuc from cekovi where ser_br='AB0002'")),
              pre);
    EXPECT_EQ(db.scalar(QStringLiteral("select s.redni_broj from cekovi c join cekovi_serije s "
                                       "on s.id_ceka=c.id where c.ser_br='AB0002'")),
              QStringLiteral("2"));
    // The restored cheque leaves the archive.
    EXPECT_EQ(Cekovi::obrisaniCekovi(db.connection).size(), 1U);

    // A cheque of the serial entered again since: the deleted one stays.
    TCekovi isti = osnova;
    isti.ser_br = QStringLiteral("AB0003");
    isti.d_dospeca = SqlDate::serialFromDate(QDate(2027, 5, 1));
    // dodajCek writes AB0003 afresh with another due date.
    Cekovi::dodajCek(db.connection, db.transaction, isti);
    try {
        // Restoring the deleted AB0003 must fail with a text containing "ponovo unet".
        Cekovi::vratiObrisan(db.connection, db.transaction, obrisani[1].id);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("ponovo unet"))) << e.what();
    }
    db.transaction.commitRetaining();
    // The refused restore leaves the archive entry and the new AB0003 as they were.
    EXPECT_EQ(Cekovi::obrisaniCekovi(db.connection).size(), 1U);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi where ser_br='AB0003'")),
              QStringLiteral("1"));
}

TEST_F(SerijaUBazi, AFailureAtTheFourthChequeLeavesNothing) {
    // The fourth insert fails as a full disk or a lost server would.
    if (testOnServer()) {
        db.connection.execDirect(
            QStringLiteral("alter table cekovi add constraint kvar check (ser_br <> 'AB0004')"));
    } else {
        db.connection.execDirect(QStringLiteral(
            "create temp trigger kvar before insert on cekovi when new.ser_br='AB0004' begin "
            "select raise(abort, 'kvar'); end"));
    }
    db.transaction.commitRetaining();
    EXPECT_THROW(
        (void)Cekovi::dodajSeriju(db.connection, db.transaction, osnova, SerijaCekova::rate(z)),
        Error);
    // Committing after the Error shows that none of the three earlier inserts survived.
    db.transaction.commitRetaining();
    for (const char* table : {"cekovi", "serije", "cekovi_serije"}) {
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))),
                  QStringLiteral("0"))
            << table;
    }
}

}  // namespace

// An entry sent again with its key (the clerk's retry after an answer lost
// with the server) is read back, not written twice: a cheque and a series
// alike. A retry is the same entry only when typed the same.
TEST_F(SerijaUBazi, AnEntrySentAgainWithItsKeyIsWrittenOnce) {
    const std::vector<SerijaCekova::Rata> rate = SerijaCekova::rate(z);
    TCekovi serija = osnova;
    bool novi = false;
    const std::vector<TCekovi> prvi =
        Cekovi::dodajSeriju(db.connection, db.transaction, serija, rate, &novi);
    EXPECT_TRUE(novi);
    ASSERT_FALSE(serija.kljuc.isEmpty());
    TCekovi ponovo = osnova;
    // The same key on a fresh copy of osnova makes the call return the stored cheques without
    // writing.
    ponovo.kljuc = serija.kljuc;
    const std::vector<TCekovi> drugi =
        Cekovi::dodajSeriju(db.connection, db.transaction, ponovo, rate, &novi);
    EXPECT_FALSE(novi);
    ASSERT_EQ(drugi.size(), prvi.size());
    for (size_t i = 0; i < prvi.size(); ++i) {
        EXPECT_EQ(drugi[i].id, prvi[i].id);
        EXPECT_EQ(drugi[i].ser_br, prvi[i].ser_br);
        EXPECT_EQ(drugi[i].firma, QStringLiteral("Firma"));
    }

    TCekovi cek = osnova;
    cek.ser_br = QStringLiteral("JEDAN");
    cek.iznos = 10;
    EXPECT_TRUE(Cekovi::dodajCek(db.connection, db.transaction, cek));
    TCekovi opet = cek;
    // With id cleared and the key kept, dodajCek returns false and fills id with the stored
    // cheque's.
    opet.id = 0;
    EXPECT_FALSE(Cekovi::dodajCek(db.connection, db.transaction, opet));
    EXPECT_EQ(opet.id, cek.id);
    // Six instalments plus one cheque, and one series row.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi")),
              QString::number(rate.size() + 1));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from serije")), QStringLiteral("1"));
    // The register refuses a key twice whoever sends it.
    EXPECT_THROW(
        db.connection.execDirect(
            QStringLiteral("insert into cekovi (id_firme, kljuc) values (1, '%1')").arg(cek.kljuc)),
        Error);
    // Rolls back after the refused insert.
    db.transaction.rollbackRetaining();

    // Which retry is the same entry.
    const Cekovi::NepotvrdjenUnos n{cek, {}};
    TCekovi drugiIznos = cek;
    drugiIznos.iznos = 11;
    EXPECT_EQ(n.kljucZa(cek, {}), cek.kljuc);
    // Another amount, or added instalments, gives another key.
    EXPECT_NE(n.kljucZa(drugiIznos, {}), cek.kljuc);
    EXPECT_NE(n.kljucZa(cek, rate), cek.kljuc);
    const Cekovi::NepotvrdjenUnos s{serija, rate};
    std::vector<SerijaCekova::Rata> izmenjene = rate;
    izmenjene.back().dospece = izmenjene.back().dospece.addDays(1);
    // osnova has no key yet matches serija, so the match looks at what was typed; moving the last
    // due date by a day breaks it.
    EXPECT_EQ(s.kljucZa(osnova, rate), serija.kljuc);
    EXPECT_NE(s.kljucZa(osnova, izmenjene), serija.kljuc);
}
