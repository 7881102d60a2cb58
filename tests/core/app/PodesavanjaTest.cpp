/*
 * Tests IniFile, which reads and writes the settings file, and Podesavanja, which maps its Program
 * and Opcije sections to typed fields with defaults and bounds. Tests either parse byte strings in
 * memory or write real files in a temporary folder. They check the lookup rules, how a text
 * survives a write and a read, the exact bytes and order that upisi writes, and that load refuses
 * a FIFO or an oversized file and later leaves it untouched. The decimal separator handed to
 * procitaj and upisi decides how decimals are read and written.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "core/app/IniFile.h"
#include "core/app/Podesavanja.h"
#include "core/common/Error.h"
#include "core/data/SqlDate.h"
#include "support/TempFolder.h"

namespace {

IniFile parsed(const QByteArray& content) {
    IniFile ini;
    ini.parse(content);
    return ini;
}

// "[program]" and "AUTOFIL" are found as "Program" and "AutoFil", and "[ Opcije ]" as "Opcije":
// names match without regard to case and with their spaces trimmed. Lines without "=" and lines of
// bytes that are no text are skipped, and the parse goes on.
TEST(IniFile, ReadsValuesByTheRulesOfTheFile) {
    const IniFile ini = parsed(
        "garbage line without equals\r\n"
        "\x01\x02\xff\xfe binary=\r\n"
        "[program]\n"
        "AUTOFIL=yes\n"
        "ws=10\n"
        "IdFirmeDef = -12 \n"
        "Height=\n"
        "Width=99999999999\n"
        "BrKopija=3x\n"
        "[ Opcije ]\r\n"
        "CekLimitMax=1234,5\r\n"
        "CekLimitMin=1.5\r\n"
        "SvrhaPl=\"Naplata\"\r\n"
        "Quoted1='x'\r\n"
        "Quoted2=\"a'\r\n"
        "Empty=\r\n"
        "DaniUpozorenja=0\r\n"
        "Dup=first\r\nDup=second\r\n");
    const QString P = QStringLiteral("Program");
    const QString O = QStringLiteral("Opcije");
    EXPECT_FALSE(ini.readBool(P, QStringLiteral("AutoFil"), true));  // only a leading "1" is true
    // "ws=10" is true because its value begins with "1".
    EXPECT_TRUE(ini.readBool(P, QStringLiteral("WS"), false));
    EXPECT_TRUE(ini.readBool(P, QStringLiteral("Missing"), true));
    // The spaces around " -12 " are trimmed before it is read as a number.
    EXPECT_EQ(ini.readInteger(P, QStringLiteral("idfirmedef"), 0), -12);
    EXPECT_EQ(ini.readInteger(P, QStringLiteral("Height"), 600), 600);  // empty
    EXPECT_EQ(ini.readInteger(P, QStringLiteral("Width"), 840), 840);   // too big
    EXPECT_EQ(ini.readInteger(P, QStringLiteral("BrKopija"), 2), 2);    // not a number
    EXPECT_DOUBLE_EQ(ini.readDecimal(O, QStringLiteral("CekLimitMax"), 0, QStringLiteral(",")),
                     1234.5);
    // With "," as the separator "1234,5" reads as 1234.5, while "1.5" is refused and the default
    // 500 holds; with "." the same key reads as 1.5.
    EXPECT_DOUBLE_EQ(ini.readDecimal(O, QStringLiteral("CekLimitMin"), 500, QStringLiteral(",")),
                     500);
    EXPECT_DOUBLE_EQ(ini.readDecimal(O, QStringLiteral("CekLimitMin"), 500, QStringLiteral(".")),
                     1.5);
    // One pair of matching quotes, double or single, comes off; the mismatched pair in "\"a'"
    // stays as written.
    EXPECT_EQ(ini.readText(O, QStringLiteral("SvrhaPl"), {}), QStringLiteral("Naplata"));
    EXPECT_EQ(ini.readText(O, QStringLiteral("Quoted1"), {}), QStringLiteral("x"));
    EXPECT_EQ(ini.readText(O, QStringLiteral("Quoted2"), {}), QStringLiteral("\"a'"));
    // An empty value is read as the empty text, and only a missing key gives the default.
    EXPECT_EQ(ini.readText(O, QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(ini.readText(O, QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.readText(O, QStringLiteral("Dup"), {}), QStringLiteral("first"));

    // Podesavanja reads the same parsed file: the stored 0 for DaniUpozorenja and the oversized
    // Width both come back as their defaults, 7 and 840.
    const Podesavanja p = Podesavanja::procitaj(ini, QStringLiteral(","));
    EXPECT_EQ(p.DaniUpozorenja, 7);
    EXPECT_FALSE(p.AutoFil);
    EXPECT_EQ(p.IdFirmeDef, -12);
    EXPECT_EQ(p.Width, 840);
    EXPECT_DOUBLE_EQ(p.CekLimitMax, 1234.5);
}

TEST(IniFile, ATextReadsBackAsItWasWritten) {
    // Reading trims and takes off one pair of quotes: texts that would lose
    // something are written in one more pair (found by fuzzing).
    const std::pair<const char*, const char*> cases[] = {
        {"Promet robe", "Promet robe"},
        {"\"Promet robe\"", "\"\"Promet robe\"\""},
        {"'x'", "\"'x'\""},
        {"''SvrhaPl=''", "\"''SvrhaPl=''\""},
        {"  uvuceno", "\"  uvuceno\""},
        {"na kraju ", "\"na kraju \""},
        {"\"a'", "\"a'"},
        {"\"", "\""},
        {"", ""},
    };
    // Each text is written, its stored form is compared, trimmed, with the expected one, and the
    // serialized file is parsed again so readText must return the original text.
    for (const auto& [text, written] : cases) {
        IniFile ini;
        ini.writeText(QStringLiteral("Opcije"), QStringLiteral("SvrhaPl"), QString::fromUtf8(text));
        // value() returns the stored value before any quotes are taken off; texts with edge spaces
        // or matching outer quotes gain one more pair, and "\"a'" stays as it is because its
        // quotes do not match.
        EXPECT_EQ(ini.value(QStringLiteral("Opcije"), QStringLiteral("SvrhaPl")),
                  QString::fromUtf8(written).trimmed())
            << text;
        IniFile again;
        again.parse(ini.serialize());
        EXPECT_EQ(again.readText(QStringLiteral("Opcije"), QStringLiteral("SvrhaPl"), {}),
                  QString::fromUtf8(text))
            << text;
    }
}

// An empty file gives each field its default.
TEST(Podesavanja, DefaultsWhenNothingIsThere) {
    const Podesavanja p = Podesavanja::procitaj(parsed({}), QStringLiteral(","));
    EXPECT_EQ(p.IdFirmeDef, -1);
    EXPECT_EQ(p.DashboardFirmaId, -1);
    EXPECT_EQ(p.IdJediniceDef, 1);
    EXPECT_EQ(p.idBankaPMDef, 0);
    EXPECT_EQ(p.Height, 600);
    EXPECT_EQ(p.Width, 840);
    EXPECT_EQ(p.BrKopija, 2);
    EXPECT_TRUE(p.AutoFil);
    EXPECT_FALSE(p.WS);
    EXPECT_EQ(p.CekLimitMax, 5000);
    EXPECT_EQ(p.CekLimitMin, 500);
    EXPECT_EQ(p.PrinterVirTip, VrednostiOpcija::VrstaStampaca::Laserski);
    EXPECT_TRUE(p.BrSpecUPozivu);
    EXPECT_FALSE(p.OznakaUPozivu);
    EXPECT_TRUE(p.KorekcijaDRealizacije);
    EXPECT_FALSE(p.ProveraBanke);
    EXPECT_TRUE(p.GrupisanjeSpec);
    EXPECT_EQ(p.MaxBkpBaza, 20);
    EXPECT_EQ(p.DaniUpozorenja, 7);
    // 25 bytes; the seventh letter is the Cyrillic A.
    EXPECT_EQ(p.SvrhaPl.toUtf8(), QByteArray("NAPLAT\xD0\x90 \xC4\x8C"
                                             "EKOVA GRA\xC4\x90"
                                             "ANA"));
    EXPECT_EQ(p.SvrhaPl.toUtf8().size(), 25);
    EXPECT_EQ(p.SvrhaPl[6], QChar(0x0410));
}

// Writes the defaults, with two fields changed, to a real file. The test checks the bytes and
// order, then reads the file back and writes it again.
TEST(Podesavanja, WritesInOrderAndRoundTrips) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Opcije.ini"));
    Podesavanja p;
    p.CekLimitMax = 1234.5;
    p.LevaMarigina = 12;
    {
        IniFile ini(path);
        ini.load();
        p.upisi(ini, QStringLiteral(","));
        ini.save();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    const QList<QByteArray> lines = first.split('\n');
    // Lines end in CRLF, so splitting on '\n' leaves the '\r' at the end of each line.
    EXPECT_EQ(lines[0], QByteArray("[Program]\r"));
    EXPECT_EQ(lines[1], QByteArray("ActivePage=0\r"));
    EXPECT_TRUE(first.contains("Width=840\r\nHeight=600\r\n"));
    // With "," as the separator the decimal 1234.5 is written as "1234,5", and the whole number
    // 500 gets no decimals.
    EXPECT_TRUE(first.contains("[Opcije]\r\nCekLimitMax=1234,5\r\nCekLimitMin=500\r\n"));
    EXPECT_TRUE(first.contains("LevaMarigina=12\r\n"));
    EXPECT_TRUE(
        first.contains(QByteArray("SvrhaPl=NAPLAT\xD0\x90 \xC4\x8C"
                                  "EKOVA GRA\xC4\x90"
                                  "ANA\r\n")));
    EXPECT_TRUE(
        first.endsWith("MaxBkpBaza=20\r\nDaniUpozorenja=7\r\nPismoInterfejsa=latinica\r\n"));

    IniFile again(path);
    again.load();
    const Podesavanja read = Podesavanja::procitaj(again, QStringLiteral(","));
    EXPECT_DOUBLE_EQ(read.CekLimitMax, 1234.5);
    read.upisi(again, QStringLiteral(","));
    // Writing what was read must give the same bytes, so one round of loading and saving changes
    // nothing.
    EXPECT_EQ(again.serialize(), first);
}

// Only a value that, trimmed and without regard to case, is "cirilica" or its accented spelling
// selects Cyrillic; an empty file, "latinica" and "1" all mean Latin.
TEST(Podesavanja, TheInterfacesScriptAsWrittenByHand) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"PismoInterfejsa=latinica", false},
        {"PismoInterfejsa=cirilica", true},
        {"pismointerfejsa= CIRILICA ", true},
        {"PismoInterfejsa=ćirilica", true},
        {"PismoInterfejsa=1", false},
    };
    for (const auto& [line, cirilica] : cases) {
        IniFile ini;
        // Each line is placed in an Opcije section of a file of its own.
        ini.parse(QByteArray("[Opcije]\r\n") + line + "\r\n");
        EXPECT_EQ(Podesavanja::cirilica(ini), cirilica) << line;
        // procitaj fills CirilicaInterfejsa with the same answer that cirilica gives.
        EXPECT_EQ(Podesavanja::procitaj(ini, QStringLiteral(",")).CirilicaInterfejsa, cirilica);
    }
}

TEST(IniFile, KeepsForeignLinesAndFailsLoudlyWhenItCannotWrite) {
    IniFile ini;
    ini.parse("; komentar\r\n[Drugo]\r\nx=1\r\n[Program]\r\nWidth=900\r\n");
    // "PROGRAM"/"width" finds the existing "Width" and replaces its value while keeping the key's
    // spelling; Height is new, so it is added at the end of its section, and the comment and the
    // other section stay where they were.
    ini.writeInteger(QStringLiteral("PROGRAM"), QStringLiteral("width"), 1000);
    ini.writeInteger(QStringLiteral("Program"), QStringLiteral("Height"), 700);
    EXPECT_EQ(
        ini.serialize(),
        QByteArray("; komentar\r\n[Drugo]\r\nx=1\r\n[Program]\r\nWidth=1000\r\nHeight=700\r\n"));

    TempFolder folder;
    // The folder "nema" does not exist, so save cannot create the file and throws Error.
    IniFile broken(folder.file(QStringLiteral("nema/Opcije.ini")));
    EXPECT_THROW(broken.save(), Error);
}

}  // namespace

namespace {

// Numbers from the file are brought into the ranges of their fields; no
// out-of-range double is ever cast to an integer.
TEST(Podesavanja, StoredNumbersAreBoundedByTheirFields) {
    IniFile ini;
    ini.parse(
        QByteArray("[Program]\r\nBrKopija=999999999\r\n[Opcije]\r\nLevaMarigina=1e308\r\n"
                   "DesnaMarigina=-5\r\nMaxBkpBaza=-3\r\nDaniUpozorenja=99999\r\n"
                   "CekLimitMax=1e308\r\nCekLimitMin=-1\r\nPrinterVirTip=7\r\n"));
    const Podesavanja p = Podesavanja::procitaj(ini, QStringLiteral("."));
    // Values above their ranges are brought down to the top of the range (99 copies, a margin of
    // 500, 3650 days, 999999999.99); negative ones are raised to 0.
    EXPECT_EQ(p.BrKopija, 99);
    EXPECT_EQ(p.LevaMarigina, 500);
    EXPECT_EQ(p.DesnaMarigina, 0);
    EXPECT_EQ(p.MaxBkpBaza, 0);
    EXPECT_EQ(p.DaniUpozorenja, 3650);
    EXPECT_EQ(p.CekLimitMax, 999999999.99);
    EXPECT_EQ(p.CekLimitMin, 0);
    // A kind of order printer the program does not have: the laser one.
    EXPECT_EQ(p.PrinterVirTip, VrednostiOpcija::VrstaStampaca::Laserski);
    // Serials that are out of range or NaN give an invalid date, while 2958465 is still accepted
    // and maps to the date the test expects.
    EXPECT_FALSE(SqlDate::dateFromSerial(1e308).isValid());
    EXPECT_FALSE(SqlDate::dateFromSerial(-1e308).isValid());
    EXPECT_FALSE(SqlDate::dateFromSerial(std::nan("")).isValid());
    EXPECT_EQ(SqlDate::dateFromSerial(2958465), QDate(9999, 12, 31));

    // Remembered ids are 64-bit and come back whole.
    Podesavanja big;
    // 2^40 + 7 is 1099511627783, which needs more than 32 bits; reading it back whole shows the id
    // is not narrowed on the way.
    big.IdFirmeDef = (qint64{1} << 40) + 7;
    IniFile out;
    big.upisi(out, QStringLiteral("."));
    EXPECT_EQ(Podesavanja::procitaj(out, QStringLiteral(".")).IdFirmeDef, big.IdFirmeDef);
}

// A settings file that is a FIFO is not waited for; one of gigabytes is not
// read whole. Both are told, and the defaults hold.
TEST(IniFile, AFifoOrAHugeFileIsNotRead) {
    TempFolder folder;
    const QString fifo = folder.file(QStringLiteral("Opcije.ini"));
    // mkfifo makes a named pipe with mode 0600, so this test needs a POSIX system.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    IniFile a(fifo);
    // load throws rather than blocking on a pipe that has no writer.
    EXPECT_THROW(a.load(), Error);
    EXPECT_EQ(a.value(QStringLiteral("Opcije"), QStringLiteral("Printer")), QString());
    // Nor is it replaced by a file at the end.
    a.setValue(QStringLiteral("Opcije"), QStringLiteral("Printer"), QStringLiteral("X"));
    // save does not throw after the refused load, and the path stays a pipe, not a regular file.
    a.save();
    EXPECT_FALSE(QFileInfo(fifo).isFile());

    const QString huge = folder.file(QStringLiteral("velika.ini"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Opcije]\r\nBrKopija=5\r\n");
        // 3 << 30 is 3221225472 bytes.
        ASSERT_TRUE(f.resize(qint64{3} << 30));  // sparse: no disk taken
    }
    IniFile b(huge);
    EXPECT_THROW(b.load(), Error);
    EXPECT_FALSE(b.contains(QStringLiteral("Opcije"), QStringLiteral("BrKopija")));
    // What was not read is not written: the file keeps every setting it had.
    b.writeInteger(QStringLiteral("Opcije"), QStringLiteral("BrKopija"), 20);
    b.save();
    // The size and the first 22 bytes ("[Opcije]" and "BrKopija=5" with their CRLFs) are
    // unchanged, so the refused load also kept save from writing the value 20.
    EXPECT_EQ(QFileInfo(huge).size(), qint64{3} << 30);
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(22), QByteArray("[Opcije]\r\nBrKopija=5\r\n"));
}

// Bytes that are no text in the file are read as nothing and not written
// back, so the file keeps its size from one end of the program to the next.
TEST(IniFile, WhatIsNoTextIsNotWrittenBack) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Opcije.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 2000 bytes, each 0x80 or above and cycling through 100 values, that form no text.
        QByteArray junk(2000, '\0');
        for (int i = 0; i < junk.size(); ++i) {
            junk[i] = static_cast<char>(0x80 + i % 100);
        }
        f.write("[Opcije]\r\nBrKopija=5\r\n" + junk + "\r\n; beleška\r\nA=\x01\x02\r\n");
    }
    // Three load-and-save rounds must end with the bytes expected below. The junk line and the
    // line holding control characters are gone, while the comment line and the setting remain.
    for (int run = 0; run < 3; ++run) {
        IniFile ini(path);
        ini.load();
        EXPECT_EQ(ini.readInteger(QStringLiteral("Opcije"), QStringLiteral("BrKopija"), 0), 5);
        ini.save();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Opcije]\r\nBrKopija=5\r\n; bele\xC5\xA1ka\r\n"));
}

}  // namespace
