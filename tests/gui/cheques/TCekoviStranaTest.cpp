/*
 * GoogleTest cases that drive the cheque tab TCekoviStrana through its buttons, keys, context menu
 * and dialogs, then check what the list model shows, what the status line says and what SQL finds
 * in the tables. The CekoviStrana fixture works in a fixed order. SetUp clears the specifikacije
 * table, cheque() writes rows, and start() builds the tab, which then loads its list. Rows written
 * after start() appear only after UcitajCekove reloads. Each test queues one callback per dialog
 * it expects in prompts.dialogs and queues its answers in prompts.answers or prompts.choices. It
 * then reads the texts of the prompts that were shown by kind.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "core/cheques/Cekovi.h"
#include "core/data/SqlDate.h"
#include "core/returns/VraceniCekovi.h"
#include "gui/cheques/CekoviModel.h"
#include "gui/cheques/TAddCek.h"
#include "gui/cheques/TCekoviStrana.h"
#include "gui/cheques/TVracenCek.h"
#include "gui/common/AmountField.h"
#include "gui/common/IdCombo.h"
#include "gui/common/TotalsBar.h"
#include "gui/registers/TFindObj.h"
#include "support/ErrorsToPrompts.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedPrompts.h"
#include "support/TabEnvironment.h"
#include "support/TestCek.h"

namespace {

using K = Cekovi::Kolona;

// The cheque tab on a database of three firms, their units, eight banks and
// the cheques each test writes.
class CekoviStrana : public ::testing::Test {
protected:
    // Runs before every test so that each one starts with an empty specifikacije table and with
    // number and date texts formatted the Serbian way.
    void SetUp() override {
        // Every expected text below relies on this locale: the decimal comma and dot grouping (as
        // in "1.000,00") and dates such as "dd.MM.yyyy.". TearDown sets the default back to C.
        QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        Connection c;
        c.setDatabaseName(program.db());
        // The deletion runs on a connection of its own and is committed before any test reads the
        // file.
        Transaction t(c);
        c.execDirect(QStringLiteral("delete from specifikacije"));
        t.commitRetaining();
    }
    void TearDown() override {
        // The tab is destroyed first, while the test's locale is still the default, so no widget
        // outlives the test.
        tab.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The tab alone, as on entering it.
    void start() {
        // The tab is built on the shared environment. Dates, options, remembered defaults and the
        // connection all come from env.
        tab = std::make_unique<TCekoviStrana>(env.okruzenje);
        // The opening dates come from today. The first test shows that a cheque due tomorrow stays
        // out of the opening list.
        tab->PostaviPocetneDatume(today);
        tab->show();
        // Filling the filter also loads the list: the tests read rows straight after start()
        // without calling UcitajCekove.
        tab->PopuniFilterCekova();
        // c is a plain alias of the owned tab. It is valid until TearDown resets tab.
        c = tab.get();
    }
    // Writes a cheque of firm 1, unit 1, bank 1 directly into the file.
    void cheque(const QString& serial, const QDate& due, double amount, bool realised = false) {
        // Each call opens its own connection and commits. The row therefore exists before start()
        // loads the list, but a tab that is already open shows it only after a reload.
        Connection conn;
        conn.setDatabaseName(program.db());
        Transaction t(conn);
        // The cheque is received 40 days before today, and its realisation date is the due date,
        // set even when realised is false. The first test relies on this when it expects
        // "Realizovano (DA) na dan" followed by the due date.
        TestCek()
            .iznos(amount)
            .prijem(QDate::currentDate().addDays(-40))
            .dospece(due)
            .serBr(serial)
            .realizovano(realised)
            .realizacija(due)
            .upisi(conn);
        t.commitRetaining();
    }
    // Lists only the rows the model has loaded so far. With a long list this is the first batch,
    // not every row of the filter.
    QStringList serials() const {
        QStringList out;
        for (int r = 0; r < c->model()->rowCount(); ++r) {
            out << c->model()->record(r).ser_br;
        }
        return out;
    }
    // Replaces the selection with whole rows but leaves the current index where it was. Tests that
    // need a current row also call setCurrentIndex.
    void selectRows(std::initializer_list<int> rows) {
        c->ListaCekovi->clearSelection();
        for (int r : rows) {
            c->ListaCekovi->selectionModel()->select(
                c->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Returns the first column of the first result row as text. It goes through env.connection,
    // the same connection the tests use for their direct writes.
    QString scalar(const QString& sql) {
        Query q(env.connection);
        q.setSql(sql);
        q.open();
        return q.asText(0);
    }
    // Fills the dialog with a valid cheque of the first firm and bank.
    static void fillValid(TAddCek& d, const QString& serial) {
        IdCombo::select(d.cbFirma, 1);
        // The firm change runs by hand after the programmatic selection, so the unit box matches
        // firm 1 before the bank is chosen.
        d.cbFirmaChange();
        IdCombo::select(d.cbBanke, 1);
        d.iznos->setValue(1500);
        d.ser_br->setText(serial);
        d.br_rn->setText(QStringLiteral("160-12345-95"));
    }

    // Captured once, so every date a test compares is measured from the same day.
    const QDate today = QDate::currentDate();
    TabEnvironment env{0};
    // These references are bound to members of env, which is declared before them, so they are
    // valid throughout the fixture's life.
    ProgramFolder& program = env.program;
    ScriptedPrompts& prompts = env.prompts;
    ErrorsToPrompts errors{prompts};
    // The test owns the tab so that TearDown can destroy it before the locale changes.
    std::unique_ptr<TCekoviStrana> tab;
    TCekoviStrana* c = nullptr;
};

// Starts with the default filter. The Realizovani box starts checked, and while it is checked
// realised cheques stay out of the list.
TEST_F(CekoviStrana, InitialFilterAndStatusTexts) {
    cheque(QStringLiteral("TOMORROW"), today.addDays(1), 100);
    cheque(QStringLiteral("TODAY"), today, 200);
    cheque(QStringLiteral("REALISED"), today.addDays(-1), 300, true);
    cheque(QStringLiteral("EARLIER"), today.addDays(-2), 400);
    start();
    // TOMORROW is past the end date and REALISED is filtered out, so two rows remain, listed by
    // due date with the latest first.
    EXPECT_EQ(serials(), (QStringList{"TODAY", "EARLIER"}));
    // The totals read zero even though row 0 is selected, because they are computed only on a key
    // release, as shown below.
    EXPECT_EQ(
        c->StatusCekovi->text(),
        QStringLiteral("Broj selektovanih čekova = [0/0]       vrednost = [ 0.00 / 0.00 rsd ]"));
    EXPECT_TRUE(c->ListaCekovi->selectionModel()->isRowSelected(0, {}));

    c->Realizovani->click();  // AutoFil is on: the list reloads at once
    EXPECT_EQ(serials(), (QStringList{"TODAY", "REALISED", "EARLIER"}));
    // Once realised cheques are shown, the R column marks them "(x)". REALISED sits at row 1,
    // between the due dates of today and two days ago.
    EXPECT_EQ(c->model()->text(1, K::R), QStringLiteral("(x)"));
    EXPECT_EQ(c->model()->text(1, K::Iznos), QStringLiteral("300,00"));

    // The totals follow the selection on a key release.
    selectRows({1, 2});
    // Rows 1 and 2 hold 300 and 400, giving 700 selected out of 200+300+400 = 900 listed. The
    // realised/unrealised split is 300 (REALISED) against 400 (EARLIER).
    QTest::keyRelease(c->ListaCekovi, Qt::Key_Down);
    EXPECT_EQ(
        c->StatusCekovi->text(),
        QStringLiteral("Broj selektovanih čekova = [2/3]       vrednost = [ 700,00 / 900,00 rsd ]"
                       "       realizovano/nerealizovano = [ 300,00 / 400,00 ]"));
    // BitBtn12 stays disabled while two rows are selected. Later tests show that it follows a
    // single-row selection.
    EXPECT_FALSE(c->BitBtn12->isEnabled());

    // Alt+A selects all.
    QTest::keyClick(c->ListaCekovi, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(
        c->StatusCekovi->text().startsWith(QStringLiteral("Broj selektovanih čekova = [3/3]")));

    // A click tells whether the cheque is realised.
    selectRows({1});
    // The click handler reads the current index, so the index is moved to the realised row before
    // the handler is called directly.
    c->ListaCekovi->setCurrentIndex(c->model()->index(1, 0));
    c->ListaCekoviClick();
    // The date shown is yesterday because cheque() set the realisation date to the due date.
    EXPECT_EQ(env.status, QStringLiteral(" Realizovano (DA) na dan ") +
                              today.addDays(-1).toString(QStringLiteral("dd.MM.yyyy.")));
    // With one row selected, BitBtn12 is enabled even for a realised cheque. The correction test
    // shows that the refusal comes only when the command runs.
    EXPECT_TRUE(c->BitBtn12->isEnabled());
}

// A long list shows its first screens at once and the rest as the clerk
// scrolls; its count and total are every row's from the start, and sorting
// or selecting all takes every row.
TEST_F(CekoviStrana, AListOfManyShowsItsFirstScreensAndTheRestAsTheClerkScrolls) {
    {
        Connection conn;
        conn.setDatabaseName(program.db());
        Transaction t(conn);
        for (int i = 0; i < 700; ++i) {
            // The due dates cycle over the last 30 days (i % 30 gives 0 to 29 days back). The
            // serials are padded to three digits, M000 to M699, so sorting them as text matches
            // their numeric order.
            TestCek()
                .iznos(1)
                .prijem(today.addDays(-40))
                .dospece(today.addDays(-(i % 30)))
                .serBr(QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')))
                .upisi(conn);
        }
        t.commitRetaining();
    }
    start();
    // The first load holds more than one screen of rows but not all 700, which means the list
    // loads in batches.
    const int prva = c->model()->rowCount();
    EXPECT_LT(prva, 700);
    EXPECT_GT(prva, 30);
    selectRows({0});
    QTest::keyRelease(c->ListaCekovi, Qt::Key_Down);
    // The count and total in the status come from every row of the filter, not just the loaded
    // batch: one selected of 700, total 700,00.
    EXPECT_TRUE(c->StatusCekovi->text().contains(QStringLiteral("[1/700]")))
        << c->StatusCekovi->text().toStdString();
    EXPECT_TRUE(c->StatusCekovi->text().contains(QStringLiteral("/ 700,00 rsd")))
        << c->StatusCekovi->text().toStdString();
    // Scrolling to the bottom and processing events makes the view fetch the next batch.
    c->ListaCekovi->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_GT(c->model()->rowCount(), prva);
    // Scrolls at most ten more times and stops as soon as the model has nothing left to fetch.
    for (int i = 0; i < 10 && c->model()->canFetchMore({}); ++i) {
        c->ListaCekovi->scrollToBottom();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(c->model()->rowCount(), 700);
    // Removing duplicates must leave 700 serials, which shows that no batch repeated a row of an
    // earlier one.
    QStringList redom = serials();
    redom.removeDuplicates();
    EXPECT_EQ(redom.size(), 700);

    // Sorting, and selecting all, read the rest first.
    c->UcitajCekove();
    ASSERT_LT(c->model()->rowCount(), 700);
    QHeaderView* header = c->ListaCekovi->horizontalHeader();
    // A click on the SerBr header sorts. Text sorts go descending first, so M699 comes to the top
    // only because every row was read before sorting.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(static_cast<int>(K::SerBr)) + 5,
                             header->height() / 2));
    EXPECT_EQ(c->model()->rowCount(), 700);
    EXPECT_EQ(c->model()->text(0, K::SerBr), QStringLiteral("M699"));
    // Another reload, so that Alt+A is also tested from a partial list. The status must then count
    // all 700.
    c->UcitajCekove();
    QTest::keyClick(c->ListaCekovi, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(
        c->StatusCekovi->text().startsWith(QStringLiteral("Broj selektovanih čekova = [700/700]")))
        << c->StatusCekovi->text().toStdString();
    // Ctrl+End goes to the filter's last cheque, not the last page's.
    c->UcitajCekove();
    c->ListaCekovi->setFocus();
    // Ctrl+End has to load the remaining batches to reach row 699.
    QTest::keyClick(c->ListaCekovi, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(c->model()->rowCount(), 700);
    EXPECT_EQ(c->ListaCekovi->currentIndex().row(), 699);
}

TEST_F(CekoviStrana, HeaderSortsTextDescendingFirst) {
    cheque(QStringLiteral("S1"), today, 900);
    cheque(QStringLiteral("S2"), today, 1000);
    cheque(QStringLiteral("S3"), today, 50);
    start();
    QHeaderView* header = c->ListaCekovi->horizontalHeader();
    // Clicks header section 7, the column the test reads through K::Iznos, five pixels inside its
    // left edge.
    auto clickAmount = [header] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(7) + 5, header->height() / 2));
    };
    clickAmount();
    QStringList amounts;
    for (int r = 0; r < 3; ++r) {
        amounts << c->model()->text(r, K::Iznos);
    }
    // Descending as text, character by character: '9' > '5' > '1', so 900,00, then 50,00, then
    // 1.000,00, unlike their numeric order.
    EXPECT_EQ(amounts, (QStringList{"900,00", "50,00", "1.000,00"}));  // as text
    const QString numberOfFirst = c->model()->text(0, K::Br);
    // A second click reverses the order, putting 1.000,00 first. The Br number of the former top
    // row (900,00) moves to row 2 together with it.
    clickAmount();
    EXPECT_EQ(c->model()->text(0, K::Iznos), QStringLiteral("1.000,00"));
    EXPECT_EQ(c->model()->text(2, K::Br), numberOfFirst);  // numbers travel with their rows
}

TEST_F(CekoviStrana, NewChequeValidatesInOrderAndRepeats) {
    start();
    // With ProveraBanke on, the dialog checks the account against the bank, which this test goes
    // on to exercise.
    env.opcije.izmeni([](VrednostiOpcija& v) { v.ProveraBanke = true; });
    // The first queued callback receives the new-cheque dialog. It walks through each validation
    // in the order the dialog applies them.
    prompts.dialogs.push_back([this](QDialog& d) {
        auto& dlg = dynamic_cast<TAddCek&>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Unos novog čeka"));
        EXPECT_EQ(dlg.cbBanke->currentText(), QStringLiteral("<sve>"));
        EXPECT_EQ(dlg.dPrijema->date(), today);
        // Each call clicks OK and expects exactly this one warning. The dialog must stay
        // unaccepted, and focus must be on the field at fault.
        auto expectWarning = [&](const QString& text, QWidget* focus) {
            prompts.shown.clear();
            QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
            ASSERT_EQ(prompts.texts(QStringLiteral("warning")), QStringList{text});
            EXPECT_EQ(dlg.result(), QDialog::Rejected);
            EXPECT_EQ(dlg.focusWidget(), focus) << text.toStdString();
        };
        dlg.activateWindow();
        // A selection of -1 leaves the firm unchosen, which triggers the first check.
        IdCombo::select(dlg.cbFirma, -1);
        expectWarning(QStringLiteral("Niste izabrali firmu!"), dlg.cbFirma);
        IdCombo::select(dlg.cbFirma, 1);
        dlg.cbFirmaChange();
        expectWarning(QStringLiteral("Niste izabrali banku!"), dlg.cbBanke);
        IdCombo::select(dlg.cbBanke, 1);
        expectWarning(QStringLiteral("Iznos čeka mora biti veći od nule!"), dlg.iznos);
        // Both 499.99 and 5000.01 fail the range check, and 5000 passes, so both ends of the range
        // are allowed.
        dlg.iznos->setValue(499.99);
        expectWarning(QStringLiteral("Iznos čeka mora biti u opsegu od 500,00 do 5.000,00!"),
                      dlg.iznos);
        dlg.iznos->setValue(5000.01);
        expectWarning(QStringLiteral("Iznos čeka mora biti u opsegu od 500,00 do 5.000,00!"),
                      dlg.iznos);
        dlg.iznos->setValue(5000);
        expectWarning(QStringLiteral("Niste uneli serijski broj čeka!!"), dlg.ser_br);
        // The quote and percent sign reach the table unchanged, as the query at the end of this
        // test shows.
        dlg.ser_br->setText(QStringLiteral("O'Neil 100%"));

        // The account check: the first bank's code is 160.
        prompts.shown.clear();
        // Leaving the field with the number ending in 94 fails the account check. The field is
        // cleared, so OK then reports a missing account.
        dlg.br_rn->setText(QStringLiteral("160-12345-94"));
        dlg.br_rnExit();
        EXPECT_EQ(prompts.texts(QStringLiteral("error")),
                  QStringList{"Neispravan tekući račun!!!"});
        EXPECT_EQ(dlg.br_rn->text(), QString());
        expectWarning(QStringLiteral("Niste uneli broj računa čeka!!"), dlg.br_rn);
        prompts.shown.clear();
        // A number that passes the check but starts with 205 is refused because it does not belong
        // to bank 1.
        dlg.br_rn->setText(QStringLiteral("205-12345-95"));
        dlg.br_rnExit();
        EXPECT_EQ(prompts.texts(QStringLiteral("error")),
                  QStringList{"Uneti račun ne pripada izabranoj banci!"});
        dlg.br_rn->setText(QStringLiteral("160-12345-95"));
        dlg.br_rnExit();
        // An accepted account is stored in full form: the middle part 12345 is padded with zeros
        // to 13 digits, giving 0000000012345.
        EXPECT_EQ(dlg.br_rn->text(), QStringLiteral("160-0000000012345-95"));
        IdCombo::select(dlg.cbJedinica, 2);
        // With "Pokreni ponovo" checked, an accepted dialog opens another one, which the second
        // callback receives.
        dlg.pPonovo->setChecked(true);
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    });
    // The chain: a fresh dialog with the same firm and unit, bank "<sve>".
    prompts.dialogs.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<TAddCek&>(d);
        EXPECT_EQ(TAddCek::izabraniId(dlg.cbFirma), 1);
        EXPECT_EQ(TAddCek::izabraniId(dlg.cbJedinica), 2);
        EXPECT_EQ(dlg.cbBanke->currentText(), QStringLiteral("<sve>"));
        EXPECT_EQ(dlg.iznos->value(), 0);
        EXPECT_TRUE(dlg.ser_br->text().isEmpty());
        EXPECT_TRUE(dlg.pPonovo->isChecked());
        d.reject();
    });
    QTest::keyClick(c->ListaCekovi, Qt::Key_Insert);
    EXPECT_TRUE(prompts.dialogs.empty());
    // One row is stored, with the serial unchanged, the full account, amount 5000 and unit 2.
    EXPECT_EQ(scalar(QStringLiteral("select ser_br || '|' || br_rn || '|' || cast(iznos as "
                                    "integer) || '|' || id_radnje from "
                                    "cekovi")),
              QStringLiteral("O'Neil 100%|160-0000000012345-95|5000|2"));
    ASSERT_EQ(c->model()->rowCount(), 1);
    EXPECT_EQ(c->model()->text(0, K::Br), QStringLiteral("1."));
    // The firm and unit of the accepted cheque are remembered as defaults for the next entry.
    EXPECT_EQ(env.zapamceno.IdFirmeDef, 1);
    EXPECT_EQ(env.zapamceno.IdJediniceDef, 2);

    // The next new cheque starts with "Pokreni ponovo" checked.
    prompts.dialogs.push_back([](QDialog& d) {
        EXPECT_TRUE(dynamic_cast<TAddCek&>(d).pPonovo->isChecked());
        d.reject();
    });
    // BitBtn10 opens the same dialog as Insert, and the checked "Pokreni ponovo" box is remembered
    // between entries.
    QTest::mouseClick(c->BitBtn10, Qt::LeftButton);
    EXPECT_TRUE(prompts.dialogs.empty());
}

TEST_F(CekoviStrana, WithoutTheCheckAnyAccountTextIsStoredAndNoUnitGivesMinusOne) {
    start();
    // The remembered unit does not exist, so the dialog cannot preselect it and the unit box stays
    // at its first entry.
    env.zapamceno.IdJediniceDef = 999;  // not a unit of the firm: the box stays unchosen
    prompts.dialogs.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<TAddCek&>(d);
        fillValid(dlg, QStringLiteral("X1"));
        EXPECT_EQ(dlg.cbJedinica->currentIndex(), 0);  // the firm change set "<sve>"
        // With ProveraBanke at its fixture value, leaving the field neither checks nor reformats
        // the account, so the spaces and letters are kept.
        dlg.br_rn->setText(QStringLiteral(" 160 - abc "));
        dlg.br_rnExit();
        EXPECT_EQ(dlg.br_rn->text(), QStringLiteral(" 160 - abc "));
        dlg.BitBtn1Click();
    });
    c->BitBtn10Click();
    // An unchosen unit is stored as id_radnje -1, and the list's Ozn column then shows nothing.
    EXPECT_EQ(scalar(QStringLiteral("select br_rn || '|' || id_radnje from cekovi")),
              QStringLiteral(" 160 - abc |-1"));
    EXPECT_EQ(c->model()->text(0, K::Ozn), QString());
}

TEST_F(CekoviStrana, CorrectionAndItsRefusal) {
    cheque(QStringLiteral("REAL"), today, 700, true);
    cheque(QStringLiteral("OPEN"), today.addDays(-1), 800);
    start();
    // Unchecking Realizovani shows the realised cheque REAL, which has the later due date and so
    // sits at row 0.
    c->Realizovani->click();
    ASSERT_EQ(serials(), (QStringList{"REAL", "OPEN"}));
    selectRows({0});
    c->ListaCekovi->setCurrentIndex(c->model()->index(0, 0));
    // Return on a realised cheque shows only an error and opens no dialog, since no callback is
    // queued yet.
    QTest::keyClick(c->ListaCekovi, Qt::Key_Return);
    EXPECT_EQ(
        prompts.texts(QStringLiteral("error")),
        QStringList{
            "Ček je realizovan, morate ga izbrisati sa specifikacije u koliko želite korekciju!"});

    c->ListaCekovi->setCurrentIndex(c->model()->index(1, 0));
    // Return on the open cheque opens the correction dialog, loaded with that cheque's amount and
    // unit. Repeating the entry is not offered there.
    prompts.dialogs.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<TAddCek&>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Korekcija podataka"));
        EXPECT_FALSE(dlg.pPonovo->isEnabled());
        EXPECT_EQ(dlg.iznos->value(), 800);
        EXPECT_EQ(TAddCek::izabraniId(dlg.cbJedinica), 1);
        dlg.iznos->setValue(950.5);
        dlg.ser_br->setText(QStringLiteral("OPEN-2"));
        dlg.BitBtn1Click();
    });
    QTest::keyClick(c->ListaCekovi, Qt::Key_Return);
    EXPECT_EQ(c->model()->text(1, K::SerBr), QStringLiteral("OPEN-2"));
    EXPECT_EQ(c->model()->text(1, K::Iznos), QStringLiteral("950,50"));
    // The amount 950,50 shown in the list is stored as the number 950.5.
    EXPECT_EQ(scalar(QStringLiteral("select iznos from cekovi where ser_br='OPEN-2'")),
              QStringLiteral("950.5"));
}

// A command the user's role does not allow stays disabled whatever is
// selected, and neither a key nor a double click runs it.
TEST_F(CekoviStrana, ACommandTheRoleDoesNotAllowStaysOff) {
    cheque(QStringLiteral("A"), today, 700);
    cheque(QStringLiteral("B"), today.addDays(-1), 800);
    start();
    // Both rights are turned off, while the Ovlascenja defaults are left for everything else.
    Ovlascenja o;
    o.korekcijaCekova = false;
    o.brisanjeCekova = false;
    c->PrimeniOvlascenja(o);
    // For each kind of selection (first row only, both rows, second row only), correction and
    // delete stay off and the new-cheque button stays on.
    for (const auto& rows : {std::initializer_list<int>{0}, std::initializer_list<int>{0, 1},
                             std::initializer_list<int>{1}}) {
        selectRows(rows);
        EXPECT_FALSE(c->BitBtn12->isEnabled());
        EXPECT_FALSE(c->BitBtn11->isEnabled());
        EXPECT_TRUE(c->BitBtn10->isEnabled());
    }
    // Return, Delete and a double click on a cell are all tried. No prompt or dialog may appear.
    c->ListaCekovi->setCurrentIndex(c->model()->index(1, 0));
    QTest::keyClick(c->ListaCekovi, Qt::Key_Return);
    QTest::keyClick(c->ListaCekovi, Qt::Key_Delete);
    const QRect cell = c->ListaCekovi->visualRect(c->model()->index(1, 1));
    QTest::mouseDClick(c->ListaCekovi->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(prompts.shown.empty());
    // While the role forbids the command, the tooltip explains why.
    EXPECT_EQ(c->BitBtn12->toolTip(),
              QStringLiteral("Vaša uloga na serveru ne dozvoljava ovu radnju."));
    // Allowed again, it follows the selection as before, with its own hint.
    c->PrimeniOvlascenja(Ovlascenja{});
    EXPECT_FALSE(c->BitBtn12->statusTip().isEmpty());
    EXPECT_EQ(c->BitBtn12->toolTip(), c->BitBtn12->statusTip());
    selectRows({0, 1});
    EXPECT_FALSE(c->BitBtn12->isEnabled());
    selectRows({1});
    EXPECT_TRUE(c->BitBtn12->isEnabled());
}

TEST_F(CekoviStrana, DeletingAMixedSelection) {
    cheque(QStringLiteral("D1"), today, 100);
    cheque(QStringLiteral("D2"), today.addDays(-1), 200, true);
    cheque(QStringLiteral("D3"), today.addDays(-2), 300);
    start();
    // Realised cheques are shown, so the list holds D1, D2 and D3, latest due date first.
    c->Realizovani->click();
    selectRows({0, 1, 2});
    // The answer true confirms the deletion. The realised D2 is then refused by name while D1 and
    // D3 are deleted.
    prompts.answers.push_back(true);
    QTest::keyClick(c->ListaCekovi, Qt::Key_Delete);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              QStringList{"Ček sa ser.brojem: \"D2\" je realizovan, brisanje nije dozvoljeno!!!"});
    EXPECT_EQ(serials(), QStringList{"D2"});
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(ser_br) from cekovi")),
              QStringLiteral("D2"));

    // Only realised cheques selected: nothing is deleted.
    selectRows({0});
    prompts.shown.clear();
    prompts.answers.push_back(true);
    QTest::keyClick(c->ListaCekovi, Qt::Key_Delete);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_EQ(serials(), QStringList{"D2"});
}

TEST_F(CekoviStrana, FailedInsertLeavesTheListAsItWas) {
    // The fault comes from an SQLite trigger, so the test is skipped when it runs against a
    // server.
    SKIP_ON_SERVER("a fault made by an SQLite trigger");
    start();
    // The trigger makes every insert into cekovi fail with its own message. That message reaches
    // the user as an error text.
    env.connection.execDirect(
        QStringLiteral("create trigger zabrana before insert on cekovi begin select raise(abort, "
                       "'upis zabranjen'); end"));
    env.transaction.commitRetaining();
    prompts.dialogs.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<TAddCek&>(d);
        fillValid(dlg, QStringLiteral("N1"));
        dlg.BitBtn1Click();
    });
    QTest::keyClick(c->ListaCekovi, Qt::Key_Insert);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")), QStringList{"upis zabranjen"});
    // After the failed insert the list stays empty, without a row for the cheque that was never
    // written.
    EXPECT_EQ(c->model()->rowCount(), 0);
}

// An entry that failed keeps its key for the clerk's retry of the same
// cheque: when the first attempt was written after all (its answer lost with
// the server), the retry finds it and says so instead of writing it twice.
// A different cheque is a new entry with a key of its own.
TEST_F(CekoviStrana, ARetryOfAnEntryWhoseAnswerWasLostIsWrittenOnce) {
    SKIP_ON_SERVER("a fault made by an SQLite trigger");
    start();
    // The trigger fails the first attempt, leaving the entry unconfirmed with the key it was
    // given.
    env.connection.execDirect(
        QStringLiteral("create trigger zabrana before insert on cekovi begin select raise(abort, "
                       "'veza prekinuta'); end"));
    env.transaction.commitRetaining();
    // Each call queues a callback that fills a valid cheque N1 with the given amount and clicks
    // OK, then presses Insert to open the dialog.
    const auto enter = [this](double amount) {
        prompts.dialogs.push_back([amount](QDialog& d) {
            auto& dlg = dynamic_cast<TAddCek&>(d);
            fillValid(dlg, QStringLiteral("N1"));
            dlg.iznos->setValue(amount);
            dlg.BitBtn1Click();
        });
        QTest::keyClick(c->ListaCekovi, Qt::Key_Insert);
    };
    enter(1500);
    // The failed entry is kept, together with its key, as the unconfirmed entry.
    ASSERT_TRUE(c->nepotvrdjen().has_value());
    const QString key = c->nepotvrdjen()->cek.kljuc;
    EXPECT_FALSE(key.isEmpty());
    // What the server did with the first attempt, its answer lost.
    env.connection.execDirect(QStringLiteral("drop trigger zabrana"));
    env.connection.execDirect(
        QStringLiteral("insert into cekovi (id_firme, id_radnje, id_banke, iznos, ser_br, kljuc) "
                       "values (1, -1, 1, 1500, 'N1', '%1')")
            .arg(key));
    env.transaction.commitRetaining();
    // The retry with the same data finds the row with its key. It writes nothing new, says so once
    // and clears the unconfirmed entry.
    enter(1500);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from cekovi where ser_br='N1'")),
              QStringLiteral("1"));
    EXPECT_EQ(prompts.texts(QStringLiteral("information")).size(), 1);
    EXPECT_TRUE(prompts.texts(QStringLiteral("information"))
                    .value(0)
                    .contains(QStringLiteral("već upisan")));
    EXPECT_EQ(serials(), QStringList{"N1"});
    EXPECT_FALSE(c->nepotvrdjen().has_value());
    // The next entry, though typed the same, is a cheque of its own.
    enter(1500);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from cekovi where ser_br='N1'")),
              QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct kljuc) from cekovi")),
              QStringLiteral("2"));
}

TEST_F(CekoviStrana, EnterWalksTheDialogInTabOrder) {
    start();
    // The dialog is built directly rather than through the tab. kopirajStavke gives it the tab's
    // firm and bank lists.
    TAddCek dlg(env.okruzenje, tab.get());
    dlg.kopirajStavke(c->cbFirma, c->cbBanke);
    IdCombo::select(dlg.cbFirma, 1);
    dlg.cbFirmaChange();
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.cbFirma->setFocus();
    QStringList order;
    // Presses Enter eight times, recording after each press the widget that holds focus.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget* f = QApplication::focusWidget();
        // Focus can rest on an unnamed inner widget, such as the line edit inside a combo box, so
        // the loop climbs to the nearest named parent.
        while (f && f->objectName().isEmpty()) {
            f = f->parentWidget();
        }
        order << (f ? f->objectName() : QString());
    }
    EXPECT_EQ(order, (QStringList{"cbJedinica", "cbBanke", "iznos", "dPrijema", "dDospeca",
                                  "ser_br", "br_rn", "BitBtn1"}));
}

TEST_F(CekoviStrana, TypeAheadInTheFirmBoxBringsItsUnitsAndEnterWalksOn) {
    start();
    TAddCek dlg(env.okruzenje, tab.get());
    dlg.kopirajStavke(c->cbFirma, c->cbBanke);
    dlg.cbFirmaChange();
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.cbFirma->setFocus();
    // The firm box is editable. Clearing its text lets the typed letters start a fresh completion.
    dlg.cbFirma->lineEdit()->clear();
    // Lower-case letters complete to "Market Čubura d.o.o.", firm 2 of three units.
    QTest::keyClicks(dlg.cbFirma, QStringLiteral("mar"));
    EXPECT_EQ(TAddCek::izabraniId(dlg.cbFirma), 2);
    EXPECT_TRUE(dlg.cbJedinica->isEnabled());
    EXPECT_EQ(dlg.cbJedinica->count(), 4);
    // Enter confirms the completed name and moves focus on, first to the unit box, then to the
    // bank box.
    QTest::keyClick(dlg.cbFirma, Qt::Key_Return);
    EXPECT_EQ(dlg.cbFirma->currentText(), QStringLiteral("Market Čubura d.o.o."));
    EXPECT_EQ(QApplication::focusWidget(), dlg.cbJedinica);
    QTest::keyClick(dlg.cbJedinica, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.cbBanke);

    // A name typed whole in the other script is the register's own.
    dlg.cbFirma->setEditText(QStringLiteral("МАРКЕТ ЧУБУРА Д.О.О."));
    EXPECT_EQ(TAddCek::izabraniId(dlg.cbFirma), 2);

    // The picker selects another firm without rebuilding the unit box; it
    // finds "Žito…" typed in Cyrillic.
    prompts.dialogs.push_back([](QDialog& d) {
        auto& picker = dynamic_cast<TFindObj&>(d);
        picker.FilterText->setText(QStringLiteral("Жито"));
        picker.BitBtn1Click();
    });
    dlg.SpeedButton2Click();
    EXPECT_EQ(TAddCek::izabraniId(dlg.cbFirma), 3);
    EXPECT_EQ(dlg.cbJedinica->count(), 4);
}

TEST_F(CekoviStrana, ARefusedAccountIsTypedAgainWhereItWasRefused) {
    start();
    env.opcije.izmeni([](VrednostiOpcija& v) { v.ProveraBanke = true; });
    TAddCek dlg(env.okruzenje, tab.get());
    dlg.kopirajStavke(c->cbFirma, c->cbBanke);
    // Bank 1 is chosen. The comment gives where its own account carries code 160.
    IdCombo::select(dlg.cbBanke, 1);  // its own account carries 160 at positions 5 to 7
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.br_rn->setFocus();
    // The number is typed key by key and the field is left with Tab, so the check runs through the
    // widget's focus handling rather than a direct call.
    QTest::keyClicks(dlg.br_rn, QStringLiteral("160-12345-94"));
    QTest::keyClick(dlg.br_rn, Qt::Key_Tab);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")), QStringList{"Neispravan tekući račun!!!"});
    EXPECT_EQ(dlg.br_rn->text(), QString());
    // After the refusal the field is empty, and focus is back in it for the number to be typed
    // again.
    EXPECT_EQ(QApplication::focusWidget(), dlg.br_rn);
}

TEST_F(CekoviStrana, ANewChequeIsSelectedAndInView) {
    // Sixty cheques due today make a list taller than the view, so the new row has to be scrolled
    // into view.
    for (int i = 0; i < 60; ++i) {
        cheque(QStringLiteral("S%1").arg(i), today, 100 + i);
    }
    start();
    prompts.dialogs.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<TAddCek&>(d);
        fillValid(dlg, QStringLiteral("NOVI"));
        dlg.BitBtn1Click();
    });
    QTest::keyClick(c->ListaCekovi, Qt::Key_Insert);
    // The new cheque is the last row. It must be the current row, the only selected row, and must
    // at least partly overlap the viewport.
    const int last = c->model()->rowCount() - 1;
    ASSERT_EQ(c->model()->record(last).ser_br, QStringLiteral("NOVI"));
    EXPECT_EQ(c->ListaCekovi->currentIndex().row(), last);
    EXPECT_TRUE(c->ListaCekovi->selectionModel()->isRowSelected(last, {}));
    EXPECT_EQ(c->ListaCekovi->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(c->ListaCekovi->viewport()->rect().intersects(
        c->ListaCekovi->visualRect(c->model()->index(last, 0))));
}

// Looks up a menu action by object name among the menu's children. If none is found it records a
// test failure naming the action and still returns the pointer.
QAction* action(QObject* menu, const char* name) {
    auto* a = menu->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

TEST_F(CekoviStrana, ABankReturnFromTheContextMenuToItsUndoing) {
    // R1 is realised, and cheque() made its realisation date its due date, three days ago. The
    // return date is checked against that date.
    cheque(QStringLiteral("R1"), today.addDays(-3), 800, true);
    cheque(QStringLiteral("O1"), today, 100);
    start();
    c->Realizovani->click();
    ASSERT_EQ(serials(), (QStringList{"O1", "R1"}));
    // Reads the background of column 1 in a row. It is invalid when no colour is set.
    const auto background = [this](int row) {
        return c->model()->data(c->model()->index(row, 1), Qt::BackgroundRole);
    };

    // An unrealised cheque is refused before anything is asked.
    selectRows({0});
    // The unrealised O1 is selected, so the command warns without opening the dialog.
    action(c->PopupMenu2, "MenuVracen")->trigger();
    EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
              QStringList{"Ček nije realizovan: banka može vratiti samo realizovan ček."});

    selectRows({1});
    prompts.shown.clear();
    // The callback receives the return dialog for R1. Its Izbor box offers five items.
    prompts.dialogs.push_back([this](QDialog& d) {
        auto& dlg = dynamic_cast<TVracenCek&>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ček vraćen od banke"));
        EXPECT_TRUE(dlg.Opis->text().contains(QStringLiteral("„R1“")));
        EXPECT_EQ(dlg.Izbor->count(), 5);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        // Before the realisation: refused, and the dialog stays as typed.
        dlg.Datum->setDate(today.addDays(-10));
        dlg.Izbor->setCurrentIndex(2);
        dlg.Napomena->setText(QStringLiteral("potpis se ne slaže"));
        dlg.Napomena->setFocus();
        QTest::keyClick(dlg.Napomena, Qt::Key_Return);
        EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
                  QStringList{QStringLiteral("Datum vraćanja ne može biti pre datuma realizacije "
                                             "(%1).")
                                  .arg(today.addDays(-3).toString(QStringLiteral("dd.MM.yyyy.")))});
        // The refused dialog stays open, focus moves to the date and the note is kept.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(QApplication::focusWidget(), dlg.Datum);
        EXPECT_EQ(dlg.Napomena->text(), QStringLiteral("potpis se ne slaže"));
        dlg.Datum->setDate(today.addDays(-1));
        QTest::keyClick(dlg.Napomena, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    });
    action(c->PopupMenu2, "MenuVracen")->trigger();
    // Exactly one prompt appeared during the whole command: the date warning.
    EXPECT_EQ(prompts.texts().size(), 1) << prompts.texts().join('|').toStdString();
    prompts.shown.clear();
    // Izbor index 2 was chosen and razlog is stored as 3. A missing settlement is shown as '-'.
    EXPECT_EQ(scalar(QStringLiteral(
                  "select razlog||'|'||napomena||'|'||coalesce(cast(izmirenje as text),'-') "
                  "from vraceni_cekovi")),
              QStringLiteral("3|potpis se ne slaže|-"));
    // An unsettled return colours its row pink, and the other row stays unpainted.
    EXPECT_EQ(background(1).value<QColor>(), QColor(255, 214, 214));
    EXPECT_FALSE(background(0).isValid());

    // Marked twice: refused; settled: amber.
    action(c->PopupMenu2, "MenuVracen")->trigger();
    EXPECT_EQ(prompts.texts(QStringLiteral("warning")).size(), 1);
    EXPECT_TRUE(prompts.texts(QStringLiteral("warning"))[0].startsWith(
        QStringLiteral("Ček je već označen kao vraćen")));
    prompts.dialogs.push_back([this](QDialog& d) {
        auto& dlg = dynamic_cast<TVracenCek&>(d);
        EXPECT_EQ(dlg.Napomena, nullptr);
        // Confirm stays disabled until a settlement is chosen. Index 1 is stored as izmirenje 2,
        // and the row turns amber.
        EXPECT_FALSE(dlg.BtnPotvrdi->isEnabled());  // no settlement chosen yet
        dlg.Izbor->setCurrentIndex(1);
        dlg.Datum->setDate(today);
        dlg.BtnPotvrdi->click();
    });
    action(c->PopupMenu2, "MenuIzmiren")->trigger();
    EXPECT_EQ(scalar(QStringLiteral("select izmirenje from vraceni_cekovi")), QStringLiteral("2"));
    EXPECT_EQ(background(1).value<QColor>(), QColor(255, 240, 200));

    // Only returned ones: the unrealised-only filter gives way.
    c->Realizovani->click();
    ASSERT_TRUE(c->Realizovani->isChecked());
    c->SamoVraceni->click();
    EXPECT_FALSE(c->Realizovani->isChecked());
    c->UcitajCekove();
    EXPECT_EQ(serials(), QStringList{"R1"});
    // Unchecking SamoVraceni and reloading brings both cheques back, with R1 at row 1.
    c->SamoVraceni->click();
    c->UcitajCekove();

    // Undone only by its own command, after a backup copy.
    selectRows({1});
    // Counts the files in the backups folder first, so the copy made by the undo can be detected.
    const qsizetype copies = QDir(program.file(QStringLiteral("backups")))
                                 .entryList(QDir::Files | QDir::NoDotAndDotDot)
                                 .size();
    prompts.shown.clear();
    // The answer true confirms the single question. The return row is deleted, one backup file is
    // added and the row loses its colour.
    prompts.answers.push_back(true);
    action(c->PopupMenu2, "MenuPonistiVracanje")->trigger();
    EXPECT_EQ(prompts.texts(QStringLiteral("question")).size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from vraceni_cekovi")), QStringLiteral("0"));
    EXPECT_EQ(QDir(program.file(QStringLiteral("backups")))
                  .entryList(QDir::Files | QDir::NoDotAndDotDot)
                  .size(),
              copies + 1);
    EXPECT_FALSE(background(1).isValid());
}

TEST_F(CekoviStrana, AChequeWithAReturnIsNotDeleted) {
    // Its specifikacija was deleted after the return: unrealised again.
    cheque(QStringLiteral("V1"), today, 100);
    cheque(QStringLiteral("V2"), today, 200);
    env.connection.execDirect(QStringLiteral(
        "insert into vraceni_cekovi (id_ceka, d_vracanja, razlog) select id, 46000, 1 from "
        "cekovi where ser_br='V1'"));
    env.transaction.commitRetaining();
    start();
    // Both cheques are due today, so their order is not fixed. The serials are sorted before
    // comparing.
    QStringList both = serials();
    both.sort();
    ASSERT_EQ(both, (QStringList{"V1", "V2"}));
    selectRows({0, 1});
    prompts.answers.push_back(true);
    // The confirmed deletion refuses V1 because of its return, and deletes V2 only.
    QTest::keyClick(c->ListaCekovi, Qt::Key_Delete);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              QStringList{"Ček sa ser.brojem: \"V1\" ima zabeleženo vraćanje od banke, brisanje "
                          "nije dozvoljeno!"});
    EXPECT_EQ(serials(), QStringList{"V1"});
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(ser_br) from cekovi")),
              QStringLiteral("V1"));
}

TEST_F(CekoviStrana, TheCounterWarnsOfTheAccountsHistoryAndTheClerkDecides) {
    // fillValid's account: one unsettled return, two open cheques; another
    // account with one open cheque only.
    const QString racun = QStringLiteral("160-12345-95");
    // H1 is realised and receives the return below. H2 and H3 stay open. All three are worth 1000.
    for (const auto& [serial, realised] : {std::pair{"H1", true}, {"H2", false}, {"H3", false}}) {
        cheque(QLatin1String(serial), today, 1000, realised);
    }
    cheque(QStringLiteral("O1"), today, 700);
    env.connection.execDirect(
        QStringLiteral("update cekovi set br_rn='%1' where ser_br<>'O1'").arg(racun));
    env.connection.execDirect(QStringLiteral(
        "insert into vraceni_cekovi (id_ceka, d_vracanja, razlog) select id, 46000, 1 from "
        "cekovi where ser_br='H1'"));
    env.transaction.commitRetaining();
    start();
    // The shop that took the returned cheque is named.
    const QString history = QStringLiteral(
        "Za ovaj račun: 1 vraćen ček (1.000,00 RSD), 2 otvorena (2.000,00 RSD); "
        "vraćeni u: Trgovina Đurđevak d.o.o. (P01)");

    // Enter on the number: the question; "Ne" goes back to the number with
    // everything kept, and a second Enter asks again.
    prompts.answers = {false, true};
    prompts.dialogs.push_back([history](QDialog& d) {
        auto& dlg = dynamic_cast<TAddCek&>(d);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        fillValid(dlg, QStringLiteral("DALJE"));
        dlg.br_rn->setFocus();
        // After a "no", focus stays on the account and everything typed is kept. The history line
        // shows the account's record.
        QTest::keyClick(dlg.br_rn, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dlg.br_rn);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.ser_br->text(), QStringLiteral("DALJE"));
        EXPECT_DOUBLE_EQ(dlg.iznos->value(), 1500);
        // Non-breaking spaces in the label are replaced before comparing with the expected text.
        EXPECT_EQ(dlg.IstorijaRacuna->text().replace(QChar(0x00a0), QLatin1Char(' ')), history);
        // The line has the height of its wrapped text: nothing cut.
        QApplication::processEvents();
        EXPECT_GE(dlg.IstorijaRacuna->contentsRect().height(),
                  dlg.IstorijaRacuna->heightForWidth(dlg.IstorijaRacuna->width()));
        EXPECT_GE(dlg.IstorijaRacuna->height(), 2 * dlg.IstorijaRacuna->fontMetrics().height());
        // This time the answer is yes, so focus leaves the account field.
        QTest::keyClick(dlg.br_rn, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), dlg.br_rn);
        dlg.BitBtn1Click();
    });
    QTest::keyClick(c->ListaCekovi, Qt::Key_Insert);
    // Both questions carry the history and end with a blank line and "Nastaviti unos čeka?". Both
    // are asked as a warning yes/no question.
    EXPECT_EQ(prompts.texts(QStringLiteral("question")),
              QStringList(2, history + QStringLiteral("\r\n\r\nNastaviti unos čeka?")));
    EXPECT_EQ(prompts.lastQuestion, Prompts::Question::WarningYesNo);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from cekovi where ser_br='DALJE'")),
              QStringLiteral("1"));

    // Only open cheques: told on the line, not asked.
    prompts.shown.clear();
    prompts.dialogs.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<TAddCek&>(d);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        fillValid(dlg, QStringLiteral("OTVOREN"));
        // "160-1" matches only O1, as the expected history shows: no returns and one open cheque
        // of 700,00. With no return, the line only informs and nothing is asked.
        dlg.br_rn->setText(QStringLiteral("160-1"));
        dlg.br_rn->setFocus();
        // The line grows the dialog upwards: OK stays under the mouse that
        // pressed it and took the focus from the number.
        const QPoint ok = dlg.BitBtn1->mapToGlobal(QPoint());
        QTest::keyClick(dlg.br_rn, Qt::Key_Return);
        EXPECT_EQ(dlg.BitBtn1->mapToGlobal(QPoint()), ok);
        EXPECT_EQ(dlg.IstorijaRacuna->text().replace(QChar(0x00a0), QLatin1Char(' ')),
                  QStringLiteral("Za ovaj račun: 0 vraćenih čekova (0,00 RSD), 1 otvoren "
                                 "(700,00 RSD)"));
        dlg.BitBtn1Click();
    });
    QTest::keyClick(c->ListaCekovi, Qt::Key_Insert);
    EXPECT_TRUE(prompts.texts(QStringLiteral("question")).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from cekovi where ser_br='OTVOREN'")),
              QStringLiteral("1"));
}

// Ids beyond 32 bits: the cheque shown is the cheque deleted, and one whose
// id agrees in its low 32 bits is left alone.
TEST_F(CekoviStrana, IdsBeyondThirtyTwoBitsStandForTheirOwnCheque) {
    // velik is 2^32 + 5, so its low 32 bits equal 5, the id of MALI. The firm of VELIKI has id
    // velik + 1, also beyond 32 bits.
    const qint64 velik = (qint64{1} << 32) + 5;
    env.connection.execDirect(
        QStringLiteral(
            "insert into firme (id, naziv) values (%1, 'Velika firma');"
            "insert into cekovi (id, id_firme, id_radnje, id_banke, iznos, d_prijema, d_dospeca, "
            "ser_br, br_rn, realizovano) values (5, 1, 1, 1, 100, %2, %2, 'MALI', '160-1', 0), "
            "(%3, %1, 1, 1, 200, %2, %2, 'VELIKI', '160-1', 0)")
            .arg(velik + 1)
            .arg(QString::number(SqlDate::toJulian(SqlDate::serialFromDate(today)), 'f', 1))
            .arg(velik));
    env.transaction.commitRetaining();
    start();
    const int row = static_cast<int>(serials().indexOf(QStringLiteral("VELIKI")));
    ASSERT_GE(row, 0) << serials().join(',').toStdString();
    // The model returns the full 64-bit id and firm id, and the firm name comes from the wide firm
    // id.
    EXPECT_EQ(c->model()->id(row), velik);
    EXPECT_EQ(c->model()->record(row).id_firme, velik + 1);
    EXPECT_EQ(c->model()->text(row, K::Firma), QStringLiteral("Velika firma"));
    selectRows({row});
    prompts.answers.push_back(true);
    // After the deletion only id 5 remains, so the row with the wide id was the one deleted.
    QTest::keyClick(c->ListaCekovi, Qt::Key_Delete);
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(id) from cekovi where ser_br in "
                                    "('MALI','VELIKI')")),
              QStringLiteral("5"));
}

}  // namespace

namespace {

// Ticking the series low on a small screen keeps the whole dialog on it, and
// the preview's cells take dates and amounts typed as every field does.
TEST_F(CekoviStrana, TheSeriesDialogStaysOnTheScreenAndItsCellsReadAsFields) {
    start();
    prompts.dialogs.push_back([this](QDialog& d) {
        auto& dlg = dynamic_cast<TAddCek&>(d);
        // The first serial ends in digits: AB0098 is followed by AB0099 and AB0100, which keep the
        // width of four digits.
        fillValid(dlg, QStringLiteral("AB0098"));
        dlg.dDospeca->setDate(QDate(2027, 1, 31));
        dlg.show();
        const QRect ekran = dlg.screen()->availableGeometry();
        // Places the dialog ten pixels above the bottom of the available area. Ticking the series
        // then grows it by more than 150 pixels.
        dlg.move(ekran.left() + 10, ekran.bottom() - dlg.frameGeometry().height() - 10);
        const int pre = dlg.height();
        dlg.SerijaCekova->setChecked(true);
        EXPECT_GT(dlg.height(), pre + 150);
        // The whole frame must stay within the available screen area, and so must the bottom-right
        // corner of BitBtn2.
        EXPECT_TRUE(ekran.contains(dlg.frameGeometry()))
            << dlg.frameGeometry().bottom() << " > " << ekran.bottom();
        EXPECT_TRUE(ekran.contains(dlg.BitBtn2->mapToGlobal(dlg.BitBtn2->rect().bottomRight())));

        dlg.BrojRata->setValue(3);
        const auto cell = [&dlg](int r, int col) { return dlg.PregledSerije->item(r, col); };
        // Cells accept the short forms fields accept: "15.5.27" becomes 15.05.2027 and "2000"
        // becomes 2.000,00. The total is 1500 + 2000 + 1500 = 5000.
        cell(1, 1)->setText(QStringLiteral("15.5.27"));
        cell(1, 2)->setText(QStringLiteral("2000"));
        EXPECT_EQ(cell(1, 1)->text(), QStringLiteral("15.05.2027."));
        EXPECT_EQ(cell(1, 2)->text(), QStringLiteral("2.000,00"));
        EXPECT_EQ(dlg.ZbirSerije->text(), QStringLiteral("Čekova: 3, ukupno 5.000,00 RSD"));
        // What is no date stays as typed, and OK points at it.
        cell(2, 1)->setText(QStringLiteral("31.2.27"));
        EXPECT_EQ(cell(2, 1)->text(), QStringLiteral("31.2.27"));
        prompts.shown.clear();
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
                  QStringList{QStringLiteral("Ček 3 serije: Neispravan datum dospeća!")});
        cell(2, 1)->setText(QStringLiteral("1.3.2027"));
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    });
    QTest::keyClick(c->ListaCekovi, Qt::Key_Insert);
    EXPECT_TRUE(prompts.dialogs.empty());
    // Three cheques are saved, with the amount of row 1 corrected and the other two keeping the
    // dialog's 1500.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(x, ' ') from (select ser_br || ':' || "
                                    "cast(iznos as integer) as x from cekovi where ser_br like "
                                    "'AB0%' order by ser_br) t")),
              QStringLiteral("AB0098:1500 AB0099:2000 AB0100:1500"));
    // Stored due dates are read back through SqlDate. Row 1 has the date typed into its cell, and
    // row 2 the corrected 1 March.
    const QString dospeca = QStringLiteral("select d_dospeca from cekovi where ser_br='%1'");
    EXPECT_EQ(SqlDate::dateFromSerial(
                  SqlDate::serialFromStoredNumber(scalar(dospeca.arg("AB0099")).toDouble())),
              QDate(2027, 5, 15));
    EXPECT_EQ(SqlDate::dateFromSerial(
                  SqlDate::serialFromStoredNumber(scalar(dospeca.arg("AB0100")).toDouble())),
              QDate(2027, 3, 1));
}

TEST_F(CekoviStrana, ASeriesIsPreviewedCorrectedCheckedAndSavedAsOne) {
    start();
    prompts.dialogs.push_back([this](QDialog& d) {
        auto& dlg = dynamic_cast<TAddCek&>(d);
        fillValid(dlg, QStringLiteral("AB0098"));
        dlg.br_rnExit();
        // Amount mode index 1 treats 6000 as the total, so each of the three rows gets 2000.
        dlg.iznos->setValue(6000);  // the total, split in three
        dlg.dDospeca->setDate(QDate(2027, 1, 31));
        EXPECT_FALSE(dlg.PanelSerije->isVisibleTo(&dlg));
        dlg.SerijaCekova->setChecked(true);
        EXPECT_TRUE(dlg.PanelSerije->isVisibleTo(&dlg));
        dlg.BrojRata->setValue(3);
        dlg.NacinIznosa->setCurrentIndex(1);
        const auto cell = [&dlg](int r, int col) {
            return dlg.PregledSerije->item(r, col)->text();
        };
        ASSERT_EQ(dlg.PregledSerije->rowCount(), 3);
        EXPECT_EQ(cell(0, 0) + ' ' + cell(1, 0) + ' ' + cell(2, 0),
                  QStringLiteral("AB0098 AB0099 AB0100"));
        EXPECT_EQ(cell(0, 1) + ' ' + cell(1, 1) + ' ' + cell(2, 1),
                  QStringLiteral("31.01.2027. 28.02.2027. 31.03.2027."));
        EXPECT_EQ(cell(1, 2), QStringLiteral("2.000,00"));
        EXPECT_EQ(dlg.ZbirSerije->text(), QStringLiteral("Čekova: 3, ukupno 6.000,00 RSD"));

        // A corrected row over the limit is refused with the row named.
        dlg.PregledSerije->item(1, 2)->setText(QStringLiteral("6.000,00"));
        EXPECT_EQ(dlg.ZbirSerije->text(), QStringLiteral("Čekova: 3, ukupno 10.000,00 RSD"));
        prompts.shown.clear();
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(
            prompts.texts(QStringLiteral("warning")),
            QStringList{"Ček 2 serije: Iznos čeka mora biti u opsegu od 500,00 do 5.000,00!"});
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(dlg.PregledSerije->currentRow(), 1);
        dlg.PregledSerije->item(1, 2)->setText(QStringLiteral("2.500,00"));
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    });
    QTest::keyClick(c->ListaCekovi, Qt::Key_Insert);
    EXPECT_TRUE(prompts.dialogs.empty());
    // Each cheque is linked to its series with redni_broj 1 to 3, in id order. The corrected 2500
    // is the amount stored for AB0099.
    EXPECT_EQ(
        scalar(QStringLiteral("select group_concat(x, ' ') from (select ser_br || ':' || "
                              "cast(iznos as integer) || ':' || s.redni_broj as x from cekovi "
                              "c join cekovi_serije s on s.id_ceka=c.id order by c.id) t")),
        QStringLiteral("AB0098:2000:1 AB0099:2500:2 AB0100:2000:3"));
    EXPECT_EQ(serials(), (QStringList{"AB0098", "AB0099", "AB0100"}));
    // Each shows its place beside its serial, now and after a reload (the
    // list then comes newest due date first).
    const auto shown = [this](int row) {
        return c->model()->index(row, static_cast<int>(K::SerBr)).data().toString();
    };
    EXPECT_EQ(shown(1), QStringLiteral("AB0099  2/3"));
    // Extending the end date to late 2027 keeps all three after the reload, which lists the latest
    // due date first: AB0100, AB0099, AB0098.
    c->ddDO->setDate(QDate(2027, 12, 31));
    c->UcitajCekove();
    EXPECT_EQ(shown(0), QStringLiteral("AB0100  3/3"));
    EXPECT_EQ(shown(2), QStringLiteral("AB0098  1/3"));

    // A correction is of one cheque: no series there.
    prompts.dialogs.push_back([](QDialog& d) {
        EXPECT_FALSE(dynamic_cast<TAddCek&>(d).SerijaCekova->isVisibleTo(&d));
        d.reject();
    });
    selectRows({1});
    c->BitBtn12Click();
    EXPECT_TRUE(prompts.dialogs.empty());

    // Deleting asks whether the one cheque or what of its series may go.
    prompts.shown.clear();
    // Choice 0 deletes only the selected cheque, AB0100, which is row 0.
    prompts.answers.push_back(true);
    prompts.choices.push_back(0);
    selectRows({0});
    c->BitBtn11Click();
    EXPECT_EQ(serials(), (QStringList{"AB0099", "AB0098"}));
    // Choice 1 deletes all unrealised cheques of the series; the question counts two left. The
    // list and the series table end up empty.
    prompts.answers.push_back(true);
    prompts.choices.push_back(1);
    selectRows({0});
    c->BitBtn11Click();
    const QStringList asked = prompts.texts(QStringLiteral("choice"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral(
        "Ček je 2/3 serije čekova. Obrisati samo njega ili sve nerealizovane čekove serije (2)?")))
        << asked[1].toStdString();
    EXPECT_TRUE(serials().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from cekovi_serije")), QStringLiteral("0"));

    // A realised cheque of a series cannot go: only the rest of its series
    // is offered, as a plain question; declined, the refusal says why.
    {
        // Adds a series of three through Cekovi::dodajSeriju on the tab's connection, with serials
        // R1 to R3 and amounts of 1000. R1 is then marked realised.
        TCekovi osnova;
        osnova.id_firme = 1;
        osnova.id_radnje = 1;
        osnova.id_banke = 1;
        osnova.d_prijema = SqlDate::serialFromDate(today);
        osnova.br_rn = QStringLiteral("160-0000000012345-95");
        SerijaCekova::Zahtev z;
        z.broj = 3;
        z.iznos = 1000;
        z.prvoDospece = today.addDays(10);
        z.prviSerijski = QStringLiteral("R1");
        (void)Cekovi::dodajSeriju(env.connection, env.transaction, osnova, SerijaCekova::rate(z));
        env.connection.execDirect(
            QStringLiteral("update cekovi set realizovano=1 where ser_br='R1'"));
        env.transaction.commitRetaining();
        c->UcitajCekove();
        // Unchecking Realizovani before the reload lists the realised R1. It is at row 2, having
        // the earliest due date.
        c->Realizovani->setChecked(false);
        c->UcitajCekove();
        ASSERT_EQ(serials(), (QStringList{"R3", "R2", "R1"}));
        prompts.shown.clear();
        // The first answer confirms, and the second declines the offer to delete the rest of the
        // series. Only the refusal of R1 follows, with no choice offered.
        prompts.answers = {true, false};
        selectRows({2});
        c->BitBtn11Click();
        EXPECT_EQ(prompts.texts(QStringLiteral("question")).value(1),
                  QStringLiteral("Ček je 1/3 serije čekova i ne može se obrisati. Obrisati "
                                 "nerealizovane čekove serije (2)?"));
        EXPECT_TRUE(prompts.texts(QStringLiteral("choice")).isEmpty());
        EXPECT_EQ(prompts.texts(QStringLiteral("error")),
                  QStringList{"Ček sa ser.brojem: \"R1\" je realizovan, brisanje nije "
                              "dozvoljeno!!!"});
        EXPECT_EQ(serials(), (QStringList{"R3", "R2", "R1"}));
        // Accepting both questions deletes R2 and R3 and keeps R1.
        prompts.answers = {true, true};
        selectRows({2});
        c->BitBtn11Click();
        EXPECT_EQ(serials(), (QStringList{"R1"}));
        // Both tables are emptied and the default filter is restored, so the next part starts from
        // an empty list.
        env.connection.execDirect(QStringLiteral("delete from cekovi; delete from cekovi_serije"));
        env.transaction.commitRetaining();
        c->Realizovani->setChecked(true);
        c->UcitajCekove();
    }

    // "Serija čeka" shows one series alone, whatever the filter.
    // On the tab's own connection: its reads hold the file meanwhile.
    TestCek()
        .iznos(700)
        .prijem(today)
        .dospece(today)
        .serBr(QStringLiteral("SAM"))
        .upisi(env.connection);
    TCekovi osnova;
    osnova.id_firme = 1;
    osnova.id_radnje = 1;
    osnova.id_banke = 1;
    osnova.d_prijema = SqlDate::serialFromDate(today);
    osnova.br_rn = QStringLiteral("160-0000000012345-95");
    SerijaCekova::Zahtev z;
    z.broj = 2;
    z.iznos = 1000;
    z.prvoDospece = today.addDays(10);
    // A series of two starting at AB0100 gives AB0101 as its second cheque. With SAM, three rows
    // are listed, latest due date first.
    z.prviSerijski = QStringLiteral("AB0100");
    (void)Cekovi::dodajSeriju(env.connection, env.transaction, osnova, SerijaCekova::rate(z));
    c->UcitajCekove();
    ASSERT_EQ(serials(), (QStringList{"AB0101", "AB0100", "SAM"}));
    selectRows({2});
    prompts.shown.clear();
    // SAM belongs to no series, so the command only informs and the series banner stays hidden.
    c->PrikaziSerijuClick();
    EXPECT_EQ(prompts.texts(), QStringList{"Ček nije deo serije čekova."});
    EXPECT_FALSE(c->PrikazSerije->isVisibleTo(c));
    selectRows({1});
    // AB0100 is selected, so only its series is listed, ignoring the filter, with a banner
    // explaining how to get back.
    c->PrikaziSerijuClick();
    EXPECT_EQ(serials(), (QStringList{"AB0101", "AB0100"}));
    // The list says what it shows and the way back; each serial shows whole
    // with its place.
    EXPECT_TRUE(c->PrikazSerije->isVisibleTo(c));
    EXPECT_EQ(
        c->PrikazSerije->text(),
        QStringLiteral("Lista prikazuje samo seriju čeka AB0100 (2 čekova), bez filtera. Dugme "
                       "„Filter“ vraća listu po filterima."));
    const int kolona = static_cast<int>(K::SerBr);
    EXPECT_EQ(c->model()->index(0, kolona).data().toString(), QStringLiteral("AB0101  2/2"));
    // The serial column is wider than its widest text, the serial together with its place.
    EXPECT_GT(c->ListaCekovi->columnWidth(kolona),
              c->ListaCekovi->fontMetrics().horizontalAdvance(QStringLiteral("AB0101  2/2")));
    // The filter button drops the series view and reloads all three rows by the filters.
    c->SpeedButton1->click();
    EXPECT_EQ(serials().size(), 3);
    EXPECT_FALSE(c->PrikazSerije->isVisibleTo(c));
}

}  // namespace
