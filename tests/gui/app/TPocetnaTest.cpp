/*
 * Drives the cheque register's main window through its start, its tabs, role checks and failure
 * paths, and checks the application's handler for errors thrown inside slots. Each test makes a
 * temporary program folder and hands it to a Program together with a ScriptedPrompts. The
 * ScriptedPrompts records every box instead of showing it and answers from queued choices and file
 * names. FormCreate must run before the window is shown or inspected, and a false return means the
 * program ends. Widgets are found by object name, and statement counters are sampled before and
 * after each action. File-only tests skip on a server, and session and role tests skip without
 * one.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QUuid>

#include "app/Program.h"
#include "core/app/FolderPodataka.h"
#include "core/cheques/Cekovi.h"
#include "core/common/Error.h"
#include "core/data/Migracije.h"
#include "core/data/ProveraUPozadini.h"
#include "core/data/Query.h"
#include "core/data/Registar.h"
#include "core/data/SqlDate.h"
#include "core/exchange/UvozCekova.h"
#include "core/registers/Registri.h"
#include "core/returns/VraceniCekovi.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "core/specifications/Specifikacije.h"
#include "gui/app/OrvaksApplication.h"
#include "gui/app/TInfoStrana.h"
#include "gui/app/TPocetna.h"
#include "gui/cheques/CekoviModel.h"
#include "gui/cheques/TCekoviStrana.h"
#include "gui/overview/TPregledStrana.h"
#include "support/ProgramFolder.h"
#include "support/RegisterDigest.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCek.h"
#include "support/TestServer.h"

namespace {

// The exact text the start shows when the register cannot be opened or found. Tests compare it
// whole or as a prefix, so rewording the program's message needs the same change here.
const QString missingDatabase =
    QStringLiteral("Dogodila se greška prilikom otvaranja baze, program će biti ugašen!");

// Checks the title, header labels, tab order and names, info labels, default filter dates,
// drop-down widths, the index count and the single start-up box. It counts indexes in SQLite's
// catalogue, so it cannot run on a server.
TEST(TPocetna, StartsWithHeaderTabsCaptionAndInfo) {
    SKIP_ON_SERVER("SQLite's catalogue");
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    // FormCreate builds everything the asserts below read. ASSERT stops the test at once if the
    // start ends, instead of failing on null widgets.
    ASSERT_TRUE(w.FormCreate());
    w.show();

    // Only the prefix and suffix of the title are fixed. The part inside the brackets between them
    // is not checked, so it may differ from run to run.
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("ORVAKS - v.1.0.0.7  [")));
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" | 64-bit]")));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
              QStringLiteral("EVIDENCIJA ČEKOVA GRAĐANA"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("JLabel1"))->text(), QStringLiteral("Dravlin"));
    // The header panel has a fixed height, but width and height are only lower bounds, so a larger
    // start size still passes.
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("Panel1"))->height(), 50);
    EXPECT_GE(w.width(), 840);
    EXPECT_GE(w.height(), 600);

    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("Stranice"));
    ASSERT_NE(tabs, nullptr);
    QStringList titles;
    QStringList pages;
    // Titles and page object names are gathered in tab order, so moving a tab breaks both expected
    // lists below.
    for (int i = 0; i < tabs->count(); ++i) {
        titles << tabs->tabText(i);
        pages << tabs->widget(i)->objectName();
    }
    EXPECT_EQ(titles, (QStringList{"Pregled", "Firme/poslovne jedinice", "Banke", "Čekovi građana",
                                   "Specifikacije", "Opcije", "Info"}));
    EXPECT_EQ(pages, (QStringList{"TabSheet7", "TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4",
                                  "TabSheet5", "TabSheet6"}));
    // The overview page, the first tab, is current after the start.
    EXPECT_EQ(tabs->currentIndex(), 0);

    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("ProductName"))->text(),
              QStringLiteral("ORVAKS"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("ProductVersion"))->text(),
              QStringLiteral("1.0.0.7"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Company"))->text(), QStringLiteral("Dravlin"));
    EXPECT_FALSE(w.findChild<QLabel*>(QStringLiteral("LegalCopyright"))->text().isEmpty());
    EXPECT_FALSE(w.findChild<QLabel*>(QStringLiteral("Company1"))->text().isEmpty());

    // Filter dates of a new run.
    const QDate today = QDate::currentDate();
    // Reads a date editor by object name. A renamed editor makes findChild return null and crashes
    // the test rather than failing an assertion.
    auto date = [&w](const char* name) {
        return w.findChild<QDateEdit*>(QLatin1String(name))->date();
    };
    // Only dpOD is a fixed date. The rest follow from today: in year Y, dpDO and dDOSpec are
    // December 31 of Y, the "from" fields are January 1 of Y, and ddDO is today itself.
    EXPECT_EQ(date("dpOD"), QDate(2018, 1, 1));
    EXPECT_EQ(date("dpDO"), QDate(today.year(), 12, 31));
    EXPECT_EQ(date("ddOD"), QDate(today.year(), 1, 1));
    EXPECT_EQ(date("ddDO"), today);
    EXPECT_EQ(date("dODSpec"), QDate(today.year(), 1, 1));
    EXPECT_EQ(date("dDOSpec"), QDate(today.year(), 12, 31));
    EXPECT_EQ(date("DashPeriodFrom"), QDate(today.year(), 1, 1));
    EXPECT_EQ(date("DashPeriodTo"), QDate(today.year(), 12, 31));
    // Each drop-down's popup list must be at least 400 px wide. The name is streamed so that a
    // failure says which combo fell short.
    for (const char* name : {"cbJedinica", "cbBankePM", "cbBanke", "cbFirma", "cbFirmaSpec"}) {
        EXPECT_GE(w.findChild<QComboBox*>(QLatin1String(name))->view()->minimumWidth(), 400)
            << name;
    }
    // isVisible needs the window to be shown, which is why show() came first. The CSV export
    // button is hidden while Izvoz is visible.
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("DashExportCSV"))->isVisible());
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("Izvoz"))->isVisible());

    // The indexes exist after start-up.
    Connection check;
    check.setDatabaseName(program.db());
    Query q(check);
    q.setSql(QStringLiteral(
        "select count(*) from sqlite_master where type='index' and name like 'idx_%'"));
    // In LIKE, '_' matches any single character, so 'idx_%' counts every name that begins with
    // "idx" followed by at least one more character, not only those with an underscore.
    q.open();
    // Eight of the register, one of the account check, four for the figures
    // and orders read over the whole register, one of the cheque series, one
    // of the entries' keys, one of the serials as an import looks them up.
    EXPECT_EQ(q.asInteger(0), 16);
    // The sample holds overdue cheques: the due-date warning is the only box.
    ASSERT_EQ(prompts.shown.size(), 1u) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Upozorenje o dospeću"));
}

// Visits every tab in order. The last two pages must run no statement, and no error box may appear
// on any tab.
TEST(TPocetna, SwitchesThroughTheTabs) {
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    w.show();
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("Stranice"));
    for (int i = 0; i < tabs->count(); ++i) {
        // The counter is sampled before each switch, so only statements caused by that switch are
        // compared.
        const quint64 before = app.SQLite3Konekcija.statementsRun();
        tabs->setCurrentIndex(i);
        EXPECT_EQ(tabs->currentWidget(), tabs->widget(i));
        // Tabs 0 to 4 may load data and are not counted. At i == 0 the index is already current,
        // so that switch changes nothing.
        if (i >= 5) {  // "Opcije" and "Info" load nothing
            EXPECT_EQ(app.SQLite3Konekcija.statementsRun(), before) << i;
        }
    }
    // Going back to the overview reloads it, and that reload must also raise no error box.
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(prompts.texts(QStringLiteral("error")).isEmpty());
}

// On a shared server no clerk's session holds a transaction open while the
// program waits for its user: not after the start, a visit of every tab, or
// a command that writes.
TEST(TPocetna, OnAServerNoSessionWaitsInsideATransaction) {
    // pg_stat_activity and session states exist only on a server.
    if (!testOnServer()) {
        GTEST_SKIP() << "a file has no sessions";
    }
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    w.show();
    // The pid of the program's own backend session. It is read through a separate admin connection
    // so that the admin's own state never mixes in.
    const qint64 pid = sessionPid(app.SQLite3Konekcija);
    Connection admin;
    admin.setDatabaseName(testServer());
    // In pg_stat_activity, 'idle' means no transaction is open on that session, and 'idle in
    // transaction' means one is open while nothing runs.
    const auto stanje = [&] {
        Query q(admin);
        q.setSql(QStringLiteral("select state from pg_stat_activity where pid=%1").arg(pid));
        q.open();
        return q.asText(0);
    };
    EXPECT_EQ(stanje(), QStringLiteral("idle"));
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("Stranice"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Lets loads queued by the tab change run before the session state is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(stanje(), QStringLiteral("idle")) << i;
    }
    // Deleting an empty list must return an Odbijanje with empty text, meaning nothing was
    // refused.
    EXPECT_EQ(Cekovi::obrisiCekove(app.SQLite3Konekcija, app.Transakcije, {}).tekst(), QString());
    // A write that changes nothing still opens a transaction on the program's session. It stays
    // open until commitRetaining, which must leave the session idle and must not start a new open
    // transaction.
    app.SQLite3Konekcija.execDirect(QStringLiteral("update firme set naziv=naziv where id=1"));
    EXPECT_EQ(stanje(), QStringLiteral("idle in transaction"));  // the command's own
    app.Transakcije.commitRetaining();
    EXPECT_EQ(stanje(), QStringLiteral("idle"));
    EXPECT_TRUE(prompts.texts(QStringLiteral("error")).isEmpty());
}

// The server restarted while the window stood idle: its first action, on
// every tab, reconnects and runs without a word to the clerk.
TEST(TPocetna, AnIdleWindowsFirstActionAfterTheServerDroppedItRuns) {
    // Ending a backend session needs a server.
    if (!testOnServer()) {
        GTEST_SKIP() << "a file has no connection to lose";
    }
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    w.show();
    // Drops the boxes shown at the start, such as the due-date warning, so the checks below see
    // only what follows each dropped session.
    prompts.shown.clear();
    Connection admin;
    admin.setDatabaseName(testServer());
    // The pid is read again on each call, because every reconnect gets a new backend session with
    // its own pid.
    const auto prekini = [&] { endSession(admin, sessionPid(app.SQLite3Konekcija)); };
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("Stranice"));
    for (int i = 0; i < tabs->count(); ++i) {
        // Tags each failure with the index of the tab being visited.
        SCOPED_TRACE(i);
        // The session is ended before each switch, so every tab's first load meets a dead
        // connection.
        prekini();
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_TRUE(prompts.shown.empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    }
    prekini();
    // After a drop, clicking SpeedButton1 on the cheques page must still leave rows in its model.
    w.cekovi->SpeedButton1->click();
    EXPECT_GT(w.cekovi->model()->rowCount(), 0);
    // The dashboard reads its figures as at one moment.
    prekini();
    // A refresh after a drop must leave the list enabled, and no box may have been shown at any
    // point in the loop.
    w.pregled->DashRefreshClick();
    EXPECT_TRUE(w.pregled->DashLista->isEnabled());
    EXPECT_TRUE(prompts.shown.empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

// A register on a server older than this build is not a file to restore:
// the clerk is told once what the administrator runs, with both versions.
TEST(TPocetna, AServerRegisterOfAnEarlierBuildNamesTheUpgrade) {
    // The schema version check applies only to a server register.
    if (!testOnServer()) {
        GTEST_SKIP() << "a server's register";
    }
    ProgramFolder program;
    {
        Connection admin;
        admin.setDatabaseName(program.db());
        Transaction t(admin);
        admin.execDirect(QStringLiteral("alter table cekovi drop column kljuc; update orvaks_sema "
                                        "set verzija=%1")
                             .arg(Migracije::verzija() - 1));
        t.commitRetaining();
    }
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    // The result is not asserted, because the start may end after warning.
    app.Pocetna.FormCreate();
    ASSERT_EQ(prompts.texts(QStringLiteral("warning")).size(), 1)
        << prompts.texts().join(QLatin1Char('|')).toStdString();
    const QString told = prompts.texts(QStringLiteral("warning")).front();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Registar na serveru nije moguće koristiti.")))
        << told.toStdString();
    // The warning must name the upgrade command and both versions. With Migracije::verzija() at
    // 12, it contains "je verzije 11" and "radi sa verzijom 12".
    for (const QString& says : {QStringLiteral("orvaks-db server-upgrade"),
                                QStringLiteral("je verzije %1").arg(Migracije::verzija() - 1),
                                QStringLiteral("radi sa verzijom %1").arg(Migracije::verzija())}) {
        EXPECT_TRUE(told.contains(says)) << told.toStdString();
    }
    // A server register is not restored from a file, so the warning must not point to a backup
    // copy.
    EXPECT_FALSE(told.contains(QStringLiteral("rezervnu kopiju"))) << told.toStdString();
}

// A clerk of the counter role is offered only what the role allows, and
// what the server refuses anyway is told and writes nothing.
TEST(TPocetna, AClerkIsOfferedOnlyWhatTheRoleAllows) {
    // Login roles exist only on a server.
    if (!testOnServer()) {
        GTEST_SKIP() << "roles are the server's";
    }
    ProgramFolder program;
    // Id128 gives 32 hex digits without braces or dashes. Its first 12 make the role name unique
    // across repeated runs.
    const QString clerk =
        QStringLiteral("t_blagajnik_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    Connection admin;
    admin.setDatabaseName(program.db());
    {
        Transaction t(admin);
        Registar::napraviUloge(admin, t);
        // The second call meets roles that already exist and must not fail.
        Registar::napraviUloge(admin, t);  // a second server-init finds them there
        // The clerk's login role inherits the rights of the counter group.
        admin.execDirect(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2")
                             .arg(clerk, Registar::uloge(admin).blagajna));
        t.commitRetaining();
    }
    // Dropping the role at scope end runs even when an ASSERT returns early. Declared before app,
    // it is destroyed after it, so the clerk's session has ended before the role is dropped. The
    // COMMIT that follows commits the drop on the admin connection.
    const auto dropClerk = qScopeGuard([&] {
        admin.execDirect(QStringLiteral("DROP ROLE %1").arg(clerk));
        admin.execDirect(QStringLiteral("COMMIT"));
    });
    {
        // An options file with CRLF lines puts the clerk's user name into the server connection
        // string, so the program logs in as the clerk.
        QFile ini(program.file(QStringLiteral("Opcije.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            QStringLiteral("[Program]\r\nServer=%1 user=%2\r\n").arg(program.db(), clerk).toUtf8());
    }
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    // A QAction is looked up first and then a widget of the same name. A name that matches neither
    // counts as disabled.
    const auto enabled = [&w](const char* name) {
        if (const auto* a = w.findChild<QAction*>(QLatin1String(name))) {
            return a->isEnabled();
        }
        const auto* b = w.findChild<QWidget*>(QLatin1String(name));
        return b && b->isEnabled();
    };
    for (const char* name : {"BitBtn10", "BitBtn12", "UveziExcel", "MenuVracen"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    for (const char* name :
         {"BitBtn11", "BitBtn1", "BitBtn8", "BitBtn13", "BitBtn14", "RestoreBackup"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    // A command the role does not allow looks off, its list offers no key
    // for it, and the status line names who is working.
    const auto* bin = w.findChild<QPushButton*>(QStringLiteral("BitBtn11"));
    // The command's icon is rendered at 16 px in normal and disabled modes. alpha sums pixel
    // opacity over the whole image.
    const QImage normal = bin->icon().pixmap(16, QIcon::Normal).toImage();
    const QImage faint = bin->icon().pixmap(16, QIcon::Disabled).toImage();
    const auto alpha = [](const QImage& image) {
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                sum += qAlpha(image.pixel(x, y));
            }
        }
        return sum;
    };
    EXPECT_GT(alpha(normal), 0);
    // The disabled icon must carry less than a third of the normal icon's total opacity. For
    // example, a normal sum of 30000 needs a faint sum under 10000.
    EXPECT_LT(alpha(faint) * 3, alpha(normal));
    // The status tips show the keys each list offers. The banks list is marked as view only, with
    // no insert or edit key.
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("ListaCekovi"))->statusTip(),
              QStringLiteral(" Evidencija čekova građana (INS-Novi unos, ENTER-Korekcija)"));
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("ListaBanke"))->statusTip(),
              QStringLiteral(" Evidencija banaka (samo pregled)"));
    // The status line label is shown and names the login role.
    const auto* korisnik = w.findChild<QLabel*>(QStringLiteral("KorisnikServera"));
    EXPECT_FALSE(korisnik->isHidden());
    EXPECT_EQ(korisnik->text(), QStringLiteral("Korisnik: ") + clerk);
    // A digest of the register before the refused call must match the one taken after it.
    const QByteArray before = registerDigest(program.db());
    {
        // The server refuses the delete to the counter role. The refusal is of kind BezPrava, and
        // its text names the server and says nothing was written.
        const Odbijanje odbijanje =
            Specifikacije::obrisiSpecifikacije(app.SQLite3Konekcija, app.Transakcije, {1});
        EXPECT_EQ(odbijanje.vrsta(), Odbijanje::Vrsta::BezPrava);
        EXPECT_TRUE(odbijanje.tekst().startsWith(QStringLiteral("Server baze „")))
            << odbijanje.tekst().toStdString();
        EXPECT_TRUE(
            odbijanje.tekst().contains(QStringLiteral("(nemate ovlašćenje); ništa nije upisano.")))
            << odbijanje.tekst().toStdString();
    }
    EXPECT_EQ(registerDigest(program.db()), before);
    // What the role allows goes through.
    app.SQLite3Konekcija.execDirect(QStringLiteral("update cekovi set iznos=iznos where id=1"));
    app.Transakcije.commitRetaining();
}

// A clerk of each role logs in: every command the window offers goes
// through on the server, and every command it does not offer is refused by
// the server too, writing nothing.
TEST(TPocetna, EachRoleMayDoWhatItsWindowOffersAndIsRefusedTheRest) {
    // Roles exist only on a server.
    if (!testOnServer()) {
        GTEST_SKIP() << "roles are the server's";
    }
    const QDate dan = QDate::currentDate();
    // Runs first as a counter clerk and then as an office clerk. Each pass has its own folder,
    // role and program.
    for (const bool kancelarija : {false, true}) {
        SCOPED_TRACE(kancelarija ? "office" : "counter");
        ProgramFolder program;
        const QString clerk = QStringLiteral("t_sluzbenik_%1")
                                  .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        Connection admin;
        admin.setDatabaseName(program.db());
        // One admin transaction creates the roles, the login role and the fixture rows, and is
        // committed after the cheques are marked.
        Transaction at(admin);
        Registar::napraviUloge(admin, at);
        const UlogeRegistra::Nazivi uloge = Registar::uloge(admin);
        admin.execDirect(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2")
                             .arg(clerk, kancelarija ? uloge.kancelarija : uloge.blagajna));
        // The fixture uses ids of 900 and above. Company 902 and bank 901 have nothing depending
        // on them, so deleting them can succeed. Specification 900 belongs to company 900.
        admin.execDirect(QStringLiteral(
            "insert into firme (id, naziv) values (900, 'Uloge'), (902, 'Prazna');"
            "insert into radnje (id, naziv, oznaka, id_firme) values (900, 'R', 'U1', 900), "
            "(902, 'R2', 'U2', 902);"
            "insert into banke (id, naziv) values (900, 'Banka U'), (901, 'Prazna banka');"
            "insert into specifikacije (id, br, id_firme, id_trasata, id_prijemno, vrednost) "
            "values (900, 1, 900, 900, 900, 10)"));
        // Writes a cheque for company, unit and bank 900, received and due today, and returns its
        // id.
        const auto cek = [&](const char* serijski) {
            return TestCek()
                .firma(900)
                .radnja(900)
                .banka(900)
                .serBr(QString::fromLatin1(serijski))
                .prijem(dan)
                .dospece(dan)
                .upisi(admin);
        };
        const qint64 ispravka = cek("U-ISPRAVKA");
        const qint64 brisanje = cek("U-BRISANJE");
        const qint64 vracanje = cek("U-VRACANJE");
        const qint64 vracen = cek("U-VRACEN");
        const qint64 naSpec = cek("U-SPEC");
        // The cheques naSpec (%1), vracen (%2) and vracanje (%3) are marked realised on
        // specification 900. Only vracen also gets a row among returned cheques.
        admin.execDirect(
            QStringLiteral("update cekovi set realizovano=1, id_spec=900 where id in (%1, %2, %3);"
                           "insert into vraceni_cekovi (id_ceka, d_vracanja, razlog) values "
                           "(%2, 46000, 1)")
                .arg(naSpec)
                .arg(vracen)
                .arg(vracanje));
        at.commitRetaining();
        // DROP OWNED BY removes what the role holds so that DROP ROLE can succeed. Declared before
        // app, this runs after the clerk's session has closed.
        const auto dropClerk = qScopeGuard([&] {
            admin.execDirect(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(clerk));
            at.commitRetaining();
        });
        {
            QFile ini(program.file(QStringLiteral("Opcije.ini")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(QStringLiteral("[Program]\r\nServer=%1 user=%2\r\n")
                          .arg(program.db(), clerk)
                          .toUtf8());
        }
        ScriptedPrompts prompts;
        Program app(program.path(), prompts);
        TPocetna& w = app.Pocetna;
        ASSERT_TRUE(w.FormCreate());
        Connection& c = app.SQLite3Konekcija;
        Transaction& t = app.Transakcije;
        // Loads firm 900's cheques, including realised ones, received or due within a year either
        // side of today. It returns the one with the given id, or a default TCekovi if none
        // matches.
        const auto procitan = [&](qint64 id) {
            Cekovi::Filter f;
            f.samoNerealizovani = false;
            f.dpOD = f.ddOD = dan.addYears(-1);
            f.dpDO = f.ddDO = dan.addYears(1);
            f.idFirme = 900;
            ListaCekova lista;
            Cekovi::UcitajCekove(c, f, lista);
            for (int i = 0; i < lista.size(); ++i) {
                if (lista.id(i) == id) {
                    return lista.rekord(i);
                }
            }
            return TCekovi{};
        };
        // A refusal reads as the failure it would be in a window's box; a
        // command the role may not run is refused for that reason alone.
        const auto bezRazloga = [](const Odbijanje& odbijanje) {
            if (odbijanje) {
                EXPECT_EQ(odbijanje.vrsta(), Odbijanje::Vrsta::BezPrava);
                throw Error(odbijanje.tekst());
            }
        };
        // Maps each command's object name in the window to the same action done through the core
        // calls on the clerk's session. Each entry works on its own fixture row so earlier entries
        // do not spoil later ones. BitBtn10 copies ispravka before BitBtn12 changes its amount.
        const struct {
            const char* komanda;
            std::function<void()> radi;
        } komande[] = {
            {"BitBtn10",
             [&] {
                 TCekovi n = procitan(ispravka);
                 n.ser_br = QStringLiteral("U-NOVI");
                 Cekovi::dodajCek(c, t, n);
             }},
            {"BitBtn12",
             [&] {
                 const TCekovi staro = procitan(ispravka);
                 TCekovi novo = staro;
                 novo.iznos += 1;
                 bezRazloga(Cekovi::izmeniCek(c, t, staro, novo));
             }},
            {"BitBtn11", [&] { bezRazloga(Cekovi::obrisiCekove(c, t, {brisanje})); }},
            {"UveziExcel",
             [&] {
                 TUvozRed r;
                 r.IdFirme = 900;
                 r.IdRadnje = 900;
                 r.IdBanke = 900;
                 r.SerBr = QStringLiteral("U-UVOZ");
                 r.Iznos = 700;
                 r.DPrijema = r.DDospeca = SqlDate::serialFromDate(dan);
                 UvozCekova::UveziRedove(c, t, {r});
             }},
            {"MenuVracen",
             [&] {
                 bezRazloga(VraceniCekovi::oznaciVracen(c, t, {vracanje, dan, 1, {}, 0, {}}));
             }},
            {"MenuIzmiren", [&] { bezRazloga(VraceniCekovi::izmiri(c, t, vracen, 1, dan)); }},
            {"MenuPonistiVracanje", [&] { bezRazloga(VraceniCekovi::ponisti(c, t, vracen)); }},
            {"BitBtn18",
             [&] {
                 double uklonjeno = 0;
                 bezRazloga(Specifikacije::ukloniCekove(c, t, 900, {naSpec}, uklonjeno));
             }},
            {"BitBtn14", [&] { bezRazloga(Specifikacije::obrisiSpecifikacije(c, t, {900})); }},
            {"BitBtn13",
             [&] {
                 KreiranjeSpecifikacija::Ulaz u;
                 u.idFirme = 900;
                 u.idPrijemno = 900;
                 u.dod = u.ddo = u.datumKreiranja = u.valutaNaloga = dan;
                 KreiranjeSpecifikacija::kreiraj(c, t, u);
             }},
            {"BitBtn1",
             [&] {
                 Registri::dodajFirmu(c, t, {0, "Nova", "", "", {}, -1});
             }},
            {"BitBtn3",
             [&] {
                 const Registri::Firma f = Registri::procitajFirmu(c, 900);
                 Registri::Firma g = f;
                 g.mesto = QStringLiteral("Niš");
                 bezRazloga(Registri::izmeniFirmu(c, t, f, g));
             }},
            {"BitBtn2", [&] { bezRazloga(Registri::obrisiFirmu(c, t, 902)); }},
            {"BitBtn4",
             [&] {
                 Registri::dodajJedinicu(c, t, {0, "N", "", "", "U9", "", 900});
             }},
            {"BitBtn6",
             [&] {
                 const Registri::Jedinica j{900, "R", "", "", "U1", "", 900};
                 Registri::Jedinica k = j;
                 k.mesto = QStringLiteral("Niš");
                 bezRazloga(Registri::izmeniJedinicu(c, t, j, k));
             }},
            {"BitBtn7",
             [&] {
                 Registri::dodajBanku(c, t, {0, "Nova banka", "", ""});
             }},
            {"BitBtn9",
             [&] {
                 const Registri::Banka b{900, "Banka U", "", ""};
                 Registri::Banka d = b;
                 d.mesto = QStringLiteral("Niš");
                 bezRazloga(Registri::izmeniBanku(c, t, b, d));
             }},
            {"BitBtn8", [&] { bezRazloga(Registri::obrisiBanku(c, t, 901)); }},
        };
        // For each command, "offered" is its enabled state. Offered commands must succeed and
        // change the register. Commands not offered can occur only for the counter role, must be
        // refused for lack of rights, and must leave the digest unchanged.
        for (const auto& k : komande) {
            SCOPED_TRACE(k.komanda);
            bool ponudjena = false;
            if (const auto* a = w.findChild<QAction*>(QLatin1String(k.komanda))) {
                ponudjena = a->isEnabled();
            } else if (const auto* b = w.findChild<QWidget*>(QLatin1String(k.komanda))) {
                ponudjena = b->isEnabled();
            } else {
                // A name that is not found is a failure, but the command still runs and is judged
                // as not offered.
                ADD_FAILURE() << "no such command";
            }
            const QByteArray before = registerDigest(program.db());
            QString odbijeno;
            try {
                k.radi();
            } catch (const Error& e) {
                odbijeno = e.text();
            }
            if (ponudjena) {
                EXPECT_EQ(odbijeno, QString());
                // A command that succeeds but writes nothing fails here too.
                EXPECT_NE(registerDigest(program.db()), before);
            } else {
                EXPECT_FALSE(kancelarija);
                EXPECT_TRUE(odbijeno.contains(QStringLiteral("(nemate ovlašćenje)")))
                    << odbijeno.toStdString();
                EXPECT_EQ(registerDigest(program.db()), before);
            }
        }
    }
}

// The start fills the dashboard once: showing the window after FormCreate
// runs no statement, and coming back to the tab fills it again.
TEST(TPocetna, TheStartFillsTheDashboardOnce) {
    // Fills the dashboard at the start and checks when it fills again.
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    // The counter right after FormCreate. Showing the window must add no statement, because the
    // start already filled the dashboard.
    const quint64 created = app.SQLite3Konekcija.statementsRun();
    w.show();
    EXPECT_EQ(app.SQLite3Konekcija.statementsRun(), created);
    // The start leaves nine rows in the dashboard list.
    EXPECT_EQ(w.findChild<QTreeWidget*>(QStringLiteral("DashLista"))->topLevelItemCount(), 9);
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("Stranice"));
    // Leaves for tab 5, which loads nothing, and comes back. The return must run statements to
    // fill the dashboard again.
    tabs->setCurrentIndex(5);
    const quint64 away = app.SQLite3Konekcija.statementsRun();
    tabs->setCurrentIndex(0);
    EXPECT_GT(app.SQLite3Konekcija.statementsRun(), away);
    // A hidden and shown window loads its tab as before.
    w.hide();
    const quint64 hidden = app.SQLite3Konekcija.statementsRun();
    w.show();
    EXPECT_GT(app.SQLite3Konekcija.statementsRun(), hidden);
}

// At the start size, which is also the least, the dashboard shows all nine
// rows of its list.
TEST(TPocetna, TheDashboardShowsAllItsRowsAtTheSmallestSize) {
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    w.show();
    // The minimum size is also the start size. processEvents lets the layout settle before
    // rectangles are measured.
    w.resize(w.minimumSize());
    QApplication::processEvents();
    QTreeWidget* lista = w.findChild<QTreeWidget*>(QStringLiteral("DashLista"));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->topLevelItemCount(), 9);
    // Row 8 is the last of the nine. Its rectangle must be non-empty and lie wholly inside the
    // viewport.
    const QRect last = lista->visualItemRect(lista->topLevelItem(8));
    EXPECT_FALSE(last.isEmpty());
    EXPECT_TRUE(lista->viewport()->rect().contains(last))
        << last.bottom() << " > " << lista->viewport()->height();
    // The list does not reach below its group box.
    QWidget* grupa = w.findChild<QWidget*>(QStringLiteral("GroupBox13"));
    // Maps the list's bottom edge into the group box's coordinates. That point must not fall below
    // the box's height.
    EXPECT_LE(lista->mapTo(grupa, QPoint(0, lista->height())).y(), grupa->height());
}

TEST(TPocetna, MissingDatabaseEndsTheProgramLeavingNoFile) {
    // The working directory is moved to its own empty folder, so a register made relative to it
    // would be caught below.
    TempFolder folder;
    TempFolder cwd;
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    ScriptedPrompts prompts;
    {
        // The program is destroyed before the checks, so any file it held is closed.
        Program app(folder.path(), prompts);
        EXPECT_FALSE(app.Pocetna.FormCreate());
    }
    QDir::setCurrent(oldCwd);
    // The only message box is the missing-database text.
    EXPECT_EQ(prompts.texts(QStringLiteral("message")), QStringList{missingDatabase});
    // Neither the register nor any file matching *.db*, such as a journal, is left in the folder,
    // and the working directory stays empty.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("baza.db"))));
    EXPECT_TRUE(
        QDir(folder.path()).entryList(QStringList{QStringLiteral("*.db*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST(TPocetna, DatabaseThatCannotBeOpenedEndsTheProgram) {
    TempFolder folder;
    // A folder named baza.db exists but is no file.
    QDir(folder.path()).mkdir(QStringLiteral("baza.db"));
    ScriptedPrompts prompts;
    Program app(folder.path(), prompts);
    EXPECT_FALSE(app.Pocetna.FormCreate());
    // Exactly one box, starting with the missing-database text. More detail may follow it.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.startsWith(missingDatabase));
}

// Checks that a file that is not a database still lets the program start, warns once, and offers a
// restore.
TEST(TPocetna, ADamagedDatabaseIsToldOnceAndLeavesTheWayToARestore) {
    SKIP_ON_SERVER("a damaged file");
    ProgramFolder program;
    {
        QFile f(program.db());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes 2400 bytes of plain text, 100 lines of 24 bytes, over the register.
        f.write(QByteArray("ovo je tekst, a ne baza\n").repeated(100));
    }
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    // The start still succeeds despite the damaged file.
    ASSERT_TRUE(w.FormCreate());
    w.show();
    // One warning names the file with native separators, gives the reason and points to restoring
    // a backup.
    ASSERT_EQ(prompts.shown.size(), 1u) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("warning"));
    const QString said = prompts.shown[0].text;
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(program.db()))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Datoteka nije baza podataka"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Vrati rezervnu kopiju"))) << said.toStdString();
    // The start opens tab 5, where restoring a backup is offered.
    EXPECT_EQ(w.Stranice->currentIndex(), 5);
    // The broken file is not copied over the good copies.
    EXPECT_FALSE(QDir(program.file(QStringLiteral("backups"))).exists());
    // Walking the tabs shows no box on each.
    for (int i = 0; i < w.Stranice->count(); ++i) {
        w.Stranice->setCurrentIndex(i);
    }
    EXPECT_EQ(prompts.shown.size(), 1u) << prompts.texts().join(QLatin1Char('|')).toStdString();
}

// A 0-byte file, an SQLite file without our tables, one missing a table:
// the start goes on and says so, and three starts leave the good backup
// copies as they were.
TEST(TPocetna, ABrokenDatabaseStartsAndLeavesTheGoodCopies) {
    SKIP_ON_SERVER("a broken file");
    // An empty statement leaves a 0-byte file. The create gives an SQLite file without the
    // expected tables. The drop removes one table from a good register.
    const std::pair<const char*, const char*> cases[] = {
        {"", "nedostaje tabela firme"},
        {"create table beleske (tekst text)", "nedostaje tabela firme"},
        {"drop table specifikacije", "nedostaje tabela specifikacije"},
    };
    for (const auto& [sql, why] : cases) {
        ProgramFolder program;
        const QString backups = program.file(QStringLiteral("backups"));
        QDir().mkpath(backups);
        // Three dated copies of the good register stand in the backups folder before the starts.
        for (const char* name :
             {"baza-20240101-000000.db", "baza-20240102-000000.db", "baza-20240103-000000.db"}) {
            ASSERT_TRUE(
                QFile::copy(program.db(), QDir(backups).absoluteFilePath(QLatin1String(name))));
        }
        // The drop case alters the good register in place. The others truncate it to zero first.
        if (QByteArray(sql).startsWith("drop")) {
            Connection c;
            c.setDatabaseName(program.db());
            Transaction t(c);
            c.execDirect(QString::fromLatin1(sql));
            t.commitRetaining();
        } else {
            QFile::resize(program.db(), 0);
            // The first case skips this step and stays at zero bytes.
            if (*sql) {
                Connection c;
                c.setDatabaseName(program.db());
                Transaction t(c);
                c.execDirect(QString::fromLatin1(sql));
                t.commitRetaining();
            }
        }
        QFile ini(program.file(QStringLiteral("Opcije.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // MaxBkpBaza is set to the three copies already present. A start that backed up the broken
        // file would change the listing compared at the end.
        ini.write("[Opcije]\r\nMaxBkpBaza=3\r\n");
        ini.close();
        const QStringList before = QDir(backups).entryList(QDir::Files, QDir::Name);
        // Three starts, each with fresh prompts. Each must give exactly one warning with the
        // reason and the restore hint, and no error.
        for (int start = 0; start < 3; ++start) {
            ScriptedPrompts prompts;
            Program app(program.path(), prompts);
            TPocetna& w = app.Pocetna;
            ASSERT_TRUE(w.FormCreate());
            w.show();
            EXPECT_TRUE(prompts.texts(QStringLiteral("error")).isEmpty())
                << prompts.texts().join(QLatin1Char('|')).toStdString();
            const QStringList warnings = prompts.texts(QStringLiteral("warning"));
            ASSERT_EQ(warnings.size(), 1) << sql;
            EXPECT_TRUE(warnings[0].contains(QLatin1String(why))) << warnings[0].toStdString();
            EXPECT_TRUE(warnings[0].contains(QStringLiteral("Vrati rezervnu kopiju")));
        }
        EXPECT_EQ(QDir(backups).entryList(QDir::Files, QDir::Name), before) << sql;
    }
}

// Another program holds the file: told so, with the way out that helps.
TEST(TPocetna, ADatabaseHeldByAnotherProgramIsToldAsSuch) {
    SKIP_ON_SERVER("a file's lock");
    ProgramFolder program;
    // Runs the sqlite3 shell on the register, so that tool must be on the PATH.
    QProcess drugi;
    drugi.setProcessChannelMode(QProcess::MergedChannels);
    drugi.start(QStringLiteral("sqlite3"), {program.db()});
    ASSERT_TRUE(drugi.waitForStarted());
    // BEGIN EXCLUSIVE takes the file's lock. The echoed marker shows the lock is held before the
    // program starts.
    drugi.write("BEGIN EXCLUSIVE;\nselect 'drzim';\n");
    // -1 waits with no time limit.
    ASSERT_TRUE(drugi.waitForReadyRead(-1));
    ASSERT_EQ(drugi.readAll(), QByteArray("drzim\n"));
    {
        ScriptedPrompts prompts;
        Program app(program.path(), prompts);
        ASSERT_TRUE(app.Pocetna.FormCreate());
        const QStringList warnings = prompts.texts(QStringLiteral("warning"));
        // One warning, naming another program as the holder and not suggesting a backup.
        ASSERT_EQ(warnings.size(), 1) << prompts.texts().join('|').toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("trenutno drži drugi program")))
            << warnings[0].toStdString();
        EXPECT_FALSE(warnings[0].contains(QStringLiteral("rezervn")));
        EXPECT_TRUE(prompts.texts(QStringLiteral("error")).isEmpty());
    }
    // Committing and quitting releases the lock. No backups folder may have been made.
    drugi.write("COMMIT;\n.quit\n");
    drugi.waitForFinished(-1);
    EXPECT_FALSE(QDir(program.file(QStringLiteral("backups"))).exists());
}

TEST(TPocetna, TheDatabaseCheckRunsBesideTheWindowAndGivesWayToAWrite) {
    SKIP_ON_SERVER("a file's lock");
    // Large enough that the integrity check is still reading when the
    // program's own connection commits a new cheque.
    ProgramFolder program(200000);
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    ASSERT_TRUE(app.Pocetna.FormCreate());
    auto* provera = app.Pocetna.findChild<ProveraUPozadini*>();
    ASSERT_NE(provera, nullptr);
    // Not before the window shows: the first paint has the machine alone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(provera->radi());
    // Then it starts; the write must come while it reads, however slowly
    // the thread gets going.
    app.Pocetna.show();
    // Polls until the check is reading, letting events run between 1 ms sleeps. The loop has no
    // timeout.
    while (!provera->cita()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    ASSERT_TRUE(provera->cita());
    TCekovi c;
    c.id_firme = 1;
    c.id_banke = 1;
    c.iznos = 10;
    c.ser_br = QStringLiteral("ZA-VREME-PROVERE");
    // Must succeed while the check reads and must commit.
    Cekovi::dodajCek(app.SQLite3Konekcija, app.Transakcije, c);  // commits
    // Waits for the check to end. The status bar then says it stopped because of a write.
    app.Pocetna.sacekajProveruBaze();
    EXPECT_TRUE(app.Pocetna.statusBar()->currentMessage().startsWith(
        QStringLiteral("Automatska provera baze je prekinuta zbog upisa u bazu")));
    EXPECT_TRUE(prompts.texts(QStringLiteral("error")).isEmpty());
    // The write is in the file, seen by another connection.
    Connection other;
    other.setDatabaseName(program.db());
    Query q(other);
    q.setSql(QStringLiteral("select count(*) from cekovi where ser_br='ZA-VREME-PROVERE'"));
    q.open();
    EXPECT_EQ(q.asInteger(0), 1);
}

// The help opens beside the program; where nothing opens a PDF, or the file
// is gone, the user is told where the help is meant to be.
TEST(TPocetna, HelpButtonOpensHelpBesideTheProgram) {
    ProgramFolder program;
    const QString help = program.file(QStringLiteral("help.pdf"));
    ScriptedPrompts prompts;
    Program app(program.path(), prompts);
    TPocetna& w = app.Pocetna;
    ASSERT_TRUE(w.FormCreate());
    // The help button. Boxes from the start are cleared first.
    auto* button = w.findChild<QToolButton*>(QStringLiteral("SpeedButton7"));
    prompts.shown.clear();
    // With no help file, no URL is opened. One warning names the expected path after a CRLF.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(prompts.openedUrls.empty());
    EXPECT_EQ(prompts.texts(QStringLiteral("warning")),
              QStringList{QStringLiteral("Uputstvo nije nađeno: nema datoteke\r\n") + help});
    {
        QFile f(help);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A minimal PDF header line is enough for the file to exist.
        f.write("%PDF-1.4\n");
    }
    prompts.shown.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    // One URL is opened, pointing at the help file as a local path, and no box is shown.
    ASSERT_EQ(prompts.openedUrls.size(), 1u);
    EXPECT_EQ(prompts.openedUrls[0].toLocalFile(), help);
    EXPECT_TRUE(prompts.shown.empty());
    // ScriptedPrompts now reports that opening fails, so an information box gives the file's path
    // instead.
    prompts.urlsOpen = false;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(QStringLiteral("information")),
              QStringList{QStringLiteral("Na ovom računaru nije nađen program za PDF datoteke.\r\n"
                                         "Uputstvo je u datoteci:\r\n") +
                          help});
}

TEST(OrvaksApplication, ErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
    QStringList reported;
    // The test's application object must be an OrvaksApplication.
    auto* app = qobject_cast<OrvaksApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    app->setErrorHandler([&reported](const QString& text) { reported << text; });
    QPushButton button;
    int after = 0;
    // Two slots are connected in order. The first throws, so the second must not run.
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw Error(QStringLiteral("no such table: cekovi")); });
    QObject::connect(&button, &QPushButton::clicked, [&after] { ++after; });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(reported, QStringList{QStringLiteral("no such table: cekovi")});
    EXPECT_EQ(after, 0);  // the rest of the handler is skipped
    // A second click is reported too, so the application keeps handling events after an error.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(reported.size(), 2);
    // reported is a local captured by reference, so the handler is cleared before it goes out of
    // scope.
    app->setErrorHandler({});
}

}  // namespace

namespace {

// An installed program's first start: the data folder has no register yet.
class PrviPut : public ::testing::Test {
protected:
    // An installed layout: data goes under the temporary folder, templates come from the build's
    // template directory, and instaliran is set. t stays fixed for the test, so every call gives
    // the same paths.
    FolderPodataka folder() const {
        FolderPodataka f;
        f.podaci = t.file(QStringLiteral("podaci/orvaks"));
        f.sabloni = QStringLiteral(ORVAKS_TEMPLATES_DIR);
        f.instaliran = true;
        return f;
    }
    QString baza() const { return folder().podaci + QStringLiteral("/baza.db"); }
    // Counts cheques through a connection of its own.
    qint64 cekova() {
        Connection c;
        c.setDatabaseName(baza());
        Query q(c);
        q.setSql(QStringLiteral("select count(*) from cekovi"));
        q.open();
        return q.asInteger(0);
    }
    // The temporary folder behind every path of the fixture. It lives as long as the test.
    TempFolder t;
    ScriptedPrompts prompts;
};

TEST_F(PrviPut, AnEmptyOrASampleRegisterIsMadeOnceInTheDataFolder) {
    SKIP_ON_SERVER("the first register file");
    // Choice 0 makes an empty register and choice 1 a sample one. The data folder is removed so
    // each pass is a first start.
    for (const int izbor : {0, 1}) {
        SCOPED_TRACE(izbor);
        QDir(folder().podaci).removeRecursively();
        prompts.shown.clear();
        prompts.choices.push_back(izbor);
        {
            Program app(folder(), prompts);
            ASSERT_TRUE(app.Pocetna.FormCreate());
            ASSERT_FALSE(prompts.shown.empty());
            // The first box is a choice listing three ways to start.
            EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("choice"));
            EXPECT_TRUE(prompts.shown[0].text.contains(
                QStringLiteral("Napravi praznu bazu | Napravi bazu sa primerom | Otvori postojeću "
                               "bazu…")));
            // The info page shows the data folder with native separators.
            EXPECT_EQ(app.Pocetna.info->FolderPodataka->text(),
                      QDir::toNativeSeparators(folder().podaci));
        }
        // The program is closed before counting. Cheques exist only when the sample was chosen.
        EXPECT_EQ(cekova() > 0, izbor == 1);
        // Asked once: the next start finds its register.
        prompts.shown.clear();
        // A second start finds the register and asks nothing.
        Program again(folder(), prompts);
        ASSERT_TRUE(again.Pocetna.FormCreate());
        EXPECT_TRUE(prompts.texts(QStringLiteral("choice")).isEmpty());
    }
}

TEST_F(PrviPut, AnExistingFileIsCopiedInOrTheUserGoesBackOrEndsQuietly) {
    SKIP_ON_SERVER("the first register file");
    // Cancelled: nothing is made and the program ends saying so, no error.
    prompts.choices.push_back(std::nullopt);
    {
        Program app(folder(), prompts);
        EXPECT_FALSE(app.Pocetna.FormCreate());
    }
    EXPECT_FALSE(QFileInfo::exists(baza()));
    EXPECT_TRUE(prompts.texts(QStringLiteral("message")).isEmpty());
    EXPECT_TRUE(prompts.texts(QStringLiteral("error")).isEmpty())
        << prompts.texts(QStringLiteral("error")).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts.texts(QStringLiteral("information")),
              QStringList{QStringLiteral(
                  "Baza čekova nije napravljena; ništa nije promenjeno. Program se zatvara.")});

    // The file dialog given up brings the three choices back.
    ProgramFolder postojeca(30);
    prompts.shown.clear();
    // The first file dialog gives up, which returns to the three choices. The second picks the
    // file.
    prompts.choices = {2, 2};
    prompts.fileNames = {QString(), postojeca.db()};
    {
        Program app(folder(), prompts);
        ASSERT_TRUE(app.Pocetna.FormCreate());
    }
    // Two choice boxes were shown, and the copied register holds the 30 cheques.
    EXPECT_EQ(prompts.texts(QStringLiteral("choice")).size(), 2);
    EXPECT_TRUE(prompts.texts(QStringLiteral("message")).isEmpty());
    EXPECT_EQ(cekova(), 30);
    // The source file is still there: it was only read.
    EXPECT_TRUE(QFileInfo(postojeca.db()).isFile());  // only read
}

// With no register in a portable folder, the only box is the missing-database message.
TEST(TPocetna, APortableFolderWithoutARegisterEndsAsBefore) {
    SKIP_ON_SERVER("the register file");
    TempFolder t;
    ScriptedPrompts prompts;
    Program app(t.path(), prompts);
    EXPECT_FALSE(app.Pocetna.FormCreate());
    EXPECT_EQ(prompts.texts(), QStringList{missingDatabase});
}

}  // namespace
