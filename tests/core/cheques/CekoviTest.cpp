/*
 * Tests account control digits, amount parsing, and the Cekovi functions that add, list, correct
 * and delete cheques in a test database. The fixture seeds two firms, two units of the first firm
 * and two banks. Its helpers add a cheque, list ids through UcitajCekove, and build a default
 * filter of receipt and due date ranges. Corrections and deletions receive the record as the list
 * read it, and a digest of the register is taken before and after, proving that a refused command
 * writes nothing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/cheques/Cekovi.h"
#include "core/cheques/KontrolaRacuna.h"
#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/data/Migracije.h"
#include "core/data/SqlDate.h"
#include "core/registers/Registri.h"
#include "support/RegisterDigest.h"
#include "support/TestDatabase.h"

namespace {

// Decimal comma and thousands dot, so 1234.5 shows as "1.234,50".
const Format::Separators serbian{QStringLiteral(","), QStringLiteral(".")};

TEST(KontrolaRacuna, ProveriKontrolniBroj) {
    // A 14-digit account part and its control digits, to show it is kept whole.
    const QString longPart = QStringLiteral("12345678901234");
    // The control digits are computed for the bank code followed by the 14-digit part, so the long
    // case below is built to be valid.
    const QString longK = KontrolaRacuna::KontrolniBroj(QStringLiteral("160") + longPart);
    struct Case {
        QString typed;
        QString result;
    };
    // A short middle part is padded with zeros to 13 digits, and an unbroken 18-digit form is
    // split as 3, 13 and 2 digits. Wrong or swapped control digits, letters, empty text, too few
    // digits or too many all give the empty text.
    const Case cases[] = {
        {"160-12345-95", "160-0000000012345-95"},
        {"1600000000012345-95", "160-0000000012345-95"},
        {"160000000001234595", "160-0000000012345-95"},
        {"160-0000000012345-95", "160-0000000012345-95"},
        {"160-12345-94", ""},
        {"160-12345-59", ""},
        {"160-" + longPart + "-" + longK, "160-" + longPart + "-" + longK},
        {"160-ABC12-00", ""},
        {"", ""},
        {"95", ""},
        {"123456789012345678901234567890", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KontrolaRacuna::ProveriKontrolniBroj(c.typed), c.result) << c.typed.toStdString();
    }
}

TEST(KontrolaRacuna, BankCodeAtCharactersFiveToSeven) {
    struct Case {
        const char* typed;
        const char* bank;
        bool belongs;
    };
    // The cases show the typed account's first three characters compared as a whole with the bank
    // account's fifth to seventh, each cut short where its text ends; two empty parts match, as an
    // empty account does against a four-character bank account.
    const Case cases[] = {
        {"160-12345-95", "908-16001-11", true},
        {"205-12345-95", "908-16001-11", false},
        {"", "908-16001-11", false},
        {"160", "908-16", false},
        {"16", "908-16", true},
        {"", "9081", true},
        {"160-12345-95", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            KontrolaRacuna::pripadaBanci(QString::fromLatin1(c.typed), QString::fromLatin1(c.bank)),
            c.belongs)
            << c.typed << " / " << c.bank;
    }
}

TEST(Format, AmountsTypedWithEitherSeparator) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Either separator is accepted, and spaces inside and around the number are ignored. A lone
    // dot before three digits, as in "1.234", counts as thousands, and several dots always do.
    // Letters, a doubled sign, an exponent and the empty text give no value.
    const Case cases[] = {
        {"1234,56", 1234.56},  {"1234.56", 1234.56},   {"1.234,56", 1234.56}, {"1,234.56", 1234.56},
        {"1.234", 1234},       {"1,5", 1.5},           {"5000", 5000},        {"-12,5", -12.5},
        {" 2 500,00 ", 2500},  {"1.234.567", 1234567}, {"12a", std::nullopt}, {"", std::nullopt},
        {"--1", std::nullopt}, {"1e5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format::procitajIznos(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

class CekoviTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.connection.execDirect(
            QStringLiteral("insert into firme (id, naziv) values (1, 'Firma A'), (2, 'Firma B');"
                           "insert into radnje (id, naziv, oznaka, id_firme) values (1, 'R1', "
                           "'P1', 1), (2, 'R2', 'P2', 1);"
                           "insert into banke (id, naziv) values (1, 'B1'), (2, 'B2');"));
    }
    // dodajCek fills c.id. The realised flag is set afterwards by a direct update.
    qint64 cheque(int firm, int unit, int bank, const QDate& received, const QDate& due,
                  const QString& serial, double amount = 1000, bool realised = false) {
        TCekovi c;
        c.id_firme = firm;
        c.id_radnje = unit;
        c.id_banke = bank;
        c.iznos = amount;
        c.d_prijema = SqlDate::serialFromDate(received);
        c.d_dospeca = SqlDate::serialFromDate(due);
        c.ser_br = serial;
        Cekovi::dodajCek(db.connection, db.transaction, c);
        if (realised) {
            db.connection.execDirect(
                QStringLiteral("update cekovi set realizovano=1 where id=%1").arg(c.id));
        }
        return c.id;
    }
    // Ids are collected in the order the list holds them.
    std::vector<qint64> ids(const Cekovi::Filter& f) {
        std::vector<qint64> out;
        ListaCekova lista;
        Cekovi::UcitajCekove(db.connection, f, lista);
        for (int i = 0; i < lista.size(); ++i) {
            out.push_back(lista.id(i));
        }
        return out;
    }
    // Receipt dates cover a wide range, while due dates cover only the first half of one year, so
    // due dates decide most cases.
    Cekovi::Filter filter() const {
        Cekovi::Filter f;
        f.dpOD = QDate(2018, 1, 1);
        f.dpDO = QDate(2026, 12, 31);
        f.ddOD = QDate(2026, 1, 1);
        f.ddDO = QDate(2026, 6, 30);
        return f;
    }
    TestDatabase db;
};

// A clerk corrects or deletes cheques as the list showed them while another
// clerk has realised, returned or deleted some meanwhile: the command is
// refused with what changed, and nothing of it is written.
TEST_F(CekoviTest, ACorrectionOrDeletionOfChequesChangedMeanwhileWritesNothing) {
    ASSERT_TRUE(Migracije::PrimeniMigracije(db.connection, db.transaction));
    const QDate day(2026, 3, 1);
    const qint64 realizovan = cheque(1, 1, 1, day, day, QStringLiteral("R-1"));
    const qint64 vracen = cheque(1, 1, 1, day, day, QStringLiteral("V-1"));
    const qint64 obrisan = cheque(1, 1, 1, day, day, QStringLiteral("O-1"));
    const qint64 ostaje = cheque(1, 1, 1, day, day, QStringLiteral("S-1"));
    // The list as the clerk loaded it.
    ListaCekova lista;
    Cekovi::UcitajCekove(db.connection, filter(), lista);
    // Gives the record for an id as the list read it, or an empty record if the list does not hold
    // it.
    const auto procitan = [&](qint64 id) {
        for (int i = 0; i < lista.size(); ++i) {
            if (lista.id(i) == id) {
                return lista.rekord(i);
            }
        }
        return TCekovi{};
    };
    // Meanwhile, another clerk's work.
    db.connection.execDirect(
        QStringLiteral(
            "insert into specifikacije (id, br, id_firme) values (7, 12, 1);"
            "update cekovi set realizovano=1, id_spec=7 where id in (%1, %2);"
            "insert into vraceni_cekovi (id_ceka, d_vracanja, razlog) values (%2, 46000, 1);"
            "delete from cekovi where id=%3")
            .arg(realizovan)
            .arg(vracen)
            .arg(obrisan));
    // The other clerk's changes are committed before the digest, so only the commands tested below
    // could change it.
    db.transaction.commitRetaining();
    const QByteArray before = registerDigest(db.path());
    const struct {
        qint64 id;
        const char* message;
    } corrections[] = {
        {realizovan,
         "Ček „R-1“ je u međuvremenu realizovan (specifikacija br. 12). Izmena nije "
         "upisana; osvežite listu."},
        {vracen,
         "Ček „V-1“ je u međuvremenu označen kao vraćen od banke. Izmena nije upisana; "
         "osvežite listu."},
        {obrisan, "Ček je u međuvremenu obrisan. Izmena nije upisana; osvežite listu."},
    };
    // Each correction changes only the amount of a record as it was read. For the cheque that is
    // both realised and returned, the message names the return.
    for (const auto& c : corrections) {
        TCekovi cek = procitan(c.id);
        cek.iznos = 5;
        {
            const Odbijanje odbijanje =
                Cekovi::izmeniCek(db.connection, db.transaction, procitan(c.id), cek);
            EXPECT_EQ(odbijanje.vrsta(), Odbijanje::Vrsta::Promenjeno);
            EXPECT_EQ(odbijanje.tekst(), QString::fromUtf8(c.message));
        }
    }
    {
        // Deleting a set that holds one unchanged, one deleted and one realised cheque is refused
        // as a whole. The message counts the deleted cheques and names the realised one, on a line
        // of its own after a CRLF.
        const Odbijanje odbijanje =
            Cekovi::obrisiCekove(db.connection, db.transaction, {ostaje, obrisan, realizovan});
        EXPECT_EQ(odbijanje.vrsta(), Odbijanje::Vrsta::Promenjeno);
        EXPECT_EQ(odbijanje.tekst(),
                  QStringLiteral("Čekova obrisanih u međuvremenu: 1.\r\nČek „R-1“ je u "
                                 "međuvremenu realizovan (specifikacija br. 12). Ništa "
                                 "nije obrisano; osvežite listu."));
    }
    db.transaction.commitRetaining();
    EXPECT_EQ(registerDigest(db.path()), before);
    // A cheque still as it was is corrected and deleted as before.
    TCekovi cek = procitan(ostaje);
    cek.iznos = 5;
    EXPECT_EQ(Cekovi::izmeniCek(db.connection, db.transaction, procitan(ostaje), cek).tekst(),
              QString());
    EXPECT_EQ(Cekovi::obrisiCekove(db.connection, db.transaction, {ostaje}).tekst(), QString());
    // Of the four cheques added, the other clerk deleted one and this test deleted one, which
    // leaves 2.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi")), QStringLiteral("2"));
}

TEST_F(CekoviTest, FilterBoundsUnitsBanksAndState) {
    const QDate r(2026, 1, 10);
    const qint64 first = cheque(1, 1, 1, r, QDate(2026, 1, 1), "A1");  // due on the lower bound
    const qint64 last = cheque(1, 2, 2, r, QDate(2026, 6, 30), "A2");  // due on the upper bound
    cheque(1, 1, 1, r, QDate(2026, 7, 1), "A3");                       // one day late
    cheque(2, -1, 1, QDate(2017, 12, 31), QDate(2026, 3, 1), "A4");    // received too early
    const qint64 realised = cheque(2, -1, 2, r, QDate(2026, 3, 1), "A5", 500, true);

    EXPECT_EQ(ids(filter()), (std::vector<qint64>{last, first}));  // newest due date first
    Cekovi::Filter f = filter();
    f.samoNerealizovani = false;
    // Once realised cheques are listed too, the realised one takes its place among the others by
    // due date.
    EXPECT_EQ(ids(f), (std::vector<qint64>{last, realised, first}));
    f.idFirme = 1;
    f.idRadnje = 2;
    EXPECT_EQ(ids(f), std::vector<qint64>{last});
    // idRadnje -1 lifts the unit filter, so the firm and the bank alone narrow the list to the
    // unit-1 cheque.
    f.idRadnje = -1;
    f.idBanke = 1;
    EXPECT_EQ(ids(f), std::vector<qint64>{first});
    f = filter();
    f.ddOD = QDate(2026, 7, 1);  // an inverted range lists nothing
    f.ddDO = QDate(2026, 1, 1);
    EXPECT_TRUE(ids(f).empty());
}

TEST_F(CekoviTest, SerialFilterTakesTheTextLiterally) {
    const QDate d(2026, 2, 1);
    const qint64 plain = cheque(1, 1, 1, d, d, "AB123456");
    const qint64 apostrophe = cheque(1, 1, 1, d, d, "O'123");
    const qint64 percent = cheque(1, 1, 1, d, d, "50%X");
    const qint64 underscore = cheque(1, 1, 1, d, d, "A_1");
    cheque(1, 1, 1, d, d, "AX1");
    struct Case {
        const char* text;
        std::vector<qint64> ids;
    };
    // Matching is on part of the serial, with ', % and _ taken as plain characters: "A_" finds
    // "A_1" but not "AX1", and the SQL-like text finds nothing and leaves all 5 rows in place.
    const Case cases[] = {
        {"123", {plain, apostrophe}}, {"'", {apostrophe}},  {"%", {percent}},
        {"_", {underscore}},          {"A_", {underscore}}, {"'; drop table cekovi; --", {}},
    };
    for (const Case& c : cases) {
        Cekovi::Filter f = filter();
        f.serBr = QString::fromLatin1(c.text);
        std::vector<qint64> got = ids(f);
        // Every cheque has the same due date, so the ids are sorted before they are compared.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.ids) << c.text;
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi")), QStringLiteral("5"));
}

// Two clerks correct the same cheque from the lists they loaded: the second
// save would write the first one's old values back, so it writes nothing and
// names what changed; from a list loaded again it goes through.
TEST_F(CekoviTest, ASecondCorrectionFromAnOldReadingWritesNothing) {
    const QDate day(2026, 3, 1);
    const qint64 id = cheque(1, 1, 1, day, day, QStringLiteral("K-1"));
    // The amount is set to 1000 directly and committed, so the list reads that value.
    db.connection.execDirect(QStringLiteral("update cekovi set iznos=1000 where id=%1").arg(id));
    db.transaction.commitRetaining();
    ListaCekova lista;
    Cekovi::UcitajCekove(db.connection, filter(), lista);
    ASSERT_EQ(lista.size(), 1);
    const TCekovi procitan = lista.rekord(0);
    TCekovi a = procitan;
    a.iznos = 1200;
    // The first correction is based on the current row and goes through, writing 1200.
    EXPECT_EQ(Cekovi::izmeniCek(db.connection, db.transaction, procitan, a).tekst(), QString());
    TCekovi b = procitan;
    b.d_dospeca = SqlDate::serialFromDate(day.addDays(5));
    b.ser_br = QStringLiteral("K-2");
    const QByteArray before = registerDigest(db.path());
    {
        // The second correction is based on the same old reading, so it is refused and names the
        // amount the row now holds.
        const Odbijanje odbijanje = Cekovi::izmeniCek(db.connection, db.transaction, procitan, b);
        EXPECT_EQ(odbijanje.vrsta(), Odbijanje::Vrsta::Promenjeno);
        EXPECT_EQ(odbijanje.tekst(),
                  QStringLiteral("Iznos je u međuvremenu promenjen: %1 → %2. Izmena "
                                 "nije upisana; osvežite listu.")
                      .arg(Format::iznos(1000), Format::iznos(1200)));
    }
    EXPECT_EQ(registerDigest(db.path()), before);
    // Every field another clerk changed is named.
    db.connection.execDirect(
        QStringLiteral("update cekovi set ser_br='X-9', br_rn='170-1', id_banke=2 where id=%1")
            .arg(id));
    db.transaction.commitRetaining();
    {
        // a holds what the first save wrote, so its amount matches and is not named; the bank and
        // serial changed since, and both are named.
        const Odbijanje odbijanje = Cekovi::izmeniCek(db.connection, db.transaction, a, b);
        EXPECT_EQ(odbijanje.vrsta(), Odbijanje::Vrsta::Promenjeno);
        EXPECT_TRUE(
            odbijanje.tekst().contains(QStringLiteral("Banka čeka je u međuvremenu promenjena: "
                                                      "B1 → B2.")))
            << odbijanje.tekst().toStdString();
        EXPECT_TRUE(odbijanje.tekst().contains(
            QStringLiteral("Serijski broj je u međuvremenu promenjen: K-1 → X-9.")))
            << odbijanje.tekst().toStdString();
        EXPECT_FALSE(odbijanje.tekst().contains(QStringLiteral("Iznos")))
            << odbijanje.tekst().toStdString();
    }
    // A fresh reading holds the other clerk's values, so correcting only the due date goes through
    // and keeps the serial X-9 and the amount 1200.
    Cekovi::UcitajCekove(db.connection, filter(), lista);
    const TCekovi sada = lista.rekord(0);
    b = sada;
    b.d_dospeca = SqlDate::serialFromDate(day.addDays(5));
    EXPECT_EQ(Cekovi::izmeniCek(db.connection, db.transaction, sada, b).tekst(), QString());
    EXPECT_EQ(db.scalar(QStringLiteral("select ser_br from cekovi")), QStringLiteral("X-9"));
    EXPECT_EQ(db.scalar(QStringLiteral("select iznos from cekovi")), QStringLiteral("1200.0"));
    // Dates are stored as day serials, so adding 5 in SQL gives the same value as addDays(5).
    EXPECT_EQ(db.scalar(QStringLiteral("select d_dospeca from cekovi")),
              db.scalar(QStringLiteral("select d_prijema + 5 from cekovi")));
}

// Texts the register could not keep alike on both engines and in every file
// it is written to are refused where they come in, with nothing written: a
// NUL or another control character, and texts over their field's length.
TEST_F(CekoviTest, TextsTheRegisterCannotKeepAreRefusedAlike) {
    const QByteArray before = registerDigest(db.path());
    // Runs the write and returns the text of the Error it throws, or the empty text when nothing
    // is thrown.
    const auto refused = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const Error& e) {
            return e.text();
        }
        return QString();
    };
    TCekovi c;
    c.id_firme = 1;
    c.id_banke = 1;
    c.iznos = 10;
    c.br_rn = QStringLiteral("160-1");
    const struct {
        QString serial;
        const char* says;
    } serials[] = {
        {QStringLiteral("A") + QChar(0) + QStringLiteral("B"), "sadrži nedozvoljen znak"},
        {QStringLiteral("A\tB"), "sadrži nedozvoljen znak"},
        {QString(51, QLatin1Char('S')), "predugačak: najviše 50 znakova"},
        {QString(10 * 1024 * 1024, QLatin1Char('S')), "predugačak"},
    };
    for (const auto& t : serials) {
        c.ser_br = t.serial;
        EXPECT_TRUE(refused([&] {
                        Cekovi::dodajCek(db.connection, db.transaction, c);
                    }).contains(QString::fromUtf8(t.says)))
            << t.says;
    }
    EXPECT_TRUE(refused([&] {
                    Registri::dodajFirmu(db.connection, db.transaction,
                                         {0, QString(201, QLatin1Char('F')), {}, {}, {}, -1});
                }).contains(QStringLiteral("Naziv je predugačak: najviše 200 znakova")));
    Cekovi::Filter f = filter();
    // A filter text of 10485760 percent signs is refused by UcitajCekove with the same length
    // message.
    f.serBr = QString(10 * 1024 * 1024, QLatin1Char('%'));
    ListaCekova lista;
    EXPECT_TRUE(refused([&] {
                    Cekovi::UcitajCekove(db.connection, f, lista);
                }).contains(QStringLiteral("predugačak")));
    EXPECT_EQ(registerDigest(db.path()), before);
    // Just within the limit, on either engine.
    c.ser_br = QString(50, QLatin1Char('S'));
    Cekovi::dodajCek(db.connection, db.transaction, c);
    EXPECT_EQ(db.scalar(QStringLiteral("select length(ser_br) from cekovi")), QStringLiteral("50"));
}

TEST_F(CekoviTest, RowsReadBackAndShownTexts) {
    const QDate d(2026, 2, 3);
    TCekovi c;
    c.id_firme = 1;
    c.id_radnje = -1;
    c.id_banke = 1;
    c.iznos = 1234.5;
    c.d_prijema = SqlDate::serialFromDate(d);
    c.d_dospeca = SqlDate::serialFromDate(d.addDays(30));
    c.ser_br = QStringLiteral("S1");
    Cekovi::dodajCek(db.connection, db.transaction, c);
    // dodajCek gives the cheque its new id and fills the firm's name; with no unit the mark is the
    // empty text.
    EXPECT_GT(c.id, 0);
    EXPECT_EQ(c.firma, QStringLiteral("Firma A"));
    EXPECT_EQ(c.oznaka, QString());  // a new row holds the empty text
    // The stored row holds unit -1, realised 0 and no specification.
    EXPECT_EQ(db.scalar(QStringLiteral("select id_radnje || '|' || realizovano || '|' || "
                                       "coalesce(cast(id_spec as text), 'NULL') from cekovi")),
              QStringLiteral("-1|0|NULL"));

    ListaCekova rows;
    Cekovi::UcitajCekove(db.connection, filter(), rows);
    ASSERT_EQ(rows.size(), 1);
    using K = Cekovi::Kolona;
    QStringList shown;
    // The text of each column from tekstKolone must equal what the list shows at the same column
    // index. An empty account or mark shows as a single space, and an unrealised cheque shows as
    // "(  )".
    for (const K k :
         {K::SerBr, K::BrRn, K::Firma, K::Ozn, K::DPrijema, K::DDospeca, K::Iznos, K::R}) {
        shown << Cekovi::tekstKolone(rows.rekord(0), k, serbian);
        EXPECT_EQ(rows.tekst(0, static_cast<int>(k), serbian), shown.last());
    }
    EXPECT_EQ(shown, (QStringList{"S1", " ", "Firma A", " ", "03.02.2026.", "05.03.2026.",
                                  "1.234,50", "(  )"}));

    const TCekovi procitan = rows.rekord(0);
    c.id_radnje = 2;
    c.iznos = 600;
    // Correcting the cheque to unit 2 fills c.oznaka with that unit's mark.
    EXPECT_EQ(Cekovi::izmeniCek(db.connection, db.transaction, procitan, c).tekst(), QString());
    EXPECT_EQ(c.oznaka, QStringLiteral("P2"));
    // An empty list of ids deletes nothing and is not refused.
    EXPECT_EQ(Cekovi::obrisiCekove(db.connection, db.transaction, {}).tekst(), QString());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi")), QStringLiteral("1"));
    EXPECT_EQ(Cekovi::obrisiCekove(db.connection, db.transaction, {c.id}).tekst(), QString());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi")), QStringLiteral("0"));
}

TEST(CekoviStatus, TotalsLine) {
    Cekovi::Zbir z;
    z.ukupno = 3;
    z.izabrano = 2;
    z.sve = 600;
    z.nerealizovano = 500;
    // The first value shown is nerealizovano and the second sve, each with two decimals and the
    // given separator.
    EXPECT_EQ(
        Cekovi::tekstStatusa(z, serbian),
        QStringLiteral("Broj selektovanih čekova = [2/3]       vrednost = [ 500,00 / 600,00 rsd ]"
                       "       realizovano/nerealizovano = [ 0,00 / 500,00 ]"));
    // pocetniStatus takes no separators: its zeros are written with dots, and it has no
    // realised/unrealised part.
    EXPECT_EQ(
        Cekovi::pocetniStatus(),
        QStringLiteral("Broj selektovanih čekova = [0/0]       vrednost = [ 0.00 / 0.00 rsd ]"));
    TCekovi c;
    EXPECT_EQ(Cekovi::tekstRealizacije(c), QStringLiteral(" Realizovano (NE)"));
    c.realizovano = true;
    c.d_realizacije = SqlDate::serialFromDate(QDate(2026, 4, 5));
    // A realised cheque's text adds the realisation date, day first, with a trailing dot.
    EXPECT_EQ(Cekovi::tekstRealizacije(c), QStringLiteral(" Realizovano (DA) na dan 05.04.2026."));
}

}  // namespace
