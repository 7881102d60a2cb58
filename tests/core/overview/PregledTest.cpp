/*
 * Checks the firm overview and the cheque calendar against a test database. Each test writes
 * cheques for firm 1, and sometimes firm 2, through the cek helper. It then reads back the
 * figures, week buckets or calendar rows and compares them with sums worked out by hand. All dates
 * hang off a fixed today of 15 June 2026 and a June period, so results do not depend on the clock.
 * Money is formatted with a comma decimal and a dot group separator, as in 5.110,00 RSD.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include "core/data/Query.h"
#include "core/overview/Kalendar.h"
#include "core/overview/Pregled.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"

namespace {

// danas sits mid-period, so cheques can fall before it, on it and after it inside the same month.
const QDate danas(2026, 6, 15);
const QDate od(2026, 6, 1);
const QDate do_(2026, 6, 30);

// Two firms; each test writes its cheques.
class PregledTest : public ::testing::Test {
protected:
    // Inserts ids 1 to 3 out of name order, with mixed case and a non-ASCII initial, so the
    // name-ordering check in the second test cannot pass by id order.
    void SetUp() override {
        db.connection.execDirect(
            QStringLiteral("insert into firme (id, naziv) values (1, 'beta'), (2, 'Alfa'), (3, "
                           "'Čaj')"));
    }
    // realizovano: 0, 1 or NULL (QVariant()).
    void cek(qint64 firma, const QDate& due, double iznos, const QVariant& realizovano = 0,
             const QString& ser = QStringLiteral("S")) {
        // Every optional field except firm, amount, due date, serial and realised flag is nullopt.
        // A null QVariant becomes a NULL realised flag; any other value is tested with toInt() !=
        // 0, so 5 counts as realised.
        TestCek()
            .firma(firma)
            .radnja(std::nullopt)
            .iznos(iznos)
            .prijem(std::nullopt)
            .dospece(due)
            .serBr(ser)
            .racun(std::nullopt)
            .realizovano(realizovano.isNull() ? std::nullopt
                                              : std::optional<bool>(realizovano.toInt() != 0))
            .upisi(db.connection);
    }
    TestDatabase db;
};

TEST_F(PregledTest, TheEightFiguresOfAFirm) {
    cek(1, od, 100);                             // first day of the period, unrealised
    cek(1, do_, 200, 1);                         // last day, realised
    cek(1, od.addDays(-1), 400);                 // before the period, overdue
    cek(1, do_.addDays(1), 800, 1);              // after the period, realised
    cek(1, danas.addDays(7), 1600, QVariant());  // NULL: unrealised, exactly 7 days ahead
    cek(1, danas.addDays(8), 3200);              // 8 days ahead: in the period, not the seven
    cek(1, danas, 10, 5);                        // odd non-zero: realised
    cek(2, danas, 99999);                        // another firm
    const Pregled::Pokazatelji p = Pregled::OsveziPregled(db.connection, 1, od, do_, danas);
    EXPECT_EQ(p.period_cekovi, 5);  // 100, 200, 1600, 3200, 10
    EXPECT_DOUBLE_EQ(p.period_vrednost, 5110);
    // Unrealised includes the NULL flag: 100 + 1600 + 3200 = 4900.
    EXPECT_EQ(p.period_nerealizovani, 3);
    EXPECT_DOUBLE_EQ(p.period_suma_nerealizovani, 4900);
    EXPECT_EQ(p.period_realizovani, 2);
    EXPECT_DOUBLE_EQ(p.period_suma_realizovani, 210);
    EXPECT_EQ(p.nerealizovani7, 3);  // 100, 400 (overdue counts), 1600
    // 100 + 400 + 1600 = 2100. The 3200 cheque at eight days is left out, so the window ends at
    // today plus seven inclusive.
    EXPECT_DOUBLE_EQ(p.suma_nerealizovanih7, 2100);

    // Without a firm every cheque counts; the firm id goes in as an integer.
    const Pregled::Pokazatelji all = Pregled::OsveziPregled(db.connection, -1, od, do_, danas);
    // Firm 2's 99999 cheque due today joins both the period count and the seven-day count.
    EXPECT_EQ(all.period_cekovi, 6);
    EXPECT_EQ(all.nerealizovani7, 4);
    // With -1 the firm filter is dropped from the SQL entirely.
    EXPECT_FALSE(Pregled::sqlPregleda(-1).contains(QStringLiteral("id_firme")));
    EXPECT_TRUE(Pregled::sqlPregleda(12).contains(QStringLiteral(" where id_firme=12 and ")));

    const auto rows = Pregled::redovi(p, od, do_, {QStringLiteral(","), QStringLiteral(".")});
    ASSERT_EQ(rows.size(), 9u);
    // Row 0 is a header carrying the period dates joined by an em dash, with an empty value
    // column.
    EXPECT_EQ(rows[0].first, QStringLiteral("Statistika za period 01.06.2026. \u2014 30.06.2026."));
    EXPECT_EQ(rows[0].second, QString());
    EXPECT_EQ(rows[2].second, QStringLiteral("5.110,00 RSD"));
    EXPECT_EQ(rows[7].first, QStringLiteral("Nerealizovani čekovi \u2014 do narednih 7 dana"));
    EXPECT_EQ(rows[7].second, QStringLiteral("3"));
    EXPECT_EQ(rows[8].first,
              QStringLiteral("Suma nerealizovanih čekova \u2014 do narednih 7 dana"));
    EXPECT_EQ(rows[8].second, QStringLiteral("2.100,00 RSD"));
}

TEST_F(PregledTest, EmptyPeriodGivesZerosAndFirmsComeByName) {
    const Pregled::Pokazatelji p = Pregled::OsveziPregled(db.connection, 1, od, do_, danas);
    EXPECT_EQ(p.period_cekovi, 0);
    // Row 5 holds a money figure, so an empty set still prints 0,00 RSD.
    EXPECT_EQ(Pregled::redovi(p, od, od, {QStringLiteral(","), QStringLiteral(".")})[5].second,
              QStringLiteral("0,00 RSD"));
    QStringList names;
    for (const Registri::Naziv& f : Pregled::UcitajFirmePregleda(db.connection)) {
        names << f.naziv;
    }
    EXPECT_EQ(names, (QStringList{"Alfa", "beta", "Čaj"}));
}

TEST_F(PregledTest, UnrealisedAmountsWeekByWeek) {
    cek(1, danas.addDays(-30), 5);             // overdue
    cek(1, danas.addDays(-1), 7, QVariant());  // overdue, NULL
    cek(1, danas, 10);                         // week 1 starts today
    cek(1, danas.addDays(6), 20);              // still week 1
    cek(1, danas.addDays(7), 40);              // week 2
    cek(1, danas.addDays(55), 80);             // week 8 (days 49 to 55)
    cek(1, danas.addDays(56), 1000);           // beyond the eight weeks
    cek(1, danas.addDays(1), 2000, 1);         // realised
    cek(2, danas, 4000);                       // another firm
    // Overdue unrealised amounts go to kasni: 5 + 7 = 12. As the expectations show, the rest fall
    // into eight buckets by days from today divided by seven, so day 55 lands in bucket 7 and day
    // 56 in none.
    const Pregled::Nedelje n = Pregled::dospecePoNedeljama(db.connection, 1, danas);
    EXPECT_DOUBLE_EQ(n.kasni, 12);
    EXPECT_DOUBLE_EQ(n.iznosi[0], 30);
    EXPECT_DOUBLE_EQ(n.iznosi[1], 40);
    EXPECT_DOUBLE_EQ(n.iznosi[7], 80);
    double middle = 0;
    for (int w = 2; w < 7; ++w) {
        middle += n.iznosi[w];
    }
    EXPECT_EQ(middle, 0);
    // Without a firm, week 0 adds firm 2's 4000 to firm 1's 10 + 20.
    EXPECT_DOUBLE_EQ(Pregled::dospecePoNedeljama(db.connection, -1, danas).iznosi[0], 4030);
}

TEST_F(PregledTest, CalendarViewsBoundsAndStatuses) {
    using Kalendar::Prikaz;
    cek(1, danas.addDays(-3), 1, 0, QStringLiteral("KASNI"));
    cek(1, danas.addDays(-3), 2, 1, QStringLiteral("STARI-REAL"));
    cek(1, danas, 4, 0, QStringLiteral("DANAS"));
    cek(1, danas.addDays(7), 8, 0, QStringLiteral("SEDAM"));
    cek(1, danas.addDays(8), 16, 0, QStringLiteral("OSAM"));
    cek(1, danas.addDays(8), 32, 1, QStringLiteral("OSAM-REAL"));
    cek(2, danas.addDays(-3), 64, QVariant(), QStringLiteral("DRUGA"));
    // Builds serial:status strings for each calendar row. The calls with samo true leave out
    // realised cheques, and firm 0 takes every firm.
    const auto serials = [this](qint64 firma, const Kalendar::Period& p, bool samo) {
        QStringList out;
        const Kalendar::Redovi redovi = Kalendar::OsveziKalendar(db.connection, firma, p, samo);
        for (const Kalendar::Red& r : redovi) {
            out << redovi.serBr(r) + QLatin1Char(':') +
                       Kalendar::tekstStatusa(Kalendar::status(r, danas));
        }
        return out;
    };
    const Kalendar::Period sedam = Kalendar::period(Prikaz::Narednih7, danas.addDays(20), danas);
    EXPECT_EQ(sedam.od, danas);  // the chosen day does not matter
    // Overdue unrealised cheques appear too, DRUGA through its NULL flag. OSAM at day eight is
    // outside the window, and realised cheques are dropped.
    EXPECT_EQ(serials(0, sedam, true),
              (QStringList{"DRUGA:Kasni", "KASNI:Kasni", "DANAS:Danas", "SEDAM:Predstoji"}));
    // A later day: the unrealised cheques before it come with their own status.
    const Kalendar::Period dan = Kalendar::period(Prikaz::IzabraniDan, danas.addDays(8), danas);
    // The selected day's cheques show in both states, while the earlier realised STARI-REAL is
    // absent.
    EXPECT_EQ(serials(1, dan, false), (QStringList{"KASNI:Kasni", "DANAS:Danas", "SEDAM:Predstoji",
                                                   "OSAM:Predstoji", "OSAM-REAL:Realizovan"}));
    // An earlier day: today's cheques are not there; a firm limits both sets.
    const Kalendar::Period ranije = Kalendar::period(Prikaz::IzabraniDan, danas.addDays(-3), danas);
    EXPECT_EQ(serials(2, ranije, true), (QStringList{"DRUGA:Kasni"}));
    EXPECT_EQ(serials(1, ranije, false), (QStringList{"KASNI:Kasni", "STARI-REAL:Realizovan"}));
    // The thirty-day view ends thirty days after today.
    EXPECT_EQ(Kalendar::period(Prikaz::Narednih30, danas, danas).dodat, danas.addDays(30));

    // Four cheques in the seven-day view: 64 + 1 + 4 + 8 = 77.
    const Kalendar::Zbir z =
        Kalendar::zbir(Kalendar::OsveziKalendar(db.connection, 0, sedam, true));
    EXPECT_EQ(Kalendar::tekstRezimea(z, {QStringLiteral(","), QStringLiteral(".")}),
              QStringLiteral("Prikazano čekova: 4\r\nUkupna vrednost: 77,00 RSD"));
    EXPECT_EQ(Kalendar::tekstBroja(z), QStringLiteral("Ukupno čekova: 4"));
}

}  // namespace
