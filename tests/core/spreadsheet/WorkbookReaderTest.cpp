/*
 * Checks that WorkbookReader opens .xlsx and .xls files and turns each tab into a Sheet whose
 * cells come back as text and, for date-formatted numbers, as date serials. Most fixtures are
 * written at test time by Python scripts run through runPython into a TempFolder, so those tests
 * skip when the Python spreadsheet modules are absent; one test reads prebuilt workbooks from the
 * fixtures directory instead. Bad inputs go through failure(), which drives open and every
 * readSheet and hands back the Error text for a phrase search. XlsxReader::isDateFormat is also
 * tested on its own against a table of format ids and codes.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "core/common/Error.h"
#include "core/data/SqlDate.h"
#include "core/spreadsheet/WorkbookReader.h"
#include "core/spreadsheet/XlsxReader.h"
#include "support/Python.h"
#include "support/TempFolder.h"

namespace {

// gtest builds a new fixture object, and so a new TempFolder, for each TEST_F, so file names only
// need to be unique within one test.
class WorkbookReaderTest : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so no fixture script is tried without
    // the modules.
    void SetUp() override {
        if (!pythonHasSpreadsheets()) {
            GTEST_SKIP() << "python3-openpyxl and python3-xlwt are needed for the fixtures";
        }
    }
    // Runs a fixture script with the output path as sys.argv[1].
    QString make(const char* name, const QString& script) {
        // make only picks the path and passes it on; the script itself writes the file there.
        const QString path = folder.file(QLatin1String(name));
        const PythonRun run = runPython(script, {path});
        // EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions
        // returning void; on a failed script the path is still returned and the script's output is
        // printed with the failure.
        EXPECT_EQ(run.code, 0) << run.output.toStdString();
        return path;
    }
    // Reads every tab, not just the first, so errors raised only while a sheet is unpacked are
    // caught too. A file that reads cleanly yields a sentence that contains none of the expected
    // phrases, so the caller's search fails; exceptions other than Error are not caught and end
    // the test.
    std::string failure(const QString& path) {
        try {
            const auto reader = WorkbookReader::open(path);
            for (int i = 0; i < reader->sheetCount(); ++i) {
                reader->readSheet(i);
            }
        } catch (const Error& e) {
            return e.text().toStdString();
        }
        return "read without an error";
    }

    // Holds every file a test writes, and also paths such as "nema.xlsx" that are named but never
    // created.
    TempFolder folder;
};

// Written part by part, as LibreOffice and other writers lay a workbook
// out: the first tab's part is sheet2.xml, the 1904 date system, rich and
// phonetic shared strings, inline and formula strings, rows and cells
// without references, gaps, booleans, errors and number formats.
const QString handMade = QStringLiteral(R"PY(
import sys, zipfile
parts = {
'[Content_Types].xml': '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
'_rels/.rels': '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
'xl/workbook.xml': '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="1"/><sheets><sheet name="Prvi" sheetId="2" r:id="rId2"/><sheet name="Drugi" sheetId="1" r:id="rId1"/></sheets></workbook>',
'xl/_rels/workbook.xml.rels': '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>',
'xl/sharedStrings.xml': '<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>Čačak &amp; Niš</t></si><si><r><t xml:space="preserve">Rich </t></r><r><rPr><b/></rPr><t>text</t></r><rPh><t>fonetika</t></rPh></si></sst>',
'xl/styles.xml': '<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts><numFmt numFmtId="164" formatCode="dd\\.mm\\.yyyy;@"/><numFmt numFmtId="165" formatCode="0.00&quot; dana&quot;"/></numFmts><cellStyleXfs><xf numFmtId="14"/></cellStyleXfs><cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/><xf numFmtId="165"/><xf numFmtId="20"/></cellXfs></styleSheet>',
'xl/worksheets/sheet2.xml': '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:B2"/><sheetData>'
  '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
  '<row><c><v>123</v></c><c><v>0.1</v></c><c r="D2" t="b"><v>1</v></c></row>'
  '<row r="5"><c r="A5" t="inlineStr"><is><t>inline</t></is></c><c r="B5" t="str"><f>A5&amp;"!"</f><v>inline!</v></c>'
  '<c r="C5" s="1"><v>0</v></c><c r="D5" s="2"><v>45000.5</v></c><c r="E5" s="3"><v>7</v></c><c r="F5" s="4"><v>0.5</v></c><c r="G5" t="e"><v>#N/A</v></c><c r="H5" s="1"/></row>'
  '</sheetData></worksheet>',
'xl/worksheets/sheet1.xml': '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>drugi</t></is></c></row></sheetData></worksheet>',
}
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text)
)PY");

// Tabs must follow the <sheets> order although their sheetIds run 2, 1, and the first tab's
// relationship target is an absolute part path while the second's is relative to xl/.
TEST_F(WorkbookReaderTest, AHandMadeWorkbookReadsAsItsProgramShowsIt) {
    const auto reader = WorkbookReader::open(make("rucno.xlsx", handMade));
    ASSERT_EQ(reader->sheetCount(), 2);
    // Tab 0 is "Prvi", whose part is sheet2.xml.
    const Sheet s = reader->readSheet(0);
    // Row 5 is index 4; the dimension ref A1:B2 does not limit this.
    EXPECT_EQ(s.lastRow(), 4);
    // G5 is index 6; H5 carries a style but no value, so it does not widen the sheet to 7.
    EXPECT_EQ(s.lastColumn(), 6);
    EXPECT_EQ(s.text(0, 0), QStringLiteral("Čačak & Niš"));
    EXPECT_EQ(s.text(0, 1), QStringLiteral("Rich text"));  // runs joined, phonetic left out
    EXPECT_EQ(s.text(1, 0), QStringLiteral("123"));        // a row without "r" follows row 1
    // Unstyled cells take cellXfs entry 0, format 0, and read as plain numbers even though the
    // only cellStyleXfs entry is date format 14.
    EXPECT_EQ(s.text(1, 1), QStringLiteral("0.1"));
    EXPECT_EQ(s.text(1, 2), QString());  // the gap
    // t="b" with value 1 reads as TRUE.
    EXPECT_EQ(s.text(1, 3), QStringLiteral("TRUE"));
    // No row 3 or 4 exists, so the jump from row 2 to r="5" leaves indexes 2 and 3 empty.
    EXPECT_EQ(s.text(2, 0), QString());
    EXPECT_EQ(s.text(4, 0), QStringLiteral("inline"));
    EXPECT_EQ(s.text(4, 1), QStringLiteral("inline!"));  // the formula's cached value
    // The 1904 date system: its day 0 is 1 January 1904.
    ASSERT_TRUE(s.date(4, 2).has_value());
    // C5 uses style 1, custom code 164 "dd\.mm\.yyyy;@"; its serial 0 plus 1462 converts back to 1
    // January 1904, and the backslashes only escape the dots shown in the text.
    EXPECT_EQ(SqlDate::dateFromSerial(*s.date(4, 2)), QDate(1904, 1, 1));
    EXPECT_EQ(s.text(4, 2), QStringLiteral("01.01.1904"));
    ASSERT_TRUE(s.date(4, 3).has_value());
    // D5's style 2 is built-in format 14; 1462 days separate the 1904 and 1900 systems, so 45000.5
    // becomes 46462.5 with its half day intact.
    EXPECT_DOUBLE_EQ(*s.date(4, 3), 45000.5 + 1462);  // the time of day kept
    // E5 style 3 is code 165, whose " dana" is quoted literal text.
    EXPECT_FALSE(s.date(4, 4).has_value());           // "0.00 dana" is a number
    EXPECT_EQ(s.text(4, 4), QStringLiteral("7"));
    // F5 style 4 is built-in format 20, which DateFormats lists as no date.
    EXPECT_FALSE(s.date(4, 5).has_value());  // a time of day alone is no date
    // t="e" keeps the error's own text.
    EXPECT_EQ(s.text(4, 6), QStringLiteral("#N/A"));
    EXPECT_EQ(s.text(4, 7), QString());  // styled but empty
    // The second tab resolves through the relative target worksheets/sheet1.xml.
    EXPECT_EQ(reader->readSheet(1).text(0, 0), QStringLiteral("drugi"));
}

// Built-in ids are judged by id alone with an empty code; custom id 164 is judged by its code.
TEST_F(WorkbookReaderTest, DateFormats) {
    struct Case {
        int id;
        const char* code;
        bool date;
    };
    // A bracketed locale tag or trailing ";@" still leaves a date, "mmm" alone is a month, "mm"
    // beside hours or seconds is minutes, and quoted text or a literal such as "din" counts for
    // nothing.
    const Case cases[] = {
        {14, "", true},
        {22, "", true},
        {0, "", false},
        {2, "", false},
        {20, "", false},
        {164, "dd.mm.yyyy.", true},
        {164, "[$-241A]d. mmmm yyyy.;@", true},
        {164, "mmm", true},
        {164, "h:mm:ss", false},
        {164, "mm:ss", false},
        {164, "#,##0.00\\ \"din\"", false},
        {164, "0.00_);[Red](0.00)", false},
        {164, "General", false},
        {164, "\"dd\" 0", false},
        {164, "yyyy-mm-dd hh:mm", true},
    };
    // The streamed id and code name the failing case.
    for (const Case& c : cases) {
        EXPECT_EQ(XlsxReader::isDateFormat(c.id, QString::fromUtf8(c.code)), c.date)
            << c.id << " " << c.code;
    }
}

// One row is written to .xlsx by openpyxl and to .xls by xlwt, and both files must read alike.
TEST_F(WorkbookReaderTest, WhatOpenpyxlAndXlwtWrite) {
    const QString xlsx = make("openpyxl.xlsx", QStringLiteral(R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(['00123', 123, 1234.56, datetime.datetime(2025, 3, 5, 10, 30), datetime.date(2025, 3, 5), True, 'Čačak'])
ws.append([None, None, -0.5])
wb.create_sheet('Drugi')
wb.save(sys.argv[1])
)PY"));
    // Row 0 mirrors the openpyxl row cell for cell, with explicit date and date-time formats on
    // columns 3 and 4; -0.5 goes to row 1, column 2 as in the xlsx.
    const QString xls = make("xlwt.xls", QStringLiteral(R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet('Cekovi')
d = xlwt.easyxf(num_format_str='DD.MM.YYYY')
dt = xlwt.easyxf(num_format_str='DD.MM.YYYY HH:MM')
for col, value in enumerate(['00123', 123, 1234.56]):
    ws.write(0, col, value)
ws.write(0, 3, datetime.datetime(2025, 3, 5, 10, 30), dt)
ws.write(0, 4, datetime.date(2025, 3, 5), d)
ws.write(0, 5, True)
ws.write(0, 6, 'Čačak')
ws.write(1, 2, -0.5)
wb.add_sheet('Drugi')
wb.save(sys.argv[1])
)PY"));
    // Both date checks count from this serial; 10:30 adds 10.5 / 24 = 0.4375 of a day.
    const double march5 = SqlDate::serialFromDate(QDate(2025, 3, 5));
    // SCOPED_TRACE tags every failure in the loop with the file it came from.
    for (const QString& path : {xlsx, xls}) {
        SCOPED_TRACE(path.toStdString());
        const auto reader = WorkbookReader::open(path);
        EXPECT_EQ(reader->sheetCount(), 2);
        const Sheet s = reader->readSheet(0);
        // Row 1 holds only -0.5, so the last row is 1 in both files.
        EXPECT_EQ(s.lastRow(), 1);
        EXPECT_EQ(s.text(0, 0), QStringLiteral("00123"));  // a text keeps its zeros
        EXPECT_EQ(s.text(0, 1), QStringLiteral("123"));    // not 123.0
        EXPECT_EQ(s.text(0, 2), QStringLiteral("1234.56"));
        ASSERT_TRUE(s.date(0, 3).has_value());
        EXPECT_NEAR(*s.date(0, 3), march5 + 10.5 / 24, 1e-9);
        ASSERT_TRUE(s.date(0, 4).has_value());
        EXPECT_DOUBLE_EQ(*s.date(0, 4), march5);
        EXPECT_FALSE(s.date(0, 1).has_value());
        EXPECT_EQ(s.text(0, 6), QStringLiteral("Čačak"));
        EXPECT_EQ(s.text(1, 2), QStringLiteral("-0.5"));
    }
    // xlwt stores a boolean as one; openpyxl as a boolean.
    EXPECT_EQ(WorkbookReader::open(xlsx)->readSheet(0).text(0, 5), QStringLiteral("TRUE"));
}

// Each bad file must end in an Error whose text contains a set phrase.
TEST_F(WorkbookReaderTest, BadFilesEndWithASentenceAndReadNothingPastTheLimit) {
    // A text file named .xlsx, so the content, not the extension, must decide.
    const QString notWorkbook = folder.file(QStringLiteral("tekst.xlsx"));
    {
        QFile f(notWorkbook);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Firma;Banka\r\n");
    }
    const QString good = make("dobar.xlsx", handMade);
    // The good workbook cut to its first 900 bytes; a zip keeps its central directory at its end,
    // which the cut drops.
    const QString cut = folder.file(QStringLiteral("odsecen.xlsx"));
    {
        QFile in(good);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.readAll().left(900));
    }
    // The "encrypted" flag set on every entry, as a zip tool with a password
    // writes it.
    const QString lockedZip = make("zakljucan.xlsx", handMade + QStringLiteral(R"PY(
data = bytearray(open(sys.argv[1], 'rb').read())
for sig, at in ((b'PK\x03\x04', 6), (b'PK\x01\x02', 8)):
    i = data.find(sig)
    while i >= 0:
        data[i + at] |= 1
        i = data.find(sig, i + 4)
open(sys.argv[1], 'wb').write(bytes(data))
)PY"));
    // An encrypted Office document: a compound file whose directory names
    // EncryptionInfo and EncryptedPackage.
    const QString lockedOffice = make("zasticen.xlsx", QStringLiteral(R"PY(
import sys, struct
def entry(name, kind):
    raw = name.encode('utf-16-le') + b'\0\0'
    return raw.ljust(64, b'\0') + struct.pack('<HBBIII', len(raw), kind, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF) + b'\0' * 36 + struct.pack('<III', 0xFFFFFFFE, 0, 0)
header = bytes.fromhex('D0CF11E0A1B11AE1') + b'\0' * 16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6) + b'\0' * 6
header += struct.pack('<IIIIIIIII', 0, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
header += struct.pack('<I', 0) + struct.pack('<I', 0xFFFFFFFF) * 108
fat = struct.pack('<II', 0xFFFFFFFD, 0xFFFFFFFE) + struct.pack('<I', 0xFFFFFFFF) * 126
directory = entry('Root Entry', 5) + entry('EncryptionInfo', 2) + entry('EncryptedPackage', 2) + b'\0' * 128
open(sys.argv[1], 'wb').write(header + fat + directory)
)PY"));
    // The second tab's part would unpack to 201 MB of spaces (about 200 KB
    // packed).
    const QString bomb = make("bomba.xlsx", handMade + QStringLiteral(R"PY(
import shutil
src = sys.argv[1] + '.orig'
shutil.move(sys.argv[1], src)
with zipfile.ZipFile(src) as zin, zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as zout:
    for item in zin.infolist():
        if item.filename != 'xl/worksheets/sheet1.xml':
            zout.writestr(item, zin.read(item))
    with zout.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as f:
        f.write(b'<worksheet>')
        chunk = b' ' * (1 << 20)
        for _ in range(201):
            f.write(chunk)
)PY"));
    // Each entity repeats the one before ten times: a is 10 characters, b 100, c 1000, and the
    // shared string uses c.
    const QString laughs = make("entiteti.xlsx", handMade + QStringLiteral(R"PY(
import shutil
src = sys.argv[1] + '.orig'
shutil.move(sys.argv[1], src)
lol = '<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]><sst><si><t>&c;</t></si></sst>'
with zipfile.ZipFile(src) as zin, zipfile.ZipFile(sys.argv[1], 'w') as zout:
    for item in zin.infolist():
        zout.writestr(item, lol if item.filename == 'xl/sharedStrings.xml' else zin.read(item))
)PY"));
    // A LibreOffice spreadsheet (ODS): a zip that starts with its mimetype.
    const QString ods = make("tabela.ods", QStringLiteral(R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr(zipfile.ZipInfo('mimetype'), 'application/vnd.oasis.opendocument.spreadsheet')
    z.writestr('content.xml', '<office:document-content/>', zipfile.ZIP_DEFLATED)
)PY"));
    struct Case {
        QString path;
        const char* says;
    };
    // The bomb's sheet1.xml holds 201 chunks of 1,048,576 spaces, 210,763,776 bytes past its
    // opening tag, above the 200 MB its phrase names; "nema.xlsx" was never written.
    const Case cases[] = {
        {notWorkbook, "nije Excel radna sveska"},
        {ods, "OpenDocument tabela (ODS)"},
        {folder.file(QStringLiteral("nema.xlsx")), "nije moguće otvoriti"},
        {cut, "oštećen"},
        {lockedZip, "zaštićen lozinkom"},
        {lockedOffice, "zaštićen lozinkom"},
        {bomb, "prevelik za uvoz: raspakovan bi prešao 200 MB"},
        {laughs, "nedozvoljen sadržaj"},
    };
    // gtest streams the message only on a miss, so failure runs again just to show the text that
    // came back.
    for (const Case& c : cases) {
        EXPECT_NE(failure(c.path).find(c.says), std::string::npos)
            << c.path.toStdString() << ": " << failure(c.path);
    }
}

// Workbooks saved by LibreOffice (fixtures/make_fixtures.py): formula cells
// read as their stored results in both formats, and a workbook with a
// password is refused as such.
TEST(WorkbookReader, FormulaResultsOfLibreOfficeWorkbooks) {
    // ORVAKS_FIXTURES_DIR must be a string literal, since it is joined to "/" by adjacent-literal
    // concatenation.
    const QString dir = QStringLiteral(ORVAKS_FIXTURES_DIR "/");
    // A plain TEST, not the fixture, so it runs without the Python modules.
    const auto xls = WorkbookReader::open(dir + QStringLiteral("formule-lo.xls"));
    const auto xlsx = WorkbookReader::open(dir + QStringLiteral("formule-lo.xlsx"));
    const Sheet a = xls->readSheet(0);
    const Sheet b = xlsx->readSheet(0);
    EXPECT_EQ(a.text(2, 3), QStringLiteral("AB0002"));
    // date() returns an optional, so a cell with no date compares unequal to the serial instead of
    // failing on access.
    EXPECT_EQ(a.date(2, 5), SqlDate::serialFromDate(QDate(2026, 1, 5)));
    EXPECT_EQ(a.date(2, 6), SqlDate::serialFromDate(QDate(2026, 2, 5)));
    EXPECT_EQ(a.text(2, 7), QStringLiteral("1234.5"));
    ASSERT_EQ(a.lastRow(), b.lastRow());
    ASSERT_EQ(a.lastColumn(), b.lastColumn());
    // Every cell within the shared bounds must read the same in both formats.
    for (int r = 0; r <= a.lastRow(); ++r) {
        for (int c = 0; c <= a.lastColumn(); ++c) {
            EXPECT_EQ(a.text(r, c), b.text(r, c)) << r << "," << c;
        }
    }
    // Open and readSheet share one try, since the refusal may come from either call.
    try {
        WorkbookReader::open(dir + QStringLiteral("lozinka-lo.xls"))->readSheet(0);
        ADD_FAILURE() << "a workbook with a password was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("zaštićen lozinkom"))) << e.text().toStdString();
    }
}

// openpyxl saves formulas without computed results, so the reader gets only the formula and leaves
// the cell empty.
TEST_F(WorkbookReaderTest, AFormulaWithoutItsResultIsAnEmptyCell) {
    const QString path = make("openpyxl-formula.xlsx", QStringLiteral(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
wb.active.append(['Serijski broj', 'Iznos'])
wb.active.append(['=CONCATENATE("A","1")', '=SUM(1,2)'])
wb.active.append(['B2', 7])
wb.save(sys.argv[1])
)PY"));
    const Sheet s = WorkbookReader::open(path)->readSheet(0);
    EXPECT_EQ(s.text(1, 0), QString());
    EXPECT_EQ(s.text(1, 1), QString());
    // "B2" is plain text, not a formula, and reads back as written next to the number 7.
    EXPECT_EQ(s.text(2, 0), QStringLiteral("B2"));
    EXPECT_EQ(s.text(2, 1), QStringLiteral("7"));
}

}  // namespace
