/*
 * Drives the dashboard tab TPregledStrana against the sample database and checks what it shows
 * against direct SQL and the core Pregled calculations. Each test builds a fresh TabEnvironment.
 * start() must run before the tab is touched: it creates the tab, prepares its list, sets the
 * period from today, shows the tab and loads the firm combo, which selects and remembers a firm in
 * env.zapamceno. Message boxes and dialogs go through env.prompts. Tests queue dialog callbacks
 * and file names there beforehand, then read back the boxes recorded in prompts.shown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "core/data/Query.h"
#include "core/overview/Pregled.h"
#include "gui/common/IdCombo.h"
#include "gui/overview/GrafikonDospeca.h"
#include "gui/overview/KalendarModel.h"
#include "gui/overview/TKalendarForm.h"
#include "gui/overview/TPregledStrana.h"
#include "support/ErrorsToPrompts.h"
#include "support/RegisterDigest.h"
#include "support/TabEnvironment.h"

namespace {

// The dashboard tab alone on the sample database: firms "Market Čubura"
// (id 2), "Trgovina Đurđevak" (1) and "Žitopromet" (3) in name order.
class PregledStrana : public ::testing::Test {
protected:
    // Loading the firms comes last in this sequence, so a test that changes the database or the
    // remembered firm does so before calling start(), as every test here does.
    void start() {
        tab = std::make_unique<TPregledStrana>(env.okruzenje);
        tab->PripremiDashListu();
        tab->PostaviGodinu(today);
        tab->show();
        tab->UcitajFirmePregleda();
    }
    // Second column of a top-level row of DashLista; row 1 is the row the tests compare with
    // cheque counts.
    QString value(int row) const { return tab->DashLista->topLevelItem(row)->text(1); }
    // Runs one statement on the test connection and returns the first column as text, so expected
    // figures are reckoned apart from the tab.
    QString scalar(const QString& sql) {
        Query q(env.connection);
        q.setSql(sql);
        q.open();
        return q.asText(0);
    }

    // Taken once so the tab's year, the SQL bounds and the chart labels all use one date, even if
    // a test crosses midnight.
    const QDate today = QDate::currentDate();
    TabEnvironment env{200};
    ErrorsToPrompts errors{env.prompts};
    // Declared last so it is destroyed first, while the env and errors it was built over still
    // exist.
    std::unique_ptr<TPregledStrana> tab;
};

// Firm 3 exists, so the remembered id is kept and no fallback happens.
TEST_F(PregledStrana, TheRememberedFirmIsKeptOrReplacedByTheFirst) {
    env.zapamceno.DashboardFirmaId = 3;
    start();
    EXPECT_EQ(IdCombo::selectedId(tab->DashFirma), 3);
    ASSERT_EQ(tab->DashLista->topLevelItemCount(), 9);
    // Expected count of firm 3's cheques due within the current calendar year. Each bound is the
    // date's Julian day less 0.5, printed with one decimal, so a day J becomes J-0.5 (2460311
    // gives 2460310.5).
    EXPECT_EQ(
        value(1),
        scalar(QStringLiteral("select count(*) from cekovi where id_firme=3 and d_dospeca>=%1 and "
                              "d_dospeca<=%2")
                   .arg(QDate(today.year(), 1, 1).toJulianDay() - 0.5, 0, 'f', 1)
                   .arg(QDate(today.year(), 12, 31).toJulianDay() - 0.5, 0, 'f', 1)));
    EXPECT_TRUE(tab->DashBaze->text().startsWith(QStringLiteral("Podaci su osveženi: ")));

    // The user's choice is remembered and survives entering the tab again.
    tab->DashFirma->setFocus();
    // In name order firm 1 comes just before firm 3, so Key_Up selects it, and the choice is
    // written to zapamceno at once.
    QTest::keyClick(tab->DashFirma, Qt::Key_Up);
    EXPECT_EQ(env.zapamceno.DashboardFirmaId, 1);
    // Loading again reads the remembered id, so the selection survives re-entering the tab.
    tab->UcitajFirmePregleda();
    EXPECT_EQ(IdCombo::selectedId(tab->DashFirma), 1);

    // A firm deleted since: the first firm, whose id is then remembered.
    env.zapamceno.DashboardFirmaId = 99;
    // Id 99 matches no firm, so loading falls back to the first entry, firm 2, and stores that id
    // in its place.
    tab->UcitajFirmePregleda();
    EXPECT_EQ(tab->DashFirma->currentText(), QStringLiteral("Market Čubura d.o.o."));
    EXPECT_EQ(env.zapamceno.DashboardFirmaId, 2);

    // The chart shows the same weeks as the core reckons them.
    const Pregled::Nedelje n = Pregled::dospecePoNedeljama(env.connection, 2, today);
    EXPECT_DOUBLE_EQ(tab->Grafikon->nedelje().kasni, n.kasni);
    EXPECT_EQ(tab->Grafikon->nedelje().iznosi, n.iznosi);
    // Label 0 names the overdue bar; label 2 reads the date seven days ahead as dd.MM.
    EXPECT_EQ(tab->Grafikon->natpis(0), QStringLiteral("Kasni"));
    EXPECT_EQ(tab->Grafikon->natpis(2), today.addDays(7).toString(QStringLiteral("dd.MM.")));
    // On failure the recorded prompt texts are printed joined by '|' to show what appeared.
    EXPECT_TRUE(env.prompts.shown.empty())
        << env.prompts.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PregledStrana, WithoutFirmsEveryChequeCounts) {
    // With every firm deleted and committed, the combo can only offer its placeholder.
    env.connection.execDirect(QStringLiteral("delete from firme"));
    env.transaction.commitRetaining();
    start();
    ASSERT_EQ(tab->DashFirma->count(), 1);
    EXPECT_EQ(tab->DashFirma->currentText(), QStringLiteral("<nema unetih firmi>"));
    // -1 is remembered, and -1 is also what OsveziPregled is given below to count cheques of all
    // firms over this year.
    EXPECT_EQ(env.zapamceno.DashboardFirmaId, -1);
    const Pregled::Pokazatelji all = Pregled::OsveziPregled(
        env.connection, -1, QDate(today.year(), 1, 1), QDate(today.year(), 12, 31), today);
    EXPECT_EQ(value(1), QString::number(all.period_cekovi));
    // Guards against both counts being zero, which would make the comparison above pass trivially.
    EXPECT_GT(all.period_cekovi, 0);
}

TEST_F(PregledStrana, PeriodWarningAndAFailureToldInTheStatusLine) {
    start();
    // Kept so the test can show the refused period leaves the figures as they were.
    const QString before = value(1);
    {
        // The user moves the start past the end.
        const QSignalBlocker quiet(tab->DashPeriodFrom);
        // The blocker silences signals only while the date is set, so the single userDateChanged
        // emitted next is the one reaction checked.
        tab->DashPeriodFrom->setDate(QDate(today.year() + 1, 1, 1));
    }
    Q_EMIT tab->DashPeriodFrom->userDateChanged(tab->DashPeriodFrom->date());
    // Exactly one box: a warning titled Period, and no reload.
    ASSERT_EQ(env.prompts.shown.size(), 1u)
        << env.prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(env.prompts.shown[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(env.prompts.shown[0].title, QStringLiteral("Period"));
    EXPECT_EQ(env.prompts.shown[0].text,
              QStringLiteral("Početni datum ne može biti posle krajnjeg datuma."));
    EXPECT_EQ(value(1), before);

    // A failing database: no box, the reason in the status line, the old
    // figures greyed.
    env.prompts.shown.clear();
    // Restores a valid period so the refresh below fails on the database and not on the dates.
    tab->PostaviGodinu(today);
    // With cekovi renamed, every query on it fails while the connection itself stays open.
    env.connection.execDirect(QStringLiteral("alter table cekovi rename to cekovi_stari"));
    QTest::mouseClick(tab->DashRefresh, Qt::LeftButton);
    EXPECT_TRUE(env.prompts.shown.empty())
        << env.prompts.texts().join(QLatin1Char('|')).toStdString();
    // The reason goes to the status line instead of a box; the nine old rows remain but the list
    // is disabled.
    EXPECT_TRUE(tab->DashBaze->text().startsWith(QStringLiteral("Dashboard nije moguće učitati: ")))
        << tab->DashBaze->text().toStdString();
    EXPECT_EQ(tab->DashLista->topLevelItemCount(), 9);
    EXPECT_FALSE(tab->DashLista->isEnabled());
}

TEST_F(PregledStrana, TheCalendarWindow) {
    start();
    // The callback receives the calendar dialog the tab opens and runs all of its checks inside
    // it.
    env.prompts.dialogs.push_back([this](QDialog& d) {
        auto& k = dynamic_cast<TKalendarForm&>(d);
        EXPECT_EQ(k.windowTitle(), QStringLiteral("Kalendar dospeća čekova"));
        EXPECT_EQ(k.cbFirma->itemText(0), QStringLiteral("<sve firme>"));
        EXPECT_EQ(k.cbFirma->count(), 4);
        // Today's view, only unrealised: every row is overdue or due today.
        KalendarModel* m = k.model();
        ASSERT_GT(m->rowCount(), 0);
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString s = m->index(r, KalendarModel::Status).data().toString();
            EXPECT_TRUE(s == QStringLiteral("Kasni") || s == QStringLiteral("Danas"))
                << s.toStdString();
        }
        const QModelIndex first = m->index(0, KalendarModel::Status);
        EXPECT_EQ(first.data().toString(), QStringLiteral("Kasni"));
        EXPECT_EQ(first.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        EXPECT_EQ(
            m->index(0, KalendarModel::Firma).data(Qt::ForegroundRole).value<QBrush>().color(),
            QColor(255, 0, 0));
        // The summary begins with the row count and a CRLF.
        EXPECT_TRUE(k.lblRezime->text().startsWith(
            QStringLiteral("Prikazano čekova: %1\r\n").arg(m->rowCount())));

        // The 30-day view does not reload when another day is picked.
        k.cbPrikaz->setCurrentIndex(2);
        Q_EMIT k.cbPrikaz->activated(2);
        const int rows30 = m->rowCount();
        // statementsRun counts SQL statements, so an unchanged count proves picking a day in the
        // 30-day view ran no query.
        const quint64 before = env.connection.statementsRun();
        k.Mesec->setSelectedDate(today.addDays(3));
        EXPECT_EQ(env.connection.statementsRun(), before);
        EXPECT_GE(rows30, m->rowCount());

        // "Danas" is today's day view in one step; in the day view a pick reloads.
        QTest::mouseClick(k.btnDanas, Qt::LeftButton);
        EXPECT_EQ(k.cbPrikaz->currentIndex(), 0);
        EXPECT_EQ(k.Mesec->selectedDate(), today);
        // In the day view, picking a day 400 days back reloads, so the statement count rises past
        // the earlier one.
        k.Mesec->setSelectedDate(today.addDays(-400));
        EXPECT_GT(env.connection.statementsRun(), before);

        // At its least size nothing overlaps: the hint below the legend, the
        // top row inside the window.
        k.show();
        // The request for 100x100 is held to the minimum size, at least 940x640, and every visible
        // direct child must then fit inside the window.
        k.resize(100, 100);
        QApplication::processEvents();
        EXPECT_GE(k.width(), 940);
        EXPECT_GE(k.height(), 640);
        for (QWidget* child : k.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                EXPECT_TRUE(k.rect().contains(child->geometry()))
                    << child->objectName().toStdString();
            }
        }
        EXPECT_GE(k.lblNapomena->y(), k.btnDanas->geometry().bottom());
        // A reload shows the new list from its top.
        k.resize(960, 650);
        k.cbPrikaz->setCurrentIndex(2);
        Q_EMIT k.cbPrikaz->activated(2);
        k.Grid->scrollToBottom();
        ASSERT_GT(k.Grid->verticalScrollBar()->value(), 0);
        k.cbSamoNerealizovane->click();
        EXPECT_EQ(k.Grid->verticalScrollBar()->value(), 0);
    });
    // The click opens the calendar, which runs the queued callback; the empty queue afterwards
    // shows it was consumed.
    QTest::mouseClick(tab->KalendarDospeca, Qt::LeftButton);
    EXPECT_TRUE(env.prompts.dialogs.empty());
    EXPECT_TRUE(env.prompts.shown.empty())
        << env.prompts.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PregledStrana, ACalendarThatCannotOpenSaysWhy) {
    // The text checked below carries the database engine's own message, which the skip reason ties
    // to SQLite.
    SKIP_ON_SERVER("SQLite's own messages");
    start();
    // Renaming firme makes opening the calendar fail, and one error box must give the reason.
    env.connection.execDirect(QStringLiteral("alter table firme rename to firme_stare"));
    QTest::mouseClick(tab->KalendarDospeca, Qt::LeftButton);
    ASSERT_EQ(env.prompts.shown.size(), 1u)
        << env.prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(env.prompts.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(env.prompts.shown[0].title, QStringLiteral("Kalendar dospeća"));
    EXPECT_TRUE(env.prompts.shown[0].text.startsWith(
        QStringLiteral("Kalendar nije moguće otvoriti: no such table: firme")))
        << env.prompts.shown[0].text.toStdString();
}

TEST_F(PregledStrana, UnsettledReturnsOfTheFirmAreCounted) {
    // Two realised cheques of the first firm in the list returned, one settled.
    env.connection.execDirect(QStringLiteral(
        "insert into vraceni_cekovi (id_ceka, d_vracanja, razlog, izmirenje, d_izmirenja) "
        "select id, 46000, 1, case when id = (select min(id) from cekovi where id_firme=2 and "
        "realizovano<>0) then 1 end, case when id = (select min(id) from cekovi where id_firme=2 "
        "and realizovano<>0) then 46001 end from cekovi where id_firme=2 and realizovano<>0 order "
        "by "
        "id limit 2"));
    env.transaction.commitRetaining();
    start();
    ASSERT_EQ(IdCombo::selectedId(tab->DashFirma), 2);
    // The unsettled return belongs to the larger id_ceka. Its amount, formatted with the regional
    // separators, is the expected sum.
    const QString sum = Format::iznos(
        scalar(QStringLiteral("select iznos from cekovi where id = (select max(id_ceka) from "
                              "vraceni_cekovi)"))
            .toDouble(),
        Format::regionalSeparators());
    EXPECT_EQ(tab->DashVraceni->text(),
              QStringLiteral("Vraćeni neizmireni čekovi: 1 — %1 RSD").arg(sum));
    // Another firm has none.
    IdCombo::select(tab->DashFirma, 3);
    // The test calls DashFirmaChange itself after selecting firm 3, to reload the figures for it.
    tab->DashFirmaChange();
    EXPECT_EQ(tab->DashVraceni->text(),
              QStringLiteral("Vraćeni neizmireni čekovi: 0 — 0,00 RSD")
                  .replace(QLatin1Char(','), Format::regionalSeparators().decimal));
}

TEST_F(PregledStrana, ExportsThroughTheSaveDialog) {
    SKIP_ON_SERVER("the register file as an export target");
    start();
    // Three exports of the register, a separator, two of the returns.
    ASSERT_EQ(tab->IzvozMeni->actions().size(), 6);
    QAction* xlsx = tab->IzvozMeni->actions()[0];
    QAction* csv = tab->IzvozMeni->actions()[1];
    QAction* pdf = tab->IzvozMeni->actions()[2];
    EXPECT_EQ(csv->text(), QStringLiteral("Izvoz u CSV"));

    // The answer queued for the save dialog has no extension.
    env.prompts.fileNames.push_back(env.program.file(QStringLiteral("lista")));
    csv->trigger();
    // Two boxes: the save dialog, whose text is the suggested path cekovi-<8 digits>-<4
    // digits>.csv in the program folder, and the confirmation.
    ASSERT_EQ(env.prompts.shown.size(), 2u);
    EXPECT_EQ(env.prompts.shown[0].title, QStringLiteral("Sačuvaj izvoz"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1/cekovi-\\d{8}-\\d{4}\\.csv$")
                                       .arg(QRegularExpression::escape(env.program.path())))
                    .match(env.prompts.shown[0].text)
                    .hasMatch())
        << env.prompts.shown[0].text.toStdString();
    EXPECT_EQ(env.prompts.shown[1].kind, QStringLiteral("information"));
    EXPECT_EQ(env.prompts.shown[1].title, QStringLiteral("Izvoz"));
    // The extension the user left out is added.
    const QString written = env.program.file(QStringLiteral("lista.csv"));
    EXPECT_EQ(env.prompts.shown[1].text,
              QStringLiteral("Lista čekova je sačuvana u:\r\n") + written);
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file opens with a UTF-8 byte order mark and a sep=; line.
    EXPECT_TRUE(file.readAll().startsWith("\xEF\xBB\xBFsep=;\r\n"));

    // Cancelled: nothing more; a folder that is not there: the error box.
    env.prompts.shown.clear();
    // An empty name cancels, so only the save dialog is recorded.
    env.prompts.fileNames.push_back(QString());
    xlsx->trigger();
    EXPECT_EQ(env.prompts.shown.size(), 1u);
    // A path into a missing folder gives an error box as the third entry.
    env.prompts.fileNames.push_back(env.program.file(QStringLiteral("nema/izvoz.pdf")));
    pdf->trigger();
    ASSERT_EQ(env.prompts.shown.size(), 3u);
    EXPECT_EQ(env.prompts.shown[2].kind, QStringLiteral("error"));
    EXPECT_EQ(env.prompts.shown[2].title, QStringLiteral("Izvoz"));
    EXPECT_TRUE(
        env.prompts.shown[2].text.startsWith(QStringLiteral("PDF fajl nije moguće sačuvati:\r\n")));
    env.prompts.fileNames.push_back(env.program.file(QStringLiteral("izvoz.xlsx")));
    xlsx->trigger();
    EXPECT_EQ(env.prompts.shown.back().text, QStringLiteral("Excel fajl je sačuvan u:\r\n") +
                                                 env.program.file(QStringLiteral("izvoz.xlsx")));

    // The register's own name typed and the replace confirmed: refused, and
    // the register stays a register.
    const QByteArray digest = registerDigest(env.program.db());
    env.prompts.shown.clear();
    // The register's own path is queued as the export target.
    env.prompts.fileNames.push_back(env.program.db());
    csv->trigger();
    ASSERT_EQ(env.prompts.shown.size(), 2u);
    EXPECT_EQ(env.prompts.shown[1].kind, QStringLiteral("error"));
    EXPECT_TRUE(env.prompts.shown[1].text.contains(QStringLiteral("baza programa")))
        << env.prompts.shown[1].text.toStdString();
    EXPECT_EQ(registerDigest(env.program.db()), digest);
}

}  // namespace
