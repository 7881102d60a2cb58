/*
 * Exercises printing from the Specifikacije tab: the print preview dialog, saving its pages as
 * PDF, the filters a report requires, a missing template, and a real job on a CUPS queue. Before
 * each test, SetUp copies every .lrf template into the program folder, builds the tab with its
 * date filter widened from 2000 to 2100 and remembered firm 1, and fills the specification list.
 * Menu actions are found by object name and triggered. The preview is handled by callbacks queued
 * in env.prompts, and file names queued there answer save dialogs. Tests that need external tools
 * or a queue skip when these are absent.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include "gui/cheques/TCekoviStrana.h"
#include "gui/common/IdCombo.h"
#include "gui/common/RecordList.h"
#include "gui/print/ReportView.h"
#include "gui/print/TPrintPreview.h"
#include "gui/specifications/TSpecifikacijeStrana.h"
#include "support/ErrorsToPrompts.h"
#include "support/TabEnvironment.h"

namespace {

// The Specifikacije tab on the sample database, its templates beside it,
// its filter on the first firm over all dates.
class Stampa : public ::testing::Test {
protected:
    void SetUp() override {
        // The reports load their templates from the program folder, so each test starts with a
        // full set it may remove from.
        for (const QString& name : QDir(QStringLiteral(ORVAKS_TEMPLATES_DIR))
                                       .entryList({QStringLiteral("*.lrf")}, QDir::Files)) {
            QFile::copy(QStringLiteral(ORVAKS_TEMPLATES_DIR "/") + name, env.program.file(name));
        }
        tab = std::make_unique<TSpecifikacijeStrana>(env.okruzenje);
        // Default dates are set first, then widened so the filter takes in all dates.
        tab->PostaviPocetneDatume(QDate::currentDate());
        tab->dODSpec->setDate(QDate(2000, 1, 1));
        tab->dDOSpec->setDate(QDate(2100, 1, 1));
        // Set before PopuniFilterSpecifikacija fills the filters, which puts the first firm in the
        // filter.
        env.zapamceno.IdFirmeDef = 1;
        tab->show();
        tab->PopuniFilterSpecifikacija();
        // Drops prompts raised during setup, so tests count only their own.
        env.prompts.shown.clear();
    }
    // Looks up a menu action by its object name; a null result means no such action.
    QAction* action(const char* name) { return tab->findChild<QAction*>(QLatin1String(name)); }

    TabEnvironment env{300};
    ErrorsToPrompts errors{env.prompts};
    // Declared last so it is destroyed before the env and errors it uses.
    std::unique_ptr<TSpecifikacijeStrana> tab;
};

TEST_F(Stampa, ThePreviewAndItsControls) {
    ASSERT_GT(tab->ListaSpecifikacija->topLevelItemCount(), 1);
    env.prompts.dialogs.push_back([](QDialog& d) {
        auto& p = dynamic_cast<TPrintPreview&>(d);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Pregled štampe"));
        EXPECT_GE(p.minimumWidth(), 896);
        const QString pages = p.PageNumber->text();
        EXPECT_TRUE(pages.startsWith(QStringLiteral("1-"))) << pages.toStdString();
        EXPECT_GT(pages.mid(2).toInt(), 1);  // a page per specification
        EXPECT_EQ(p.Copies->value(), 1);
        // Copies is held to 1..1000: 5000 becomes 1000 and 0 becomes 1.
        p.Copies->setValue(5000);
        EXPECT_EQ(p.Copies->value(), 1000);
        p.Copies->setValue(0);
        EXPECT_EQ(p.Copies->value(), 1);
        // The zoom slider drives both the percentage label and the preview's zoom.
        p.TrackBar1->setValue(250);
        EXPECT_EQ(p.Label4->text(), QStringLiteral("250%"));
        EXPECT_EQ(p.frPreview1->zoom(), 250);
        // Ctrl+End and Ctrl+Home: the last and the first page.
        p.show();
        QScrollBar* bar = p.frPreview1->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        QTest::keyClick(p.frPreview1, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(bar->value(), bar->maximum());
        QTest::keyClick(p.frPreview1, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(bar->value(), 0);
        // Page texts that name no page, or no printer: a message, no print.
        for (const char* bad : {"0", "9-3", "abc", "900"}) {
            p.PageNumber->setText(QString::fromUtf8(bad));
            p.bipClick();
            EXPECT_NE(p.result(), QDialog::Accepted) << bad;
        }
        p.PageNumber->setText(QStringLiteral("1"));
        p.bipClick();  // no printer chosen in the options
        EXPECT_NE(p.result(), QDialog::Accepted);
    });
    // "Štampaj sve" selects every row first, and they stay selected.
    action("MenuItem5")->trigger();
    EXPECT_TRUE(env.prompts.dialogs.empty());
    EXPECT_EQ(tab->ListaSpecifikacija->selectedRows().size(),
              tab->ListaSpecifikacija->topLevelItemCount());
    const QStringList warnings = env.prompts.texts(QStringLiteral("warning"));
    // Five warnings: one per bad page text and the missing printer. The last one's wording depends
    // on whether any printer is installed.
    ASSERT_EQ(warnings.size(), 5);
    EXPECT_TRUE(warnings.last().startsWith(QPrinterInfo::availablePrinterNames().isEmpty()
                                               ? QStringLiteral("Nijedan štampač nije instaliran")
                                               : QStringLiteral("Štampač nije izabran.")))
        << warnings.last().toStdString();
}

// "Sačuvaj PDF" saves the pages the page text names, as printing does.
TEST_F(Stampa, ThePdfHoldsThePagesNamed) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    ASSERT_GE(tab->ListaSpecifikacija->topLevelItemCount(), 3);
    const QString path = env.program.file(QStringLiteral("izbor.pdf"));
    env.prompts.fileNames.push_back(path);
    env.prompts.dialogs.push_back([](QDialog& d) {
        auto& p = dynamic_cast<TPrintPreview&>(d);
        // Pages 1 and 3 only, so pdfinfo must report two pages in the saved file.
        p.PageNumber->setText(QStringLiteral("1,3"));
        p.SacuvajPdfClick();
    });
    action("MenuItem5")->trigger();
    QProcess info;
    info.start(pdfinfo, {path});
    // Waits for pdfinfo with no timeout.
    ASSERT_TRUE(info.waitForFinished(-1));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
}

TEST_F(Stampa, RequiredFiltersAndAMissingTemplate) {
    // The summary needs the receiving bank too.
    IdCombo::select(tab->cbBankePM, IdCombo::all);
    action("MenuItem7")->trigger();
    EXPECT_EQ(env.prompts.texts(QStringLiteral("warning")),
              QStringList{"U koliko želite zbirnu specifikaciju, morate izabrati firmu i prijemnu "
                          "mesto (banku)!"});
    // With any firm, the recapitulation by units refuses in turn.
    IdCombo::select(tab->cbFirmaSpec, IdCombo::all);
    action("MenuItem20")->trigger();
    EXPECT_EQ(
        env.prompts.texts(QStringLiteral("warning")).last(),
        QStringLiteral("U koliko želite rekapitulaciju po jedinicama, morate izabrati firmu!"));

    IdCombo::select(tab->cbFirmaSpec, 1);
    // Firm 1 again, so the filters pass and the missing spec.lrf is what stops the report; its
    // absolute path must appear in the error.
    QFile::remove(env.program.file(QStringLiteral("spec.lrf")));
    env.prompts.shown.clear();
    action("MenuItem6")->trigger();
    ASSERT_EQ(env.prompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(env.prompts.texts(QStringLiteral("error"))[0].contains(
        QDir(env.program.path()).absoluteFilePath(QStringLiteral("spec.lrf"))));
}

// Prints a specification through the preview to a real CUPS queue and reads
// the text back from what the queue wrote.
TEST_F(Stampa, ASpecificationPrintsOnARealQueue) {
    // The queue name and the file it writes come from the environment, and the test skips unless
    // both are set and pdftotext is found.
    const QString queue = qEnvironmentVariable("ORVAKS_PDF_QUEUE");
    const QString out = qEnvironmentVariable("ORVAKS_PDF_OUT");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (queue.isEmpty() || out.isEmpty() || pdftotext.isEmpty()) {
        GTEST_SKIP() << "no CUPS PDF queue here (scripts/cups-queues.sh sets one up as root)";
    }
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    ASSERT_TRUE(printers.contains(queue)) << printers.join(QLatin1Char(',')).toStdString();
    // Options get the installed printers, and Printer is set to the index of the test queue in
    // that list.
    env.opcije.postaviStampace(printers);
    env.opcije.izmeni(
        [&](VrednostiOpcija& v) { v.Printer = static_cast<int>(printers.indexOf(queue)); });
    // Removed first, so the file appearing later proves this job wrote it.
    QFile::remove(out);
    tab->ListaSpecifikacija->topLevelItem(0)->setSelected(true);
    // Column 3 of the selected row supplies the firm name that must appear in the printed text.
    QString firma = tab->ListaSpecifikacija->topLevelItem(0)->text(3);
    env.prompts.dialogs.push_back(
        [](QDialog& d) { QTest::mouseClick(dynamic_cast<TPrintPreview&>(d).bip, Qt::LeftButton); });
    tab->MenuItem6Click();
    ASSERT_TRUE(env.prompts.dialogs.empty());
    EXPECT_TRUE(env.prompts.shown.empty())
        << env.prompts.texts().join(QLatin1Char('|')).toStdString();
    // The job runs through CUPS' filters; wait for the file it writes.
    while (!QFile::exists(out)) {
        QThread::msleep(100);
    }
    QProcess lpstat;
    for (;;) {
        lpstat.start(
            QStringLiteral("lpstat"),
            {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), queue});
        lpstat.waitForFinished();
        if (lpstat.readAllStandardOutput().trimmed().isEmpty()) {
            break;
        }
        QThread::msleep(100);
    }
    ASSERT_TRUE(QFile::exists(out));
    QProcess text;
    // The "-" argument makes pdftotext write the text to standard output.
    text.start(pdftotext, {out, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(-1));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("SPECIFIKACIJA ČEKOVA GRAĐANA")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(firma)) << printed.toStdString();
    // One specification fits on a single page.
    EXPECT_TRUE(printed.contains(QStringLiteral("Strana 1 od 1"))) << printed.toStdString();
}

}  // namespace
