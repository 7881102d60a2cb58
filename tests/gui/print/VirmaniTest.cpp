/*
 * Tests printing payment orders from the Specifikacije tab, both as raw byte streams for a matrix
 * printer and as a laser preview. The fixture builds the tab on the sample database with two
 * specifications selected. matrix() switches the options to a matrix order printer.
 * expectedStreams() rebuilds, with Virmani::nalozi, Virmani::popuni and TNalogVirman::tok, the
 * stream each selected order must give. The tests compare those streams with the jobs recorded by
 * env.rawPrinter, or with the files a real CUPS raw queue writes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QSpinBox>
#include <QThread>

#include "core/print/CupsRawPrinter.h"
#include "core/print/TNalogVirman.h"
#include "core/print/Virmani.h"
#include "gui/common/RecordList.h"
#include "gui/print/TPrintPreview.h"
#include "gui/specifications/TSpecifikacijeStrana.h"
#include "support/ErrorsToPrompts.h"
#include "support/TabEnvironment.h"

namespace {

// The Specifikacije tab on the sample database, filtered on the first firm
// over all dates, with two specifications selected.
class VirmaniStrana : public ::testing::Test {
protected:
    void SetUp() override {
        // The laser preview needs the order layout in the program folder.
        QFile::copy(QStringLiteral(ORVAKS_TEMPLATES_DIR "/nalog_prenos.lrf"),
                    env.program.file(QStringLiteral("nalog_prenos.lrf")));
        tab = std::make_unique<TSpecifikacijeStrana>(env.okruzenje);
        // The start dates are set first, then widened to 2000–2100 so every sample specification
        // falls inside the filter.
        tab->PostaviPocetneDatume(QDate::currentDate());
        tab->dODSpec->setDate(QDate(2000, 1, 1));
        tab->dDOSpec->setDate(QDate(2100, 1, 1));
        // This must be set before PopuniFilterSpecifikacija, which builds the filter and so starts
        // it on firm 1.
        env.zapamceno.IdFirmeDef = 1;
        tab->show();
        tab->PopuniFilterSpecifikacija();
        // At least two rows are needed, because the first two are selected below.
        ASSERT_GE(tab->ListaSpecifikacija->topLevelItemCount(), 2);
        tab->ListaSpecifikacija->clearSelection();
        tab->ListaSpecifikacija->topLevelItem(0)->setSelected(true);
        tab->ListaSpecifikacija->topLevelItem(1)->setSelected(true);
        // Prompts from setup are dropped so that each test sees only its own.
        env.prompts.shown.clear();
    }
    void matrix(const QString& printer) {
        // PrinterVir = 1 picks the second name in this list, which is why the jobs below go to the
        // printer passed in.
        env.opcije.postaviStampace({QStringLiteral("laser"), printer});
        env.opcije.izmeni([](VrednostiOpcija& v) {
            v.PrinterVirTip = VrednostiOpcija::VrstaStampaca::Matricni;
            v.PrinterVir = 1;
            // BrKopija is the copy count used when the answer is not a number or is cancelled,
            // e.g. "tri" gives 2 copies × 2 orders = 4 jobs.
            v.BrKopija = 2;
        });
    }
    // The streams the two selected orders must give.
    std::vector<QByteArray> expectedStreams() {
        // The same selection and filter that the tab prints from are used here.
        const ReportData data =
            Virmani::nalozi(env.connection, tab->izabraneSpecifikacije(), tab->filter());
        const ReportDataset& rows = data.datasets.at(QStringLiteral("frDBDataSetNalog"));
        std::vector<QByteArray> out;
        for (int r = 0; r < rows.size(); ++r) {
            TNalogVirman n;
            // The settings are read from the current options, so matrix() must run before this is
            // called.
            Virmani::popuni(n, rows, r, Virmani::PostavkeNaloga::iz(env.opcije.vrednosti(), {}));
            out.push_back(n.tok());
        }
        return out;
    }

    TabEnvironment env{300};
    ErrorsToPrompts errors{env.prompts};
    std::unique_ptr<TSpecifikacijeStrana> tab;
};

TEST_F(VirmaniStrana, TheCopiesAnswerDecidesTheJobs) {
    matrix(QStringLiteral("lx300"));
    const std::vector<QByteArray> streams = expectedStreams();
    ASSERT_EQ(streams.size(), 2u);
    // "3" gives 3 copies × 2 orders = 6 jobs; "tri" and a cancelled prompt both fall back to
    // BrKopija 2, giving 4; "0" prints nothing.
    const struct {
        std::optional<QString> answer;
        size_t jobs;
    } cases[] = {{QStringLiteral("3"), 6},
                 {QStringLiteral("tri"), 4},
                 {std::nullopt, 4},
                 {QStringLiteral("0"), 0}};
    for (const auto& c : cases) {
        env.rawPrinter.jobs.clear();
        // std::nullopt answers the prompt as cancelled, which the failure message shows as
        // "cancel".
        env.prompts.inputs.push_back(c.answer);
        tab->MenuItem9Click();
        ASSERT_EQ(env.rawPrinter.jobs.size(), c.jobs) << c.answer.value_or("cancel").toStdString();
        for (size_t j = 0; j < c.jobs; ++j) {
            EXPECT_EQ(env.rawPrinter.jobs[j].printer, QStringLiteral("lx300"));
            // Each copy of an order is a job of its own, orders in turn.
            EXPECT_EQ(env.rawPrinter.jobs[j].bytes, streams[j / (c.jobs / 2)]);
        }
    }
    // The first box shown is the copies question asked by the first case.
    EXPECT_EQ(env.prompts.shown.front().title, QStringLiteral("Broj kopija"));
    EXPECT_EQ(env.prompts.shown.front().text, QStringLiteral("Unesite broj kopija virmana:"));

    // Without a firm in the filter nothing is asked or printed.
    env.prompts.shown.clear();
    // Index 0 of the firm box selects no firm.
    tab->cbFirmaSpec->setCurrentIndex(0);
    tab->MenuItem9Click();
    EXPECT_EQ(env.prompts.texts(QStringLiteral("warning")),
              QStringList{"U koliko želte štampati virmane, morate izabrati firmu!"});
}

TEST_F(VirmaniStrana, TheLaserOrderShowsPurposeAndReferenceAsAsked) {
    env.opcije.izmeni([](VrednostiOpcija& v) {
        v.PrinterVirTip = VrednostiOpcija::VrstaStampaca::Laserski;
        v.SvrhaPl = QStringLiteral("NAPLATA ČEKOVA ZA DECEMBAR");
    });
    // Each pass turns the specification number in the reference on or off and checks the page text
    // against that setting.
    for (const bool withNumber : {true, false}) {
        env.opcije.izmeni([withNumber](VrednostiOpcija& v) { v.BrSpecUPozivu = withNumber; });
        // The answer "3" becomes the value of the preview's Copies box.
        env.prompts.inputs.push_back(QStringLiteral("3"));
        env.prompts.dialogs.push_back([withNumber](QDialog& d) {
            auto& p = dynamic_cast<TPrintPreview&>(d);
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Pregled štampe"));
            EXPECT_EQ(p.Copies->value(), 3);
            ASSERT_EQ(p.report().pageCount(), 2);  // an order per page
            const QString page = p.report().texts(0).join(QLatin1Char('|'));
            EXPECT_TRUE(page.contains(QStringLiteral("NAPLATA ČEKOVA ZA DECEMBAR")));
            // "spec.br. " appears on the page exactly when BrSpecUPozivu is set.
            EXPECT_EQ(page.contains(QStringLiteral("spec.br. ")), withNumber) << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("NALOG ZA PRENOS")));
            // No line of the form crosses the signature's label.
            const auto& items = p.report().pages[0].items;
            const auto label = std::find_if(items.begin(), items.end(), [](const auto& i) {
                return i.text == QStringLiteral("pečat i potpis nalogodavca");
            });
            ASSERT_NE(label, items.end());
            for (const PreparedItem& i : items) {
                if (i.kind == PreparedItem::Kind::Line) {
                    // Normalizing gives lines drawn right to left or bottom to top a positive
                    // width, so the edge comparisons below hold.
                    const QRectF line = i.rect.normalized();
                    // A line crosses the label when its top lies strictly inside the label's
                    // height and it overlaps the label horizontally; a line on the label's edge
                    // does not count.
                    const bool crosses =
                        line.top() > label->rect.top() && line.top() < label->rect.bottom() &&
                        line.left() < label->rect.right() && line.right() > label->rect.left();
                    EXPECT_FALSE(crosses) << line.top();
                }
            }
        });
        tab->MenuItem9Click();
        // An empty queue shows the preview opened and its callback ran.
        EXPECT_TRUE(env.prompts.dialogs.empty());
    }
    // No copies asked: the preview still shows, its box at its least.
    env.prompts.inputs.push_back(QStringLiteral("0"));
    env.prompts.dialogs.push_back(
        [](QDialog& d) { EXPECT_EQ(dynamic_cast<TPrintPreview&>(d).Copies->value(), 1); });
    tab->MenuItem9Click();
    EXPECT_TRUE(env.prompts.dialogs.empty());
    // The laser path sends nothing to the raw printer.
    EXPECT_TRUE(env.rawPrinter.jobs.empty());
}

// Three copies of two orders through a real CUPS raw queue arrive as six
// jobs whose bytes are the orders' streams.
TEST_F(VirmaniStrana, ThreeCopiesOfTwoOrdersOnARealRawQueue) {
    // The queue to print to and the folder where CUPS writes its job files.
    const QString queue = qEnvironmentVariable("ORVAKS_RAW_QUEUE");
    const QString dir = qEnvironmentVariable("ORVAKS_RAW_DIR");
    if (queue.isEmpty() || dir.isEmpty()) {
        GTEST_SKIP() << "no CUPS raw queue here (scripts/cups-queues.sh sets one up as root)";
    }
    CupsRawPrinter cups;
    // The real CUPS printer replaces the recording one for this test.
    env.okruzenje.sirovaStampa = &cups;
    matrix(queue);
    // Job files already present are noted, so leftovers from earlier runs are not counted.
    const QStringList before = QDir(dir).entryList({QStringLiteral("job-*")}, QDir::Files);
    env.prompts.inputs.push_back(QStringLiteral("3"));
    tab->MenuItem9Click();
    EXPECT_TRUE(env.prompts.texts(QStringLiteral("error")).isEmpty())
        << env.prompts.texts().join(QLatin1Char('|')).toStdString();
    QStringList jobs;
    // The loop has no timeout: it polls every 100 ms until six new finished files exist, and
    // ".tmp" files still being written are ignored.
    for (;;) {
        jobs = QDir(dir).entryList({QStringLiteral("job-*")}, QDir::Files, QDir::Name);
        for (const QString& old : before) {
            jobs.removeAll(old);
        }
        jobs.removeIf([](const QString& n) { return n.endsWith(QStringLiteral(".tmp")); });
        if (jobs.size() >= 6) {
            break;
        }
        QThread::msleep(100);
    }
    ASSERT_EQ(jobs.size(), 6);
    // Files are sorted by the number after "job-", so job-10 follows job-9; sorting by name alone
    // would put job-10 first.
    std::sort(jobs.begin(), jobs.end(), [](const QString& a, const QString& b) {
        return a.mid(4).toInt() < b.mid(4).toInt();
    });
    const std::vector<QByteArray> streams = expectedStreams();
    for (int j = 0; j < 6; ++j) {
        QFile f(QDir(dir).filePath(jobs[j]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Three copies per order, so files 0–2 hold order 0 and files 3–5 hold order 1.
        EXPECT_EQ(f.readAll(), streams[j / 3]) << jobs[j].toStdString();
    }
}

}  // namespace
