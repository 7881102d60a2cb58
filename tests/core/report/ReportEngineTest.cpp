/*
 * Runs the report pipeline from start to finish. A template is parsed from XML bands and filled by
 * ReportEngine with in-memory datasets. The result is a PreparedReport of positioned text items
 * per page, which the tests check by page count, by page texts and by item rectangles. The helpers
 * build a template around given bands, build master rows plus a callback that yields each master's
 * detail rows, and fix the engine to Serbian separators and 5 March 2026 so that dates and totals
 * print predictably. Other tests cover template load errors, page-range parsing and the PDF
 * writer, whose output is read back with pdftotext.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "core/common/Error.h"
#include "core/report/PageList.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportPainter.h"
#include "support/TempFolder.h"

namespace {

// The decimal comma comes first and the grouping dot second, so 40 details of 1.5 print as 60,00.
const Format::Separators serbian{QStringLiteral(","), QStringLiteral(".")};

// Unless a page element is passed, the bands go into a report with an A5 page and 10 mm top and
// bottom margins.
ReportTemplate parsed(const QString& bands,
                      const QString& page = QStringLiteral("<page size=\"A5\" marginTop=\"10\" "
                                                           "marginBottom=\"10\"/>")) {
    return ReportTemplate::parse(
        (QStringLiteral("<report title=\"Proba\">") + page + bands + QStringLiteral("</report>"))
            .toUtf8(),
        QStringLiteral("proba.lrf"));
}

// Masters with ids and names, each with `perMaster` details of amount 1.5.
ReportData data(int masters, int perMaster) {
    // The master rows are (m, "Firma m") for m = 1..masters; zero masters leaves the columns in
    // place with no rows.
    std::vector<ReportDataset::Row> rows;
    for (int m = 1; m <= masters; ++m) {
        rows.push_back({qlonglong(m), QStringLiteral("Firma %1").arg(m)});
    }
    ReportData d;
    d.datasets[QStringLiteral("frDBDataSet1")] =
        ReportDataset({QStringLiteral("id"), QStringLiteral("naziv")}, rows);
    // The detail rows come from this callback, which is called with the master dataset and a row
    // index. Each detail copies the master's column 0 into id_spec, so data(1, 3) gives three rows
    // of 1.5 for master 1.
    d.details = [perMaster](const ReportDataset& master, int row) {
        std::vector<ReportDataset::Row> details;
        for (int i = 1; i <= perMaster; ++i) {
            details.push_back({master.rows()[row][0], QStringLiteral("S%1").arg(i), 1.5});
        }
        return ReportDataset(
            {QStringLiteral("id_spec"), QStringLiteral("ser_br"), QStringLiteral("iznos")},
            details);
    };
    return d;
}

// With a fixed report date, [DATE] prints as 05.03.2026. in every test.
PreparedReport prepare(const ReportTemplate& t, const ReportData& d) {
    return ReportEngine(serbian, QDate(2026, 3, 5)).prepare(t, d);
}

// Most tests use these bands: a page header with [DATE], one master band per row, a detail header
// marked to repeat, detail lines numbered by [LINE] with right-aligned amounts, a per-master
// footer with [COUNT] and [SUM], a summary with the grand sum, and a page footer with [PAGE] of
// [PAGES]. The objects named "ime" and "ukupno" are the targets for setText and setVisible.
const QString listBands = QStringLiteral(
    "<band type=\"pageHeader\" height=\"8\"><text x=\"0\" y=\"0\" width=\"100\" "
    "height=\"8\">Zaglavlje "
    "[DATE]</text></band>"
    "<band type=\"masterData\" dataset=\"frDBDataSet1\" height=\"8\"><text name=\"ime\" x=\"0\" "
    "y=\"0\" width=\"100\" height=\"8\">[naziv]</text></band>"
    "<band type=\"detailHeader\" height=\"6\" repeat=\"true\"><text x=\"0\" y=\"0\" width=\"50\" "
    "height=\"6\">Ser.br. za [naziv]</text></band>"
    "<band type=\"detailData\" dataset=\"frDBDataSet2\" height=\"6\"><text x=\"0\" y=\"0\" "
    "width=\"40\" height=\"6\">[LINE]. [ser_br]</text><text x=\"40\" y=\"0\" width=\"40\" "
    "height=\"6\" align=\"right\">[iznos:#,##0.00]</text></band>"
    "<band type=\"detailFooter\" height=\"6\"><text name=\"ukupno\" x=\"0\" y=\"0\" width=\"80\" "
    "height=\"6\">Ukupno [COUNT]: [SUM(iznos):#,##0.00]</text></band>"
    "<band type=\"summary\" height=\"6\"><text x=\"0\" y=\"0\" width=\"80\" height=\"6\">Sve: "
    "[SUM(iznos):#,##0.00]</text></band>"
    "<band type=\"pageFooter\" height=\"6\"><text x=\"0\" y=\"0\" width=\"80\" height=\"6\">Strana "
    "[PAGE] od [PAGES]</text></band>");

TEST(ReportEngine, PageBreaksRepeatHeadersAndTotalEachMaster) {
    // A5 is 210 mm high: 190 mm between the margins, 6 for the footer, 8 for
    // the header: 176 mm of bands.
    const PreparedReport r = prepare(parsed(listBands), data(1, 40));
    // The bands need 8 for the master, 6 for the detail header and 40 details of 6 mm, which is
    // 254 mm. That is more than the 176 mm a page leaves, so the list spills over, and the test
    // expects exactly two pages.
    ASSERT_EQ(r.pageCount(), 2);
    const QStringList first = r.texts(0);
    const QStringList second = r.texts(1);
    EXPECT_EQ(first.first(), QStringLiteral("Zaglavlje 05.03.2026."));
    EXPECT_EQ(second.first(), QStringLiteral("Zaglavlje 05.03.2026."));
    EXPECT_TRUE(first.contains(QStringLiteral("Ser.br. za Firma 1")));
    EXPECT_TRUE(second.contains(QStringLiteral("Ser.br. za Firma 1")));  // repeated
    EXPECT_TRUE(first.contains(QStringLiteral("1. S1")));
    EXPECT_TRUE(second.contains(QStringLiteral("40. S40")));
    // 40 × 1.5 = 60, printed with the decimal comma.
    EXPECT_TRUE(second.contains(QStringLiteral("Ukupno 40: 60,00")));
    EXPECT_TRUE(second.contains(QStringLiteral("Sve: 60,00")));
    EXPECT_EQ(first.last(), QStringLiteral("Strana 1 od 2"));
    EXPECT_EQ(second.last(), QStringLiteral("Strana 2 od 2"));
    // Nothing is drawn into the footer's room.
    for (const PreparedPage& page : r.pages) {
        for (const PreparedItem& item : page.items) {
            if (!item.text.startsWith(QStringLiteral("Strana"))) {
                // The usable bottom is 210 − 10 − 6 = 194 mm, and the tolerance absorbs
                // floating-point sums of band heights. Footer items are skipped because they are
                // the ones that sit in that room.
                EXPECT_LE(item.rect.bottom(), 210 - 10 - 6 + 0.001) << item.text.toStdString();
            }
        }
    }
}

TEST(ReportEngine, AMasterRowPerPageNamedObjectsAndThePageCounter) {
    QString bands = listBands;
    // Adding newPage to the master band starts each master row on its own page, so three masters
    // make three pages.
    bands.replace(QStringLiteral("dataset=\"frDBDataSet1\" height=\"8\""),
                  QStringLiteral("dataset=\"frDBDataSet1\" height=\"8\" newPage=\"true\""));
    ReportTemplate t = parsed(bands);
    // The object named "ime" gets a new expression before preparing, and each page shows it
    // evaluated for its own master row.
    t.setText(QStringLiteral("ime"), QStringLiteral("Specifikacija: [naziv]"));
    t.setVisible(QStringLiteral("ukupno"), false);
    // Naming an object that no band holds throws instead of being ignored.
    EXPECT_THROW(t.setText(QStringLiteral("nema"), QString()), Error);
    const PreparedReport r = prepare(t, data(3, 2));
    ASSERT_EQ(r.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(r.texts(p).contains(QStringLiteral("Specifikacija: Firma %1").arg(p + 1)));
        EXPECT_FALSE(r.texts(p).join(QLatin1Char('|')).contains(QStringLiteral("Ukupno")));
    }
    EXPECT_EQ(r.texts(1).last(), QStringLiteral("Strana 2 od 3"));
    // The summary adds every detail of every master: 3 × 2 × 1.5 = 9.
    EXPECT_TRUE(r.texts(2).contains(QStringLiteral("Sve: 9,00")));  // all details of all masters
}

TEST(ReportEngine, WrappedTextGrowsItsBandAndFramesFollow) {
    const QString bands = QStringLiteral(
        "<band type=\"masterData\" dataset=\"frDBDataSet1\" height=\"6\" stretch=\"true\">"
        "<text x=\"0\" y=\"0\" width=\"30\" height=\"6\" wrap=\"true\" frame=\"all\">[naziv]</text>"
        "<text x=\"30\" y=\"0\" width=\"20\" height=\"6\" frame=\"all\">[id]</text></band>");
    ReportData d;
    d.datasets[QStringLiteral("frDBDataSet1")] = ReportDataset(
        {QStringLiteral("id"), QStringLiteral("naziv")},
        {{qlonglong(1), QStringLiteral("Kratko")},
         {qlonglong(2),
          QStringLiteral("Trgovinsko preduzeće Đurđevak sa dugim nazivom čije ime ne staje")}});
    const PreparedReport r = prepare(parsed(bands), d);
    const std::vector<PreparedItem>& items = r.pages[0].items;
    // Each row draws its name and then its id, so items 0–1 belong to the first row and 2–3 to the
    // second.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_DOUBLE_EQ(items[0].rect.height(), 6);
    // The long name wraps into more than two 6 mm lines, so the stretching band grows.
    EXPECT_GT(items[2].rect.height(), 12);                             // several lines
    // The id beside the name does not wrap, yet its frame takes the grown height so that the
    // frames line up.
    EXPECT_DOUBLE_EQ(items[3].rect.height(), items[2].rect.height());  // the frame beside it
    // The grown row starts right where the first row ends.
    EXPECT_DOUBLE_EQ(items[2].rect.top(), items[0].rect.bottom());
}

TEST(ReportEngine, AnEmptyListIsAnEmptyReport) {
    // With no masters and no details there is still one page, carrying the summary at 0,00 and the
    // page footer.
    const PreparedReport r = prepare(parsed(listBands), data(0, 0));
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_TRUE(r.texts(0).contains(QStringLiteral("Sve: 0,00")));
    EXPECT_EQ(r.texts(0).last(), QStringLiteral("Strana 1 od 1"));
}

TEST(ReportTemplate, BadTemplatesSayWhichFileAndWhy) {
    TempFolder folder;
    // This path is never written, so loading it fails because the file is missing.
    const QString missing = folder.file(QStringLiteral("spec.lrf"));
    const QString other = folder.file(QStringLiteral("drugi.lrf"));
    const QString broken = folder.file(QStringLiteral("pokvaren.lrf"));
    const QString unknownField = folder.file(QStringLiteral("polje.lrf"));
    // The ASSERT inside the lambda returns from the lambda only, so the test goes on to the next
    // file.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(other, "[LazReport]\nbinary template");
    write(broken, "<report><band type=\"summary\" height=\"x\"></band></report>");
    write(unknownField,
          "<report title=\"polje\"><band type=\"summary\"><text>[nema]</text></band></report>");
    // Each of these must fail at load with an Error whose text names the file. ADD_FAILURE flags a
    // load that did not throw.
    for (const QString& path : {missing, other, broken}) {
        try {
            ReportTemplate::load(path);
            ADD_FAILURE() << path.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(path)) << e.what();
        }
    }
    // The unknown field passes loading; only preparing rejects it, and the error names the field
    // as it is written.
    const ReportTemplate t = ReportTemplate::load(unknownField);
    try {
        prepare(t, {});
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("[nema]"))) << e.what();
    }
}

TEST(PageList, PageTexts) {
    const struct {
        const char* text;
        std::vector<int> pages;
    } good[] = {
        {"1-3", {1, 2, 3}}, {"2", {2}},          {"1,3-5", {1, 3, 4, 5}}, {"4-", {4, 5}},
        {"-2", {1, 2}},     {" 5 , 1 ", {5, 1}}, {"3-9", {3, 4, 5}},      {"1-1,1", {1}},
    };
    for (const auto& c : good) {
        // These cases run against 5 pages. Open ends fill up to 1 or 5, "3-9" is cut at 5, "1-1,1"
        // keeps one 1, and " 5 , 1 " keeps its given order.
        EXPECT_EQ(PageList::parse(QString::fromUtf8(c.text), 5), c.pages) << c.text;
    }
    // These must throw: zero, an inverted range, text, an empty item, pages wholly past 5, and a
    // non-numeric end.
    for (const char* bad : {"0", "9-3", "abc", "", "1,,2", "6", "7-9", "2-x"}) {
        EXPECT_THROW(PageList::parse(QString::fromUtf8(bad), 5), Error) << bad;
    }
}

TEST(ReportPainter, ThePdfHoldsRealTextInBothScripts) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test is skipped, not failed, when the tool is absent.
    if (pdftotext.isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    ReportData d = data(1, 3);
    // The master dataset is replaced by one row that mixes Latin diacritics, Cyrillic and
    // typographic quotes. The details callback of data(1, 3) still yields three rows of 1.5.
    d.datasets[QStringLiteral("frDBDataSet1")] = ReportDataset(
        {QStringLiteral("id"), QStringLiteral("naziv")},
        {{qlonglong(1), QStringLiteral("Čačak ćevapi đak šuma žaba Жито промет „Љиг“")}});
    const PreparedReport r = prepare(parsed(listBands), d);
    TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("izvestaj.pdf"));
    ReportPainter::writePdf(r, pdf);
    QProcess p;
    // -layout keeps each line's items together and "-" sends the text to standard output. The
    // strings can only be found if they were drawn as real text.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(-1));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Čačak ćevapi đak šuma žaba Жито промет „Љиг“")))
        << text.toStdString();
    // 3 × 1.5 = 4.50, with the decimal comma.
    EXPECT_TRUE(text.contains(QStringLiteral("Ukupno 3: 4,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Strana 1 od 1"))) << text.toStdString();
}

}  // namespace
