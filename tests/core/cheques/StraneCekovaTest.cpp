/*
 * Tests that StraneCekova, read through repeated ucitaj calls, builds the same ListaCekova as
 * Cekovi::UcitajCekove reads in one call, with the same order, numbering and marks, and that
 * saberi gives the count and total in one statement. The fixture migrates a fresh database,
 * inserts a firm, shop, bank and eleven cheques whose due dates tie in threes, marks one cheque as
 * returned and one as part of a series, commits, and opens the filter wide. The second test
 * inserts cheques between two ucitaj calls to check that none comes twice or appears when the
 * caller already holds it.
 */
#include <gtest/gtest.h>

#include "core/cheques/Cekovi.h"
#include "core/cheques/ListaCekova.h"
#include "core/cheques/StraneCekova.h"
#include "core/data/Migracije.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"

namespace {

class StraneCekovaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables come from the migrations, so they must run before any insert; ASSERT ends
        // SetUp on failure.
        ASSERT_TRUE(Migracije::PrimeniMigracije(db.connection, db.transaction));
        db.connection.execDirect(
            QStringLiteral("insert into firme (id, naziv) values (1, 'Firma');"
                           "insert into radnje (id, oznaka, id_firme) values (1, 'P1', 1);"
                           "insert into banke (id, naziv) values (1, 'Banka')"));
        // Eleven cheques, three due on each day but the last: ties the pages
        // must cut through.
        for (int i = 0; i < 11; ++i) {
            // i / 3 gives due days 1,1,1,2,2,2,3,3,3,4,4, so the last day has two. Amounts run 10
            // to 20, a total of 165. Only cheque 4 is realized.
            ids.push_back(TestCek()
                              .prijem(QDate(2026, 2, 1))
                              .dospece(QDate(2026, 3, 1 + i / 3))
                              .serBr(QStringLiteral("P%1").arg(i))
                              .iznos(10 + i)
                              .realizovano(i == 4)
                              .upisi(db.connection));
        }
        // ids[2] gets a returned row, and ids[5] is entry 2 of series 7, whose broj is 3; the
        // first test expects the label "2/3" from these.
        db.connection.execDirect(
            QStringLiteral("insert into vraceni_cekovi (id_ceka, d_vracanja, razlog) values "
                           "(%1, 2461100.5, 1);"
                           "insert into serije (id, broj, d_unosa) values (7, 3, 2461100.5);"
                           "insert into cekovi_serije (id_ceka, id_serije, redni_broj) values "
                           "(%2, 7, 2)")
                .arg(ids[2])
                .arg(ids[5]));
        // The rows are committed before any read starts.
        db.transaction.commitRetaining();
        // Realized cheques are included, and both date ranges span every inserted date.
        sve.samoNerealizovani = false;
        sve.dpOD = sve.ddOD = QDate(2000, 1, 1);
        sve.dpDO = sve.ddDO = QDate(2030, 12, 31);
    }

    // Collects the ids in row order and checks that each row's broj is its position plus one, so
    // numbering must carry on across pages.
    std::vector<qint64> redom(const ListaCekova& l) {
        std::vector<qint64> out;
        for (int r = 0; r < l.size(); ++r) {
            out.push_back(l.id(r));
            EXPECT_EQ(l.broj(r), r + 1);
        }
        return out;
    }

    TestDatabase db;
    std::vector<qint64> ids;
    Cekovi::Filter sve;
};

// Read a page at a time, the list is the one read whole, in its order, each
// row once and numbered on, with the marks beside its returned and series
// cheques; its count and total come in one statement.
TEST_F(StraneCekovaTest, PagesGiveTheWholeListInItsOrderOnce) {
    ListaCekova cela;
    Cekovi::UcitajCekove(db.connection, sve, cela);
    ASSERT_EQ(cela.size(), 11);
    // With pages of 3 the cuts fall between due days; pages of 1, 2 and 4 cut through ties. With
    // 0, as the second test shows, one call reads to the end.
    for (const int strana : {1, 2, 3, 4, 0}) {
        SCOPED_TRACE(strana);
        StraneCekova strane(sve);
        ListaCekova lista;
        StraneCekova::Oznake oznake;
        int koraka = 0;
        // koraka caps the loop at 20 calls, so a StraneCekova that never reaches kraj fails
        // instead of hanging; pages of 1 need about 11 calls.
        while (!strane.kraj() && koraka++ < 20) {
            // The fourth argument is the number given to the first new row, which continues the
            // list.
            strane.ucitaj(db.connection, lista, strana, lista.size() + 1, {}, oznake);
        }
        EXPECT_EQ(redom(lista), redom(cela));
        // The marks build up over all the pages: exactly one returned cheque and one series label.
        EXPECT_EQ(oznake.vraceni.value(ids[2]), VraceniCekovi::Stanje::Neizmiren);
        EXPECT_EQ(oznake.vraceni.size(), 1);
        EXPECT_EQ(oznake.serije.value(ids[5]), QStringLiteral("2/3"));
        EXPECT_EQ(oznake.serije.size(), 1);
    }
    const StraneCekova::Zbir z = StraneCekova::saberi(db.connection, sve);
    EXPECT_EQ(z.broj, 11);
    // 11 × 10 + (0 + … + 10) = 165.
    EXPECT_DOUBLE_EQ(z.iznos, 11 * 10 + 55);
    Cekovi::Filter otvoreni = sve;
    otvoreni.samoNerealizovani = true;
    // Only cheque 4 is realized, so the unrealized filter leaves 10.
    EXPECT_EQ(StraneCekova::saberi(db.connection, otvoreni).broj, 10);
}

// A cheque entered after the first page, due further down, comes with a
// later page; one the window already put on the list itself does not come
// again.
TEST_F(StraneCekovaTest, AChequeEnteredMeanwhileComesOnceOrNotAgain) {
    StraneCekova strane(sve);
    ListaCekova lista;
    StraneCekova::Oznake oznake;
    // The first page holds four rows, numbered from 1.
    strane.ucitaj(db.connection, lista, 4, 1, {}, oznake);
    ASSERT_EQ(lista.size(), 4);
    const qint64 drugi = TestCek()
                             .prijem(QDate(2026, 2, 1))
                             .dospece(QDate(2026, 3, 1))
                             .serBr(QStringLiteral("N2"))
                             .upisi(db.connection);
    const qint64 svoj = TestCek()
                            .prijem(QDate(2026, 2, 1))
                            .dospece(QDate(2026, 3, 2))
                            .serBr(QStringLiteral("N1"))
                            .upisi(db.connection);
    db.transaction.commitRetaining();
    // svoj goes in the fifth argument and must stay off the list, while drugi, which is not
    // passed, must appear.
    strane.ucitaj(db.connection, lista, 0, lista.size() + 1, {svoj}, oznake);
    EXPECT_TRUE(strane.kraj());
    std::vector<qint64> procitani = redom(lista);
    // The eleven fixture cheques plus drugi.
    EXPECT_EQ(procitani.size(), 12U);
    EXPECT_EQ(std::count(procitani.begin(), procitani.end(), drugi), 1);
    EXPECT_EQ(std::count(procitani.begin(), procitani.end(), svoj), 0);
    // After sorting, unique returning end means no id appears twice.
    std::sort(procitani.begin(), procitani.end());
    EXPECT_EQ(std::unique(procitani.begin(), procitani.end()), procitani.end());
}

}  // namespace
