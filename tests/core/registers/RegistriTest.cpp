/*
 * Checks the register layer. ListaRacuna turns an account list into one stored text and back,
 * filtrirajStavke narrows a pick list by typed text, and Registri adds, reads, corrects and
 * deletes firms, units and banks on a TestDatabase. Each correction is given the record as read
 * and the record as edited. It writes only while the stored row still matches the one read;
 * otherwise it returns an Odbijanje whose text names the change. A deletion returns an empty text
 * when it succeeds and the reason when it is refused.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/common/Error.h"
#include "core/registers/ListaRacuna.h"
#include "core/registers/Pretraga.h"
#include "core/registers/Registri.h"
#include "support/TestDatabase.h"

namespace {

TEST(ListaRacuna, EncodesWithCrLfAndDecodesTolerantly) {
    // Every entry, including the last, is followed by CR LF. So an empty list gives an empty
    // string, and a list of one empty entry gives a bare CR LF.
    EXPECT_EQ(ListaRacuna::kodiraj({}), QString());
    EXPECT_EQ(ListaRacuna::kodiraj({"A", "B"}), QStringLiteral("A\r\nB\r\n"));
    EXPECT_EQ(ListaRacuna::kodiraj({""}), QStringLiteral("\r\n"));
    struct Case {
        const char* stored;
        QStringList entries;
    };
    // Decoding takes CR LF, LF or a lone CR as one break and drops only the empty piece after a
    // final break. "A\n\r\nB" is LF then CR LF, which gives A, an empty entry and B. Spaces inside
    // an entry are kept.
    const Case cases[] = {
        {"", {}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\r\nB", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\rB", {"A", "B"}},
        {"A\n\r\nB", {"A", "", "B"}},
        {"\r\n", {""}},
        {" 160-1 \r\n", {" 160-1 "}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListaRacuna::dekodiraj(QString::fromLatin1(c.stored)), c.entries) << c.stored;
    }
}

// The filter matches text anywhere in the name and ignores case. It treats a decomposed letter
// like its composed form and a non-breaking space like a space, and it matches Latin against
// Cyrillic in either direction. The first item "<sve>" is filtered like the rest, so an empty
// filter keeps everything and "<" keeps only that item.
TEST(Pretraga, FiltersByContainedTextInAnyCaseAndEitherScript) {
    const std::vector<StavkaPretrage> all{
        {"<sve>", -1}, {"Banka Sever", 1}, {"URBAN market", 2}, {"Čačanska banka", 3},
        {"ABAN", 4},   {"Pošta", 5},       {"Žitopromet", 6},   {"ЉУБОВИЈА промет", 7}};
    struct Case {
        const char* filter;
        std::vector<qint64> ids;
    };
    const Case cases[] = {
        {"", {-1, 1, 2, 3, 4, 5, 6, 7}},
        {"ban", {1, 2, 3, 4}},
        {"BAN", {1, 2, 3, 4}},
        {"čač", {3}},
        {"ČAČ", {3}},
        {"š", {5}},
        {"c\u030Ca\u010D", {3}},  // č decomposed
        {"banka\u00A0sever", {1}},
        {"xyz", {}},
        {"<", {-1}},
        {"Житопромет", {6}},
        {"жито", {6}},
        {"ljubovija", {7}},
        {"LJUBOV", {7}},
        {"Љубовија", {7}},
        {"промет", {6, 7}},
        {"чачанска", {3}},
        {"банк", {1, 3}},
    };
    // The Cyrillic "банк" finds Banka Sever and Čačanska banka but not URBAN market or ABAN, which
    // contain only "ban".
    for (const Case& c : cases) {
        std::vector<qint64> ids;
        for (const StavkaPretrage& s : filtrirajStavke(all, QString::fromUtf8(c.filter))) {
            ids.push_back(s.id);
        }
        EXPECT_EQ(ids, c.ids) << c.filter;
    }
}

// Each test starts from one firm, one unit of that firm and one bank. The firm has two accounts,
// and position 1, the second account, is selected. The new ids are kept for the tests.
class RegistriTest : public ::testing::Test {
protected:
    void SetUp() override {
        firma = Registri::dodajFirmu(db.connection, db.transaction,
                                     {0, "Firma", "Adresa", "Mesto", {"160-1", "170-2"}, 1});
        jedinica = Registri::dodajJedinicu(db.connection, db.transaction,
                                           {0, "Radnja", "", "", "R1", "W", firma});
        banka = Registri::dodajBanku(db.connection, db.transaction,
                                     {0, "Banka", "Beograd", "908-16001-11"});
    }
    TestDatabase db;
    qint64 firma = 0, jedinica = 0, banka = 0;
};

// A correction from a dialog filled before another clerk changed or deleted
// the record writes nothing and names what changed.
TEST_F(RegistriTest, ACorrectionOfARecordChangedMeanwhileWritesNothing) {
    // The three snapshots stand for dialogs opened before the changes below, and each edit differs
    // from its snapshot in one field.
    const Registri::Firma firmaProcitana = Registri::procitajFirmu(db.connection, firma);
    Registri::Firma f = firmaProcitana;
    f.naziv = QStringLiteral("Firma d.o.o.");
    Registri::Firma drugaIzmena = firmaProcitana;
    drugaIzmena.mesto = QStringLiteral("Niš");
    const Registri::Jedinica jedinicaProcitana{jedinica, "Radnja", "", "", "R1", "W", firma};
    Registri::Jedinica j = jedinicaProcitana;
    j.oznaka = QStringLiteral("R2");
    const Registri::Banka bankaProcitana{banka, "Banka", "Beograd", "908-16001-11"};
    Registri::Banka b = bankaProcitana;
    b.mesto = QStringLiteral("Novi Sad");
    // Meanwhile another clerk's corrections.
    EXPECT_EQ(Registri::izmeniFirmu(db.connection, db.transaction, firmaProcitana, f).tekst(),
              QString());
    db.connection.execDirect(
        QStringLiteral("update radnje set ozn_wings='W2'; update banke set br_rn='908-2'"));
    // Commits the direct updates so that the calls below read them as stored.
    db.transaction.commitRetaining();
    // Every refusal must be of the Promenjeno kind; the lambda passes its text on to the
    // comparison.
    const auto refused = [](const Odbijanje& odbijanje) {
        EXPECT_EQ(odbijanje.vrsta(), Odbijanje::Vrsta::Promenjeno);
        return odbijanje.tekst();
    };
    // The firm edit changes mesto, yet it is refused over naziv, the column the first correction
    // changed. Any column that differs from the snapshot refuses the whole edit, and the message
    // shows the value that was read and the one now stored.
    EXPECT_EQ(
        refused(Registri::izmeniFirmu(db.connection, db.transaction, firmaProcitana, drugaIzmena)),
        QStringLiteral("Naziv je u međuvremenu promenjen: Firma → Firma d.o.o. Izmena "
                       "nije upisana; osvežite listu."));
    EXPECT_EQ(
        refused(Registri::izmeniJedinicu(db.connection, db.transaction, jedinicaProcitana, j)),
        QStringLiteral("Oznaka za Wings je u međuvremenu promenjena: W → W2. Izmena nije "
                       "upisana; osvežite listu."));
    EXPECT_EQ(refused(Registri::izmeniBanku(db.connection, db.transaction, bankaProcitana, b)),
              QStringLiteral("Broj računa je u međuvremenu promenjen: 908-16001-11 → 908-2. "
                             "Izmena nije upisana; osvežite listu."));
    // None of the refused edits reached the rows; mesto and oznaka keep their first values.
    EXPECT_EQ(db.scalar(QStringLiteral("select mesto from firme")), QStringLiteral("Mesto"));
    EXPECT_EQ(db.scalar(QStringLiteral("select oznaka from radnje")), QStringLiteral("R1"));
    EXPECT_EQ(db.scalar(QStringLiteral("select mesto from banke")), QStringLiteral("Beograd"));
    db.connection.execDirect(QStringLiteral("delete from banke"));
    db.transaction.commitRetaining();
    // A row that is gone is refused with its own sentence rather than with a list of changes.
    EXPECT_EQ(refused(Registri::izmeniBanku(db.connection, db.transaction, bankaProcitana, b)),
              QStringLiteral("Banka je u međuvremenu obrisana. Izmena nije upisana; osvežite "
                             "listu."));
    // From what is there now, the correction goes through.
    drugaIzmena = Registri::procitajFirmu(db.connection, firma);
    const Registri::Firma sada = drugaIzmena;
    drugaIzmena.mesto = QStringLiteral("Niš");
    // Read again, the snapshot matches the row, so the same change of mesto is now written.
    EXPECT_EQ(Registri::izmeniFirmu(db.connection, db.transaction, sada, drugaIzmena).tekst(),
              QString());
    EXPECT_EQ(db.scalar(QStringLiteral("select mesto from firme")), QStringLiteral("Niš"));
}

// The firm row keeps the selected account in br_rn, the whole list in lista_rn in ListaRacuna's
// form, and the selected position in id_rn. With position 1, br_rn is 170-2.
TEST_F(RegistriTest, FirmStoresItsAccountListTogether) {
    EXPECT_EQ(
        db.scalar(QStringLiteral("select br_rn || '|' || lista_rn || '|' || id_rn from firme")),
        QStringLiteral("170-2|160-1\r\n170-2\r\n|1"));
    Registri::Firma f = Registri::procitajFirmu(db.connection, firma);
    EXPECT_EQ(f.racuni, (QStringList{"160-1", "170-2"}));
    EXPECT_EQ(f.idRn, 1);
    const Registri::Firma procitana = f;
    f.id = firma;
    f.racuni.clear();
    // An empty list with position -1 is stored as an empty br_rn, an empty lista_rn and an id_rn
    // of -1.
    f.idRn = -1;
    EXPECT_EQ(Registri::izmeniFirmu(db.connection, db.transaction, procitana, f).tekst(),
              QString());
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select '[' || br_rn || '][' || lista_rn || ']' || id_rn from firme")),
              QStringLiteral("[][]-1"));
    // A position outside the stored list selects nothing.
    db.connection.execDirect(QStringLiteral("update firme set lista_rn='A\nB', id_rn=5"));
    // Position 5 in a two-entry list reads back as -1, while the list itself is still decoded from
    // its LF breaks.
    EXPECT_EQ(Registri::procitajFirmu(db.connection, firma).idRn, -1);
    EXPECT_EQ(Registri::procitajFirmu(db.connection, firma).racuni, (QStringList{"A", "B"}));
}

// A record that a cheque or a specification points to cannot be deleted, and the refusal names the
// kind of row that holds it.
TEST_F(RegistriTest, DeletionsRefuseRecordsInUse) {
    // A cheque (even realised) keeps the firm, its unit and its bank.
    db.connection.execDirect(QStringLiteral("insert into cekovi (id_firme, id_radnje, id_banke, "
                                            "realizovano) values (%1, %2, %3, 1)")
                                 .arg(firma)
                                 .arg(jedinica)
                                 .arg(banka));
    EXPECT_EQ(Registri::obrisiFirmu(db.connection, db.transaction, firma).tekst(),
              QStringLiteral("Firmu nije moguće obrisati jer ima povezane čekove."));
    EXPECT_EQ(Registri::obrisiJedinicu(db.connection, db.transaction, jedinica).tekst(),
              QStringLiteral("Poslovnu jedinicu nije moguće obrisati jer ima povezane čekove."));
    EXPECT_EQ(Registri::obrisiBanku(db.connection, db.transaction, banka).tekst(),
              QStringLiteral("Banku nije moguće obrisati jer ima povezane čekove."));
    // The cheque is removed so that the checks below see only the specification.
    db.connection.execDirect(QStringLiteral("delete from cekovi"));

    // A specification keeps its firm, and a bank that is only its receiving bank.
    db.connection.execDirect(
        QStringLiteral(
            "insert into specifikacije (id_firme, id_trasata, id_prijemno) values (%1, 99, %2)")
            .arg(firma)
            .arg(banka));
    EXPECT_EQ(Registri::obrisiFirmu(db.connection, db.transaction, firma).tekst(),
              QStringLiteral("Firmu nije moguće obrisati jer ima povezane specifikacije."));
    EXPECT_EQ(Registri::obrisiBanku(db.connection, db.transaction, banka).tekst(),
              QStringLiteral("Banku nije moguće obrisati jer ima povezane specifikacije."));
    // Both refusals left the firm and the bank in place, one row each, which concatenates to "11".
    EXPECT_EQ(
        db.scalar(QStringLiteral(
            "select cast((select count(*) from firme) as text) || (select count(*) from banke)")),
        QStringLiteral("11"));
    // A unit goes even while specifications of its firm exist.
    EXPECT_EQ(Registri::obrisiJedinicu(db.connection, db.transaction, jedinica).tekst(), QString());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from radnje")), QStringLiteral("0"));
}

// Deleting a firm also deletes its own units and no others, so unit R3 of the other firm stays.
TEST_F(RegistriTest, FirmGoesWithItsUnits) {
    const qint64 other =
        Registri::dodajFirmu(db.connection, db.transaction, {0, "Druga", "", "", {}, -1});
    Registri::dodajJedinicu(db.connection, db.transaction, {0, "R2", "", "", "", "", firma});
    Registri::dodajJedinicu(db.connection, db.transaction, {0, "R3", "", "", "", "", other});
    EXPECT_EQ(Registri::obrisiFirmu(db.connection, db.transaction, firma).tekst(), QString());
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(naziv) from radnje")),
              QStringLiteral("R3"));
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(naziv) from firme")),
              QStringLiteral("Druga"));
    // Committed: a second connection sees it.
    Connection other2;
    // A new Connection on the same database file sees one unit, so obrisiFirmu committed the
    // deletion itself.
    other2.setDatabaseName(db.path());
    Query check(other2);
    check.setSql(QStringLiteral("select count(*) from radnje"));
    check.open();
    EXPECT_EQ(check.asInteger(0), 1);
}

}  // namespace
