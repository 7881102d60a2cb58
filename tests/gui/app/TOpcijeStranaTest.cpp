/*
 * Runs gtest checks on the Options tab (TOpcijeStrana), either inside a full Program started over
 * a fresh ProgramFolder or on its own over a TabEnvironment. The full-program tests build Program
 * with ScriptedPrompts and call FormCreate. They then click buttons and check what the prompts
 * recorded, the Opcije.ini file, the backups folder and the register file. Answers are queued on
 * the prompts before each click: fileNames for the file chooser and answers for the yes/no
 * question. Tests of a file register skip on a server run; the server test skips otherwise. The
 * standalone tests feed printers, paper lists and VrednostiOpcija into the tab and check that the
 * live Opcije values follow the controls.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "app/Program.h"
#include "core/app/IniFile.h"
#include "core/app/Podesavanja.h"
#include "core/common/Natpis.h"
#include "core/common/Pismo.h"
#include "core/data/Query.h"
#include "gui/app/Prevodi.h"
#include "gui/app/TOpcijeStrana.h"
#include "gui/app/TPocetna.h"
#include "gui/overview/TPregledStrana.h"
#include "support/ProgramFolder.h"
#include "support/RegisterDigest.h"
#include "support/ScriptedPrompts.h"
#include "support/TabEnvironment.h"

namespace {

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing file compares
// as empty instead of failing inside the helper.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists only plain files in the program's backups folder, sorted by name; a missing folder gives
// an empty list, so counts taken before and after a click can be compared directly.
QStringList backupsIn(const ProgramFolder& program) {
    return QDir(program.file(QStringLiteral("backups"))).entryList(QDir::Files, QDir::Name);
}

// At the window's least size every control of the tab keeps the height it
// needs; the page scrolls instead.
TEST(Opcije, TheControlsKeepTheirHeightAtTheLeastSize) {
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    w.show();
    // Resizing to minimumSize forces the tightest layout; each control is then held to its own
    // minimumSizeHint.
    w.resize(w.minimumSize());
    auto* tabs = w.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    auto* strana = w.findChild<TOpcijeStrana*>();
    // The Options page is made current and events are processed so its layout has run before any
    // height is read.
    tabs->setCurrentWidget(strana);
    QApplication::processEvents();
    int provereno = 0;
    for (QWidget* control : strana->findChildren<QWidget*>()) {
        // Only buttons, combo boxes, spin boxes and line edits that are visible within the page
        // count; Qt's internal children, whose names start with qt_, are left out.
        if ((qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
             qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QLineEdit*>(control)) &&
            control->isVisibleTo(strana) &&
            !control->objectName().startsWith(QLatin1String("qt_"))) {
            EXPECT_GE(control->height(), control->minimumSizeHint().height())
                << control->objectName().toStdString();
            ++provereno;
        }
    }
    // Requiring at least 20 checked controls keeps the loop from passing with nothing checked if
    // the page were empty or hidden.
    EXPECT_GE(provereno, 20);
    // StampacVirTip is held to its full sizeHint, a stricter bound than the minimumSizeHint used
    // for the other controls.
    EXPECT_GE(strana->StampacVirTip->height(), strana->StampacVirTip->sizeHint().height());
}

TEST(Opcije, FirstStartShowsDefaultsAndTheFileRoundTrips) {
    SKIP_ON_SERVER("the settings file of a file register");
    ProgramFolder program;
    const QString ini = program.file(QStringLiteral("Opcije.ini"));
    {
        // Each braced block is one program run; the ini is read only after the block closes and
        // Program is destroyed, so the file must be written by then.
        ScriptedPrompts prompts;
        Program app(program.path(), prompts);
        TPocetna& w = app.Pocetna;
        ASSERT_TRUE(w.FormCreate());
        TOpcijeStrana* o = w.opcije;
        // With no Opcije.ini yet, the first start gives the 840x600 window and the defaults
        // checked below.
        EXPECT_EQ(w.size(), QSize(840, 600));
        EXPECT_TRUE(o->AutoFil->isChecked());
        EXPECT_TRUE(o->BrSpecUPozivu->isChecked());
        EXPECT_FALSE(o->OznakaUPozivu->isChecked());
        EXPECT_TRUE(o->KorekcijaDRealizacije->isChecked());
        EXPECT_FALSE(o->ProveraBanke->isChecked());
        EXPECT_TRUE(o->GrupisanjeSpec->isChecked());
        EXPECT_EQ(o->LimitCekaMax->value(), 5000);
        EXPECT_EQ(o->LimitCekaMin->value(), 500);
        EXPECT_EQ(o->SvrhaPl->text(), VrednostiOpcija::podrazumevanaSvrha());
        EXPECT_EQ(o->MaxBkpBaza->value(), 20);
        EXPECT_EQ(o->DaniUpozorenja->value(), 7);
        EXPECT_EQ(o->BrKopijaVir->value(), 2);
        EXPECT_EQ(o->StampacVirTip->currentText(), QStringLiteral("Laserski štampač"));
        EXPECT_EQ(app.zapamceno.IdJediniceDef, 1);
        if (!testOnServer()) {
            // The start-up copy is there, and the tab names the file.
            EXPECT_EQ(backupsIn(program).size(), 1);
            EXPECT_EQ(o->RegistarBaze->text(),
                      QStringLiteral("Registar: ") + QDir::toNativeSeparators(program.db()));
        }
        // Three changes to be saved: a remembered company id of 3, a fractional cheque limit, and
        // the current tab index 5.
        app.zapamceno.IdFirmeDef = 3;
        o->LimitCekaMax->setValue(6000.5);
        w.Stranice->setCurrentIndex(5);
    }
    // The saved file uses CRLF line ends, starts with [Program], ActivePage and IdFirmeDef, and
    // ends with PismoInterfejsa.
    const QByteArray first = contents(ini);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.startsWith("[Program]\r\nActivePage=5\r\nIdFirmeDef=3\r\n"));
    EXPECT_TRUE(
        first.endsWith("MaxBkpBaza=20\r\nDaniUpozorenja=7\r\nPismoInterfejsa=latinica\r\n"));
    EXPECT_TRUE(
        first.contains(QByteArray("SvrhaPl=NAPLAT\xD0\x90 \xC4\x8C"
                                  "EKOVA GRA\xC4\x90"
                                  "ANA\r\n")));
    {
        ScriptedPrompts prompts;
        Program app(program.path(), prompts);
        TPocetna& w = app.Pocetna;
        ASSERT_TRUE(w.FormCreate());
        // The second start reads back the id and the fraction 6000.5 unchanged, then selects the
        // same tab so the second save has nothing different to write.
        EXPECT_EQ(app.zapamceno.IdFirmeDef, 3);
        EXPECT_EQ(w.opcije->LimitCekaMax->value(), 6000.5);
        w.Stranice->setCurrentIndex(5);
    }
    // Byte-for-byte equality shows that a load followed by a save keeps the key order, the values
    // and the line ends.
    EXPECT_EQ(contents(ini), first);
}

// The script is chosen on the Options tab, kept in "Opcije.ini" and taken at
// the next start: the program's and Qt's texts in Cyrillic, the register's
// names as they were typed.
TEST(Opcije, TheInterfaceInCyrillicFromTheNextStart) {
    ProgramFolder program;
    const QString ini = program.file(QStringLiteral("Opcije.ini"));
    {
        ScriptedPrompts prompts;
        Program app(program.path(), prompts);
        ASSERT_TRUE(app.Pocetna.FormCreate());
        QComboBox* pismo = app.Pocetna.opcije->PismoInterfejsa;
        EXPECT_EQ(pismo->itemText(pismo->currentIndex()), QStringLiteral("latinica"));
        // Index 1 is the entry saved as PismoInterfejsa=cirilica, as checked below; the tab
        // captions stay in Latin letters until the next start.
        pismo->setCurrentIndex(1);
        // Not before the next start.
        EXPECT_EQ(app.Pocetna.Stranice->tabText(0), QStringLiteral("Pregled"));
    }
    EXPECT_TRUE(contents(ini).contains("PismoInterfejsa=cirilica\r\n"));
    // Podesavanja::cirilica must recognise the choice from the parsed file, not only from its raw
    // text.
    IniFile saved(ini);
    saved.load();
    ASSERT_TRUE(Podesavanja::cirilica(saved));

    // Prevodi is switched to Cyrillic before the second Program is built, so every caption is
    // created already translated.
    Prevodi prevodi;
    prevodi.postaviCirilicu();
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    QStringList tabs;
    for (int i = 0; i < w.Stranice->count(); ++i) {
        tabs << w.Stranice->tabText(i);
    }
    EXPECT_EQ(tabs, (QStringList{"Преглед", "Фирме/пословне јединице", "Банке", "Чекови грађана",
                                 "Спецификације", "Опције", "Инфо"}));
    EXPECT_EQ(w.opcije->PismoInterfejsa->currentText(), QStringLiteral("ћирилица"));
    EXPECT_EQ(w.opcije->BackupNow->text(), QStringLiteral("Направи резервну копију базе"));
    // A name from the register is shown as written, in a Cyrillic sentence.
    const QString firma = w.findChild<QComboBox*>(QStringLiteral("DashFirma"))->currentText();
    EXPECT_FALSE(firma.isEmpty());
    // uLatinicu leaving the name unchanged shows it was shown as typed in Latin letters and not
    // transliterated along with the interface.
    EXPECT_EQ(Pismo::uLatinicu(firma), firma);
    const QTreeWidget* dash = w.findChild<QTreeWidget*>(QStringLiteral("DashLista"));
    // Row 0 is the period heading checked next; requiring more than one row keeps the dashboard
    // from passing while empty.
    ASSERT_TRUE(dash && dash->topLevelItemCount() > 1);
    EXPECT_TRUE(dash->topLevelItem(0)->text(0).startsWith(QStringLiteral("Статистика за период ")))
        << dash->topLevelItem(0)->text(0).toStdString();
    // Every caption of the working tabs (the Info tab shows the product's
    // data as built): none left in Latin letters but names, codes and paths.
    QFile list(QStringLiteral(ORVAKS_SOURCE_DIR "/src/gui/translations/izuzeci.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // izuzeci.txt lists the words allowed to stay in Latin letters; uCirilicu leaves those
    // unchanged.
    const Pismo::Izuzeci izuzeci = Pismo::Izuzeci::izTeksta(QString::fromUtf8(list.readAll()));
    QStringList latin;
    // A caption counts as Latin when transliterating it to Cyrillic, with the exceptions applied,
    // changes it; text already in Cyrillic, or made only of exceptions, comes back equal.
    const auto check = [&](const QString& text) {
        if (Pismo::uCirilicu(text, izuzeci) != text) {
            latin << text;
        }
    };
    // The loop stops one short of count, so the last tab, Info, is not checked.
    for (int i = 0; i < w.Stranice->count() - 1; ++i) {
        const QWidget* tab = w.Stranice->widget(i);
        for (const QGroupBox* g : tab->findChildren<QGroupBox*>()) {
            check(g->title());
        }
        for (const QLabel* l : tab->findChildren<QLabel*>()) {
            // After its caption, the register's file or server as written.
            if (l->objectName() != QLatin1String("RegistarBaze")) {
                // Every other label's text is checked; RegistarBaze is skipped because it ends
                // with the register's path or server name.
                check(l->text());
            }
        }
        for (const QAbstractButton* b : tab->findChildren<QAbstractButton*>()) {
            check(b->text());
        }
        // The lists' column heads.
        for (const QTreeWidget* t : tab->findChildren<QTreeWidget*>()) {
            for (int c = 0; c < t->columnCount(); ++c) {
                // Column heads of tree lists are read from their header item.
                check(t->headerItem()->text(c));
            }
        }
        for (const QTableView* v : tab->findChildren<QTableView*>()) {
            // A table view without a model is skipped by the loop condition instead of being
            // dereferenced.
            for (int c = 0; v->model() && c < v->model()->columnCount(); ++c) {
                check(v->model()->headerData(c, Qt::Horizontal).toString());
            }
        }
    }
    // Comparing with an empty list makes a failure print every caption that is still in Latin
    // letters.
    EXPECT_EQ(latin, QStringList());
    // Texts with a line break are translated too.
    EXPECT_EQ(ui("Prikazano čekova: %1\r\nUkupna vrednost: %2 RSD"),
              QStringLiteral("Приказано чекова: %1\r\nУкупна вредност: %2 RSD"));
    EXPECT_EQ(ui("Čitanje radne sveske"), QStringLiteral("Читање радне свеске"));
    // The dashboard's refresh line stays on one line at the least size.
    w.show();
    // At the least window size, the refresh label's whole text must fit its contents width,
    // measured in the label's own font.
    w.resize(w.minimumSize());
    // The refresh click sets the DashBaze text that is checked below.
    w.pregled->DashRefreshClick();
    const QLabel* osvezeno = w.findChild<QLabel*>(QStringLiteral("DashBaze"));
    EXPECT_TRUE(osvezeno->text().startsWith(QStringLiteral("Подаци су освежени: ")));
    EXPECT_LE(osvezeno->fontMetrics().horizontalAdvance(osvezeno->text()),
              osvezeno->contentsRect().width());
    // Qt's own buttons and a message of the program.
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::Cancel);
    // The standard buttons of QDialogButtonBox are translated as well; the ampersand marks the
    // accelerator key.
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Да"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Откажи"));
    EXPECT_EQ(ui("Niste izabrali banku!"), QStringLiteral("Нисте изабрали банку!"));
    // "Proveri bazu" reads its columns by their names, whatever the script.
    prompts.shown.clear();
    // One information box and no error box show the check found its columns under the Cyrillic
    // interface; its text uses the Cyrillic label for firms.
    w.opcije->ProveriBazu->click();
    ASSERT_EQ(prompts.texts(QStringLiteral("information")).size(), 1);
    EXPECT_TRUE(prompts.texts(QStringLiteral("error")).isEmpty());
    EXPECT_TRUE(prompts.texts().front().contains(QStringLiteral("Фирме: ")))
        << prompts.texts().front().toStdString();
}

TEST(Opcije, UnreadableSettingsStillStartWithDefaults) {
    SKIP_ON_SERVER("the test writes its own Opcije.ini");
    ProgramFolder program;
    {
        QFile f(program.file(QStringLiteral("Opcije.ini")));
        // The bytes contain an unclosed section header, a duplicate section, negative and zero day
        // counts, an overflowing number, a huge backup count and embedded NULs.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Every byte, the NULs too (a char* write would stop at the first).
        static const char bytes[] =
            "\xff\xfe\x00\x01[Opcije\nDaniUpozorenja=0\n[Opcije]\nDaniUpozorenja=-4\nPapir=-1\n"
            "CekLimitMax=1e999\nMaxBkpBaza=99999999999999\n\x00\x00garbage";
        // sizeof(bytes) - 1 leaves out only the NUL the compiler adds at the end of the literal.
        f.write(bytes, sizeof(bytes) - 1);
    }
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    // Each unreadable or out-of-range value falls back to its default: 7 days, a 5000 limit, 20
    // backups, and no paper selected (-1).
    EXPECT_EQ(w.opcije->DaniUpozorenja->value(), 7);
    EXPECT_EQ(w.opcije->LimitCekaMax->value(), 5000);
    EXPECT_EQ(w.opcije->MaxBkpBaza->value(), 20);
    EXPECT_EQ(w.opcije->Papir->currentIndex(), -1);
}

TEST(Opcije, PrinterChangesRefillPaperAndClearItsSelection) {
    TabEnvironment env;
    TOpcijeStrana o(env.okruzenje);
    // The paper source returns two sizes for the printer named laser and a single A5 for any other
    // name.
    o.setIzvorPapira([](const QString& printer) {
        return printer == QStringLiteral("laser") ? QStringList{"A4", "Letter"} : QStringList{"A5"};
    });
    // Printers are set before PrimeniPodesavanja; Papir 1 then resolves against laser's list to
    // Letter, and the live options store both names.
    env.opcije.postaviStampace({QStringLiteral("laser"), QStringLiteral("matricni")});
    VrednostiOpcija v;
    v.Papir = 1;
    o.PrimeniPodesavanja(v);
    EXPECT_EQ(o.Papir->count(), 2);
    EXPECT_EQ(o.Papir->currentText(), QStringLiteral("Letter"));
    EXPECT_EQ(env.opcije.stampacIzvestaja(), QStringLiteral("laser"));
    EXPECT_EQ(env.opcije.papir(), QStringLiteral("Letter"));

    // Changing the payment-order printer re-applies the report printer and
    // leaves no paper selected.
    o.StampacVir->setCurrentIndex(1);
    // Changing the payment-order printer stores its index 1 and refills Papir for the unchanged
    // report printer, still laser with two entries, with no paper selected and an empty stored
    // paper.
    EXPECT_EQ(env.opcije.vrednosti().PrinterVir, 1);
    EXPECT_EQ(o.Papir->count(), 2);
    EXPECT_EQ(o.Papir->currentIndex(), -1);
    EXPECT_EQ(env.opcije.papir(), QString());
    // Switching the report printer to index 1 (matricni) refills Papir with the single A5 entry;
    // selecting it stores that name.
    o.Stampac->setCurrentIndex(1);
    EXPECT_EQ(o.Papir->count(), 1);
    o.Papir->setCurrentIndex(0);
    EXPECT_EQ(env.opcije.papir(), QStringLiteral("A5"));

    // An index beyond the list selects nothing, and is kept as nothing.
    v.Printer = 7;
    // Printer 7 is beyond the two listed printers, so no printer is selected, Papir stays empty,
    // and both stored indexes become -1 even though Papir 0 was asked for.
    v.Papir = 0;
    o.PrimeniPodesavanja(v);
    EXPECT_EQ(o.Stampac->currentIndex(), -1);
    EXPECT_EQ(o.Papir->count(), 0);
    EXPECT_EQ(env.opcije.vrednosti().Printer, -1);
    EXPECT_EQ(env.opcije.vrednosti().Papir, -1);
}

// A new installation takes A4 when the printer has it; the driver's English
// words are shown in Serbian, the option keeps the driver's name.
TEST(Opcije, ANewInstallationOffersA4) {
    TabEnvironment env;
    TOpcijeStrana o(env.okruzenje);
    // The list mixes A4 with driver names that are shown in a Serbian form or with sizes in
    // millimetres.
    o.setIzvorPapira([](const QString&) {
        return QStringList{"Letter (Borderless)", "A4",        "Envelope DL",
                           "Executive",           "Statement", "Eight Point 5x13"};
    });
    env.opcije.postaviStampace({QStringLiteral("laser")});
    // Applying default values, as a new installation does, selects A4 although it is only the
    // second entry.
    o.PrimeniPodesavanja(VrednostiOpcija{});
    EXPECT_EQ(o.Papir->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(env.opcije.papir(), QStringLiteral("A4"));
    // Items 0 and 2 to 5 are shown translated or with their millimetre sizes; item 1, A4, is shown
    // as it is.
    EXPECT_EQ(o.Papir->itemText(0), QStringLiteral("Letter (bez margina)"));
    EXPECT_EQ(o.Papir->itemText(2), QStringLiteral("koverta DL"));
    EXPECT_EQ(o.Papir->itemText(3), QStringLiteral("Executive (184×267 mm)"));
    EXPECT_EQ(o.Papir->itemText(4), QStringLiteral("Statement (140×216 mm)"));
    EXPECT_EQ(o.Papir->itemText(5), QStringLiteral("8,5×13 in (216×330 mm)"));
    // Choosing the translated first item stores the driver's own name, not the text shown in the
    // box.
    o.Papir->setCurrentIndex(0);
    EXPECT_EQ(env.opcije.papir(), QStringLiteral("Letter (Borderless)"));
}

TEST(Opcije, ControlsAndTheLiveOptionsFollowEachOther) {
    TabEnvironment env;
    TOpcijeStrana o(env.okruzenje);
    int changes = 0;
    // Counting promenjeno checks that each edit of a control sends exactly one change signal.
    QObject::connect(&env.opcije, &Opcije::promenjeno, [&changes] { ++changes; });
    o.ProveraBanke->setChecked(true);
    o.LimitCekaMax->setValue(7000);
    o.DaniUpozorenja->setValue(3);
    // end(false) moves the cursor to the end without selecting, so the typed X is added after the
    // default purpose instead of replacing it.
    o.SvrhaPl->end(false);
    QTest::keyClicks(o.SvrhaPl, QStringLiteral("X"));
    EXPECT_TRUE(env.opcije.vrednosti().ProveraBanke);
    EXPECT_EQ(env.opcije.vrednosti().CekLimitMax, 7000);
    EXPECT_EQ(env.opcije.vrednosti().DaniUpozorenja, 3);
    EXPECT_TRUE(env.opcije.vrednosti().SvrhaPl.endsWith(QLatin1Char('X')));
    // Four edits give four signals: the checkbox, the two spin boxes and the one typed character.
    EXPECT_EQ(changes, 4);

    // In the other direction, changing values through izmeni updates the controls; BrKopija is
    // shown in the BrKopijaVir spin box.
    env.opcije.izmeni([](VrednostiOpcija& v) {
        v.AutoFil = false;
        v.BrKopija = 5;
    });
    EXPECT_FALSE(o.AutoFil->isChecked());
    EXPECT_EQ(o.BrKopijaVir->value(), 5);
}

TEST(Opcije, BackupRestoreAndCheckButtons) {
    SKIP_ON_SERVER("restoring a file; the server has its own test");
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    // Clearing shown drops the start-up prompts, so only the boxes from this test's clicks are
    // counted.
    prompts.shown.clear();
    TOpcijeStrana* o = w.opcije;

    // The folder is made again on demand.
    QDir(program.file(QStringLiteral("backups"))).removeRecursively();
    // The click must create the deleted folder again and report the saved path in a single message
    // box.
    QTest::mouseClick(o->BackupNow, Qt::LeftButton);
    ASSERT_EQ(prompts.texts(QStringLiteral("message")).size(), 1);
    EXPECT_TRUE(prompts.texts(QStringLiteral("message"))[0].startsWith(
        QStringLiteral("Rezervna kopija baze je sačuvana u:\r\n")));
    const QStringList copies = backupsIn(program);
    ASSERT_EQ(copies.size(), 1);
    const QString saved = program.file(QStringLiteral("backups/") + copies.first());
    // The copy's bytes are kept so the register can be compared with them after the restore.
    const QByteArray savedBytes = contents(saved);

    // Change the live database, then put the copy back.
    app.SQLite3Konekcija.execDirect(QStringLiteral("delete from cekovi"));
    // Committing makes the deletion reach the register file, so the live file differs from the
    // copy before it is restored.
    app.Transakcije.commitRetaining();
    // The window is shown so that its closing after a successful restore can be seen through
    // isVisible.
    w.show();
    prompts.shown.clear();

    // The live file itself is refused and the database stays.
    prompts.fileNames.push_back(program.db());
    // The chooser returns the live register and the question is answered yes, yet the restore
    // refuses with one error and the window stays open.
    prompts.answers.push_back(true);
    QTest::mouseClick(o->RestoreBackup, Qt::LeftButton);
    ASSERT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(prompts.texts(QStringLiteral("error"))[0].startsWith(
        QStringLiteral("Baza nije vraćena:\r\n")));
    EXPECT_TRUE(w.isVisible());

    prompts.shown.clear();
    prompts.fileNames.push_back(saved);
    prompts.answers.push_back(true);
    QTest::mouseClick(o->RestoreBackup, Qt::LeftButton);
    // Exactly three prompts, in order: the chooser's title, the yes/no question, and the closing
    // information.
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Izaberite rezervnu kopiju baze"));
    EXPECT_EQ(prompts.shown[1].text,
              QStringLiteral("Izabrana rezervna kopija će zameniti trenutnu bazu. Nastaviti?"));
    EXPECT_EQ(prompts.shown[2].kind, QStringLiteral("information"));
    EXPECT_EQ(prompts.shown[2].text,
              QStringLiteral(
                  "Baza je uspešno vraćena. Program će se sada zatvoriti. Ponovo ga pokrenite."));
    EXPECT_FALSE(w.isVisible());  // the program ends
    // The copy made before the restore may take the chosen copy's name within
    // the same second; what is restored is still what the user chose.
    EXPECT_EQ(contents(program.db()), savedBytes);

    prompts.shown.clear();
    // The check runs on the restored file: 3 firms and 50 cheques are the sample register's
    // counts, so the deleted cheques are back.
    QTest::mouseClick(o->ProveriBazu, Qt::LeftButton);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Provera baze"));
    EXPECT_TRUE(prompts.shown[0].text.startsWith(
        QStringLiteral("Integritet baze: ok\r\n\r\nFirme: 3\r\n")));
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("Čekovi: 50\r\n")))
        << prompts.shown[0].text.toStdString();
}

// After a sample register, an empty one: a copy of the sample first; "Ne"
// changes nothing.
TEST(Opcije, AnEmptyRegisterReplacesTheSampleAfterACopy) {
    SKIP_ON_SERVER("the file register; a server's shared register is not emptied here");
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    TOpcijeStrana* o = w.opcije;
    // The fresh folder holds the sample register, and the button for an empty register is offered
    // for it.
    ASSERT_TRUE(o->NovaPraznaBaza->isVisibleTo(o));
    // The sample's digest is taken before emptying and compared later with the copy made just
    // before the replacement.
    const QByteArray uzorak = registerDigest(program.db());
    const QStringList pre = backupsIn(program);  // the start's own copy
    w.show();
    prompts.shown.clear();
    // A "No" answer must leave the window open and the backups folder as it was.
    prompts.answers.push_back(false);
    QTest::mouseClick(o->NovaPraznaBaza, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(backupsIn(program), pre);

    prompts.shown.clear();
    prompts.answers.push_back(true);
    QTest::mouseClick(o->NovaPraznaBaza, Qt::LeftButton);
    EXPECT_TRUE(prompts.texts(QStringLiteral("error")).isEmpty());
    EXPECT_EQ(prompts.texts(QStringLiteral("information")),
              QStringList{QStringLiteral(
                  "Napravljena je nova prazna baza; prethodna je sačuvana među rezervnim "
                  "kopijama. Program će se sada zatvoriti. Ponovo ga pokrenite.")});
    EXPECT_FALSE(w.isVisible());  // the program ends
    // The start-up copies are removed from the list, so exactly one copy remains: the one made
    // just before emptying.
    QStringList kopije = backupsIn(program);
    for (const QString& k : pre) {
        kopije.removeOne(k);
    }
    ASSERT_EQ(kopije.size(), 1);
    EXPECT_EQ(registerDigest(program.file(QStringLiteral("backups/") + kopije.first())), uzorak);
    Connection c;
    c.setDatabaseName(program.db());
    // Each of the four tables must be empty in the new register, read through a fresh connection
    // to the file.
    for (const char* tabela : {"cekovi", "firme", "banke", "radnje"}) {
        Query q(c);
        q.setSql(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela)));
        q.open();
        EXPECT_EQ(q.asInteger(0), 0) << tabela;
    }
}

TEST(Opcije, AServersRegisterIsNamedCopiedAndRestoredWhole) {
    if (!testOnServer()) {
        GTEST_SKIP() << "a server's register";
    }
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    TOpcijeStrana* o = w.opcije;
    EXPECT_TRUE(backupsIn(program).isEmpty());  // no copy of a shared register at each start
    EXPECT_EQ(o->RegistarBaze->text(), QStringLiteral("Registar na serveru: ") + program.db());
    const QByteArray before = registerDigest(program.db());

    prompts.shown.clear();
    QTest::mouseClick(o->BackupNow, Qt::LeftButton);
    // BackupNow on a server writes one file into the local backups folder; its digest equals the
    // live register's.
    ASSERT_EQ(backupsIn(program).size(), 1);
    const QString saved = program.file(QStringLiteral("backups/") + backupsIn(program).first());
    // The snapshot is a register file like any other.
    EXPECT_EQ(registerDigest(saved), before);

    app.SQLite3Konekcija.execDirect(QStringLiteral("delete from cekovi"));
    app.Transakcije.commitRetaining();
    w.show();
    prompts.shown.clear();
    prompts.fileNames.push_back(saved);
    prompts.answers.push_back(true);
    // The question names the server register by its path, and after the restore the digest equals
    // the one taken before the deletion.
    QTest::mouseClick(o->RestoreBackup, Qt::LeftButton);
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[1].text,
              QStringLiteral("Izabrana rezervna kopija će zameniti registar na serveru „%1“, sa "
                             "kojim rade sve kase. Nastaviti?")
                  .arg(program.db()));
    EXPECT_EQ(prompts.shown[2].kind, QStringLiteral("information"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(registerDigest(program.db()), before);
    // The emptied state was copied before it was replaced.
    EXPECT_EQ(backupsIn(program).size(), 2);
}

TEST(Opcije, RestoreCancelledOrDeclinedChangesNothing) {
    SKIP_ON_SERVER("restoring a file; the server has its own test");
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    const QByteArray before = contents(program.db());
    const qsizetype copies = backupsIn(program).size();
    prompts.shown.clear();
    prompts.fileNames.push_back(QString());  // cancelled
    // The first click is cancelled at the chooser, so no question is shown; the second is
    // declined, which gives the single question counted below.
    QTest::mouseClick(w.opcije->RestoreBackup, Qt::LeftButton);
    prompts.fileNames.push_back(
        program.file(QStringLiteral("backups/") + backupsIn(program).first()));
    prompts.answers.push_back(false);  // "No"
    QTest::mouseClick(w.opcije->RestoreBackup, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(QStringLiteral("question")).size(), 1);
    EXPECT_EQ(prompts.texts(QStringLiteral("information")).size(), 0);
    EXPECT_EQ(contents(program.db()), before);
    EXPECT_EQ(backupsIn(program).size(), copies);
    // Neither a cancelled nor a declined restore closes the live connection.
    EXPECT_TRUE(app.SQLite3Konekcija.connected());
}

TEST(Opcije, StartUpReportsOrphansAndGoesOnWithoutABackupFolder) {
    SKIP_ON_SERVER("the start-up copy of a file");
    ProgramFolder program;
    {
        // A bank row is deleted straight in the file before start-up, which leaves records without
        // their bank for the start-up check to report.
        Connection c;
        c.setDatabaseName(program.db());
        Transaction t(c);
        c.execDirect(QStringLiteral("delete from banke where id=1"));
        t.commitRetaining();
    }
    // A file where the backup folder should be: no copy, start-up goes on.
    {
        // An empty file named backups stands where the folder should be, so the start-up copy
        // cannot be made and one error names it as a file.
        QFile f(program.file(QStringLiteral("backups")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    // The check runs beside the window; its box comes when it is done.
    w.sacekajProveruBaze();
    ASSERT_GE(prompts.shown.size(), 1u);
    // The check's warning is expected as the last box shown, after the start-up error about the
    // backup folder.
    const ScriptedPrompts::Shown& box = prompts.shown.back();
    EXPECT_EQ(box.kind, QStringLiteral("warning"));
    EXPECT_EQ(box.title, QStringLiteral("Provera baze"));
    EXPECT_TRUE(box.text.startsWith(
        QStringLiteral("Automatska provera je pronašla zapise bez povezane firme ili banke.")));
    // Why no copy was made, once.
    const QStringList errors = prompts.texts(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1) << errors.join('|').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("je datoteka, a ne folder")))
        << errors[0].toStdString();
}

}  // namespace
