/*
 * Checks the dot-matrix payment-order stream and the helpers around printing it. TNalogVirman is
 * filled field by field, and its tok() bytes are compared with stored expected files and with
 * fixed column positions. Cp850 is checked on spelling Serbian Latin and Cyrillic in plain letters
 * and on encoding other letters. Virmani is checked on reading a copy count and on reporting a job
 * that fails partway through a run, using a RawPrinter that fails on its fourth job.
 * CupsRawPrinter is checked against real queues only when the environment names a stopped one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/common/Error.h"
#include "core/print/Cp850.h"
#include "core/print/CupsRawPrinter.h"
#include "core/print/RawPrinter.h"
#include "core/print/TNalogVirman.h"
#include "core/print/Virmani.h"

namespace {

// Gives an empty array when the file cannot be opened, so a missing expected.bin is caught by the
// isEmpty assertion below and not reported as a mismatch.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each folder holds a case (case.json) and the stream it must give
// (expected.bin, written by make_expected.py, an independent reading of the
// layout).
TEST(TNalogVirman, StreamsEqualTheExpectedFiles) {
    const QDir root(QStringLiteral(ORVAKS_NALOZI_DIR));
    const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Guards against an empty or wrong ORVAKS_NALOZI_DIR, since with no folders the loop would
    // pass without checking anything.
    ASSERT_GE(cases.size(), 10);
    for (const QString& name : cases) {
        const QJsonObject c =
            QJsonDocument::fromJson(readAll(root.filePath(name + QStringLiteral("/case.json"))))
                .object();
        TNalogVirman n;
        n.levo = c[QStringLiteral("L")].toInt();
        n.desno = c[QStringLiteral("R")].toInt();
        n.platilac1 = c[QStringLiteral("platilac1")].toString();
        n.platilac2 = c[QStringLiteral("platilac2")].toString();
        n.svrha1 = c[QStringLiteral("svrha")].toString();
        n.primalac1 = c[QStringLiteral("primalac1")].toString();
        n.primalac2 = c[QStringLiteral("primalac2")].toString();
        n.primalac3 = c[QStringLiteral("primalac3")].toString();
        // The payment code and currency are the same for every case; all other fields come from
        // case.json.
        n.sifraPlacanja = QStringLiteral("283");
        n.valuta = QStringLiteral("RSD");
        n.iznos = c[QStringLiteral("iznos")].toString();
        n.racunPlatioca = c[QStringLiteral("racunPlatioca")].toString();
        n.racunPrimaoca = c[QStringLiteral("racunPrimaoca")].toString();
        n.pozivOdobrenja = TNalogVirman::pozivNaBroj(c[QStringLiteral("oznaka")].toString(),
                                                     c[QStringLiteral("br")].toInt(),
                                                     c[QStringLiteral("oznakaUPozivu")].toBool(),
                                                     c[QStringLiteral("brSpecUPozivu")].toBool());
        // The place of payment repeats the third recipient line.
        n.mestoPlacanja = n.primalac3;
        n.datumPlacanja = QDate::fromString(c[QStringLiteral("datum")].toString(), Qt::ISODate);
        n.datumValute = QDate::fromString(c[QStringLiteral("dospece")].toString(), Qt::ISODate);
        const QByteArray expected = readAll(root.filePath(name + QStringLiteral("/expected.bin")));
        ASSERT_FALSE(expected.isEmpty()) << name.toStdString();
        EXPECT_EQ(n.tok(), expected) << name.toStdString();
    }
}

// Lines are split on '\n', so index 2 is the third printed line and every position is a byte
// offset within its line.
TEST(TNalogVirman, ColumnsOfTheLayout) {
    TNalogVirman n;
    n.platilac2 = QStringLiteral("Beograd");
    n.sifraPlacanja = QStringLiteral("283");
    n.valuta = QStringLiteral("RSD");
    n.iznos = QStringLiteral("1,00");
    n.racunPlatioca = QStringLiteral("P");
    n.primalac1 = QStringLiteral("F");
    n.racunPrimaoca = QStringLiteral("A");
    n.pozivOdobrenja = QStringLiteral("Z");
    n.mestoPlacanja = QStringLiteral("M");
    n.datumPlacanja = QDate(2026, 3, 5);
    n.datumValute = QDate(2000, 1, 1);
    const QList<QByteArray> lines = n.tok().split('\n');
    EXPECT_EQ(lines[2].indexOf("283"), 43);
    EXPECT_EQ(lines[2].mid(43), QByteArray("283    RSD     =1,00"));
    EXPECT_EQ(lines[5].indexOf('P'), 50);
    EXPECT_EQ(lines[11].indexOf('A'), 50);
    EXPECT_EQ(lines[14].indexOf('Z'), 50);
    // The last line ends in a form feed, and the date prints as dd.MM.yy plus a dot after the
    // place and a comma, so 5 March 2026 gives 05.03.26.
    EXPECT_EQ(lines[17], QByteArray(16, ' ') + "M,05.03.26.          \x0C");
    // No carriage returns anywhere.
    EXPECT_FALSE(n.tok().contains('\r'));

    // With levo 5, the code 283 moves from 43 to 48 and the recipient account from 50 to 55, while
    // the payer account and the reference stay at 50.
    n.levo = 5;  // left-side lines move, right-only lines do not
    const QList<QByteArray> moved = n.tok().split('\n');
    EXPECT_EQ(moved[2].indexOf("283"), 48);
    EXPECT_EQ(moved[5].indexOf('P'), 50);
    EXPECT_EQ(moved[11].indexOf('A'), 55);
    EXPECT_EQ(moved[14].indexOf('Z'), 50);
}

TEST(Cp850, SerbianLettersReadAsAClerkWritesThem) {
    EXPECT_EQ(Cp850::readable(QStringLiteral("Đurđevak ĐORĐE Čačak Žitopromet Šabac")),
              QStringLiteral("Djurdjevak DJORDJE Cacak Zitopromet Sabac"));
    EXPECT_EQ(Cp850::readable(QStringLiteral("НАПЛАТА Љубовија")),
              QStringLiteral("NAPLATA Ljubovija"));
    // A letter with a single-byte code is encoded to that byte, and one with no code becomes a
    // question mark.
    EXPECT_EQ(Cp850::encode(QStringLiteral("Münzé ĳ")), QByteArray("M\x81nz\x82 ?"));
}

// Each answer maps to a count, with 2 as the default. A trimmed number is taken as it is; text,
// cancel and an empty answer give the default; a negative number gives 0; a large number is
// brought down to 99; a twenty-digit number gives the default.
TEST(Virmani, CopiesAnswers) {
    const struct {
        std::optional<QString> answer;
        int copies;
    } cases[] = {{QStringLiteral("3"), 3},
                 {QStringLiteral(" 4 "), 4},
                 {QStringLiteral("tri"), 2},
                 {std::nullopt, 2},
                 {QStringLiteral(""), 2},
                 {QStringLiteral("0"), 0},
                 {QStringLiteral("-1"), 0},
                 {QStringLiteral("999999999"), 99},
                 {QStringLiteral("99999999999999999999"), 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(Virmani::brojKopija(c.answer, 2), c.copies)
            << c.answer.value_or("cancel").toStdString();
    }
    // A stored default outside the field's range is brought into it.
    EXPECT_EQ(Virmani::brojKopija(std::nullopt, 999999999), 99);
}

// Counts every job and throws an Error naming the printer on the fourth, so the first three jobs
// succeed.
class FailingPrinter final : public RawPrinter {
public:
    int jobs = 0;
    void print(const QString& printer, const QByteArray&, const QString&) override {
        if (++jobs == 4) {
            throw Error(QStringLiteral("Štampač „%1“: papir se zaglavio.").arg(printer));
        }
    }
};

TEST(Virmani, AFailureHalfwayNamesTheOrderAndCopy) {
    ReportDataset orders({QStringLiteral("br"), QStringLiteral("vrednost")},
                         {{qlonglong(11), 100.0}, {qlonglong(12), 200.0}});
    FailingPrinter printer;
    const auto o = Virmani::PostavkeNaloga::iz(VrednostiOpcija(), QStringLiteral("lx300"));
    // No copies means no jobs, so the printer's counter is still 0 when the next call starts.
    EXPECT_EQ(Virmani::stampajMatricno(printer, orders, 0, o), 0);
    try {
        // Three copies of two orders give jobs 1 to 3 for the first order. Job 4 is the first copy
        // of the second order (specification 12) and fails, so the message names that order and
        // copy and reports 3 jobs printed.
        Virmani::stampajMatricno(printer, orders, 3, o);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(
            QStringLiteral("Virman 2 od 2 (specifikacija br. 12), kopija 1 od 3 nije odštampan:")))
            << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("papir se zaglavio")));
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("Odštampano poslova: 3.")));
    }
}

// Skipped unless ORVAKS_STOPPED_QUEUE names a stopped queue. Otherwise both a stopped printer and
// an unknown one must raise an Error whose text is exactly the sentence naming that printer.
TEST(CupsRawPrinter, AMissingOrStoppedPrinterIsNamed) {
    const QString stopped = qEnvironmentVariable("ORVAKS_STOPPED_QUEUE");
    if (stopped.isEmpty()) {
        GTEST_SKIP() << "no CUPS here (scripts/cups-queues.sh sets its queues up as root)";
    }
    CupsRawPrinter cups;
    const std::pair<QString, QString> cases[] = {
        {stopped, QStringLiteral("Štampač „%1“ je zaustavljen i ne prima poslove.")},
        {QStringLiteral("nema-takvog-stampaca"), QStringLiteral("Štampač „%1“ nije instaliran.")},
    };
    for (const auto& [printer, sentence] : cases) {
        try {
            cups.print(printer, QByteArray("x"), QStringLiteral("proba"));
            ADD_FAILURE() << printer.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), sentence.arg(printer));
        }
    }
}

}  // namespace
