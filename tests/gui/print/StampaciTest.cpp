/*
 * Tests that printer choices are stored by CUPS queue name and survive queues being added or
 * removed between runs. The fixture makes queues through lpadmin under a prefix for this process
 * and keeps them in `made`. TearDown deletes whatever is still listed, so a failing assertion
 * leaves no queues behind. Each block starts a fresh Program on the same program folder, so the
 * second run reads the options the first one saved. ScriptedPrompts records every box shown, and
 * printerWarnings keeps the texts of those titled "Štampač", in the order they appeared.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>

#include "app/Program.h"
#include "gui/app/TOpcijeStrana.h"
#include "gui/app/TPocetna.h"
#include "gui/common/RecordList.h"
#include "gui/print/TPrintPreview.h"
#include "gui/specifications/TSpecifikacijeStrana.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedPrompts.h"

namespace {

// The boxes about printers (the due-date warning comes too).
QStringList printerWarnings(const ScriptedPrompts& prompts) {
    QStringList out;
    for (const auto& s : prompts.shown) {
        // Only the title is compared, so any box with this title counts, whatever its text.
        if (s.title == QStringLiteral("Štampač")) {
            out << s.text;
        }
    }
    return out;
}

bool lpadmin(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("lpadmin"), args);
    // Waits with no timeout and succeeds only on a normal exit with code 0; a process that cannot
    // start makes waitForFinished return false, which counts as failure.
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Print queues of this run only, made and removed while the program is
// closed, as an administrator would.
class Stampaci : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable only decides whether the test runs; its value is not read here.
        if (qEnvironmentVariableIsEmpty("ORVAKS_PDF_QUEUE")) {
            GTEST_SKIP() << "no CUPS here (scripts/cups-queues.sh sets it up as root)";
        }
        // The process id keeps queues of runs in parallel apart, e.g. pid 4321 gives queues named
        // orvaks-t4321-b and orvaks-t4321-c.
        prefix = QStringLiteral("orvaks-t%1-").arg(QCoreApplication::applicationPid());
    }
    void TearDown() override {
        // Only queues still in `made` are deleted, and remove() takes a queue off the list, so no
        // queue is deleted twice.
        for (const QString& q : made) {
            lpadmin({QStringLiteral("-x"), q});
        }
    }
    QString add(const QString& suffix) {
        const QString q = prefix + suffix;
        EXPECT_TRUE(lpadmin({QStringLiteral("-p"), q, QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("file:///dev/null")}));
        made << q;
        return q;
    }
    void remove(const QString& q) {
        EXPECT_TRUE(lpadmin({QStringLiteral("-x"), q}));
        made.removeAll(q);
    }

    QString prefix;
    QStringList made;
    ProgramFolder program{300};
};

TEST_F(Stampaci, PrintersAreFoundByNameAndAMissingOneIsNamed) {
    const QString b = add(QStringLiteral("b"));
    const QString c = add(QStringLiteral("c"));
    {
        ScriptedPrompts prompts;
        Program app(program.path(), prompts);
        ASSERT_TRUE(app.Pocetna.FormCreate());
        TOpcijeStrana& o = *app.Pocetna.opcije;
        // Queue c is chosen for reports and queue b for orders; findText returns -1 for a name
        // that is not listed, which would leave the box empty.
        o.Stampac->setCurrentIndex(o.Stampac->findText(c));
        o.StampacVir->setCurrentIndex(o.StampacVir->findText(b));
        EXPECT_EQ(app.opcije.stampacIzvestaja(), c);
        EXPECT_TRUE(printerWarnings(prompts).isEmpty());
    }
    // A queue that sorts first is added and the order printer removed.
    add(QStringLiteral("a"));
    remove(b);
    {
        ScriptedPrompts prompts;
        Program app(program.path(), prompts);
        ASSERT_TRUE(app.Pocetna.FormCreate());
        TOpcijeStrana& o = *app.Pocetna.opcije;
        // Queue "a" now sorts before c, yet c is still shown, so the choice is restored by name
        // rather than by position in the list.
        EXPECT_EQ(o.Stampac->currentText(), c);
        EXPECT_EQ(app.opcije.stampacIzvestaja(), c);
        // The order box shows nothing, but the stored name b is kept rather than replaced by
        // another queue.
        EXPECT_EQ(o.StampacVir->currentIndex(), -1);
        EXPECT_EQ(app.opcije.stampacVirmana(), b);
        const QStringList warnings = printerWarnings(prompts);
        // The warnings are joined into the failure message, so a wrong count shows what was
        // actually shown.
        ASSERT_EQ(warnings.size(), 1) << warnings.join('|').toStdString();
        EXPECT_TRUE(warnings[0].startsWith(
            QStringLiteral("Štampač „%1“ više nije instaliran na ovom računaru").arg(b)))
            << warnings[0].toStdString();

        // The laser orders' preview names the missing printer and the way
        // out, and prints nothing.
        TSpecifikacijeStrana& s = *app.Pocetna.specifikacije;
        // The order layout must be in the program folder before the preview can be built.
        QFile::copy(QStringLiteral(ORVAKS_TEMPLATES_DIR "/nalog_prenos.lrf"),
                    program.file(QStringLiteral("nalog_prenos.lrf")));
        app.Pocetna.Stranice->setCurrentWidget(&s);
        s.dODSpec->setDate(QDate(2000, 1, 1));
        s.dDOSpec->setDate(QDate(2100, 1, 1));
        s.PopuniFilterSpecifikacija();
        // Index 1 picks a firm; index 0 leaves no firm, and printing orders refuses to run without
        // one.
        s.cbFirmaSpec->setCurrentIndex(1);
        s.UcitajSpecifikacije();
        ASSERT_GT(s.ListaSpecifikacija->topLevelItemCount(), 0);
        // Clearing here leaves only the boxes that printing shows for the check below.
        prompts.shown.clear();
        // "1" answers the copies question, and the queued callback presses bip on the preview once
        // it opens.
        prompts.inputs.push_back(QStringLiteral("1"));
        prompts.dialogs.push_back([](QDialog& d) { dynamic_cast<TPrintPreview&>(d).bipClick(); });
        s.MenuItem4Click();
        EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
                  QStringList{QStringLiteral("Štampač „%1“ nije instaliran na ovom računaru. "
                                             "Izaberite štampač: kartica „Opcije“, grupa "
                                             "„Virmana“, polje „Štampač“. Izveštaj možete "
                                             "sačuvati kao PDF.")
                                  .arg(b)});
    }
}

}  // namespace
