/*
 * Exercises the Excel import of cheques end to end through the main window. A fixture builds the
 * program over a sample database, writes workbooks with openpyxl in a Python subprocess, and
 * scripts every prompt through ScriptedPrompts. Each test queues file names, dialog callbacks and
 * yes/no answers before klik presses the import button, and the import consumes them in turn. The
 * queued items must therefore match the order in which the program asks. Tests check the preview
 * form, the confirmation and result messages, the cheque count in the database, and how the cheque
 * list's filters are adjusted afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "app/Program.h"
#include "core/exchange/IzvozCekova.h"
#include "gui/cheques/CekoviModel.h"
#include "gui/cheques/TCekoviStrana.h"
#include "gui/exchange/TUvozForm.h"
#include "support/ProgramFolder.h"
#include "support/Python.h"
#include "support/ScriptedPrompts.h"

namespace {

// The main window over a sample database, with workbooks made by openpyxl.
class UvozExcel : public ::testing::Test {
protected:
    // Skips rather than fails without openpyxl, since every test needs a generated workbook; shown
    // is cleared so boxes raised while the window opened do not count in the assertions.
    void SetUp() override {
        if (!pythonHasSpreadsheets()) {
            GTEST_SKIP() << "python3-openpyxl is needed for the fixtures";
        }
        ASSERT_TRUE(app.Pocetna.FormCreate());
        prompts.shown.clear();
    }
    // rows: Python list literals after the header row.
    QString workbook(const char* name, const QString& rows,
                     const QString& header = QStringLiteral(
                         "'Firma', 'Jedinica', 'Banka', 'Serijski broj', 'Datum dospeća', "
                         "'Iznos'")) {
        const QString path = program.file(QLatin1String(name));
        // Header and rows are pasted into the script as Python list literals, so values such as
        // None, datetime.date or quoted strings must be written in Python syntax; the output path
        // arrives as argv[1].
        const PythonRun run = runPython(QStringLiteral("import sys, datetime, openpyxl\n"
                                                       "wb = openpyxl.Workbook()\n"
                                                       "ws = wb.active\n"
                                                       "ws.append([%1])\n"
                                                       "for row in [%2]:\n"
                                                       "    ws.append(row)\n"
                                                       "wb.save(sys.argv[1])\n")
                                            .arg(header, rows),
                                        {path});
        // A failing script is reported with its output, but the path is still returned, so the
        // test goes on and fails later at the import.
        EXPECT_EQ(run.code, 0) << run.output.toStdString();
        return path;
    }
    // Counts rows straight from the cekovi table, apart from the list's filters, so it measures
    // what was actually written.
    int cekova() {
        Query q(app.SQLite3Konekcija);
        q.setSql(QStringLiteral("select count(*) from cekovi"));
        q.open();
        return q.asInt(0);
    }
    void klik() { app.Pocetna.findChild<QPushButton*>(QStringLiteral("UveziExcel"))->click(); }

    // program and prompts must stay declared above app: members are initialised in declaration
    // order, and app takes both in its constructor.
    ProgramFolder program;
    ScriptedPrompts prompts;
    Program app{program.path(), prompts};
};

// Two valid rows in different forms: a workbook date with a plain number and a unit, then a date
// string with an amount using a thousands dot and a decimal comma and no unit.
const QString dobriRedovi = QStringLiteral(
    "['Trgovina Đurđevak d.o.o.', 'P01', 'Banka Sever a.d.', 'U-1', datetime.date(2026, 5, 4), "
    "1500.5], ['Trgovina Đurđevak d.o.o.', None, 'Banka Sever a.d.', 'U-2', '05.05.2026', "
    "'2.000,00']");

TEST_F(UvozExcel, ACleanWorkbookIsImportedAndTheListsReload) {
    // The single queued name answers the file prompt that the import button opens.
    prompts.fileNames = {workbook("dobar.xlsx", dobriRedovi)};
    const int pre = cekova();
    app.Pocetna.cekovi->PopuniFilterCekova();
    const int listed = app.Pocetna.cekovi->model()->rowCount();
    // The callback receives the preview dialog when the import opens it; its click on the import
    // button leads to the confirmation question, answered by the queued true.
    prompts.dialogs.push_back([](QDialog& d) {
        auto& form = dynamic_cast<TUvozForm&>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Uvoz čekova iz Excel-a"));
        EXPECT_EQ(form.size(), QSize(850, 540));
        EXPECT_EQ(form.StatusLabel->text(),
                  QStringLiteral("Učitano redova: 2 | Ispravnih: 2 | Grešaka: 0"));
        EXPECT_TRUE(form.StatusLabel->font().bold());
        EXPECT_EQ(form.Grid->geometry(), QRect(16, 56, 810, 370));
        const QAbstractItemModel* m = form.Grid->model();
        ASSERT_EQ(m->rowCount(), 2);
        QStringList heads;
        for (int c = 0; c < m->columnCount(); ++c) {
            heads << m->headerData(c, Qt::Horizontal).toString();
        }
        EXPECT_EQ(heads, (QStringList{"Firma", "Jedinica", "Banka", "Serijski broj",
                                      "Datum dospeća", "Iznos", "Broj rata", "Status"}));
        // A workbook date cell is expected in day.month.year form with a trailing dot.
        EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("04.05.2026."));
        EXPECT_EQ(m->index(1, 3).data().toString(), QStringLiteral("U-2"));
        EXPECT_TRUE(form.UveziButton->isEnabled());
        form.UveziButton->click();
    });
    prompts.answers = {true};
    klik();
    // The first recorded box is the file prompt, so its title is checked here.
    EXPECT_EQ(prompts.shown.front().title, QStringLiteral("Izaberite Excel fajl za uvoz"));
    EXPECT_EQ(prompts.texts(QStringLiteral("question")),
              QStringList{QStringLiteral("Biće upisano 2 čekova. Nastaviti?")});
    EXPECT_EQ(prompts.lastQuestion, Prompts::Question::ConfirmYesNo);
    // Within the list's periods and filters: nothing more to say.
    EXPECT_EQ(prompts.texts(QStringLiteral("message")),
              QStringList{QStringLiteral("Čekovi su uspešno uvezeni.\r\nUpisano čekova: 2.")});
    EXPECT_EQ(cekova(), pre + 2);
    // The list model is expected to reload and gain exactly the two new rows.
    EXPECT_EQ(app.Pocetna.cekovi->model()->rowCount(), listed + 2);
}

// Three rows, one a series of six falling due next year, past the list's
// due period: every count is of cheques, the preview shows the series, and
// the list widens its periods to show all eight.
TEST_F(UvozExcel, ASeriesRowIsCountedAsItsChequesAndTheListShowsThemAll) {
    prompts.fileNames = {
        workbook("serija.xlsx",
                 QStringLiteral("['Trgovina Đurđevak d.o.o.', None, 'Banka Sever a.d.', 'S-1', "
                                "datetime.date(2027, 1, 15), 100, None], "
                                "['Trgovina Đurđevak d.o.o.', None, 'Banka Sever a.d.', 'SR0100', "
                                "datetime.date(2027, 2, 15), 2000, 6], "
                                "['Trgovina Đurđevak d.o.o.', None, 'Banka Sever a.d.', 'S-2', "
                                "datetime.date(2027, 1, 20), 300, 1]"),
                 QStringLiteral("'Firma', 'Jedinica', 'Banka', 'Serijski broj', 'Datum dospeća', "
                                "'Iznos', 'Broj rata'"))};
    const int pre = cekova();
    app.Pocetna.cekovi->PopuniFilterCekova();
    const int listed = app.Pocetna.cekovi->model()->rowCount();
    // Precondition for the widening check: the list's upper date bound must lie before the
    // earliest due date in the workbook, or nothing would need to widen.
    ASSERT_LT(app.Pocetna.cekovi->ddDO->date(), QDate(2027, 1, 15));
    prompts.dialogs.push_back([](QDialog& d) {
        auto& form = dynamic_cast<TUvozForm&>(d);
        // Three rows become eight cheques, 1 + 6 + 1: an empty Broj rata and a Broj rata of 1 each
        // count as one cheque.
        EXPECT_EQ(form.StatusLabel->text(),
                  QStringLiteral("Učitano redova: 3 | Ispravnih: 3 | Grešaka: 0 | Čekova za "
                                 "upis: 8"));
        const QAbstractItemModel* m = form.Grid->model();
        EXPECT_EQ(m->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Broj rata"));
        // The count cell is expected blank both when the workbook gave none and when it gave 1;
        // only a real series shows its count.
        EXPECT_EQ(m->index(0, 6).data().toString(), QString());
        EXPECT_EQ(m->index(1, 6).data().toString(), QStringLiteral("6"));
        EXPECT_EQ(m->index(2, 6).data().toString(), QString());
        form.UveziButton->click();
    });
    prompts.answers = {true};
    klik();
    EXPECT_EQ(prompts.texts(QStringLiteral("question")),
              QStringList{QStringLiteral("Biće upisano 8 čekova. Nastaviti?")});
    EXPECT_EQ(prompts.texts(QStringLiteral("message")),
              QStringList{QStringLiteral(
                  "Čekovi su uspešno uvezeni.\r\nUpisano čekova: 8. Period datuma u filteru "
                  "liste čekova je proširen da ih obuhvati.")});
    EXPECT_EQ(cekova(), pre + 8);
    // The last instalment falls due on 15 July 2027.
    EXPECT_EQ(app.Pocetna.cekovi->ddDO->date(), QDate(2027, 7, 15));
    const CekoviModel& lista = *app.Pocetna.cekovi->model();
    EXPECT_GE(lista.rowCount(), listed + 8);
    int uvezenih = 0;
    // Counts imported cheques in the list by serial: S- matches the two single rows and SR010 the
    // six instalments, so all eight must be visible.
    for (int r = 0; r < lista.rowCount(); ++r) {
        const QString serijski =
            lista.index(r, static_cast<int>(Cekovi::Kolona::SerBr)).data().toString();
        uvezenih += serijski.startsWith(QStringLiteral("S-")) ||
                    serijski.startsWith(QStringLiteral("SR010"));
    }
    EXPECT_EQ(uvezenih, 8);
}

// A filter the periods cannot widen is named: a serial typed in the filter
// and the unrealised-only box for realised cheques.
TEST_F(UvozExcel, AFilterThatStillHidesTheImportIsNamed) {
    prompts.fileNames = {
        workbook("realizovani.xlsx",
                 QStringLiteral("['Trgovina Đurđevak d.o.o.', None, 'Banka Sever a.d.', 'R-1', "
                                "datetime.date(2026, 5, 4), 100, 'da']"),
                 QStringLiteral("'Firma', 'Jedinica', 'Banka', 'Serijski broj', 'Datum dospeća', "
                                "'Iznos', 'Realizovano'"))};
    TCekoviStrana& strana = *app.Pocetna.cekovi;
    // These two filters are set before the import; they are what the result message below is
    // expected to name.
    strana.ser_br->setText(QStringLiteral("AB"));
    strana.Realizovani->setChecked(true);
    prompts.dialogs.push_back([](QDialog& d) { dynamic_cast<TUvozForm&>(d).UveziButton->click(); });
    prompts.answers = {true};
    klik();
    EXPECT_EQ(prompts.texts(QStringLiteral("message")),
              QStringList{QStringLiteral(
                  "Čekovi su uspešno uvezeni.\r\nUpisano čekova: 1. Na listi čekova ih može "
                  "sakriti filter: serijski broj, samo nerealizovani.")});
}

TEST_F(UvozExcel, RowsWithErrorsKeepImportShut) {
    prompts.fileNames = {workbook(
        "greske.xlsx", dobriRedovi + QStringLiteral(", ['Nepoznata', None, 'Banka Sever a.d.', "
                                                    "'U-3', datetime.date(2026, 5, 4), 'abc']"))};
    const int pre = cekova();
    prompts.dialogs.push_back([](QDialog& d) {
        auto& form = dynamic_cast<TUvozForm&>(d);
        EXPECT_EQ(form.StatusLabel->text(),
                  QStringLiteral("Učitano redova: 3 | Grešaka: 1 — uvoz nije dozvoljen dok se "
                                 "greške ne isprave."));
        EXPECT_FALSE(form.UveziButton->isEnabled());
        // Column 7 is Status; the row's error is drawn in red and repeated as the first cell's
        // tooltip, while the unreadable amount cell stays blank.
        const QModelIndex status = form.Grid->model()->index(2, 7);
        EXPECT_EQ(status.data().toString(), QStringLiteral("Neispravan iznos"));
        EXPECT_EQ(status.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        EXPECT_EQ(form.Grid->model()->index(2, 0).data(Qt::ToolTipRole).toString(),
                  QStringLiteral("Neispravan iznos"));
        EXPECT_EQ(form.Grid->model()->index(2, 5).data().toString(), QString());
        // At the dialog's size the status column shows whole; firm and bank
        // give way.
        form.show();
        QApplication::processEvents();
        const QHeaderView* h = form.Grid->horizontalHeader();
        EXPECT_LE(h->sectionViewportPosition(7) + h->sectionSize(7),
                  form.Grid->viewport()->width());
        EXPECT_GE(h->sectionSize(7),
                  form.Grid->fontMetrics().horizontalAdvance(QStringLiteral("Neispravan iznos")));
        form.OtkaziButton->click();
    });
    // No answers are queued: with import disabled no question should be asked, and cancelling
    // leaves the count unchanged.
    klik();
    EXPECT_TRUE(prompts.texts(QStringLiteral("message")).isEmpty());
    EXPECT_EQ(cekova(), pre);
}

TEST_F(UvozExcel, AFailingInsertOrANoKeepsTheWindowAndTheRegister) {
    SKIP_ON_SERVER("a fault made by an SQLite trigger");
    prompts.fileNames = {workbook("dobar.xlsx", dobriRedovi)};
    // A temporary trigger aborts the insert of the second row; the count staying at pre shows the
    // first row's insert is rolled back with it.
    app.SQLite3Konekcija.execDirect(
        QStringLiteral("create temp trigger pad before insert on cekovi when new.ser_br='U-2' "
                       "begin select raise(abort, 'disk je pun'); end"));
    const int pre = cekova();
    bool stillOpen = false;
    // The first click is answered No by the queued false and writes nothing; the second, answered
    // Yes, hits the trigger, and the form must still not be accepted afterwards.
    prompts.dialogs.push_back([&](QDialog& d) {
        auto& form = dynamic_cast<TUvozForm&>(d);
        form.UveziButton->click();  // answered No
        form.UveziButton->click();  // answered Yes; the second insert fails
        stillOpen = d.result() != QDialog::Accepted;
        EXPECT_EQ(cekova(), pre);
        form.OtkaziButton->click();
    });
    prompts.answers = {false, true};
    klik();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(
        prompts.texts(QStringLiteral("error")).front().contains(QStringLiteral("disk je pun")));
    EXPECT_TRUE(prompts.texts(QStringLiteral("message")).isEmpty());
    EXPECT_EQ(cekova(), pre);
}

TEST_F(UvozExcel, TheTemplateFromThePreview) {
    // The second name answers the save prompt; it has no extension, yet the file is read back as
    // moj-sablon.xlsx, so the extension is expected to be added.
    prompts.fileNames = {workbook("dobar.xlsx", dobriRedovi),
                         program.file(QStringLiteral("moj-sablon"))};
    prompts.dialogs.push_back([](QDialog& d) {
        dynamic_cast<TUvozForm&>(d).SablonButton->click();
        // Rejected after saving the template, so nothing is imported.
        d.reject();
    });
    klik();
    // shown[1] is the save prompt, whose text is the suggested file name.
    EXPECT_EQ(prompts.shown[1].title, QStringLiteral("Sačuvaj šablon"));
    EXPECT_EQ(QFileInfo(prompts.shown[1].text).fileName(),
              QStringLiteral("sablon-za-uvoz-cekova.xlsx"));
    EXPECT_EQ(prompts.texts(QStringLiteral("message")),
              QStringList{QStringLiteral("Šablon je sačuvan.")});
    const PythonRun read = runPython(
        QStringLiteral("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                       "print(ws.title, ws['A1'].value, ws['I2'].value)"),
        {program.file(QStringLiteral("moj-sablon.xlsx"))});
    // The template's active sheet is expected to be titled Cekovi, with the first header in A1 and
    // NE in I2.
    EXPECT_EQ(read.output, QStringLiteral("Cekovi Firma NE\n"));
}

TEST_F(UvozExcel, FilesThatCannotBeImported) {
    SKIP_ON_SERVER("the register file as a workbook");
    const QString prazan = workbook("prazan.xlsx", QString());
    // Three names for three clicks, in order: the database file, a workbook with only its header
    // row, and an empty name, which the import treats as cancelled.
    prompts.fileNames = {program.db(), prazan, QString()};
    klik();  // the database file is no workbook
    klik();  // a header and nothing under it
    klik();  // cancelled
    ASSERT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_EQ(prompts.shown[1].title, QStringLiteral("Uvoz nije moguć"));
    EXPECT_EQ(prompts.shown[1].text,
              QStringLiteral("Izabrana datoteka nije Excel radna sveska (XLSX ili XLS)."));
    EXPECT_EQ(prompts.texts(QStringLiteral("message")),
              QStringList{QStringLiteral("Excel fajl nema podatke za uvoz.")});
    EXPECT_EQ(prompts.shown.size(), 5u);  // three file prompts and two boxes
}

// The import can be stopped while it reads: nothing is written and the user
// is told so.
TEST_F(UvozExcel, StoppedWhileReadingWritesNothing) {
    prompts.fileNames.push_back(workbook("stop.xlsx", dobriRedovi));
    const int pre = cekova();
    // Queued before klik, this timer fires inside the event processing the import does while
    // reading, when the Prekini button is expected to be visible.
    QTimer::singleShot(0, [this] {
        auto* prekini = app.Pocetna.findChild<QPushButton*>(QStringLiteral("Prekini"));
        ASSERT_NE(prekini, nullptr);
        EXPECT_TRUE(prekini->isVisible());
        prekini->click();
    });
    klik();
    EXPECT_EQ(prompts.texts(QStringLiteral("information")),
              QStringList{QStringLiteral("Uvoz je prekinut; ništa nije upisano.")});
    EXPECT_EQ(cekova(), pre);
    // The reading indicator must be hidden again after the stop.
    EXPECT_FALSE(app.Pocetna.findChild<QWidget*>(QStringLiteral("ucitavanje"))->isVisible());
}

// The program's own export lacks the import's columns: the message sends
// the user to "Sačuvaj šablon", which is there beside "Uvoz Excel".
TEST_F(UvozExcel, TheTemplateIsWhereTheMessageSendsTheUser) {
    const QString izvoz = program.file(QStringLiteral("izvoz.xlsx"));
    IzvozCekova::ExportXLSX(app.SQLite3Konekcija, -1, izvoz, QDateTime::currentDateTime());
    prompts.fileNames.push_back(izvoz);
    klik();
    ASSERT_EQ(prompts.texts(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(prompts.texts(QStringLiteral("error"))[0].contains(
        QStringLiteral("Koristite dugme „Sačuvaj šablon“")));
    auto* dugme = app.Pocetna.cekovi->findChild<QPushButton*>(QStringLiteral("SacuvajSablon"));
    ASSERT_NE(dugme, nullptr);
    EXPECT_EQ(dugme->text(), QStringLiteral("Sačuvaj šablon"));
    // Clears the recorded boxes so the message check below sees only the template save.
    prompts.shown.clear();
    const QString sablon = program.file(QStringLiteral("moj-sablon"));
    prompts.fileNames.push_back(sablon);
    dugme->click();
    EXPECT_EQ(prompts.texts(QStringLiteral("message")),
              QStringList{QStringLiteral("Šablon je sačuvan.")});
    // The .xlsx extension is expected to be appended to the name given without one.
    EXPECT_TRUE(QFileInfo::exists(sablon + QStringLiteral(".xlsx")));
}

}  // namespace
