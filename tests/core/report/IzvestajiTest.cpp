/*
 * Checks the report layer. Izvestaji builds ReportData from the database for specifications,
 * cheque lists, recapitulations and returned cheques, and ReportEngine lays a ReportTemplate out
 * with that data. The shipped .lrf templates are checked against both. A ReportData holds named
 * datasets, with frDBDataSet1 as the master, and a details function that returns the rows under
 * one master row. The fixture fills firms, units, banks, specifications and cheques; tests apply
 * migrations and record returns as they need them. The last test checks every template against the
 * report descriptions and docs/report-format.md.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <set>
#include "core/data/Migracije.h"
#include "core/data/Query.h"

#include "core/print/Izvestaji.h"
#include "core/print/Virmani.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportExpression.h"
#include "core/report/ReportTemplate.h"
#include "core/returns/VraceniCekovi.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"

namespace {

// The fixture dates its specifications and cheques from this day, and the engines use it as today.
const QDate danas(2026, 6, 15);

// One firm with two units, two banks, two specifications of the firm and one
// of another firm.
class IzvestajiTest : public ::testing::Test {
protected:
    // Firm 1 has units 1 and 2. Every specification has bank 1 as trasat and bank 2 as prijemno.
    // spec2 is dated 40 days back, on 6 May 2026, which falls outside June.
    void SetUp() override {
        db.connection.execDirect(QStringLiteral(
            "insert into firme (id, naziv, mesto, br_rn) values (1, 'Firma Č', 'Niš', '160-1-11'), "
            "(2, 'Druga', 'Bor', '170-2-22');"
            "insert into radnje (id, naziv, oznaka, id_firme) values (1, 'Prodavnica 1', 'P1', 1), "
            "(2, 'Prodavnica 2', 'P2', 1);"
            "insert into banke (id, naziv, mesto, br_rn) values (1, 'Trasat', 'Beograd', "
            "'908-1'), (2, 'Prijemna', 'Novi Sad', '908-2');"));
        spec1 = spec(1, 1, 2, danas);
        spec2 = spec(1, 1, 2, danas.addDays(-40));
        spec3 = spec(2, 1, 2, danas);
        // Unit 1: five cheques, two of them in spec1; unit 2: one in spec1.
        cek(1, spec1, 100);
        cek(1, spec1, 250);
        cek(1, spec2, 1000);
        // Cheques outside a specification are left unrealised. In insertion order, the seven
        // cheques are worth 100, 250, 1000, 7, 9, 40 and 5.
        cek(1, 0, 7);
        cek(1, 0, 9);
        cek(2, spec1, 40);
        cek(2, spec3, 5);
    }
    // Inserts a specification numbered 7 with zero value and a due date equal to its date, then
    // returns the new row id.
    qint64 spec(qint64 firma, qint64 trasat, qint64 prijemno, const QDate& datum) {
        Query q(db.connection);
        q.setSql(
            QStringLiteral("insert into specifikacije (br, id_firme, id_trasata, "
                           "id_prijemno, datum, vrednost, dospece) values (7, :f, :t, :p, "
                           ":d, 0, :d)"));
        q.bindInt(QStringLiteral("f"), firma);
        q.bindInt(QStringLiteral("t"), trasat);
        q.bindInt(QStringLiteral("p"), prijemno);
        q.bindDate(QStringLiteral("d"), datum);
        q.exec();
        return Query::lastInsertRowId(db.connection);
    }
    // Writes a cheque received and due today with no account; it is realised exactly when it
    // belongs to a specification.
    qint64 cek(int radnja, qint64 idSpec, double iznos) {
        return TestCek()
            .radnja(radnja)
            .iznos(iznos)
            .prijem(danas)
            .dospece(danas)
            .racun(std::nullopt)
            .spec(idSpec)
            .realizovano(idSpec != 0)
            .upisi(db.connection);
    }
    // Reads one cell by column name; the column must exist in the dataset.
    static QVariant at(const ReportDataset& d, int row, const char* column) {
        return d.rows()[row][d.column(QLatin1String(column))];
    }
    // Covers the given firm and the whole of June 2026, so danas falls inside the range and spec2
    // does not.
    Specifikacije::Filter filter(qint64 firma) const {
        Specifikacije::Filter f;
        f.idFirme = firma;
        f.od = QDate(2026, 6, 1);
        f.doDatuma = QDate(2026, 6, 30);
        return f;
    }

    TestDatabase db;
    qint64 spec1 = 0, spec2 = 0, spec3 = 0;
};

TEST_F(IzvestajiTest, SpecificationsFollowTheFilterAndBringTheirCheques) {
    // spec2 is out of the date range and spec3 of another firm: left out
    // though selected.
    const ReportData d = Izvestaji::specifikacije(db.connection, {spec1, spec2, spec3}, filter(1));
    const ReportDataset& master = d.datasets.at(QStringLiteral("frDBDataSet1"));
    ASSERT_EQ(master.size(), 1);
    EXPECT_EQ(at(master, 0, "firma").toString(), QStringLiteral("Firma Č"));
    EXPECT_EQ(at(master, 0, "trasat").toString(), QStringLiteral("Trasat"));
    EXPECT_EQ(at(master, 0, "pm_banka").toString(), QStringLiteral("Prijemna"));
    // BrojC counts spec1's cheques: 100 and 250 from unit 1 and 40 from unit 2.
    EXPECT_EQ(at(master, 0, "BrojC").toInt(), 3);
    // A corrected cheque keeps its place: the cheques come as entered, on
    // a server too (where the corrected row moves on the disk).
    db.connection.execDirect(QStringLiteral("update cekovi set br_rn='x' where iznos=100"));
    db.transaction.commitRetaining();
    // details is called after the update, and the corrected cheque must still come first, then
    // 250, then unit 2's cheque with oznaka P2.
    const ReportDataset cheques = d.details(master, 0);
    ASSERT_EQ(cheques.size(), 3);
    EXPECT_EQ(at(cheques, 0, "iznos").toDouble(), 100);
    EXPECT_EQ(at(cheques, 1, "iznos").toDouble(), 250);
    EXPECT_EQ(at(cheques, 2, "OZNAKA").toString(), QStringLiteral("P2"));
    // An empty id list is an empty report.
    EXPECT_EQ(Izvestaji::zbirnaSpecifikacija(db.connection, {}, filter(1))
                  .datasets.at(QStringLiteral("frDBDataSet1"))
                  .size(),
              0);
    // sqlSpecifikacija puts the ids in an in-list and the firm in a separate condition, each on
    // its own line.
    EXPECT_TRUE(Izvestaji::sqlSpecifikacija({3, 4}, filter(1), false)
                    .contains(QStringLiteral("where id in (3,4)\n and ID_FIRME=1\n")));
}

// Unit 1 has five cheques, but only 100 and 250 belong to spec1, which gives kol 2 and a value of
// 350.
TEST_F(IzvestajiTest, RecapitulationsCountOnlyTheSelectedCheques) {
    const ReportData d = Izvestaji::rekapitulacijaSpecifikacija(db.connection, {spec1}, 1);
    const ReportDataset& firma = d.datasets.at(QStringLiteral("frDBDataSet1"));
    ASSERT_EQ(firma.size(), 1);
    const ReportDataset units = d.details(firma, 0);
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(at(units, 0, "oznaka").toString(), QStringLiteral("P1"));
    EXPECT_EQ(at(units, 0, "kol").toInt(), 2);  // of its five cheques
    EXPECT_DOUBLE_EQ(at(units, 0, "vrednost").toDouble(), 350);
    EXPECT_EQ(at(units, 1, "kol").toInt(), 1);

    // The cheque list's recapitulation and list: chosen cheques received in range.
    const ReportData list = Izvestaji::listaCekova(db.connection, {1, 4, 6}, 1, danas, danas);
    EXPECT_EQ(list.details(list.datasets.at(QStringLiteral("frDBDataSet1")), 0).size(), 3);
    const ReportData outside =
        Izvestaji::listaCekova(db.connection, {1, 4, 6}, 1, danas.addDays(1), danas.addDays(9));
    EXPECT_EQ(outside.details(outside.datasets.at(QStringLiteral("frDBDataSet1")), 0).size(), 0);
    const ReportData rekap =
        Izvestaji::rekapitulacijaCekova(db.connection, {1, 4, 6}, 1, danas, danas);
    // Grouped by unit, unit 1 holds the cheques of 100 and 7, giving kol 2 and 107; unit 2's
    // cheque of 40 makes the second row.
    const ReportDataset byUnit =
        rekap.details(rekap.datasets.at(QStringLiteral("frDBDataSet1")), 0);
    ASSERT_EQ(byUnit.size(), 2);
    EXPECT_EQ(at(byUnit, 0, "kol").toInt(), 2);
    EXPECT_DOUBLE_EQ(at(byUnit, 0, "vrednost").toDouble(), 107);
    EXPECT_EQ(at(byUnit, 0, "naziv").toString(), QStringLiteral("Firma Č"));
}

TEST_F(IzvestajiTest, TheShippedTemplatesReadAndFill) {
    const QString folder = QStringLiteral(ORVAKS_TEMPLATES_DIR);
    // The first separator is the decimal one, so the spec total of 100 + 250 + 40 prints as
    // 390,00.
    const ReportEngine engine({QStringLiteral(","), QStringLiteral(".")}, danas);
    const ReportData specs = Izvestaji::specifikacije(db.connection, {spec1}, filter(1));
    const PreparedReport r =
        engine.prepare(ReportTemplate::load(folder + QStringLiteral("/spec.lrf")), specs);
    ASSERT_EQ(r.pageCount(), 1);
    const QString page = r.texts(0).join(QLatin1Char('|'));
    EXPECT_TRUE(page.contains(QStringLiteral("SPECIFIKACIJA ČEKOVA GRAĐANA br. 7")));
    EXPECT_TRUE(page.contains(QStringLiteral("Ukupno čekova: 3|390,00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Strana 1 od 1")));
    // Each remaining template gets the data of the report that prints it, and each must fit on one
    // page.
    for (const QString& file :
         {QStringLiteral("zbirna-spec.lrf"), QStringLiteral("zbirna-spec-po-jedinicama.lrf"),
          QStringLiteral("spec-cekova-lista.lrf")}) {
        const ReportTemplate t = ReportTemplate::load(folder + QLatin1Char('/') + file);
        const ReportData data =
            file == QLatin1String("zbirna-spec.lrf")
                ? Izvestaji::zbirnaSpecifikacija(db.connection, {spec1}, filter(1))
            : file == QLatin1String("spec-cekova-lista.lrf")
                ? Izvestaji::listaCekova(db.connection, {1, 2}, 1, danas, danas)
                : Izvestaji::rekapitulacijaSpecifikacija(db.connection, {spec1}, 1);
        EXPECT_EQ(engine.prepare(t, data).pageCount(), 1) << file.toStdString();
    }
}

// On A5 every report is laid out inside the page's printable width: no
// column runs off the paper.
TEST_F(IzvestajiTest, EveryReportFitsAnA5Page) {
    // Applied first, because the list below includes the returned-cheques report.
    ASSERT_TRUE(Migracije::PrimeniMigracije(db.connection, db.transaction));
    const QString folder = QStringLiteral(ORVAKS_TEMPLATES_DIR "/");
    const ReportEngine engine({QStringLiteral(","), QStringLiteral(".")}, danas);
    const std::pair<const char*, ReportData> reports[] = {
        {"spec.lrf", Izvestaji::specifikacije(db.connection, {spec1, spec2}, filter(1))},
        {"zbirna-spec.lrf", Izvestaji::zbirnaSpecifikacija(db.connection, {spec1}, filter(1))},
        {"zbirna-spec-po-jedinicama.lrf",
         Izvestaji::rekapitulacijaSpecifikacija(db.connection, {spec1}, 1)},
        {"spec-cekova-lista.lrf", Izvestaji::listaCekova(db.connection, {1, 2}, 1, danas, danas)},
        {"vraceni-cekovi.lrf",
         Izvestaji::vraceniCekovi(db.connection, 1, QDate(2026, 1, 1), QDate(2026, 12, 31))},
    };
    for (const auto& [file, data] : reports) {
        ReportTemplate t = ReportTemplate::load(folder + QLatin1String(file));
        // Orientation is read before naPapir, which must keep it. A landscape template becomes 210
        // by 148 and a portrait one 148 by 210.
        const bool landscape = t.pageSize.width() > t.pageSize.height();
        t.naPapir({148, 210});
        EXPECT_EQ(t.pageSize, landscape ? QSizeF(210, 148) : QSizeF(148, 210)) << file;
        const PreparedReport r = engine.prepare(t, data);
        // The bounds are widened by 0.01 so that an item ending exactly on a margin does not fail
        // through rounding.
        const double left = t.marginLeft - 0.01;
        const double right = t.pageSize.width() - t.marginRight + 0.01;
        int items = 0;
        for (const PreparedPage& page : r.pages) {
            for (const PreparedItem& item : page.items) {
                ++items;
                // Normalized so that an item drawn right to left or bottom to top still has its
                // left edge before its right edge.
                const QRectF rect = item.rect.normalized();
                // Lines have no height: compared by their ends.
                EXPECT_TRUE(rect.left() >= left && rect.right() <= right && rect.top() >= 0 &&
                            rect.bottom() <= t.pageSize.height())
                    << file << ": " << item.text.toStdString() << " at " << rect.left() << ".."
                    << rect.right();
            }
        }
        // At least one item must be checked; otherwise an empty layout would pass.
        EXPECT_GT(items, 0) << file;
    }
}

// Uses cheques 1 (100) and 2 (250) of spec1, returned on 16 and 17 June with reasons 1 and 3. Only
// cheque 2 is settled, on 20 June.
TEST_F(IzvestajiTest, TheReturnedChequesReport) {
    ASSERT_TRUE(Migracije::PrimeniMigracije(db.connection, db.transaction));
    // Two realised cheques of firm 1 returned in June, one of them settled.
    for (const auto& [cek, razlog] : {std::pair{1, 1}, {2, 3}}) {
        VraceniCekovi::Povracaj p;
        p.idCeka = cek;
        p.datum = danas.addDays(cek);
        p.razlog = razlog;
        ASSERT_EQ(VraceniCekovi::oznaciVracen(db.connection, db.transaction, p).tekst(), QString());
    }
    // Settles cheque 2; the second argument, 1, shows up in the report as naplaćen gotovinom.
    ASSERT_EQ(VraceniCekovi::izmiri(db.connection, db.transaction, 2, 1, danas.addDays(5)).tekst(),
              QString());
    const ReportData data =
        Izvestaji::vraceniCekovi(db.connection, 1, QDate(2026, 6, 1), QDate(2026, 6, 30));
    const ReportDataset rows = data.details(data.datasets.at(QStringLiteral("frDBDataSet1")), 0);
    ASSERT_EQ(rows.size(), 2);
    // The first row is the cheque of 100, which has no settlement date, so its d_izmirenja is a
    // null variant.
    EXPECT_DOUBLE_EQ(at(rows, 0, "iznos").toDouble(), 100);
    EXPECT_EQ(at(rows, 1, "razlog").toString(), QStringLiteral("neispravan potpis"));
    EXPECT_EQ(at(rows, 1, "izmirenje").toString(), QStringLiteral("naplaćen gotovinom"));
    EXPECT_FALSE(at(rows, 0, "d_izmirenja").isValid());

    const ReportEngine engine({QStringLiteral(","), QStringLiteral(".")}, danas);
    ReportTemplate t =
        ReportTemplate::load(QStringLiteral(ORVAKS_TEMPLATES_DIR) + "/vraceni-cekovi.lrf");
    // Period is a text object of the template, and its value is printed next to the heading.
    t.setText(QStringLiteral("Period"), QStringLiteral("jun"));
    const PreparedReport r = engine.prepare(t, data);
    ASSERT_EQ(r.pageCount(), 1);
    const QString page = r.texts(0).join(QLatin1Char('|'));
    EXPECT_TRUE(page.contains(QStringLiteral("VRAĆENI ČEKOVI|jun"))) << page.toStdString();
    // Reason 1 prints as nedovoljno sredstava beside the return date, and the total 350,00 covers
    // both cheques.
    EXPECT_TRUE(page.contains(QStringLiteral("16.06.2026.|nedovoljno sredstava")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("naplaćen gotovinom|20.06.2026.|250,00")));
    EXPECT_TRUE(page.contains(QStringLiteral("Ukupno vraćenih čekova: 2|350,00")));
}

// Every template shipped is printed by a description, every field of it
// names a column of its datasets, every object the program writes into is
// there, and docs/report-format.md lists the template with every column and
// object it uses.
TEST_F(IzvestajiTest, EveryShippedTemplateResolvesAndIsDocumented) {
    // Cheque 1 is marked returned so that the returned-cheques report has a row for the details
    // check below.
    ASSERT_TRUE(Migracije::PrimeniMigracije(db.connection, db.transaction));
    VraceniCekovi::Povracaj p;
    p.idCeka = 1;
    p.datum = danas;
    p.razlog = 1;
    ASSERT_EQ(VraceniCekovi::oznaciVracen(db.connection, db.transaction, p).tekst(), QString());
    const QDate od(2026, 1, 1);
    const QDate do_(2026, 12, 31);
    // One description for each report the program prints, including the payment orders. Each
    // description names its template (sablon), the texts and visibilities it sets, and how its
    // data is read.
    const Izvestaj izvestaji[] = {
        Izvestaji::izvestajSpecifikacija({spec1}, filter(1)),
        Izvestaji::izvestajZbirneSpecifikacije({spec1}, filter(1)),
        Izvestaji::izvestajRekapitulacijeSpecifikacija({spec1}, 1, od, do_),
        Izvestaji::izvestajListeCekova({1, 2}, 1, od, do_),
        Izvestaji::izvestajRekapitulacijeCekova({1, 2}, 1, od, do_),
        Izvestaji::izvestajVracenihCekova(1, od, do_),
        Virmani::izvestajNaloga(Virmani::nalozi(db.connection, {spec1}, filter(1)),
                                Virmani::PostavkeNaloga::iz(VrednostiOpcija(), {})),
    };
    QFile docFile(QStringLiteral(ORVAKS_REPORT_FORMAT_DOC));
    ASSERT_TRUE(docFile.open(QIODevice::ReadOnly));
    const QStringList doc = QString::fromUtf8(docFile.readAll()).split(QLatin1Char('\n'));
    // The table row that starts with the template's name.
    const auto docRow = [&doc](const QString& file) {
        const QString start = QStringLiteral("| `") + file + QStringLiteral("` |");
        for (const QString& line : doc) {
            if (line.startsWith(start)) {
                return line;
            }
        }
        return QString();
    };
    const QString folder = QStringLiteral(ORVAKS_TEMPLATES_DIR "/");
    std::set<QString> printed;
    for (const Izvestaj& izvestaj : izvestaji) {
        SCOPED_TRACE(izvestaj.sablon.toStdString());
        printed.insert(izvestaj.sablon);
        ReportTemplate t = ReportTemplate::load(folder + izvestaj.sablon);
        const QString row = docRow(izvestaj.sablon);
        EXPECT_FALSE(row.isEmpty()) << "not in docs/report-format.md";
        // setText and setVisible must not throw for the named object, and the name must appear in
        // backticks in the template's row.
        for (const auto& [name, text] : izvestaj.tekstovi) {
            EXPECT_NO_THROW(t.setText(name, text)) << name.toStdString();
            EXPECT_TRUE(row.contains(QLatin1Char('`') + name + QLatin1Char('`')))
                << name.toStdString();
        }
        for (const auto& [name, visible] : izvestaj.vidljivost) {
            EXPECT_NO_THROW(t.setVisible(name, visible)) << name.toStdString();
            EXPECT_TRUE(row.contains(QLatin1Char('`') + name + QLatin1Char('`')))
                << name.toStdString();
        }
        // Every dataset the report has, the details read for the first row.
        const ReportData data = izvestaj.podaci(db.connection);
        std::vector<ReportDataset> datasets;
        for (const auto& [name, dataset] : data.datasets) {
            datasets.push_back(dataset);
            if (data.details && dataset.size() > 0) {
                datasets.push_back(data.details(dataset, 0));
            }
        }
        for (const ReportTemplate::Band& band : t.bands) {
            for (const ReportTemplate::Object& object : band.objects) {
                // Unnamed objects are exempt, and named ones must be documented. Object names are
                // matched exactly, while column names are matched against the row regardless of
                // case.
                EXPECT_TRUE(object.name.isEmpty() ||
                            row.contains(QLatin1Char('`') + object.name + QLatin1Char('`')))
                    << object.name.toStdString() << " not in the documentation";
                for (const QString& column : ReportExpression::columns(object.text)) {
                    const bool known =
                        std::any_of(datasets.begin(), datasets.end(),
                                    [&](const ReportDataset& d) { return d.column(column) >= 0; });
                    EXPECT_TRUE(known) << "[" << column.toStdString() << "] has no column";
                    EXPECT_TRUE(row.contains(QLatin1Char('`') + column + QLatin1Char('`'),
                                             Qt::CaseInsensitive))
                        << "[" << column.toStdString() << "] not in the documentation";
                }
            }
        }
        // A fresh engine must lay the template out on at least one page with this data.
        EXPECT_GT(ReportEngine({QStringLiteral(","), QStringLiteral(".")}, danas)
                      .prepare(t, data)
                      .pageCount(),
                  0);
    }
    // Every template file in the folder must be printed by some description above, so no .lrf goes
    // unused.
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.lrf")}, QDir::Files)) {
        EXPECT_TRUE(printed.count(file)) << file.toStdString() << " is printed by no report";
    }
}

}  // namespace
