/*
 * Tests the registers tabs (firms, units, banks), the filter boxes and the search picker of the
 * main window, using real key and mouse events on a Program started from a sample database folder.
 * Each test queues the dialogs it expects in prompts.dialogs, yes/no answers in prompts.answers
 * and typed answers in prompts.inputs. It then checks the lists on screen and, through scalar(),
 * the database itself. Deletion tests also count the backup copies written to the program's
 * backups folder. Two tests without the fixture drive TAddBanke and TFindObj directly to check
 * keyboard and mouse navigation.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/Program.h"
#include "gui/app/TPocetna.h"
#include "gui/cheques/TCekoviStrana.h"
#include "gui/common/IdCombo.h"
#include "gui/common/RecordList.h"
#include "gui/registers/TAddBanke.h"
#include "gui/registers/TAddFirme.h"
#include "gui/registers/TBankeStrana.h"
#include "gui/registers/TFindObj.h"
#include "gui/registers/TFirmeStrana.h"
#include "gui/specifications/TSpecifikacijeStrana.h"
#include "support/ErrorsToPrompts.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedPrompts.h"

namespace {

// The main window on a sample database, started as the program starts it.
class RegistriStrane : public ::testing::Test {
protected:
    // FormCreate must succeed before the window is shown; clearing the prompts drops any boxes
    // from startup.
    void SetUp() override {
        app = std::make_unique<Program>(program.path(), prompts);
        w = &app->Pocetna;
        ASSERT_TRUE(w->FormCreate());
        w->show();
        prompts.shown.clear();
    }
    // Returns the first column of the first row as text, read through the program's own
    // connection.
    QString scalar(const QString& sql) {
        Query q(app->SQLite3Konekcija);
        q.setSql(sql);
        q.open();
        return q.asText(0);
    }
    // Counts files only; a missing folder gives 0.
    int backups() const {
        return static_cast<int>(
            QDir(program.file(QStringLiteral("backups"))).entryList(QDir::Files).size());
    }
    // Sets both the current item and the selection, since the list may act on either.
    static void select(RecordList* list, int row) {
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }
    // Returns the first row whose column matches, or -1 when none does.
    static int rowWithText(RecordList* list, int column, const QString& text) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(column) == text) {
                return i;
            }
        }
        return -1;
    }

    ProgramFolder program;
    ScriptedPrompts prompts;
    ErrorsToPrompts errors{prompts};
    std::unique_ptr<Program> app;
    TPocetna* w = nullptr;
};

TEST_F(RegistriStrane, FirmWithThreeAccountsKeepsTheSelectedOne) {
    w->Stranice->setCurrentIndex(1);
    RecordList* firme = w->firme->ListaFirme;
    // The sample database has three firms.
    ASSERT_EQ(firme->topLevelItemCount(), 3);
    // Quotes, a percent sign, a semicolon and a comment marker in the name check that the text is
    // stored exactly as typed.
    const QString name = QStringLiteral("Nova \"firma\" 100% ' ; drop table firme; --");

    prompts.dialogs.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TAddFirme&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Unos nove firme"));
        // The code field is disabled for a firm; it is enabled for a unit, as checked in
        // UnitsFollowTheSelectedFirm.
        EXPECT_FALSE(f.oznaka->isEnabled());
        f.naziv->setText(name);
        f.mesto->setText(QStringLiteral("Čačak"));
        // Each click on SpeedButton1 takes the next queued input as a new account.
        for (const char* acc : {"160-0000000012345-95", "170-2", "205-3"}) {
            prompts.inputs.push_back(QString::fromLatin1(acc));
            QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
        }
        EXPECT_EQ(f.br_racuna->currentIndex(), 0);  // the first added account becomes current
        f.br_racuna->setCurrentIndex(1);
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
    QTest::keyClick(firme, Qt::Key_Insert);
    // The accounts are stored as one text with each account followed by CRLF; id_rn 1 is the index
    // of the chosen second account, and br_rn is that account's text.
    EXPECT_EQ(scalar(QStringLiteral(
                  "select naziv || '|' || lista_rn || '|' || id_rn || '|' || br_rn from firme "
                  "where id=(select max(id) from firme)")),
              name + QStringLiteral("|160-0000000012345-95\r\n170-2\r\n205-3\r\n|1|170-2"));
    ASSERT_EQ(firme->topLevelItemCount(), 4);
    QTreeWidgetItem* added = firme->topLevelItem(3);
    // Column 0 holds the row number with a dot, here "4." for the fourth firm.
    EXPECT_EQ(added->text(0), QStringLiteral("4."));
    EXPECT_EQ(added->text(1), name);
    EXPECT_EQ(added->text(4), QStringLiteral("170-2"));
    EXPECT_FALSE(added->isSelected());

    // Correcting it shows the second account selected; deleting accounts down
    // to none stores -1.
    select(firme, 3);
    prompts.dialogs.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TAddFirme&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Korekcija podataka firme"));
        EXPECT_EQ(f.naziv->text(), name);
        EXPECT_EQ(f.br_racuna->count(), 3);
        EXPECT_EQ(f.br_racuna->currentIndex(), 1);
        for (int i = 0; i < 3; ++i) {
            // One yes answer is queued for each confirmation of an account deletion.
            prompts.answers.push_back(true);
            QTest::mouseClick(f.SpeedButton3, Qt::LeftButton);
        }
        EXPECT_EQ(f.br_racuna->currentIndex(), -1);
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
    QTest::keyClick(firme, Qt::Key_Return);
    // Entries left and the deleted position; the entry that moved into the
    // deleted position is selected next.
    EXPECT_EQ(prompts.texts(QStringLiteral("message")), (QStringList{"2 - 1", "1 - 1", "0 - 0"}));
    // "[]-1[]" shows an empty account list, index -1 and an empty account number.
    EXPECT_EQ(
        scalar(QStringLiteral("select '[' || lista_rn || ']' || id_rn || '[' || br_rn || ']' from "
                              "firme where id=(select max(id) from firme)")),
        QStringLiteral("[]-1[]"));
    // The same list item is updated in place, so the pointer taken before the correction still
    // reads the new value.
    EXPECT_EQ(added->text(4), QString());
}

TEST_F(RegistriStrane, DialogsRefuseMissingRequiredFields) {
    w->Stranice->setCurrentIndex(1);
    prompts.dialogs.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TAddFirme&>(d);
        // OK with an empty name keeps the dialog open, and no firm is added.
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Rejected);  // still open
    });
    QTest::mouseClick(w->firme->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(QStringLiteral("message")), QStringList{"Niste uneli naziv!"});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from firme")), QStringLiteral("3"));

    w->Stranice->setCurrentIndex(2);
    prompts.shown.clear();
    prompts.dialogs.push_back([&](QDialog& d) {
        auto& b = dynamic_cast<TAddBanke&>(d);
        b.naziv->setText(QStringLiteral("Nova banka"));
        // Name without an account number is refused; once the number is filled in, the second
        // click saves.
        QTest::mouseClick(b.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(b.result(), QDialog::Rejected);
        b.br_racuna->setText(QStringLiteral("908-20501-12"));
        QTest::mouseClick(b.BitBtn1, Qt::LeftButton);
    });
    QTest::keyClick(w->banke->ListaBanke, Qt::Key_Insert);
    EXPECT_EQ(prompts.texts(QStringLiteral("message")), QStringList{"Niste uneli broj računa!"});
    EXPECT_EQ(w->banke->ListaBanke->topLevelItemCount(), 9);
    EXPECT_EQ(scalar(QStringLiteral("select br_rn from banke where naziv='Nova banka'")),
              QStringLiteral("908-20501-12"));
}

TEST_F(RegistriStrane, UnitsFollowTheSelectedFirm) {
    w->Stranice->setCurrentIndex(1);
    RecordList* firme = w->firme->ListaFirme;
    RecordList* jedinice = w->firme->ListaJedinice;
    // With no firm selected the unit list is empty, and Insert only shows a message without
    // opening a dialog.
    firme->clearSelection();
    EXPECT_EQ(jedinice->topLevelItemCount(), 0);
    QTest::keyClick(jedinice, Qt::Key_Insert);
    EXPECT_EQ(prompts.texts(QStringLiteral("message")),
              QStringList{"Niate selektovalli firmu za koju želite dodati poslovnu jedinicu!"});
    EXPECT_TRUE(prompts.dialogs.empty());

    select(firme, 1);
    EXPECT_EQ(jedinice->topLevelItemCount(), 3);  // the second sample firm has three units
    prompts.dialogs.push_back([&](QDialog& d) {
        auto& f = dynamic_cast<TAddFirme&>(d);
        EXPECT_TRUE(f.oznaka->isEnabled());
        // The account box is disabled for a unit.
        EXPECT_FALSE(f.br_racuna->isEnabled());
        f.naziv->setText(QStringLiteral("Nova radnja"));
        f.oznaka->setText(QStringLiteral("NR"));
        f.ozn_wings->setText(QStringLiteral("Partner 7"));
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
    QTest::keyClick(jedinice, Qt::Key_Insert);
    ASSERT_EQ(jedinice->topLevelItemCount(), 4);
    EXPECT_EQ(jedinice->topLevelItem(3)->text(5), QStringLiteral("Partner 7"));
    // The value typed in ozn_wings is kept in column 5, which stays hidden.
    EXPECT_TRUE(jedinice->isColumnHidden(5));

    // The new unit has no cheques: it goes, though its firm has specifications.
    QDir(program.file(QStringLiteral("backups"))).removeRecursively();
    select(jedinice, 3);
    prompts.answers.push_back(true);
    QTest::keyClick(jedinice, Qt::Key_Delete);
    EXPECT_EQ(jedinice->topLevelItemCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from radnje where naziv='Nova radnja'")),
              QStringLiteral("0"));
    EXPECT_EQ(backups(), 1);
}

TEST_F(RegistriStrane, DeletionsMakeTheCopyThenRefuseUsedRecords) {
    // This adds a bank used only as a specification's receiving bank, and a firm "Prazna" with two
    // units and no cheques.
    app->SQLite3Konekcija.execDirect(QStringLiteral(
        "insert into banke (naziv, br_rn) values ('Samo prijemna', 'x');"
        "insert into specifikacije (id_firme, id_trasata, id_prijemno) values (1, 1, "
        "(select max(id) from banke));"
        "insert into firme (naziv) values ('Prazna');"
        "insert into radnje (naziv, id_firme) values ('P1', (select max(id) from firme)), "
        "('P2', (select max(id) from firme));"));
    // Committing here lets the tab lists built next include the new rows, e.g. four firms instead
    // of three.
    app->Transakcije.commitRetaining();

    w->Stranice->setCurrentIndex(1);
    RecordList* firme = w->firme->ListaFirme;
    // A firm with cheques: "No" changes nothing and makes no copy.
    select(firme, 0);
    int copies = backups();
    // A "No" to the confirmation stops before any copy is written.
    prompts.answers.push_back(false);
    QTest::keyClick(firme, Qt::Key_Delete);
    EXPECT_EQ(backups(), copies);
    prompts.answers.push_back(true);
    QTest::keyClick(firme, Qt::Key_Delete);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              QStringList{"Firmu nije moguće obrisati jer ima povezane čekove."});
    EXPECT_EQ(firme->topLevelItemCount(), 4);
    // The first box is the confirmation shown before the refused deletion.
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Sigurno želite obrisati selektovanu stavku?"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Provera"));

    // A firm without cheques or specifications goes with its units.
    QTest::qWait(1100);  // the copy of this deletion gets a name of its own
    copies = backups();
    select(firme, rowWithText(firme, 1, QStringLiteral("Prazna")));
    prompts.answers.push_back(true);
    QTest::keyClick(firme, Qt::Key_Delete);
    EXPECT_EQ(firme->topLevelItemCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from radnje where naziv in ('P1','P2')")),
              QStringLiteral("0"));
    // A deletion that goes through writes exactly one new copy.
    EXPECT_EQ(backups(), copies + 1);

    // A bank that is only a specification's receiving bank stays.
    w->Stranice->setCurrentIndex(2);
    RecordList* banke = w->banke->ListaBanke;
    prompts.shown.clear();
    select(banke, rowWithText(banke, 1, QStringLiteral("Samo prijemna")));
    prompts.answers.push_back(true);
    QTest::keyClick(banke, Qt::Key_Delete);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")),
              QStringList{"Banku nije moguće obrisati jer ima povezane specifikacije."});
    EXPECT_EQ(banke->topLevelItemCount(), 9);
}

TEST_F(RegistriStrane, DeletionWithoutABackupCopyDoesNotRun) {
    app->SQLite3Konekcija.execDirect(
        QStringLiteral("insert into banke (naziv) values ('Nekorišćena')"));
    app->Transakcije.commitRetaining();
    // A plain file put where the backups folder belongs makes creating the folder fail.
    QDir(program.file(QStringLiteral("backups"))).removeRecursively();
    QFile blocker(program.file(QStringLiteral("backups")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // the folder cannot be made
    blocker.close();
    w->Stranice->setCurrentIndex(2);
    RecordList* banke = w->banke->ListaBanke;
    select(banke, rowWithText(banke, 1, QStringLiteral("Nekorišćena")));
    prompts.answers.push_back(true);
    QTest::keyClick(banke, Qt::Key_Delete);
    // Exactly one error mentions the backup copy; the bank is still in both the database and the
    // list.
    ASSERT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(
        prompts.texts(QStringLiteral("error"))[0].contains(QStringLiteral("Rezervna kopija")));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from banke where naziv='Nekorišćena'")),
              QStringLiteral("1"));
    EXPECT_EQ(banke->topLevelItemCount(), 9);
}

TEST_F(RegistriStrane, ListsSortByShownTextBothWays) {
    w->Stranice->setCurrentIndex(2);
    RecordList* banke = w->banke->ListaBanke;
    auto firstName = [banke] { return banke->topLevelItem(0)->text(1); };
    auto* header = banke->header();
    // The first click on column 1 sorts ascending by name, and the second click on the same spot
    // reverses the order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(firstName(), QStringLiteral("Banka Sever a.d."));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(firstName(), QStringLiteral("Šumadijska banka a.d."));
}

TEST_F(RegistriStrane, FilterBoxesAndThePicker) {
    w->Stranice->setCurrentIndex(3);
    TCekoviStrana* c = w->cekovi;
    // The firm box holds "<sve>" plus the three sample firms.
    ASSERT_EQ(c->cbFirma->count(), 4);
    EXPECT_EQ(c->cbFirma->itemText(0), QStringLiteral("<sve>"));
    EXPECT_EQ(c->cbBanke->count(), 9);
    EXPECT_FALSE(c->cbJedinica->isEnabled());

    // The user picks the first firm: its units fill the unit box.
    c->cbFirma->setFocus();
    // Down moves from "<sve>" to firm 1 as a user change, which enables and fills the unit box.
    QTest::keyClick(c->cbFirma, Qt::Key_Down);
    EXPECT_EQ(IdCombo::selectedId(c->cbFirma), 1);
    EXPECT_TRUE(c->cbJedinica->isEnabled());
    EXPECT_EQ(c->cbJedinica->count(), 6);  // "<sve>" and five units

    // Picking another firm with the picker leaves the unit box as it was.
    prompts.dialogs.push_back([](QDialog& d) {
        auto& p = dynamic_cast<TFindObj&>(d);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("PRETAGA FIRMI"));
        EXPECT_EQ(p.Lista->count(), 3);  // without "<sve>"
        EXPECT_EQ(p.izabraniId(), 1);    // the first match is ready for Enter
        p.Lista->clearSelection();
        QTest::mouseClick(p.BitBtn1, Qt::LeftButton);  // nothing selected: stays open
        EXPECT_EQ(p.result(), QDialog::Rejected);
        // "ČUB" matches "Market Čubura d.o.o.", so the filter ignores letter case.
        p.FilterText->setText(QStringLiteral("ČUB"));
        ASSERT_EQ(p.Lista->count(), 1);
        p.Lista->setCurrentRow(0);
        QTest::keyClick(p.Lista, Qt::Key_Return);
    });
    QTest::mouseClick(c->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(c->cbFirma->currentText(), QStringLiteral("Market Čubura d.o.o."));
    // A firm chosen through the picker is set from code, so the unit box is not rebuilt.
    EXPECT_EQ(c->cbJedinica->count(), 6);

    // Backspace returns a box to "<sve>" without rebuilding the units.
    c->cbFirma->setFocus();
    QTest::keyClick(c->cbFirma, Qt::Key_Backspace);
    EXPECT_EQ(IdCombo::selectedId(c->cbFirma), -1);
    EXPECT_EQ(c->cbJedinica->count(), 6);

    // Coming back to the tab resets the boxes.
    IdCombo::select(c->cbBanke, 2);
    w->Stranice->setCurrentIndex(0);
    w->Stranice->setCurrentIndex(3);
    EXPECT_EQ(IdCombo::selectedId(c->cbFirma), -1);
    EXPECT_EQ(IdCombo::selectedId(c->cbBanke), -1);
    EXPECT_EQ(c->cbJedinica->count(), 1);

    // The Specifikacije tab starts from the remembered ids.
    app->zapamceno.IdFirmeDef = 2;
    app->zapamceno.idBankaPMDef = 77;  // no such bank: nothing selected
    w->Stranice->setCurrentIndex(4);
    EXPECT_EQ(IdCombo::selectedId(w->specifikacije->cbFirmaSpec), 2);
    EXPECT_EQ(w->specifikacije->cbBankeSpec->currentText(), QStringLiteral("<sve>"));
    EXPECT_EQ(w->specifikacije->cbBankePM->currentIndex(), -1);
}

TEST_F(RegistriStrane, PickerKeepingAllCanPickAll) {
    QComboBox box;
    // The box holds "<sve>" and "Banka" with id 5, and "Banka" is selected.
    IdCombo::addAll(&box);
    IdCombo::add(&box, QStringLiteral("Banka"), 5);
    IdCombo::select(&box, 5);
    int changes = 0;
    QObject::connect(&box, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
    prompts.dialogs.push_back([](QDialog& d) {
        auto& p = dynamic_cast<TFindObj&>(d);
        // Both entries are offered, "<sve>" included; row 0 is "<sve>".
        ASSERT_EQ(p.Lista->count(), 2);
        p.FilterText->setText(QStringLiteral("nema toga"));
        EXPECT_EQ(p.Lista->count(), 0);
        // Clearing a filter that matched nothing brings back both entries.
        p.FilterText->clear();
        p.Lista->setCurrentRow(0);
        QTest::mouseClick(p.BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(IzaberiPretragom(prompts, nullptr, &box, QStringLiteral("PRETAGA BANAKA"), false));
    EXPECT_EQ(box.currentText(), QStringLiteral("<sve>"));
    EXPECT_EQ(changes, 0);  // a selection from code is no user change
    prompts.dialogs.push_back([](QDialog& d) { d.reject(); });
    // A rejected picker returns false and leaves the box unchanged.
    EXPECT_FALSE(IzaberiPretragom(prompts, nullptr, &box, QStringLiteral("PRETAGA BANAKA"), false));
    EXPECT_EQ(box.currentText(), QStringLiteral("<sve>"));
}

TEST(TAddBanke, EnterWalksTheFieldsThenSavesOnTheFocusedOk) {
    ScriptedPrompts prompts;
    TAddBanke dlg(prompts);
    dlg.show();
    // The dialog must be the active window for key events to reach the focused widget.
    QApplication::setActiveWindow(&dlg);
    dlg.naziv->setText(QStringLiteral("Banka"));
    dlg.br_racuna->setText(QStringLiteral("908-16001-11"));
    dlg.naziv->setFocus();
    // Each Return in a field moves the focus on instead of saving; after three presses focus is on
    // OK and the dialog is still open.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(QApplication::focusWidget(), dlg.BitBtn1);
    EXPECT_TRUE(dlg.isVisible());
    // Return on the focused OK button saves.
    QTest::keyClick(dlg.BitBtn1, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(TFindObj, TypingSelectsTheFirstMatchAndTheKeysPick) {
    // "bank" matches three of the four entries regardless of case, in their original order: Banka
    // Sever, Dunavska banka and Moravska banka.
    const std::vector<StavkaPretrage> stavke{{QStringLiteral("Banka Sever"), 1},
                                             {QStringLiteral("Dunavska banka"), 2},
                                             {QStringLiteral("Posta"), 3},
                                             {QStringLiteral("Moravska banka"), 4}};
    const auto shown = [&stavke](TFindObj& picker) {
        picker.postaviStavke(stavke);
        picker.show();
        QApplication::setActiveWindow(&picker);
        picker.FilterText->setFocus();
        QTest::keyClicks(picker.FilterText, QStringLiteral("bank"));
    };
    {
        // Enter in the filter field picks the first match.
        TFindObj picker;
        shown(picker);
        EXPECT_EQ(picker.Lista->count(), 3);
        // The first match is selected as soon as text is typed.
        EXPECT_EQ(picker.izabraniId(), 1);
        QTest::keyClick(picker.FilterText, Qt::Key_Return);
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.izabraniId(), 1);
    }
    {
        // Down moves into the list, Enter there picks.
        TFindObj picker;
        shown(picker);
        // The first Down moves focus into the list and the second moves on, ending on Moravska
        // banka, id 4, the third match.
        QTest::keyClick(picker.FilterText, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), picker.Lista);
        QTest::keyClick(picker.Lista, Qt::Key_Down);
        QTest::keyClick(picker.Lista, Qt::Key_Return);
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.izabraniId(), 4);
    }
    {
        // A double click picks.
        TFindObj picker;
        shown(picker);
        const QRect second = picker.Lista->visualItemRect(picker.Lista->item(1));
        // The second row of the filtered list is Dunavska banka, id 2.
        QTest::mouseClick(picker.Lista->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(picker.Lista->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.izabraniId(), 2);
    }
}

}  // namespace
