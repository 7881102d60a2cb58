#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "core/data/SqlDate.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "gui/common/IdCombo.h"
#include "gui/common/RecordList.h"
#include "gui/common/TotalsBar.h"
#include "gui/specifications/TAddSpec.h"
#include "gui/specifications/TSpecifikacijeStrana.h"
#include "support/ErrorsToPrompts.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedPrompts.h"
#include "support/TabEnvironment.h"
#include "support/TestCek.h"
#include "support/TestServer.h"

namespace {

// The Specifikacije tab on a database of three firms and eight banks with
// no specifications yet; each test writes its cheques.
class SpecifikacijeStrana : public ::testing::Test {
protected:
    // The tab alone, as on entering it.
    void start() {
        tab = std::make_unique<TSpecifikacijeStrana>(env.okruzenje);
        tab->PostaviPocetneDatume(today);
        tab->show();
        tab->PopuniFilterSpecifikacija();
        s = tab.get();
    }
    void cheque(int bank, const QDate& due, double amount) {
        Connection c;
        c.setDatabaseName(program.db());
        Transaction t(c);
        TestCek().banka(bank).iznos(amount).prijem(due).dospece(due).racun(std::nullopt).upisi(c);
        t.commitRetaining();
    }
    // Confirms the creation dialog for firm 1 and receiving bank 3.
    void createFor(int firm = 1, int bank = 3) {
        prompts.dialogs.push_back([firm, bank](QDialog& d) {
            auto& dlg = dynamic_cast<TAddSpec&>(d);
            IdCombo::select(dlg.cbFirmaSpec, firm);
            IdCombo::select(dlg.cbBankeSpec, bank);
            dlg.BitBtn1Click();
        });
        QTest::keyClick(s->ListaSpecifikacija, Qt::Key_Insert);
    }
    QString scalar(const QString& sql) {
        Query q(env.connection);
        q.setSql(sql);
        q.open();
        return q.asText(0);
    }

    const QDate today = QDate::currentDate();
    TabEnvironment env{0};
    ProgramFolder& program = env.program;
    ScriptedPrompts& prompts = env.prompts;
    ErrorsToPrompts errors{prompts};
    std::unique_ptr<TSpecifikacijeStrana> tab;
    TSpecifikacijeStrana* s = nullptr;
};

TEST_F(SpecifikacijeStrana, RunShowsTheNewSpecifications) {
    cheque(1, today, 100);
    cheque(1, today.addDays(-2), 150);
    cheque(2, today.addDays(-7), 200);
    cheque(2, today.addDays(-8), 999);  // outside the default range
    start();
    EXPECT_EQ(s->ListaSpecifikacija->topLevelItemCount(), 0);
    EXPECT_EQ(s->StatusSpec->text(),
              QStringLiteral(
                  "Broj selektovanih specifikacija = [0/0]       vrednost = [ 0.00 / 0.00 rsd ]"));

    prompts.dialogs.push_back([this](QDialog& d) {
        auto& dlg = dynamic_cast<TAddSpec&>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Automatsko kreiranje specifikacija"));
        EXPECT_EQ(dlg.dODSpec->date(), today.addDays(-7));
        EXPECT_EQ(dlg.dDOSpec->date(), today);
        EXPECT_EQ(dlg.ValutaNaloga->date(), today.addDays(1));
        // Remembered ids at their defaults: "<sve>" firm, no bank.
        EXPECT_EQ(dlg.cbFirmaSpec->currentText(), QStringLiteral("<sve>"));
        EXPECT_EQ(dlg.cbBankeSpec->currentIndex(), -1);
        dlg.BitBtn1Click();
        EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
                  QStringList{"Niste izabrali banku za prijemno mesto!"});
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        IdCombo::select(dlg.cbFirmaSpec, 1);
        IdCombo::select(dlg.cbBankeSpec, 3);
        dlg.BitBtn1Click();
    });
    QTest::mouseClick(s->BitBtn13, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(QStringLiteral("information")),
              QStringList{"Uspešno ste izvršili kreiranje specifikacija."});
    EXPECT_EQ(env.zapamceno.IdFirmeDef, 1);
    EXPECT_EQ(env.zapamceno.idBankaPMDef, 3);
    EXPECT_EQ(s->dODSpec->date(), today);
    EXPECT_EQ(s->dDOSpec->date(), today.addDays(1));
    EXPECT_EQ(IdCombo::selectedId(s->cbFirmaSpec), 1);
    ASSERT_EQ(s->ListaSpecifikacija->topLevelItemCount(), 2);
    EXPECT_EQ(s->ListaSpecifikacija->topLevelItem(0)->text(2), QStringLiteral("1"));
    EXPECT_EQ(s->ListaSpecifikacija->topLevelItem(0)->text(4), QStringLiteral("Banka Sever a.d."));
    EXPECT_EQ(s->ListaSpecifikacija->topLevelItem(0)->text(6), QStringLiteral("250.00"));
    // The first row is selected and its cheques are shown.
    EXPECT_EQ(s->ListaSpecifikacijaCekovi->topLevelItemCount(), 2);

    // Two rows selected: the lower list empties; the status counts both.
    s->ListaSpecifikacija->selectAll();
    EXPECT_EQ(s->ListaSpecifikacijaCekovi->topLevelItemCount(), 0);
    QTest::keyRelease(s->ListaSpecifikacija, Qt::Key_Down);
    EXPECT_EQ(
        s->StatusSpec->text(),
        QStringLiteral(
            "Broj selektovanih specifikacija = [2/2]       vrednost = [ 450.00 / 450.00 rsd ]"));

    // The same run again finds nothing.
    prompts.shown.clear();
    createFor();
    EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
              QStringList{"Za zadatu firmu i period dospeća čekove, ne postoje čekovi!"});
}

// Another user's run takes the cheques while this one's dialog is open:
// the run that finds nothing says where they went. (A file has one
// program writing at a time.)
TEST_F(SpecifikacijeStrana, ARunThatFindsNothingNamesAnotherUsersRun) {
    if (!testOnServer()) {
        GTEST_SKIP() << "another user's run is a shared register's";
    }
    cheque(1, today, 100);
    cheque(2, today, 200);
    start();
    prompts.dialogs.push_back([this](QDialog& d) {
        Connection other;
        other.setDatabaseName(program.db());
        Transaction t(other);
        KreiranjeSpecifikacija::Ulaz u;
        u.idFirme = 1;
        u.idPrijemno = 3;
        u.dod = today.addDays(-7);
        u.ddo = u.datumKreiranja = u.valutaNaloga = today;
        ASSERT_EQ(KreiranjeSpecifikacija::kreiraj(other, t, u), 2);
        auto& dlg = dynamic_cast<TAddSpec&>(d);
        IdCombo::select(dlg.cbFirmaSpec, 1);
        IdCombo::select(dlg.cbBankeSpec, 3);
        dlg.BitBtn1Click();
    });
    QTest::mouseClick(s->BitBtn13, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
              QStringList{QStringLiteral(
                  "Za zadatu firmu i period dospeća čekove, ne postoje čekovi!\r\nU međuvremenu "
                  "je za ovu firmu napravljeno specifikacija: 2 (drugi korisnik); njihovi čekovi "
                  "su na listi specifikacija.")});
    // A run of another firm meanwhile is no part of this one's answer.
    prompts.shown.clear();
    const qint64 pre = KreiranjeSpecifikacija::poslednjaSpecifikacija(env.connection);
    EXPECT_EQ(KreiranjeSpecifikacija::napravljenePosle(env.connection, 2, 0), 0);
    EXPECT_EQ(KreiranjeSpecifikacija::napravljenePosle(env.connection, 1, pre), 0);
    createFor();
    EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
              QStringList{"Za zadatu firmu i period dospeća čekove, ne postoje čekovi!"});
}

TEST_F(SpecifikacijeStrana, ClosingTheDialogChangesNothing) {
    cheque(1, today, 100);
    start();
    env.zapamceno.IdFirmeDef = 2;
    prompts.dialogs.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<TAddSpec&>(d);
        IdCombo::select(dlg.cbFirmaSpec, 1);
        IdCombo::select(dlg.cbBankeSpec, 3);
        d.reject();
    });
    QTest::mouseClick(s->BitBtn13, Qt::LeftButton);
    EXPECT_EQ(env.zapamceno.IdFirmeDef, 2);
    EXPECT_EQ(env.zapamceno.idBankaPMDef, 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from specifikacije")), QStringLiteral("0"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SpecifikacijeStrana, RemovingChequesAndDeletingSpecifications) {
    cheque(1, today, 100);
    cheque(1, today, 200);
    cheque(1, today, 300);
    start();
    createFor();
    ASSERT_EQ(s->ListaSpecifikacija->topLevelItemCount(), 1);
    RecordList* lower = s->ListaSpecifikacijaCekovi;
    ASSERT_EQ(lower->topLevelItemCount(), 3);

    // Remove the second cheque: value 600 becomes 400, in the row and the file.
    lower->topLevelItem(1)->setSelected(true);
    prompts.answers.push_back(true);
    QTest::keyClick(lower, Qt::Key_Delete);
    EXPECT_EQ(lower->topLevelItemCount(), 2);
    EXPECT_EQ(s->ListaSpecifikacija->topLevelItem(0)->text(6), QStringLiteral("400.00"));
    EXPECT_EQ(scalar(QStringLiteral("select vrednost from specifikacije")),
              QStringLiteral("400.0"));
    EXPECT_TRUE(s->StatusSpec->text().endsWith(QStringLiteral("/ 400.00 rsd ]")))
        << s->StatusSpec->text().toStdString();
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from cekovi where id_spec=0 and realizovano=0")),
        QStringLiteral("1"));
    EXPECT_EQ(prompts.texts(QStringLiteral("question")),
              QStringList{"Sigurno želite obrisati selektovane stavke?"});

    // Delete the specifikacija: its cheques are released.
    s->ListaSpecifikacija->topLevelItem(0)->setSelected(true);
    prompts.answers.push_back(true);
    QTest::keyClick(s->ListaSpecifikacija, Qt::Key_Delete);
    EXPECT_EQ(s->ListaSpecifikacija->topLevelItemCount(), 0);
    EXPECT_EQ(s->StatusSpec->text(),
              QStringLiteral(
                  "Broj selektovanih specifikacija = [0/0]       vrednost = [ 0.00 / 0.00 rsd ]"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from specifikacije")), QStringLiteral("0"));
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from cekovi where realizovano<>0 or id_spec<>0")),
        QStringLiteral("0"));
    // Delete with nothing selected asks nothing.
    prompts.shown.clear();
    QTest::keyClick(s->ListaSpecifikacija, Qt::Key_Delete);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SpecifikacijeStrana, AutoFilOffWaitsForFilterButBackspaceReloads) {
    cheque(1, today, 100);
    cheque(2, today, 200);
    start();
    createFor();
    ASSERT_EQ(s->ListaSpecifikacija->topLevelItemCount(), 2);
    env.opcije.izmeni([](VrednostiOpcija& v) { v.AutoFil = false; });

    // Choosing a drawee as the user does: no reload until "Filter".
    s->cbBankeSpec->setFocus();
    QTest::keyClick(s->cbBankeSpec, Qt::Key_Down);
    EXPECT_EQ(IdCombo::selectedId(s->cbBankeSpec), 1);
    EXPECT_EQ(s->ListaSpecifikacija->topLevelItemCount(), 2);
    QTest::mouseClick(s->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(s->ListaSpecifikacija->topLevelItemCount(), 1);
    QTest::keyClick(s->cbBankeSpec, Qt::Key_Backspace);
    EXPECT_EQ(s->cbBankeSpec->currentText(), QStringLiteral("<sve>"));
    EXPECT_EQ(s->ListaSpecifikacija->topLevelItemCount(), 2);
}

TEST_F(SpecifikacijeStrana, TheFilterRemembersTheFirmAndReceivingBankItShows) {
    env.zapamceno.IdFirmeDef = 1;
    env.zapamceno.idBankaPMDef = 0;  // no such bank: nothing selected
    start();
    ASSERT_EQ(s->cbBankePM->currentIndex(), -1);

    // A firm chosen as the user does; the empty receiving-bank box keeps its id.
    s->cbFirmaSpec->setFocus();
    QTest::keyClick(s->cbFirmaSpec, Qt::Key_Down);
    EXPECT_EQ(env.zapamceno.IdFirmeDef, 2);
    EXPECT_EQ(env.zapamceno.idBankaPMDef, 0);
    s->cbBankePM->setFocus();
    QTest::keyClick(s->cbBankePM, Qt::Key_Down);  // from nothing to "<sve>"
    QTest::keyClick(s->cbBankePM, Qt::Key_Down);  // the first bank
    EXPECT_EQ(env.zapamceno.idBankaPMDef, 1);

    // The creation dialog offers them, and entering the tab again keeps them.
    prompts.dialogs.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<TAddSpec&>(d);
        EXPECT_EQ(IdCombo::selectedId(dlg.cbFirmaSpec), 2);
        EXPECT_EQ(IdCombo::selectedId(dlg.cbBankeSpec), 1);
    });
    s->BitBtn13Click();
    EXPECT_TRUE(prompts.dialogs.empty());
    s->PopuniFilterSpecifikacija();
    EXPECT_EQ(IdCombo::selectedId(s->cbFirmaSpec), 2);
    EXPECT_EQ(IdCombo::selectedId(s->cbBankePM), 1);
}

TEST(TAddSpec, EnterAndTabWalkTheFieldsAndEnterOnOkValidates) {
    ScriptedPrompts prompts;
    TAddSpec dlg(prompts);
    IdCombo::addAll(dlg.cbFirmaSpec);
    IdCombo::add(dlg.cbFirmaSpec, QStringLiteral("Firma"), 1);
    IdCombo::addAll(dlg.cbBankeSpec);
    dlg.cbFirmaSpec->setCurrentIndex(1);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.cbFirmaSpec->setFocus();
    QStringList order;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"dODSpec", "dDOSpec", "cbBankeSpec", "dDOSpec1", "ValutaNaloga",
                                  "BitBtn1"}));
    EXPECT_TRUE(prompts.shown.empty());  // Enter in a field never pressed OK
    // Tab leaves a date field whole, not its day for its month.
    dlg.dODSpec->setFocus();
    QTest::keyClick(dlg.dODSpec, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg.dDOSpec);
    // Enter on the focused OK validates: no receiving bank yet.
    dlg.BitBtn1->setFocus();
    QTest::keyClick(dlg.BitBtn1, Qt::Key_Return);
    EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
              QStringList{"Niste izabrali banku za prijemno mesto!"});
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(SpecifikacijeStrana, WingsTransferGoesToTheClipboard) {
    cheque(1, today, 100);
    cheque(1, today, 200);
    cheque(2, today, 300);
    start();
    createFor();
    ASSERT_EQ(s->ListaSpecifikacija->topLevelItemCount(), 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("staro"));
    s->ListaSpecifikacija->clearSelection();
    s->ListaSpecifikacija->topLevelItem(0)->setSelected(true);
    const qint64 idSpec = RecordList::rowId(s->ListaSpecifikacija->topLevelItem(0));
    prompts.shown.clear();
    s->MenuItem12Click();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(
        text.count(QStringLiteral("\r\n")),
        56 * scalar(QStringLiteral("select count(*) from cekovi where id_spec=%1").arg(idSpec))
                 .toInt());
    EXPECT_GT(text.size(), 0);
    EXPECT_EQ(
        prompts.texts(QStringLiteral("information")),
        QStringList{"Uspešno ste kopirali podatke u Clipborad, nalepite ih u transfer fajl!"});

    // A database that fails leaves the clipboard as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("staro"));
    env.connection.execDirect(QStringLiteral("alter table cekovi rename to cekovi_stari"));
    prompts.shown.clear();
    s->findChild<QAction*>(QStringLiteral("MenuItem12"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("staro"));
    EXPECT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);
}

// Firm, drawee and receiving bank share the list's width by what their
// names need: wide, every name shows whole; narrow, each gives way in
// proportion and none takes the others' room.
TEST_F(SpecifikacijeStrana, NamesShareTheWidthByWhatTheyNeed) {
    env.connection.execDirect(QStringLiteral(
        "update banke set naziv='Vojvođanska štedionica i kreditna banka a.d. Novi Sad' where "
        "id=2"));
    env.transaction.commitRetaining();
    cheque(2, today, 100);
    start();
    createFor();
    RecordList* list = s->ListaSpecifikacija;
    ASSERT_GT(list->topLevelItemCount(), 0);
    const QString trasat = list->topLevelItem(0)->text(4);
    ASSERT_TRUE(trasat.startsWith(QStringLiteral("Vojvođanska")));
    const QString firma = list->topLevelItem(0)->text(3);
    tab->resize(1400, 600);
    QApplication::processEvents();
    const QFontMetrics fm = list->fontMetrics();
    EXPECT_GT(list->columnWidth(4), fm.horizontalAdvance(trasat));
    EXPECT_GT(list->columnWidth(3), fm.horizontalAdvance(firma));
    // Room to spare goes by need: the long bank name gets more than the firm.
    EXPECT_GT(list->columnWidth(4), list->columnWidth(3));
    tab->resize(840, 600);
    QApplication::processEvents();
    int total = 0;
    for (int c = 0; c < list->columnCount(); ++c) {
        total += list->isColumnHidden(c) ? 0 : list->columnWidth(c);
    }
    EXPECT_LE(total, list->viewport()->width());
    EXPECT_GT(list->columnWidth(4), list->columnWidth(3));
    // What is still cut is read whole under the mouse.
    EXPECT_EQ(list->topLevelItem(0)->toolTip(4), trasat);
}

// The names a shop chain's register usually holds show whole at the
// window's least size: the short columns take only what their texts need.
TEST_F(SpecifikacijeStrana, UsualNamesShowWholeAtTheLeastSize) {
    env.connection.execDirect(
        QStringLiteral("update firme set naziv='Trgovina Đurđevak d.o.o.' where id=1; "
                       "update banke set naziv='Vojvođanska štedionica a.d.' where id=2; "
                       "update banke set naziv='Šumadijska banka a.d.' where id=3"));
    env.transaction.commitRetaining();
    cheque(2, today, 11494.40);
    start();
    createFor();
    RecordList* list = s->ListaSpecifikacija;
    ASSERT_GT(list->topLevelItemCount(), 0);
    // The tab's width in the main window at 840 pixels.
    tab->resize(834, 520);
    QApplication::processEvents();
    const QFontMetrics fm = list->fontMetrics();
    for (const int c : {3, 4, 5}) {
        const QString name = list->topLevelItem(0)->text(c);
        EXPECT_GE(list->columnWidth(c), fm.horizontalAdvance(name) + 4) << name.toStdString();
    }
}

// The status line counts what is selected however the selection changed:
// a click inside a selection, Ctrl+S ("Štampaj sve").
TEST_F(SpecifikacijeStrana, TheStatusLineCountsTheSelection) {
    for (int bank = 1; bank <= 6; ++bank) {
        cheque(bank, today, 100);
    }
    start();
    createFor();
    RecordList* list = s->ListaSpecifikacija;
    ASSERT_EQ(list->topLevelItemCount(), 6);
    const auto brojevi = [this] {
        const QString t = s->StatusSpec->text();
        return t.mid(t.indexOf(QLatin1Char('[')),
                     t.indexOf(QLatin1Char(']')) - t.indexOf(QLatin1Char('[')) + 1);
    };
    const auto klik = [list](int row, Qt::KeyboardModifiers mod = {}) {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mod, r.center());
    };
    klik(0);
    EXPECT_EQ(brojevi(), QStringLiteral("[1/6]"));
    klik(2, Qt::ControlModifier);
    EXPECT_EQ(brojevi(), QStringLiteral("[2/6]"));
    // A click inside the selection keeps that row alone.
    klik(2);
    EXPECT_EQ(brojevi(), QStringLiteral("[1/6]"));
    // Ctrl+S selects every row and prints.
    prompts.dialogs.push_back([](QDialog& d) { d.reject(); });
    QApplication::setActiveWindow(tab.get());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
    prompts.dialogs.clear();
    EXPECT_EQ(list->selectedRows().size(), 6);
    EXPECT_EQ(brojevi(), QStringLiteral("[6/6]"));
}

}  // namespace
