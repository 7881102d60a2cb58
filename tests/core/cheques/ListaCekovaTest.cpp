/*
 * Exercises ListaCekova, the in-memory cheque register that Cekovi::UcitajCekove fills from the
 * database. A fixture seeds firms, shops and 240 cheques whose values vary with the row number,
 * then loads them all. The tests compare each row's record and shown texts with
 * Cekovi::tekstKolone and check that poredaj orders row indexes as a stable sort of the shown
 * texts would. They also check that a failed load leaves the list and its generation untouched,
 * and that rows added with dodaj or changed with zameni read back, across many storage blocks too.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <numeric>

#include "core/cheques/Cekovi.h"
#include "core/cheques/ListaCekova.h"
#include "core/common/Error.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "support/TestDatabase.h"

namespace {

const Format::Separators serbian{QStringLiteral(","), QStringLiteral(".")};

// Takes realised cheques too and spans 1800 to 2200 for both receipt and due date, so only rows
// whose due date is NULL fall out.
Cekovi::Filter sve() {
    Cekovi::Filter f;
    f.samoNerealizovani = false;
    f.dpOD = f.ddOD = QDate(1800, 1, 1);
    f.dpDO = f.ddDO = QDate(2200, 1, 1);
    return f;
}

// A register that puts every column's order to the test: serials with
// Serbian letters and a character near the end of the basic plane, accounts
// with one beyond it, empty accounts and marks, firms without a name, dates of every day,
// month and year order, NULL and odd realised values, equal keys.
class ListaCekovaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Firm 5, which rows below refer to, has no row here; firms 3 and 4 have no shops, and
        // 'Apoteka' and 'apoteka' differ only in case.
        db.connection.execDirect(QStringLiteral(
            "insert into firme (id, naziv) values (1, 'Žitopromet'), (2, 'Apoteka'), (3, "
            "'apoteka'), (4, 'Čačak');"
            "insert into radnje (id, id_firme, oznaka) values (1, 1, 'P10'), (2, 1, 'P2'), (3, 2, "
            "''), (4, 2, 'Š1');"));
        // Twelve serial stems; each row appends i % 4 to the stem at i % 12, so rows 12 apart get
        // equal serials.
        const QStringList serije{"A1",
                                 "a1",
                                 "Č-7",
                                 "C-7",
                                 "Z",
                                 "Ⅻx",
                                 "\xef\xbf\xbd"
                                 "y",
                                 "10",
                                 "9",
                                 "",
                                 "ž",
                                 "zz"};
        Query q(db.connection);
        q.setSql(QStringLiteral(
            "insert into cekovi (id_firme, id_radnje, id_banke, iznos, d_prijema, d_dospeca, "
            "ser_br, br_rn, realizovano) values (:f, :r, 1, :i, :dp, :dd, :s, :b, :z)"));
        for (int i = 0; i < 240; ++i) {
            q.bindInt(QStringLiteral("f"), 1 + i % 5);  // firm 5 does not exist
            // Every seventh row from row 0 has no shop; the others cycle through shops 1 to 4, so
            // some rows pair a firm with another firm's shop.
            if (i % 7 == 0) {
                q.bindNull(QStringLiteral("r"));
            } else {
                q.bindInt(QStringLiteral("r"), 1 + i % 4);
            }
            // Row 1 gives 79.19; row 9 gives 71271 cents, negated to -712.71.
            q.bindDouble(QStringLiteral("i"),
                         (i % 9 == 0 ? -1 : 1) * ((i * 7919) % 2000003) / 100.0);
            // Days stay at most 28, so every month and year gives a valid date.
            q.bindDate(QStringLiteral("dp"), QDate(2019 + i % 4, 1 + i % 12, 1 + (i * 3) % 28));
            // Rows 0, 31, ..., 217, eight of the 240, get no due date, which is why 232 load.
            if (i % 31 == 0) {
                q.bindNull(QStringLiteral("dd"));
            } else {
                q.bindDate(QStringLiteral("dd"), QDate(2024 + i % 3, 1 + (i / 3) % 12, 1 + i % 28));
            }
            q.bindText(QStringLiteral("s"), serije[i % serije.size()] + QString::number(i % 4));
            // Account is NULL when i % 5 is 0, empty on 1, an emoji with a digit on 3, otherwise
            // "160-" and the row number.
            if (i % 5 == 0) {
                q.bindNull(QStringLiteral("b"));
            } else {
                q.bindText(QStringLiteral("b"), i % 5 == 1   ? QString()
                                                : i % 5 == 3 ? QStringLiteral("😀%1").arg(i % 3)
                                                             : QStringLiteral("160-%1").arg(i));
            }
            if (i % 11 == 0) {
                q.bindNull(QStringLiteral("z"));
            } else {
                // Realised is NULL every eleventh row, else 2 for multiples of 3, else 0 or 1 by
                // parity.
                q.bindInt(QStringLiteral("z"), i % 3 == 0 ? 2 : i % 2);
            }
            q.exec();
        }
        Cekovi::UcitajCekove(db.connection, sve(), lista);
    }

    TestDatabase db;
    ListaCekova lista;
};

TEST_F(ListaCekovaTest, RowsReadBackAsRecordsAndTexts) {
    ASSERT_EQ(lista.size(), 232);  // the eight without a due date pass no date filter
    using K = Cekovi::Kolona;
    for (int i = 0; i < lista.size(); ++i) {
        const TCekovi c = lista.rekord(i);
        // broj is one-based and follows the load order.
        EXPECT_EQ(lista.broj(i), i + 1);
        EXPECT_EQ(lista.id(i), c.id);
        for (const K k :
             {K::SerBr, K::BrRn, K::Firma, K::Ozn, K::DPrijema, K::DDospeca, K::Iznos, K::R}) {
            EXPECT_EQ(lista.tekst(i, static_cast<int>(k), serbian),
                      Cekovi::tekstKolone(c, k, serbian))
                << i << " " << static_cast<int>(k);
        }
        EXPECT_FALSE(c.br_rn.isEmpty());  // NULL and empty show a space
        EXPECT_FALSE(c.oznaka.isEmpty());
    }
    // Newest due date first, as the statement orders it.
    for (int i = 1; i < lista.size(); ++i) {
        EXPECT_GE(lista.rekord(i - 1).d_dospeca, lista.rekord(i).d_dospeca);
    }
    // One firm's name is one string, not a copy per row.
    std::vector<const QChar*> imena;
    for (int i = 0; i < lista.size(); ++i) {
        const TCekovi c = lista.rekord(i);
        if (c.id_firme == 1) {
            // The pointers are equal only when the rows share one QString buffer through Qt's
            // implicit sharing.
            imena.push_back(c.firma.constData());
        }
    }
    ASSERT_GT(imena.size(), 1u);
    EXPECT_TRUE(std::all_of(imena.begin(), imena.end(),
                            [&](const QChar* p) { return p == imena.front(); }));
}

TEST_F(ListaCekovaTest, EveryColumnSortsAsItsShownText) {
    // The reference: the shown texts themselves, sorted stably.
    std::vector<quint32> redovi(static_cast<std::size_t>(lista.size()));
    std::iota(redovi.begin(), redovi.end(), 0U);
    // With the input order unlike the load order, ties must keep the given order rather than fall
    // back to row number.
    std::reverse(redovi.begin(), redovi.begin() + 100);  // not the load order
    for (int kolona = 0; kolona < Cekovi::brojKolona; ++kolona) {
        for (const bool opadajuce : {false, true}) {
            std::vector<quint32> ocekivano = redovi;
            std::stable_sort(ocekivano.begin(), ocekivano.end(), [&](quint32 a, quint32 b) {
                const QString ta = lista.tekst(static_cast<int>(a), kolona, serbian);
                const QString tb = lista.tekst(static_cast<int>(b), kolona, serbian);
                // Swapping operands for descending order, instead of negating, keeps equal texts
                // in input order both ways.
                return opadajuce ? tb < ta : ta < tb;
            });
            std::vector<quint32> dobijeno = redovi;
            lista.poredaj(dobijeno, kolona, opadajuce, serbian);
            EXPECT_EQ(dobijeno, ocekivano)
                << "kolona " << kolona << (opadajuce ? " opadajuće" : "");
        }
    }
}

TEST_F(ListaCekovaTest, AFailedStatementLeavesTheListAndAddedRowsKeepTheirTexts) {
    const quint32 generacija = lista.generacija();
    // Without radnje the load statement fails.
    db.connection.execDirect(QStringLiteral("drop table radnje"));
    EXPECT_THROW(Cekovi::UcitajCekove(db.connection, sve(), lista), Error);
    EXPECT_EQ(lista.size(), 232);
    EXPECT_EQ(lista.generacija(), generacija);

    TCekovi c;
    c.id = 9999;
    // 70001 UTF-16 units, 140002 bytes.
    c.ser_br = QString(70000, QLatin1Char('x')) + QStringLiteral("ć");  // past 64 KB
    c.br_rn = QStringLiteral("160-1");
    c.firma = QStringLiteral("Nova");
    c.oznaka = QString();
    c.iznos = 12.5;
    // dodaj takes the record and its shown number and returns the new row's index.
    const int i = lista.dodaj(c, 241);
    EXPECT_EQ(lista.rekord(i).ser_br, c.ser_br);
    EXPECT_EQ(lista.rekord(i).oznaka, QString());  // as given, not a space
    // The Br column shows the number with a trailing dot.
    EXPECT_EQ(lista.tekst(i, static_cast<int>(Cekovi::Kolona::Br), serbian),
              QStringLiteral("241."));
    c.ser_br = QStringLiteral("kraći");
    // zameni swaps in a shorter serial; the row keeps its number 241.
    lista.zameni(i, c);
    EXPECT_EQ(lista.rekord(i).ser_br, QStringLiteral("kraći"));
    EXPECT_EQ(lista.broj(i), 241);
    // najduze over rows 0, 1 and the new row returns the longest serial among them.
    const ListaCekova::Najduze n = lista.najduze({0, 1, static_cast<quint32>(i)});
    EXPECT_EQ(n.serBr.size(), std::max({lista.rekord(0).ser_br.size(),
                                        lista.rekord(1).ser_br.size(), qsizetype{5}}));
}

// Rows and texts over many of the list's blocks, one text larger than a
// whole text block among them: each row reads back its own.
TEST(ListaCekova, RowsAndTextsReadBackAcrossBlocks) {
    ListaCekova lista;
    // Row 5000 holds 300001 characters; the others "S<i>-" and 40 x's.
    const auto serija = [](int i) {
        return i == 5000 ? QString(300000, QLatin1Char('d')) + QStringLiteral("đ")
                         : QStringLiteral("S%1-").arg(i) + QString(40, QLatin1Char('x'));
    };
    TCekovi c;
    c.br_rn = QStringLiteral("160-1");
    c.firma = QStringLiteral("Firma");
    for (int i = 0; i < 10000; ++i) {
        c.id = i + 1;
        c.ser_br = serija(i);
        c.iznos = i;
        // dodaj hands out indexes from 0 upward in order.
        ASSERT_EQ(lista.dodaj(c, i + 1), i);
    }
    for (int i = 0; i < lista.size(); ++i) {
        const TCekovi r = lista.rekord(i);
        ASSERT_EQ(r.ser_br, serija(i)) << i;
        ASSERT_EQ(r.id, i + 1);
        ASSERT_EQ(r.iznos, i);
    }
}

}  // namespace
