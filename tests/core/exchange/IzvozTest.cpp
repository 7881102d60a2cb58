/*
 * Checks the cheque exports byte by byte and through outside readers: the CSV and XLSX lists of a
 * firm's cheques, the Wings transfer text for chosen specifications, the PDF list with its page
 * layout, text encoder and font subset, the export table and the command-line tool. Each fixture
 * test starts from firm 1, whose name is full of characters that need quoting, with units 1 and 2
 * and specifications 1 and 2. It then adds cheques through cek() and writes files into the test
 * database's folder. Checks that need LibreOffice, Python with openpyxl, qpdf, poppler, node,
 * MuPDF or root skip themselves when those are absent.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVariant>

#include "core/common/Error.h"
#include "core/data/Query.h"
#include "core/exchange/Izvoz.h"
#include "core/exchange/IzvozCekova.h"
#include "core/exchange/PdfFont.h"
#include "core/exchange/PdfIzvoz.h"
#include "core/exchange/PdfTextEncoder.h"
#include "core/exchange/Wings.h"
#include "core/spreadsheet/Sheet.h"
#include "core/spreadsheet/WorkbookReader.h"
#include "support/LibreOffice.h"
#include "support/Python.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"

namespace {

// The decimal separator comes first and the group separator second, the same order in which the
// system separators are built further down; with these two, 12500 is written as 12.500,00.
const Format::Separators serbian{QStringLiteral(","), QStringLiteral(".")};

// Gives the whole file, or an empty array when the file cannot be opened, so a missing export
// fails a comparison instead of stopping the test.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a program to its end with no time limit and returns its standard output followed by its
// standard error; the exit code is stored only when a pointer is given.
QString run(const QString& program, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    if (code) {
        *code = p.exitCode();
    }
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// A firm whose name needs quoting and escaping, its units and the cheques
// each test writes.
class IzvozTest : public ::testing::Test {
protected:
    // Firm 1's name holds a semicolon, parentheses, double quotes and a backslash, so every writer
    // must quote or escape it. Unit 1 has a Wings code and unit 2 an empty one, and both
    // specifications belong to firm 1.
    void SetUp() override {
        db.connection.execDirect(QStringLiteral(
            "insert into firme (id, naziv) values (1, 'Đurđevak; (\"Čačak\") \\ d.o.o.'), (2, "
            "'Druga');"
            "insert into radnje (id, id_firme, oznaka, ozn_wings) values (1, 1, 'P1', 'KUPAC-1'), "
            "(2, 1, 'P2', '');"
            "insert into specifikacije (id, br, id_firme) values (1, 1, 1), (2, 2, 1)"));
    }
    // Writes one cheque with no bank and no date received. A null due date or realised flag stays
    // null, and any non-zero realised value counts as realised, so 5 is written as true.
    void cek(qint64 firma, const QVariant& due, double iznos, const QVariant& realizovano,
             const QString& serBr, qint64 spec = 0, int radnja = 1) {
        TestCek()
            .firma(firma)
            .radnja(radnja)
            .banka(std::nullopt)
            .iznos(iznos)
            .prijem(std::nullopt)
            .dospece(due.isNull() ? std::nullopt : std::optional<QDate>(due.toDate()))
            .serBr(serBr)
            .realizovano(realizovano.isNull() ? std::nullopt
                                              : std::optional<bool>(realizovano.toInt() != 0))
            .spec(spec)
            .upisi(db.connection);
    }
    // Path of a file in the test database's own folder, so every export lands where the test can
    // read it.
    QString file(const char* name) const { return db.folder.file(QLatin1String(name)); }

    TestDatabase db;
};

TEST_F(IzvozTest, WingsRecords) {
    // Cheques A and C belong to unit 1 and B to unit 2, all three to specification 1; D is in
    // specification 2 and so is left out of the transfer for {1}.
    cek(1, QDate(2026, 3, 1), 1234.5, 1, QStringLiteral("A"), 1, 1);
    cek(1, QDate(2026, 3, 2), 10, 1, QStringLiteral("B"), 1, 2);
    cek(1, QDate(2026, 3, 3), 99.999, 1, QStringLiteral("C"), 1, 1);
    cek(1, QDate(2026, 3, 4), 7, 1, QStringLiteral("D"), 2, 1);  // not chosen
    // The default locale is set to Serbian, whose decimal mark is a comma, to show that the
    // transfer writes amounts with a dot whatever the locale. It is put back to C right after, so
    // later tests are not affected.
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    const QString text = Wings::tekstTransfera(db.connection, {1});
    QLocale::setDefault(QLocale::c());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Three chosen cheques of 56 lines each make 168 lines, and splitting at every CR LF leaves
    // one more, empty piece after the last.
    ASSERT_EQ(lines.size(), 169);  // 168 lines, each ended by CR LF
    EXPECT_EQ(lines.last(), QString());
    // Any line feed not preceded by a carriage return matches, so a single bare LF fails the
    // check.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_EQ(lines[0], QStringLiteral("doc=PAR"));
    EXPECT_EQ(lines[3], QStringLiteral("par=KUPAC-1"));
    EXPECT_EQ(lines[28], QStringLiteral("idat=  .  .  "));
    // 1234.5 comes out with two decimals and a dot, not the comma of the Serbian default locale.
    EXPECT_EQ(lines[45], QStringLiteral("pot=1234.50"));
    EXPECT_EQ(lines[55], QStringLiteral("ends"));
    EXPECT_EQ(lines[56 + 3], QStringLiteral("par="));  // a unit without a code
    EXPECT_EQ(lines[112 + 45], QStringLiteral("pot=100.00"));
    // Rounded exactly as the CSV and the reports, to the largest amounts.
    const std::pair<double, const char*> amounts[] = {{-3.456, "-3.46"},
                                                      {1.005, "1.01"},
                                                      {0.004, "0.00"},
                                                      {-0.004, "0.00"},
                                                      {999999999.995, "1000000000.00"},
                                                      {8e11 + 0.01, "800000000000.01"},
                                                      {9999999999999.99, "9999999999999.99"},
                                                      {123456789012345.67, "123456789012345.67"}};
    // Each value goes through both rounders. 1.005 is stored in binary just below the half, yet it
    // must give 1.01. -0.004 gives 0.00 with no minus sign, and 999999999.995 carries into a new
    // digit. The largest values keep their cents exactly.
    for (const auto& [value, text] : amounts) {
        EXPECT_EQ(Wings::iznos(value), QLatin1String(text)) << text;
        // With a dot for decimals and no group separator, Format::iznos must give exactly the text
        // Wings writes.
        EXPECT_EQ(Format::iznos(value, {QStringLiteral("."), QString()}), QLatin1String(text));
    }
    // An empty selection of specifications gives empty text, not even a header.
    EXPECT_EQ(Wings::tekstTransfera(db.connection, {}), QString());
}

TEST_F(IzvozTest, CsvBytes) {
    // A double quote in the serial is doubled inside its quoted field, giving AB""12.
    cek(1, QDate(2025, 3, 5), 12500, 0, QStringLiteral("AB\"12"));
    // A missing due date gives an empty field. The realised value 5 counts as realised, and 1.005
    // rounds to 1,01.
    cek(1, QVariant(), 1.005, 5, QStringLiteral("00123"));
    // A null realised flag is written as Nerealizovan.
    cek(1, QDate(2025, 3, 6), 7, QVariant(), QStringLiteral("X"));
    // The cheques of firm 2 and firm 3 stay out of firm 1's file.
    cek(2, QDate(2025, 3, 7), 8, 1, QStringLiteral("Y"));
    cek(3, QDate(2025, 3, 8), 9, 0, QStringLiteral("Z"));  // its firm was deleted
    IzvozCekova::ExportCSV(db.connection, 1, file("a.csv"), serbian);
    // The expected bytes fix the whole layout. They begin with a fixed opening sequence, the
    // separator line and the header. Every data field is quoted and every line ends in CR LF.
    // 12500 is written with a group dot and a decimal comma, and dates appear as dd.MM.yyyy. with
    // a final dot. The rows come in the order 00123, AB"12, X.
    EXPECT_EQ(
        contents(file("a.csv")),
        QByteArray("\xEF\xBB\xBF"
                   "sep=;\r\n"
                   "Firma;Serijski broj;Broj računa;Datum dospeća;Iznos;Status\r\n"
                   "\"Đurđevak; (\"\"Čačak\"\") \\ d.o.o.\";\"00123\";\"160-1\";\"\";\"1,01\";"
                   "\"Realizovan\"\r\n"
                   "\"Đurđevak; (\"\"Čačak\"\") \\ d.o.o.\";\"AB\"\"12\";\"160-1\";\"05.03.2025.\";"
                   "\"12.500,00\";\"Nerealizovan\"\r\n"
                   "\"Đurđevak; (\"\"Čačak\"\") \\ d.o.o.\";\"X\";\"160-1\";\"06.03.2025.\";"
                   "\"7,00\";\"Nerealizovan\"\r\n"));
    // All firms, the deleted one with an empty name; a firm without cheques.
    IzvozCekova::ExportCSV(db.connection, -1, file("sve.csv"), serbian);
    // The cheque of the missing firm shows an empty first field.
    EXPECT_TRUE(contents(file("sve.csv")).contains("\"\";\"Z\""));
    // Firm 9 has no cheques, so its file holds only the opening sequence, the separator line and
    // the header.
    IzvozCekova::ExportCSV(db.connection, 9, file("prazno.csv"), serbian);
    EXPECT_EQ(contents(file("prazno.csv")),
              QByteArray("\xEF\xBB\xBFsep=;\r\nFirma;Serijski broj;Broj računa;Datum dospeća;"
                         "Iznos;Status\r\n"));
    // The proposed name is the prefix, then the date as yyyyMMdd, a dash, the time as HHmm, a dot
    // and the extension.
    EXPECT_EQ(IzvozCekova::predlozenNaziv(QStringLiteral("cekovi-"), QStringLiteral("csv"),
                                          QDateTime(QDate(2026, 2, 3), QTime(14, 32))),
              QStringLiteral("cekovi-20260203-1432.csv"));
}

// Texts a spreadsheet would run as formulas are written as texts: with a
// leading apostrophe in CSV, as string cells in XLSX; amounts and dates as
// they are. Read back by LibreOffice and openpyxl.
TEST_F(IzvozTest, NoTextBecomesAFormula) {
    // Each serial begins with =, +, -, @, a tab or a carriage return, and the CSV must write each
    // one behind an apostrophe.
    const char* const dangerous[] = {
        "=HYPERLINK(\"http://example.com\";\"klik\")", "+381", "-12", "@SUM(A1)", "\tTAB", "\rCR"};
    for (const char* serial : dangerous) {
        // The amount -7 makes the amount field start with a minus as well, which shows that
        // numbers get no apostrophe.
        cek(1, QDate(2025, 3, 5), -7, 0, QString::fromUtf8(serial));
    }
    IzvozCekova::ExportCSV(db.connection, 1, file("a.csv"), serbian);
    const QByteArray csv = contents(file("a.csv"));
    for (const char* serial : dangerous) {
        // The expected field opens with the quote and the apostrophe, followed by the serial with
        // its own quotes doubled.
        QByteArray field("\"'");
        field += QByteArray(serial).replace('"', "\"\"");
        EXPECT_TRUE(csv.contains(field)) << serial;
    }
    EXPECT_TRUE(csv.contains("\"-7,00\""));
    EXPECT_FALSE(csv.contains("'-7,00"));

    IzvozCekova::ExportXLSX(db.connection, 1, file("a.xlsx"), QDateTime::currentDateTime());
    // The XLSX is written before the skip, so its export runs even without the readers; only the
    // reading back needs them.
    if (!hasLibreOffice() || runPython(QStringLiteral("import openpyxl")).code != 0) {
        GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) and python3-openpyxl are needed";
    }
    // LibreOffice opens the CSV and saves it as XLSX in the lo folder. The Python script then
    // prints every formula cell in the data rows of that workbook and of the program's own XLSX.
    const QString converted = libreOfficeConvert(file("a.csv"), QStringLiteral("xlsx"),
                                                 db.folder.file(QStringLiteral("lo")));
    ASSERT_FALSE(converted.isEmpty());
    const PythonRun read = runPython(QStringLiteral(R"PY(
import sys, openpyxl
for path in sys.argv[1:]:
    for row in openpyxl.load_workbook(path).worksheets[0].iter_rows(min_row=2):
        for c in row:
            if c.data_type == 'f':
                print('formula', path, c.coordinate, c.value)
    print('read', path.rsplit('/', 1)[1])
)PY"),
                                     {converted, file("a.xlsx")});
    // No formula line may appear. The converted file's name also ends in a.xlsx, so both files
    // print the same read line.
    EXPECT_EQ(read.output, QStringLiteral("read a.xlsx\nread a.xlsx\n"));
}

// A text that holds "_x000D_" as written is written so that a reader shows
// it as written, not as a line break: LibreOffice reads it back so, and so
// does the program's own import.
TEST_F(IzvozTest, AnEscapeLikeTextStaysAsWritten) {
    // Texts shaped like the _xHHHH_ escapes of XLSX, a malformed one among them, and one real
    // carriage return.
    const QStringList serials{QStringLiteral("A_x000D_B"), QStringLiteral("_x005F_x0041_"),
                              QStringLiteral("C_x12_D"), QStringLiteral("red\rlinija")};
    for (const QString& s : serials) {
        cek(1, QDate(2025, 3, 5), 10, 0, s);
    }
    IzvozCekova::ExportXLSX(db.connection, 1, file("e.xlsx"), QDateTime::currentDateTime());
    // Row 0 is the header, and each cheque's serial sits in column 1 of rows 1 to 4, read with the
    // program's own reader.
    const Sheet sheet = WorkbookReader::open(file("e.xlsx"))->readSheet(0);
    QStringList read;
    for (int r = 1; r <= static_cast<int>(serials.size()); ++r) {
        read << sheet.text(r, 1);
    }
    EXPECT_EQ(read, serials);
    if (!hasLibreOffice()) {
        GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is needed";
    }
    const QString csv = libreOfficeConvert(file("e.xlsx"), QStringLiteral("csv"),
                                           db.folder.file(QStringLiteral("lo")));
    ASSERT_FALSE(csv.isEmpty());
    const QString text = QString::fromUtf8(contents(csv));
    // The escape-like texts must survive LibreOffice too, each as a whole field between commas;
    // the serial with a real carriage return is checked only by the program's reader.
    for (const char* s : {",A_x000D_B,", ",_x005F_x0041_,", ",C_x12_D,"}) {
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << text.toStdString();
    }
}

TEST_F(IzvozTest, XlsxReadByOpenpyxl) {
    // A missing python3, or an import that prints an error, skips the test before any cheque is
    // written.
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")) ||
        run(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import openpyxl")})
            .contains(QStringLiteral("Error"))) {
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    cek(1, QDate(2025, 3, 5), 12500.5, 0, QStringLiteral("00123"));
    cek(1, QVariant(), 7, 1, QStringLiteral("X"));
    // A fixed export time, so the stamp in the last row is known.
    const QDateTime now(QDate(2026, 12, 16), QTime(9, 5));
    IzvozCekova::ExportXLSX(db.connection, 1, file("a.xlsx"), now);
    // Firm 9 has no cheques, so this workbook holds only the header and the stamp.
    IzvozCekova::ExportXLSX(db.connection, 9, file("prazno.xlsx"), now);
    const QString script = QStringLiteral(R"(
import sys, openpyxl
for path in sys.argv[1:]:
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    print(path.rsplit('/', 1)[1], wb.sheetnames, ws.max_row)
    for row in ws.iter_rows():
        print([(c.data_type, c.number_format, c.value if not hasattr(c.value, 'date') else c.value.date().isoformat()) for c in row if c.value is not None])
)");
    // For each workbook the script prints its name, its sheet names and its last row. For every
    // row it then prints the type, number format and value of each non-empty cell, with dates cut
    // to their ISO day.
    const QString out = run(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-c"), script, file("a.xlsx"), file("prazno.xlsx")});
    const QStringList lines = out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 9) << out.toStdString();
    // Five rows: the header, two cheques, an empty row and the stamp.
    EXPECT_EQ(lines[0], QStringLiteral("a.xlsx ['Čekovi'] 5"));
    EXPECT_EQ(lines[1], QStringLiteral("[('s', 'General', 'Firma'), ('s', 'General', 'Serijski "
                                       "broj'), ('s', 'General', 'Broj računa'), "
                                       "('s', 'General', 'Datum dospeća'), ('s', 'General', 'Iznos "
                                       "(RSD)'), ('s', 'General', 'Status')]"));
    // The cheque with no due date comes first and has no date cell at all; its amount 7 is a
    // number cell formatted to two decimals.
    EXPECT_EQ(lines[2],
              QStringLiteral(
                  "[('s', 'General', 'Đurđevak; (\"Čačak\") \\\\ d.o.o.'), ('s', 'General', 'X'), "
                  "('s', 'General', '160-1'), ('n', '0.00', 7), ('s', 'General', 'Realizovan')]"));
    // 00123 stays a text with its leading zeros, while the due date is a real date cell shown as
    // dd.mm.yyyy.
    EXPECT_EQ(
        lines[3],
        QStringLiteral(
            "[('s', 'General', 'Đurđevak; (\"Čačak\") \\\\ d.o.o.'), ('s', 'General', '00123'), "
            "('s', 'General', '160-1'), ('d', 'dd.mm.yyyy.', '2025-03-05'), ('n', '0.00', "
            "12500.5), "
            "('s', 'General', 'Nerealizovan')]"));
    EXPECT_EQ(lines[4], QStringLiteral("[]"));
    EXPECT_EQ(lines[5], QStringLiteral("[('s', 'General', 'Izvezeno: 16.12.2026. 09:05')]"));
    // The empty export has three rows: the header, an empty row and the stamp. Its header line is
    // not compared.
    EXPECT_EQ(lines[6], QStringLiteral("prazno.xlsx ['Čekovi'] 3"));
    EXPECT_EQ(lines[8], QStringLiteral("[]"));
    EXPECT_EQ(lines[9], QStringLiteral("[('s', 'General', 'Izvezeno: 16.12.2026. 09:05')]"));
}

TEST_F(IzvozTest, CyrillicIsCarriedAsWrittenInEveryFile) {
    // Cyrillic letters with typographic quotes, an en dash and the euro sign, which every export
    // must carry as written.
    const QString serBr = QStringLiteral("ЖИ-Љњ„1“–€");
    // The unit's Wings code is made Cyrillic too, so the transfer text must also carry it as
    // written.
    db.connection.execDirect(QStringLiteral("update radnje set ozn_wings='КУПАЦ-Љ' where id=1"));
    cek(1, QDate(2026, 3, 1), 10, 1, serBr, 1, 1);
    IzvozCekova::ExportCSV(db.connection, 1, file("c.csv"), serbian);
    EXPECT_TRUE(contents(file("c.csv")).contains(serBr.toUtf8()));
    EXPECT_TRUE(Wings::tekstTransfera(db.connection, {1}).contains(QStringLiteral("par=КУПАЦ-Љ")));
    // An invalid export time is passed, since only the texts of the cells are checked.
    IzvozCekova::ExportXLSX(db.connection, 1, file("c.xlsx"), {});
    // The script joins every non-empty cell with a bar and writes the result as UTF-8 bytes, so
    // the output does not depend on the console's encoding.
    const PythonRun read = runPython(QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
sys.stdout.buffer.write('|'.join(str(c.value) for row in ws.iter_rows() for c in row if c.value is not None).encode())
)"),
                                     {file("c.xlsx")});
    // A failed run skips only when the Python libraries are missing; with them installed, a
    // failure still fails the check below.
    if (read.code != 0 && !pythonHasSpreadsheets()) {
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    // The bars on both sides of the serial require a whole cell equal to it.
    EXPECT_TRUE(read.output.contains(QLatin1Char('|') + serBr + QLatin1Char('|')))
        << read.output.toStdString();
}

TEST_F(IzvozTest, PdfLayoutAndStructure) {
    // An encoder over the standard font. The lambda tm builds the show-text operator as it follows
    // a text matrix, so counting that operator counts drawn cells.
    PdfTextEncoder e(PdfFont::standard());
    const auto tm = [&](const char* text) {
        return "Tm (" + e.encode(QLatin1String(text)) + ") Tj";
    };
    // 27 rows of equal cells: 26 fill the first of two pages and one goes on the second.
    std::vector<PdfIzvoz::Red> rows(27, PdfIzvoz::Red{"S", "A", "d", "i", "s"});
    EXPECT_EQ(PdfIzvoz::PdfPage(0, 2, std::span(rows).first(26), {}, e).count(tm("S")), 26);
    const QByteArray second = PdfIzvoz::PdfPage(1, 2, std::span(rows).last(1), {}, e);
    EXPECT_EQ(second.count(tm("S")), 1);
    // The single row of the second page starts at x 44, y 712, in font F1 at 8 points, and each
    // operator line ends in CR LF.
    EXPECT_TRUE(second.contains("/F1 8 Tf 1 0 0 1 44 712 " + tm("S") + "\r\n"));
    // A horizontal rule under that row, at y 704.
    EXPECT_TRUE(second.contains("40 704 m 555 704 l S\r\n"));
    // After the text block ends, six vertical rules at x 40, 145, 255, 360, 460 and 555 run from y
    // 752 down to 704. They bound the five columns of the row, and then a new text block begins.
    EXPECT_TRUE(
        second.contains("ET\r\n40 752 m 40 704 l S 145 752 m 145 704 l S 255 752 m 255 704 "
                        "l S 360 752 m 360 704 l S 460 752 m 460 704 l S 555 752 m 555 704 "
                        "l S\r\nBT\r\n"));
    // The page ends with its number in a text block of its own, at x 40, y 40.
    EXPECT_TRUE(
        second.endsWith("BT\r\n/F1 8 Tf 1 0 0 1 40 40 " + tm("Strana 2 od 2") + "\r\nET\r\n"));

    // With no rows the document still has a page, and that page carries the text saying the firm
    // has no cheques.
    const QByteArray doc = PdfIzvoz::dokument({}, {});
    EXPECT_TRUE(doc.startsWith(QByteArray("%PDF-1.4\r\n%\xC3\xA2\xC3\xA3\xC3\x8F\xC3\x93\r\n")));
    EXPECT_TRUE(doc.contains(tm("Nema unetih cekova za izabranu firmu.")));
    // Object 5 is a composite font. Its encoding is object 10, its descendant font object 6, its
    // ToUnicode map object 9 and its glyph map object 11; /Size 12 counts objects 0 to 11.
    EXPECT_TRUE(doc.contains("5 0 obj\r\n<< /Type /Font /Subtype /Type0 /BaseFont /"));
    EXPECT_TRUE(doc.contains("/Encoding 10 0 R /DescendantFonts [6 0 R] /ToUnicode 9 0 R"));
    EXPECT_TRUE(doc.contains("10 0 obj\r\n<< /Type /CMap /CMapName /OrvaksAsciiIdentity "));
    EXPECT_TRUE(doc.contains("/CIDToGIDMap 11 0 R >>"));
    EXPECT_TRUE(doc.contains("trailer\r\n<< /Size 12 /Root 1 0 R >>\r\n"));
    // startxref points at "xref"; every entry at its object's header.
    const qsizetype startxref = doc.lastIndexOf("startxref\r\n");
    // The 11 skips startxref and its CR LF, and the offset runs up to the next CR.
    const qsizetype xref = doc.mid(startxref + 11).split('\r').first().toLongLong();
    EXPECT_EQ(doc.mid(xref, 6), QByteArray("xref\r\n"));
    // Splitting at LF gives first xref, then the subsection header, then the free entry for object
    // 0, so object n's entry sits at index 2 + n. Each entry must be 20 bytes long with its line
    // end, and its first ten digits must point at the header n 0 obj.
    const QList<QByteArray> entries = doc.mid(xref).split('\n');
    for (int n = 1; n <= 11; ++n) {
        const QByteArray entry = entries[2 + n] + '\n';
        EXPECT_EQ(entry.size(), 20) << n;
        EXPECT_TRUE(
            doc.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(n) + " 0 obj\r\n"))
            << n;
    }
    // The stream's length is its bytes up to "endstream".
    const qsizetype stream = doc.indexOf("stream\r\n") + 8;
    // The 8 skips /Length and its space; the first stream's data must then reach endstream after
    // exactly the declared number of bytes.
    const qsizetype length = doc.mid(doc.indexOf("/Length ") + 8).split(' ').first().toLongLong();
    EXPECT_EQ(doc.mid(stream + length, 9), QByteArray("endstream"));
}

// Far more pages than go round between the thread that reads rows and the
// one that writes pages: every row once, in order, every page numbered.
TEST(PdfIzvoz, PagesComeWholeAndInOrderPastTheRing) {
    // 3000 rows with distinct serials, S0 to S2999.
    std::vector<PdfIzvoz::Red> rows;
    for (int i = 0; i < 3000; ++i) {
        rows.push_back({"S" + QByteArray::number(i), "A", "d", "i", "s"});
    }
    const QByteArray doc = PdfIzvoz::dokument(rows, {});
    PdfTextEncoder e(PdfFont::standard());
    const auto tj = [&](const QString& text) { return "Tm (" + e.encode(text) + ") Tj"; };
    // Each search starts where the last match was found, so the serials must appear in order. The
    // closing of the operator keeps S1 from matching inside S10.
    qsizetype at = 0;
    for (int i = 0; i < 3000; ++i) {
        at = doc.indexOf(tj(QStringLiteral("S%1").arg(i)), at);
        ASSERT_GE(at, 0) << i;
    }
    // 3000 rows at 26 per page, rounded up, make 116 pages, the last holding 10 rows.
    const int pages = (3000 + 25) / 26;
    EXPECT_EQ(doc.count("/Type /Page "), pages);
    // The last footer must read Strana 116 od 116.
    EXPECT_TRUE(doc.contains(tj(QStringLiteral("Strana %1 od %1").arg(pages))));
}

// Whatever the bytes, a text's codes stay within the room the page makes
// for them: broken UTF-8, escapes, characters whose code has a byte to
// escape, a text cut with "…".
TEST(PdfTextEncoder, NoTextWritesPastItsRoom) {
    const PdfFont& font = PdfFont::standard();
    PdfTextEncoder e(font);
    QString escaped;
    // Collects up to 40 characters from U+0080 on that have a glyph whose code ends in a byte
    // needing escape in a PDF literal string: a parenthesis, a backslash, CR or LF. Adding 0x8000
    // leaves the glyph's low byte unchanged.
    for (char32_t u = 0x80; u < 0x2000 && escaped.size() < 40; ++u) {
        const unsigned low = (0x8000U + font.glyph(u)) & 0xFFU;
        if (font.glyph(u) != 0 &&
            (low == '(' || low == ')' || low == '\\' || low == '\r' || low == '\n')) {
            escaped += QString::fromUcs4(&u, 1);
        }
    }
    // The font must have at least one such glyph, or that case would test nothing.
    ASSERT_FALSE(escaped.isEmpty());
    // Lone continuation bytes, lone lead bytes, bytes that all need escaping, cut-off sequences
    // around parentheses, the escaping glyphs found above, and control bytes.
    const QList<QByteArray> texts{QByteArray(40, '\x80'), QByteArray(40, '\xC3'),
                                  QByteArray(40, '('),    QByteArray("\xE2\x82(\xF0\x9F)"),
                                  escaped.toUtf8(),       QByteArray(40, '\x01')};
    for (const QByteArray& text : texts) {
        // Each text is encoded once with limit 0 and once with limit 3000.
        for (const int limit : {0, 3000}) {
            // The room allowed is bytesPerByte for every input byte plus the ellipsis, which for a
            // text of 40 bytes is 40 × bytesPerByte + ellipsisBytes.
            const qsizetype room =
                text.size() * PdfTextEncoder::bytesPerByte + PdfTextEncoder::ellipsisBytes;
            // The 64 spare bytes let an overrun be measured instead of writing past the buffer.
            std::vector<char> out(static_cast<size_t>(room) + 64);
            const char* end = e.encode(out.data(), text, limit);
            EXPECT_LE(end - out.data(), room) << text.toHex().toStdString() << ' ' << limit;
        }
    }
}

// The embedded font is kept for the next document with the same glyphs,
// never for one with others.
TEST(PdfFont, AKeptSubsetIsOnlyForTheSameGlyphs) {
    const PdfFont& font = PdfFont::standard();
    // Two glyph sets that share A; one adds b and the other adds Ж.
    const std::vector<std::uint16_t> latin{font.glyph(U'A'), font.glyph(U'b')};
    const std::vector<std::uint16_t> cyrillic{font.glyph(U'A'), font.glyph(U'Ж')};
    const PdfFont::Packed first = font.packedSubset(latin);
    const PdfFont::Packed other = font.packedSubset(cyrillic);
    // Packing the second set must not reuse the kept subset of the first, while packing the first
    // set again must give the same bytes.
    EXPECT_NE(other.bytes, first.bytes);
    // length is the size of the unpacked subset for the same glyphs.
    EXPECT_EQ(other.length, font.subset(cyrillic).size());
    EXPECT_EQ(font.packedSubset(latin).bytes, first.bytes);
    EXPECT_EQ(first.length, font.subset(latin).size());
}

TEST_F(IzvozTest, PdfReadByQpdfAndPdftotext) {
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (qpdf.isEmpty() || pdftotext.isEmpty()) {
        GTEST_SKIP() << "qpdf and poppler-utils are needed";
    }
    // 27 cheques with dates a day apart, amounts from 1000 upward and every other one realised.
    // Their serials hold parentheses, a backslash and Ö. Together with the five cheques below they
    // fill two pages of 26 rows.
    for (int i = 0; i < 27; ++i) {
        cek(1, QDate(2025, 3, 1).addDays(i), 1000 + i, i % 2, QStringLiteral("Ser(%1)\\Ö").arg(i));
    }
    // A cheque with no due date, one on a leap day and one on the last day of a year.
    cek(1, QVariant(), 5, 0, QStringLiteral("BEZ"));
    cek(1, QDate(2000, 2, 29), 6, 0, QStringLiteral("PRESTUPNA"));
    cek(1, QDate(1999, 12, 31), 6, 0, QStringLiteral("KRAJ"));
    // Both scripts and the punctuation of both print as written; what is
    // wider than its column ends in "…" inside it.
    cek(1, QDate(2025, 4, 1), 1234567890123.45, 0, QStringLiteral("ЖИ-Љњ„Šđ“–€"));
    cek(1, QDate(2025, 4, 2), 7, 0, QStringLiteral("ДУГАЧКИ-СЕРИЈСКИ-БРОЈ-123456789"));
    IzvozCekova::ExportCSV(db.connection, 1, file("x.csv"), serbian);
    // The firm's title mixes Latin with diacritics, parentheses, a backslash and Cyrillic.
    PdfIzvoz::ExportPDF(db.connection, 1, QStringLiteral("Đurđevak; (Čačak) \\ d.o.o. Жито промет"),
                        file("a.pdf"), serbian);
    int code = -1;
    // The qpdf check must exit with 0 and report no syntax or stream encoding errors.
    const QString check = run(qpdf, {QStringLiteral("--check"), file("a.pdf")}, &code);
    EXPECT_EQ(code, 0) << check.toStdString();
    EXPECT_TRUE(check.contains(QStringLiteral("No syntax or stream encoding errors")));
    // pdftotext with -layout writes the text to standard output and keeps the cells of each row on
    // one line.
    const QString text =
        run(pdftotext, {QStringLiteral("-layout"), file("a.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("ORVAKS - LISTA SVIH CEKOVA")));
    EXPECT_TRUE(text.contains(QStringLiteral("Firma: Đurđevak; (Čačak) \\ d.o.o. Жито промет")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ser(0)\\Ö"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ЖИ-Љњ„Šđ“–€")));
    // The amount 1234567890123.45 is wider than its column, so its cents are cut off and an
    // ellipsis follows the digits that are kept.
    EXPECT_FALSE(text.contains(QStringLiteral("123,45")));
    for (const char* cut : {"1\\.234\\.567\\.890[0-9.,]*… ", "ДУГАЧКИ-СЕРИЈСКИ-[^ ]*… "}) {
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(cut)).match(text).hasMatch())
            << cut << text.toStdString();
    }
    // The cheque with no due date shows bez datuma.
    EXPECT_TRUE(text.contains(QStringLiteral("bez datuma")));
    for (const char* datum : {"01.03.2025.", "27.03.2025.", "29.02.2000.", "31.12.1999."}) {
        EXPECT_TRUE(text.contains(QLatin1String(datum))) << datum;
    }
    // The first cheque's 1000, with a group dot and a decimal comma, followed by RSD.
    EXPECT_TRUE(text.contains(QStringLiteral("1.000,00 RSD")));
    EXPECT_TRUE(text.contains(QStringLiteral("Strana 2 od 2")));
}

// A second reader of the list: pdf.js, as browsers show PDF files.
TEST_F(IzvozTest, PdfReadByPdfJs) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty() ||
        !QFile::exists(QStringLiteral("/usr/share/nodejs/pdfjs-dist/build/pdf.js"))) {
        GTEST_SKIP() << "nodejs and libjs-pdf are needed";
    }
    cek(1, QDate(2025, 4, 1), 12.5, 1, QStringLiteral("ЖИ-Љњ„Šđ“–€"));
    PdfIzvoz::ExportPDF(db.connection, 1, QStringLiteral("Жито промет Čačak"), file("j.pdf"),
                        serbian);
    int code = -1;
    // A script in the tests' support folder prints the text that pdf.js extracts; each expected
    // text must come back as a whole output line.
    const QString text = run(
        node, {QStringLiteral(ORVAKS_TESTS_DIR "/support/pdfjs-text.js"), file("j.pdf")}, &code);
    EXPECT_EQ(code, 0) << text.toStdString();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const char* expected :
         {"Firma: Жито промет Čačak", "ЖИ-Љњ„Šđ“–€", "12,50 RSD", "Realizovan", "Strana 1 od 1"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << text.toStdString();
    }
}

// A third reader: MuPDF (mutool), on which many viewers are built. It reads
// every character back, and says nothing of the font's maps.
TEST_F(IzvozTest, PdfReadByMuPdf) {
    const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
    if (mutool.isEmpty()) {
        GTEST_SKIP() << "mupdf-tools is needed";
    }
    cek(1, QDate(2025, 4, 1), 12.5, 1, QStringLiteral("ЖИ-Љњ„Šđ“–€"));
    cek(1, QDate(2025, 4, 2), 7, 0, QStringLiteral("Ser(1)\\Ö"));
    PdfIzvoz::ExportPDF(db.connection, 1, QStringLiteral("Жито промет Čačak"), file("m.pdf"),
                        serbian);
    // The text comes on standard output and the warnings on standard error, read apart so the
    // warnings can be searched for CMap on their own.
    QProcess p;
    p.start(mutool,
            {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("txt"), file("m.pdf")});
    p.waitForFinished(-1);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QString warnings = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << warnings.toStdString();
    EXPECT_FALSE(warnings.contains(QStringLiteral("CMap"))) << warnings.toStdString();
    for (const char* expected :
         {"Firma: Жито промет Čačak", "ЖИ-Љњ„Šđ“–€", "Ser(1)\\Ö", "12,50 RSD", "Strana 1 od 1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << text.toStdString();
    }
    // U+FFFD would mark a character that mutool could not map back.
    EXPECT_FALSE(text.contains(QChar(0xFFFD))) << text.toStdString();
}

TEST_F(IzvozTest, AFailedWriteLeavesTheOldFileWhole) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    const QString full = db.folder.file(QStringLiteral("pun-disk"));
    QDir().mkpath(full);
    int code = -1;
    // A tmpfs of 48k is too small for any export of the 3000 cheques below.
    run(QStringLiteral("mount"),
        {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
         QStringLiteral("size=48k"), QStringLiteral("tmpfs"), full},
        &code);
    if (code != 0) {
        GTEST_SKIP() << "no tmpfs mount here";
    }
    for (int i = 0; i < 3000; ++i) {
        cek(1, QDate(2025, 1, 1), i, 0, QStringLiteral("SERIJSKI-BROJ-%1").arg(i));
    }
    const QByteArray old("stari izvoz");
    QStringList present;
    // Each target first holds the old bytes. The export must throw Error, leave those bytes in
    // place and add no other file.
    for (const char* name : {"izvoz.csv", "izvoz.pdf", "izvoz.xlsx"}) {
        present << QLatin1String(name);
        // present grows by one name each pass and is sorted the same way as the directory listing,
        // so the listing must hold exactly the targets made so far.
        present.sort();
        const QString target = QDir(full).filePath(QLatin1String(name));
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
        f.close();
        // right(4) gives .csv or .pdf; for the third name it gives xlsx, which falls to the XLSX
        // branch.
        const QString kind = QLatin1String(name).right(4);
        // Every branch is a void call, so the conditional only picks which export runs.
        EXPECT_THROW(kind == QLatin1String(".csv")
                         ? IzvozCekova::ExportCSV(db.connection, 1, target, serbian)
                     : kind == QLatin1String(".pdf")
                         ? PdfIzvoz::ExportPDF(db.connection, 1, {}, target, serbian)
                         : IzvozCekova::ExportXLSX(db.connection, 1, target, {}),
                     Error)
            << name;
        EXPECT_EQ(contents(target), old) << name;
        // No temporary file is left behind either.
        EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden, QDir::Name), present) << name;
    }
    // A file small enough to sit in the write buffer fails only at the last
    // flush: still an error, and the old file stays.
    {
        // An unbuffered filler takes the remaining space 512 bytes at a time, until a write comes
        // back short.
        QFile filler(QDir(full).filePath(QStringLiteral("punjenje")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(512, 'x')) == 512) {
        }
    }
    const QString small = QDir(full).filePath(QStringLiteral("izvoz.csv"));
    // Firm 99 has no cheques, so the CSV is only its opening lines, small enough to sit in the
    // buffer.
    EXPECT_THROW(IzvozCekova::ExportCSV(db.connection, 99, small, serbian), Error);
    EXPECT_EQ(contents(small), old);
    // Unmounts the small file system once the checks are done.
    run(QStringLiteral("umount"), {full});
}

TEST_F(IzvozTest, TheCommandLineWritesWhatTheWindowWrites) {
    cek(1, QDate(2025, 3, 5), 12500, 0, QStringLiteral("AB\"12"));
    cek(1, QVariant(), 1.5, 1, QStringLiteral("Č1"), 1);
    // Committing makes the cheques visible to the command-line tool, which runs as a separate
    // process.
    db.connection.execDirect(QStringLiteral("COMMIT; BEGIN"));
    // The window's exports are written with the system locale's separators, and the tool's files
    // must equal them byte for byte.
    const Format::Separators system{QLocale::system().decimalPoint(),
                                    QLocale::system().groupSeparator()};
    IzvozCekova::ExportCSV(db.connection, 1, file("prozor.csv"), system);
    PdfIzvoz::ExportPDF(db.connection, 1, QStringLiteral("Đurđevak; (\"Čačak\") \\ d.o.o."),
                        file("prozor.pdf"), system);
    const QString tool = QStringLiteral(ORVAKS_DB_TOOL);
    int code = -1;
    const QString out = run(tool,
                            {QStringLiteral("export"), QStringLiteral("csv"), db.path(),
                             file("cli.csv"), QStringLiteral("--firma"), QStringLiteral("1")},
                            &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    run(tool,
        {QStringLiteral("export"), QStringLiteral("pdf"), db.path(), file("cli.pdf"),
         QStringLiteral("--firma"), QStringLiteral("1")},
        &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(contents(file("cli.csv")), contents(file("prozor.csv")));
    EXPECT_EQ(contents(file("cli.pdf")), contents(file("prozor.pdf")));
    QProcess wings;
    // The wings command writes the transfer text for specification 1 to standard output.
    wings.start(
        tool, {QStringLiteral("wings"), db.path(), QStringLiteral("--spec"), QStringLiteral("1")});
    // Without an argument, waitForFinished waits up to its default of 30 seconds.
    wings.waitForFinished();
    EXPECT_EQ(wings.readAllStandardOutput(), Wings::tekstTransfera(db.connection, {1}).toUtf8());
    // A database file that does not exist must give a non-zero exit code and exactly one line of
    // message.
    const QString bad =
        run(tool, {QStringLiteral("export"), QStringLiteral("csv"), file("nema.db"), file("x.csv")},
            &code);
    EXPECT_NE(code, 0);
    EXPECT_EQ(bad.count(QLatin1Char('\n')), 1) << bad.toStdString();
}

// Every entry of the export table writes a whole file of its own kind under
// the name it proposes, for the firm and period it is given.
TEST_F(IzvozTest, EveryEntryOfTheTableWritesItsFormat) {
    cek(1, QDate(2025, 3, 5), 12500, 0, QStringLiteral("AB1"));
    db.connection.execDirect(QStringLiteral("COMMIT; BEGIN"));
    // The bytes each format must begin with; for CSV that is the opening sequence followed by the
    // separator line.
    const QMap<QString, QByteArray> magic{{QStringLiteral("csv"), QByteArray("\xEF\xBB\xBFsep=;")},
                                          {QStringLiteral("xlsx"), QByteArray("PK\x03\x04")},
                                          {QStringLiteral("pdf"), QByteArray("%PDF-")}};
    // Parameters for firm 1 over the year 2025, with a fixed time for the proposed names and
    // Serbian separators.
    Izvoz::Parametri p;
    p.idFirme = 1;
    p.od = QDate(2025, 1, 1);
    p.do_ = QDate(2025, 12, 31);
    p.vreme = QDateTime(QDate(2026, 1, 2), QTime(3, 4));
    p.separatori = serbian;
    // Exactly five entries, each pairing a list with a format.
    ASSERT_EQ(Izvoz::izvozi().size(), 5U);
    for (const Izvoz::Stavka& s : Izvoz::izvozi()) {
        SCOPED_TRACE(s.meni.toStdString());
        // Looking up an entry by its list id and format id must return that very entry.
        EXPECT_EQ(Izvoz::nadji(s.lista->id, s.oblik->id), &s);
        const QString name = Izvoz::predlozenNaziv(s.prefiks, s.oblik->ekstenzija, p.vreme);
        // Every proposed name ends in the stamp of p.vreme and the format's extension.
        EXPECT_TRUE(name.endsWith(QStringLiteral("-20260102-0304.") + s.oblik->ekstenzija));
        const QString path = db.folder.file(name);
        // The format's writer is called with the entry's own list and the shared parameters.
        s.oblik->pisi(db.connection, *s.lista, p, path);
        EXPECT_TRUE(contents(path).startsWith(magic.value(s.oblik->id)));
    }
    // An unknown list id gives null.
    EXPECT_EQ(Izvoz::nadji(QStringLiteral("vraceni"), QStringLiteral("pdf")), nullptr);
}

}  // namespace
