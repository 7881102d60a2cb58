/*
 * Tests the handling of cheques the bank sent back after realisation. It covers marking a return,
 * settling it and undoing it. It also covers the figures built from stored returns: the
 * cheque-list mark, an account's history at the counter, dashboard counts, the list, the calendar,
 * and the CSV and XLSX exports. A fixture writes firms, one unit and one specifikacija into a test
 * database and creates cheques through TestCek with dates fixed around 10 March 2026. Each test
 * first calls migrate(), then writes cheques with cek() and returns with vrati(). Refusals come
 * back as Odbijanje values, whose text and kind the tests compare.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "core/data/Migracije.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/exchange/IzvozVracenih.h"
#include "core/overview/Kalendar.h"
#include "core/returns/VraceniCekovi.h"
#include "core/specifications/Specifikacije.h"
#include "support/Python.h"
#include "support/SviCekovi.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"

namespace {

// The mark the cheque list shows beside cheque id.
VraceniCekovi::Stanje oznakaUListi(Connection& c, qint64 id) {
    // A cheque that has no entry in the list's map reads as Nije.
    return oznakeListe(c).vraceni.value(id, VraceniCekovi::Stanje::Nije);
}

// Decimal comma and grouping dot, so 8400 prints as 8.400,00.
const Format::Separators serbian{QStringLiteral(","), QStringLiteral(".")};
// Every realised cheque gets this realisation date and the other dates are offsets from it, so the
// default return date, realizovan + 3, prints as 13.03.2026.
const QDate realizovan(2026, 3, 10);

// A file as an older build leaves it (the five tables, user_version 0):
// two firms, realised and open cheques on two accounts.
class VraceniCekoviTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Firm 1 has unit 1 marked P1 and firm 2 has no unit. Specifikacija 1 is the one that
        // realised cheques point to.
        db.connection.execDirect(
            QStringLiteral("insert into firme (id, naziv) values (1, 'Prva'), (2, 'Druga');"
                           "insert into radnje (id, id_firme, oznaka) values (1, 1, 'P1');"
                           "insert into specifikacije (id, br, id_firme) values (1, 1, 1)"));
    }
    // Each cheque is received 30 days and due 5 days before realizovan (05.03.2026), with serials
    // S1, S2, … in call order. Realised cheques get realizovan as their realisation date and
    // specifikacija 1; open ones get neither.
    qint64 cek(const QString& racun, double iznos, bool realizovano, qint64 firma = 1) {
        return TestCek()
            .firma(firma)
            .radnja(firma == 1 ? std::optional<qint64>(1) : std::nullopt)
            .iznos(iznos)
            .prijem(realizovan.addDays(-30))
            .dospece(realizovan.addDays(-5))
            .serBr(QStringLiteral("S%1").arg(++serial))
            .racun(racun)
            .realizovano(realizovano)
            .realizacija(realizovano ? std::optional<QDate>(realizovan) : std::nullopt)
            .spec(realizovano ? 1 : 0)
            .upisi(db.connection);
    }
    // Runs the migrations on the fixture's connection and transaction; every test calls it before
    // touching returns.
    void migrate() { ASSERT_TRUE(Migracije::PrimeniMigracije(db.connection, db.transaction)); }
    // By default the return is dated 13.03.2026 with reason 1, and its note is padded with spaces,
    // which the stored return keeps trimmed.
    Odbijanje vrati(qint64 id, const QDate& datum = realizovan.addDays(3), int razlog = 1) {
        VraceniCekovi::Povracaj p;
        p.idCeka = id;
        p.datum = datum;
        p.razlog = razlog;
        p.napomena = QStringLiteral("  pozvati kupca ");
        return VraceniCekovi::oznaciVracen(db.connection, db.transaction, p);
    }
    // Counts the rows in vraceni_cekovi, so each step can check what it left behind.
    int count() { return db.scalar(QStringLiteral("select count(*) from vraceni_cekovi")).toInt(); }

    TestDatabase db;
    int serial = 0;
};

TEST_F(VraceniCekoviTest, TheRulesOfAReturnAndItsSettlement) {
    migrate();
    // Two cheques on one account: an open one of 100 and a realised one of 200.
    const qint64 otvoren = cek(QStringLiteral("160-1"), 100, false);
    const qint64 realizovanCek = cek(QStringLiteral("160-1"), 200, true);
    // A step holds a label, an action, the expected refusal text and the expected row count
    // afterwards.
    struct Korak {
        const char* sta;
        std::function<Odbijanje()> uradi;
        QString odgovor;  // empty: done
        int redova;
    };
    // The steps run in order on one database, so each expectation depends on the steps before it.
    // The refusals leave 0 rows until "the return" writes one, and "settling twice" relies on the
    // settlement before it.
    const Korak koraci[] = {
        {"settling before any return",
         [&] {
             // Settling is refused while no return is recorded.
             return VraceniCekovi::izmiri(db.connection, db.transaction, realizovanCek, 1,
                                          realizovan.addDays(5));
         },
         QStringLiteral("Ček nije označen kao vraćen: prvo zabeležite vraćanje."), 0},
        {"an unrealised cheque", [&] { return vrati(otvoren); },
         QStringLiteral("Ček nije realizovan: banka može vratiti samo realizovan ček."), 0},
        {"a missing cheque", [&] { return vrati(9999); },
         QStringLiteral("Ček ne postoji u evidenciji."), 0},
        {"no reason", [&] { return vrati(realizovanCek, realizovan, 0); },
         QStringLiteral("Izaberite razlog vraćanja."), 0},
        {"a return before the realisation",
         [&] { return vrati(realizovanCek, realizovan.addDays(-1)); },
         QStringLiteral("Datum vraćanja ne može biti pre datuma realizacije (10.03.2026.)."), 0},
        {"the return", [&] { return vrati(realizovanCek); }, QString(), 1},
        {"marking twice", [&] { return vrati(realizovanCek); },
         QStringLiteral("Ček je već označen kao vraćen (13.03.2026.)."), 1},
        {"a settlement before the return",
         [&] {
             // A settlement dated realizovan (10.03) would come before the return on 13.03.
             return VraceniCekovi::izmiri(db.connection, db.transaction, realizovanCek, 2,
                                          realizovan);
         },
         QStringLiteral("Datum izmirenja ne može biti pre datuma vraćanja (13.03.2026.)."), 1},
        {"an unknown settlement",
         [&] {
             // Settlement method 4 is not accepted.
             return VraceniCekovi::izmiri(db.connection, db.transaction, realizovanCek, 4,
                                          realizovan.addDays(9));
         },
         QStringLiteral("Izaberite način izmirenja."), 1},
        {"the settlement",
         [&] {
             // Settles with method 1 on realizovan + 9, which is 19.03.2026.
             return VraceniCekovi::izmiri(db.connection, db.transaction, realizovanCek, 1,
                                          realizovan.addDays(9));
         },
         QString(), 1},
        {"settling twice",
         [&] {
             // The refusal names the existing settlement (method 1, 19.03.2026), not the new
             // method 3 and date.
             return VraceniCekovi::izmiri(db.connection, db.transaction, realizovanCek, 3,
                                          realizovan.addDays(10));
         },
         QStringLiteral("Vraćen ček je već izmiren (naplaćen gotovinom, 19.03.2026.)."), 1},
        {"undoing",
         [&] { return VraceniCekovi::ponisti(db.connection, db.transaction, realizovanCek); },
         QString(), 0},
        {"undoing twice",
         [&] { return VraceniCekovi::ponisti(db.connection, db.transaction, realizovanCek); },
         QStringLiteral("Ček nije označen kao vraćen."), 0},
    };
    // An empty expected text means the step was accepted, of kind Nema. Any text means a rule
    // refusal, of kind Pravilo. Undoing deletes the row, so the count returns to 0.
    for (const Korak& k : koraci) {
        const Odbijanje odbijanje = k.uradi();
        EXPECT_EQ(odbijanje.tekst(), k.odgovor) << k.sta;
        EXPECT_EQ(odbijanje.vrsta(),
                  k.odgovor.isEmpty() ? Odbijanje::Vrsta::Nema : Odbijanje::Vrsta::Pravilo)
            << k.sta;
        EXPECT_EQ(count(), k.redova) << k.sta;
    }
}

TEST_F(VraceniCekoviTest, AReturnIsStoredWholeAndOutlivesItsSpecification) {
    migrate();
    const qint64 id = cek(QStringLiteral("160-1"), 200, true);
    // Reason 4 this time, which tekstRazloga renders as "opozvan ček".
    ASSERT_EQ(vrati(id, realizovan.addDays(3), 4).tekst(), QString());
    auto p = VraceniCekovi::povracajCeka(db.connection, id);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->datum, realizovan.addDays(3));
    EXPECT_EQ(VraceniCekovi::tekstRazloga(p->razlog), QStringLiteral("opozvan ček"));
    EXPECT_EQ(p->napomena, QStringLiteral("pozvati kupca"));
    // An izmirenje of 0 means not yet settled, and tekstStanja reports it as "nije izmiren".
    EXPECT_EQ(p->izmirenje, 0);
    EXPECT_EQ(VraceniCekovi::tekstStanja(*p),
              QStringLiteral("Vraćen od banke 13.03.2026. (opozvan ček), nije izmiren"));
    EXPECT_EQ(oznakaUListi(db.connection, id), VraceniCekovi::Stanje::Neizmiren);
    // saPovracajem keeps only the ids that have a return, so id + 1 drops out.
    EXPECT_EQ(VraceniCekovi::saPovracajem(db.connection, {id, id + 1}), std::vector<qint64>{id});

    // Deleting the cheque's specifikacija makes the cheque unrealised again; its
    // return stays with it.
    EXPECT_EQ(Specifikacije::obrisiSpecifikacije(db.connection, db.transaction, {1}).tekst(),
              QString());
    // Deleting specifikacija 1 leaves the cheque unrealised, yet povracajCeka still finds its
    // return.
    EXPECT_EQ(db.scalar(QStringLiteral("select realizovano from cekovi where id=%1").arg(id)),
              QStringLiteral("0"));
    EXPECT_TRUE(VraceniCekovi::povracajCeka(db.connection, id));
    // A cheque that is no longer realised can still be settled: method 2 on realizovan + 20, which
    // is 30.03.2026.
    EXPECT_EQ(
        VraceniCekovi::izmiri(db.connection, db.transaction, id, 2, realizovan.addDays(20)).tekst(),
        QString());
    EXPECT_EQ(oznakaUListi(db.connection, id), VraceniCekovi::Stanje::Izmiren);
    EXPECT_EQ(VraceniCekovi::tekstStanja(*VraceniCekovi::povracajCeka(db.connection, id)),
              QStringLiteral("Vraćen od banke 13.03.2026. (opozvan ček), izmiren 30.03.2026. "
                             "(ponovo realizovan)"));
}

TEST_F(VraceniCekoviTest, TheCounterSeesTheAccountsReturnsAndOpenCheques) {
    migrate();
    // The same account appears below in other spellings, and all of them must count as this one.
    const QString racun = QStringLiteral("160-0000000012345-95");
    const qint64 a = cek(racun, 3000, true);
    // The same drawer's account, stored as other clerks typed it, in another
    // firm of the chain too.
    const qint64 b = cek(QStringLiteral("160000000001234595"), 5400, true, 2);
    // A third spelling of the same account. This cheque is returned and then settled, and it is
    // not among the returns counted.
    const qint64 settled = cek(QStringLiteral("160-12345-95"), 999, true);
    cek(racun, 777, true);  // realised, not returned: neither
    qint64 last = 0;
    // Five open cheques on the account: 4 × 4000 + 5000 = 21000. `last` keeps the id of the 5000
    // one.
    for (const double iznos : {4000.0, 4000.0, 4000.0, 4000.0, 5000.0}) {
        last = cek(racun, iznos, false);
    }
    cek(QStringLiteral("160-9"), 50, false);  // another account
    // Three returns are recorded before the history is read.
    ASSERT_EQ(vrati(a).tekst(), QString());
    ASSERT_EQ(vrati(b).tekst(), QString());
    ASSERT_EQ(vrati(settled).tekst(), QString());
    ASSERT_EQ(
        VraceniCekovi::izmiri(db.connection, db.transaction, settled, 1, realizovan.addDays(4))
            .tekst(),
        QString());

    const VraceniCekovi::Istorija i = VraceniCekovi::istorijaRacuna(db.connection, racun);
    // Only a and b count: 3000 + 5400 = 8400. The settled cheque and the 777 one, which was never
    // returned, stay out.
    EXPECT_EQ(i.vraceni, 2);
    EXPECT_DOUBLE_EQ(i.iznosVracenih, 8400);
    EXPECT_EQ(i.otvoreni, 5);
    EXPECT_DOUBLE_EQ(i.iznosOtvorenih, 21000);
    // The firms are listed by name, and Prva carries its unit mark P1 since only firm 1's cheques
    // have a unit.
    EXPECT_EQ(VraceniCekovi::tekstIstorije(i, serbian),
              QStringLiteral("Za ovaj račun: 2 vraćena čeka (8.400,00 RSD), 5 otvorenih "
                             "(21.000,00 RSD); vraćeni u: Druga, Prva (P1)"));
    // Found however it is typed at the counter.
    for (const char* typed :
         {"160000000001234595", "160-12345-95", "160 0000000012345 95", "160-0000000012345-95"}) {
        // Every spelling resolves to the same account: separators, spaces, or a middle group
        // without its leading zeros.
        EXPECT_EQ(VraceniCekovi::istorijaRacuna(db.connection, QString::fromLatin1(typed)).vraceni,
                  2)
            << typed;
    }
    // One different digit in the middle group makes a different account.
    EXPECT_EQ(VraceniCekovi::istorijaRacuna(db.connection, QStringLiteral("160-12346-95")).vraceni,
              0);
    // The cheque being corrected is not its own history.
    EXPECT_EQ(VraceniCekovi::istorijaRacuna(db.connection, racun, last).otvoreni, 4);
    // "160-7" has no cheques; the open cheque on "160-9" does not count for it.
    EXPECT_EQ(VraceniCekovi::istorijaRacuna(db.connection, QStringLiteral("160-7")).otvoreni, 0);

    // Serbian number forms.
    const std::pair<int, const char*> oblici[] = {
        {1, "1 vraćen ček (0,00 RSD), 1 otvoren"},
        {3, "3 vraćena čeka (0,00 RSD), 3 otvorena"},
        {11, "11 vraćenih čekova (0,00 RSD), 11 otvorenih"},
        {21, "21 vraćen ček (0,00 RSD), 21 otvoren"},
        {12, "12 vraćenih čekova (0,00 RSD), 12 otvorenih"},
        {0, "0 vraćenih čekova (0,00 RSD), 0 otvorenih"}};
    // 1 and 21 share one form, 3 takes another, and 0, 11 and 12 a third. Since 11 differs from 1
    // and 21, the form is not chosen by the last digit alone.
    for (const auto& [n, text] : oblici) {
        // Only the counts are set and the amounts are zero, so every text shows 0,00 RSD.
        EXPECT_TRUE(VraceniCekovi::tekstIstorije({n, 0, n, 0, {}}, serbian)
                        .startsWith(QStringLiteral("Za ovaj račun: ") + QString::fromUtf8(text)))
            << n;
    }

    // The check below reads SQLite's explain query plan, so it is left out when the tests run on a
    // server.
    if (testOnServer()) {
        return;
    }
    // The lookup runs on the index of the account's written form.
    Query plan(db.connection);
    // rn and bez are the statement's parameters. They are bound only so the statement can be
    // planned.
    plan.setSql(QStringLiteral("explain query plan ") + VraceniCekovi::sqlIstorije(true));
    plan.bindText(QStringLiteral("rn"), QStringLiteral("x"));
    plan.bindInt(QStringLiteral("bez"), 0);
    QString text;
    for (plan.open(); !plan.eof(); plan.next()) {
        // Column 3 of SQLite's plan output is the detail text that names scans and indexes.
        text += plan.asText(3) + QLatin1Char('\n');
    }
    EXPECT_TRUE(text.contains(QStringLiteral("idx_cekovi_kanon"))) << text.toStdString();
    // "SCAN c" would mean a full pass over the table aliased c instead of an index lookup.
    EXPECT_FALSE(text.contains(QStringLiteral("SCAN c"))) << text.toStdString();
}

TEST_F(VraceniCekoviTest, DashboardCalendarAndListFigures) {
    migrate();
    const qint64 a = cek(QStringLiteral("160-1"), 100, true, 1);
    const qint64 b = cek(QStringLiteral("160-2"), 250.5, true, 1);
    // a and b belong to firm 1 and c to firm 2; all three are realised.
    const qint64 c = cek(QStringLiteral("160-3"), 40, true, 2);
    ASSERT_EQ(vrati(a, QDate(2026, 3, 12)).tekst(), QString());
    // b is returned on the month's last day with reason 5, which the list shows as "drugo".
    ASSERT_EQ(vrati(b, QDate(2026, 3, 31), 5).tekst(), QString());
    ASSERT_EQ(vrati(c, QDate(2026, 4, 1)).tekst(), QString());
    // a is settled with method 3 on 02.04.2026, so it leaves the unsettled figures.
    ASSERT_EQ(VraceniCekovi::izmiri(db.connection, db.transaction, a, 3, QDate(2026, 4, 2)).tekst(),
              QString());

    // Firm 1 has only b unsettled. Firm 0 takes every firm: 250.5 + 40 = 290.5.
    EXPECT_EQ(VraceniCekovi::neizmireni(db.connection, 1).broj, 1);
    EXPECT_DOUBLE_EQ(VraceniCekovi::neizmireni(db.connection, 1).iznos, 250.5);
    EXPECT_EQ(VraceniCekovi::neizmireni(db.connection, 0).broj, 2);
    EXPECT_DOUBLE_EQ(VraceniCekovi::neizmireni(db.connection, 0).iznos, 290.5);

    // March of firm 1: both of its returns, by return date, the last day whole.
    const auto rows = VraceniCekovi::lista(db.connection, 1, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].serBr, QStringLiteral("S1"));
    // Method 3 appears as "otpisan", and the row carries the settlement date.
    EXPECT_EQ(rows[0].izmirenje, QStringLiteral("otpisan"));
    EXPECT_EQ(rows[0].izmiren, QDate(2026, 4, 2));
    EXPECT_EQ(rows[1].serBr, QStringLiteral("S2"));
    EXPECT_EQ(rows[1].razlog, QStringLiteral("drugo"));
    EXPECT_EQ(rows[1].izmirenje, QString());
    EXPECT_EQ(rows[1].oznaka, QStringLiteral("P1"));
    // Firm 0 up to 1 April also takes c, which was returned that day.
    EXPECT_EQ(VraceniCekovi::lista(db.connection, 0, QDate(2026, 3, 1), QDate(2026, 4, 1)).size(),
              3u);

    // The calendar marks the unsettled returns only.
    Kalendar::Redovi redovi = Kalendar::OsveziKalendar(
        db.connection, 0, {realizovan.addDays(-5), realizovan.addDays(-5)}, false);
    // All three cheques are due on realizovan − 5, the single day the calendar is built for.
    ASSERT_EQ(redovi.size(), 3u);
    // Marks the returned cheques in the rows in place; the statuses are then read as of
    // realizovan. The settled cheque a shows as Realizovan, while b and c show as Vraćen.
    Kalendar::OznaciVracene(db.connection, redovi);
    QStringList statusi;
    for (const Kalendar::Red& r : redovi) {
        statusi << redovi.serBr(r) + QLatin1Char('=') +
                       Kalendar::tekstStatusa(Kalendar::status(r, realizovan));
    }
    EXPECT_EQ(statusi.join(QLatin1Char(' ')), QStringLiteral("S1=Realizovan S2=Vraćen S3=Vraćen"));
}

TEST_F(VraceniCekoviTest, ExportsReadByOpenpyxlAndTheCommandLine) {
    if (!pythonHasSpreadsheets()) {
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    migrate();
    const qint64 a = cek(QStringLiteral("160-1"), 1234.5, true, 1);
    cek(QStringLiteral("160-2"), 99, true, 2);
    // This account text starts with "=", which a spreadsheet could read as a formula.
    const qint64 formula = cek(QStringLiteral("=1+2"), 5, true, 1);
    ASSERT_EQ(vrati(a, QDate(2026, 3, 12), 2).tekst(), QString());
    // Id 2 is the second cheque written, the one of firm 2, as the XLSX output below shows. It is
    // returned with the default reason 1.
    ASSERT_EQ(vrati(2, QDate(2026, 3, 14)).tekst(), QString());
    db.transaction.commitRetaining();
    // A text that reads as a formula is written as a text.
    {
        // The April date keeps this return out of the March exports below.
        ASSERT_EQ(vrati(formula, QDate(2026, 4, 14)).tekst(), QString());
        const QString path = db.folder.file(QStringLiteral("f.csv"));
        IzvozVracenih::ExportCSV(db.connection, 1, QDate(2026, 4, 1), QDate(2026, 4, 30), path,
                                 serbian);
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // The value is written quoted with a leading apostrophe, and the amount 5 prints as 5,00.
        EXPECT_TRUE(in.readAll().contains(";\"'=1+2\";\"5,00\";"));
    }

    const QString csv = db.folder.file(QStringLiteral("v.csv"));
    // March for firm 1 gives one row.
    IzvozVracenih::ExportCSV(db.connection, 1, QDate(2026, 3, 1), QDate(2026, 3, 31), csv, serbian);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // A sep=; line comes first, then the header, then every value quoted with CRLF line ends.
    // 1234.5 prints as 1.234,50, reason 2 reads "ugašen račun", and empty settlement fields stay
    // empty.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
              QStringLiteral("sep=;\r\nFirma;Oznaka;Serijski broj;Broj računa;Iznos (RSD);"
                             "Datum dospeća;Datum vraćanja;Razlog;Napomena;Izmirenje;Datum "
                             "izmirenja\r\n\"Prva\";\"P1\";\"S1\";\"160-1\";\"1.234,50\";"
                             "\"05.03.2026.\";\"12.03.2026.\";\"ugašen račun\";\"pozvati "
                             "kupca\";\"\";\"\"\r\n"));

    const QString xlsx = db.folder.file(QStringLiteral("v.xlsx"));
    // Firm 0 takes both firms. The export time is passed in so that the closing stamp line is
    // fixed.
    IzvozVracenih::ExportXLSX(db.connection, 0, QDate(2026, 3, 1), QDate(2026, 3, 31), xlsx,
                              QDateTime(QDate(2026, 4, 1), QTime(9, 30)));
    // The script prints the sheet title, then each row joined by "|" with None as empty, then the
    // number formats of G2 and E2.
    const PythonRun read = runPython(QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.title)
for row in ws.iter_rows(values_only=True):
    print('|'.join('' if v is None else str(v) for v in row))
print(ws['G2'].number_format, ws['E2'].number_format)
)"),
                                     {xlsx});
    ASSERT_EQ(read.code, 0) << read.output.toStdString();
    // Amounts come back as numbers and dates as datetimes, so the cells hold typed values. The
    // sheet closes with an empty row and the export stamp.
    EXPECT_EQ(
        read.output,
        QStringLiteral("Vraćeni čekovi\n"
                       "Firma|Oznaka|Serijski broj|Broj računa|Iznos (RSD)|Datum dospeća|Datum "
                       "vraćanja|Razlog|Napomena|Izmirenje|Datum izmirenja\n"
                       "Prva|P1|S1|160-1|1234.5|2026-03-05 00:00:00|2026-03-12 00:00:00|ugašen "
                       "račun|pozvati kupca||\n"
                       "Druga||S2|160-2|99|2026-03-05 00:00:00|2026-03-14 00:00:00|nedovoljno "
                       "sredstava|pozvati kupca||\n"
                       "||||||||||\n"
                       "Izvezeno: 01.04.2026. 09:30||||||||||\n"
                       "dd.mm.yyyy. 0.00\n"));

    // The command line writes the same CSV.
    const QString cli = db.folder.file(QStringLiteral("cli.csv"));
    QProcess p;
    // ORVAKS_DB_TOOL is a macro holding the tool's executable path. The dates are given in the
    // d.M.yyyy form.
    p.start(QStringLiteral(ORVAKS_DB_TOOL),
            {QStringLiteral("returns"), QStringLiteral("csv"), db.path(), cli,
             QStringLiteral("--firma"), QStringLiteral("1"), QStringLiteral("--od"),
             QStringLiteral("1.3.2026"), QStringLiteral("--do"), QStringLiteral("31.3.2026")});
    ASSERT_TRUE(p.waitForFinished(-1));
    // On failure, the tool's standard error is printed.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile g(cli);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray fromCli = g.readAll();
    // Same rows; the amount follows the machine's own separators there.
    EXPECT_TRUE(fromCli.contains("\"Prva\";\"P1\";\"S1\";\"160-1\";")) << fromCli.toStdString();
    // The firm 1 filter drops S2, which belongs to firm 2.
    EXPECT_FALSE(fromCli.contains("\"S2\""));
}

}  // namespace

// Serial numbers repeat across firms: a return marks its own cheque only.
TEST_F(VraceniCekoviTest, TheCalendarMarksAReturnByItsOwnCheque) {
    migrate();
    const QDate dospece = realizovan.addDays(-5);
    // Inserts three cheques with the same serial X1: 10 and 11 realised in firms 1 and 2, and 12
    // open in firm 2. The dates are written as the Julian values that SqlDate derives from each
    // date, with one decimal.
    db.connection.execDirect(
        QStringLiteral(
            "insert into cekovi (id, id_firme, iznos, d_dospeca, ser_br, br_rn, realizovano, "
            "d_realizacije, id_spec) values "
            "(10, 1, 100, %1, 'X1', '160-1', 1, %2, 1),"
            "(11, 2, 200, %1, 'X1', '160-2', 1, %2, 1),"
            "(12, 2, 300, %1, 'X1', '160-3', 0, null, 0)")
            .arg(QString::number(SqlDate::toJulian(SqlDate::serialFromDate(dospece)), 'f', 1),
                 QString::number(SqlDate::toJulian(SqlDate::serialFromDate(realizovan)), 'f', 1)));
    // Only cheque 10 is returned.
    ASSERT_EQ(vrati(10).tekst(), QString());
    Kalendar::Redovi redovi = Kalendar::OsveziKalendar(db.connection, 0, {dospece, dospece}, false);
    Kalendar::OznaciVracene(db.connection, redovi);
    QStringList statusi;
    // All the serials are X1, so each row is labelled by its amount. Sorting makes the result
    // independent of the calendar's row order.
    for (const Kalendar::Red& r : redovi) {
        statusi << QString::number(r.iznos) + QLatin1Char('=') +
                       Kalendar::tekstStatusa(Kalendar::status(r, realizovan));
    }
    statusi.sort();
    // 11 shares the serial but was not returned, so it stays Realizovan. 12 is unrealised and past
    // due as of realizovan, so it shows Kasni.
    EXPECT_EQ(statusi.join(QLatin1Char(' ')),
              QStringLiteral("100=Vraćen 200=Realizovan 300=Kasni"));
}
