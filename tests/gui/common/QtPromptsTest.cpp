/*
 * Drives the real QtPrompts dialogs and the date field under a running QApplication. The tests
 * check that Qt's own button and label texts appear in Serbian, that the file dialog's type column
 * follows the interface's script and its size column fits, and that Pismo transliterates letter
 * for letter. Each prompt blocks in a modal loop, so whenModal queues its inspection before the
 * prompt is called. The queued timer fires inside that loop, inspects the active modal widget and
 * closes it, which makes the prompt return its cancel value.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "core/common/Pismo.h"
#include "gui/app/Prevodi.h"
#include "gui/common/DateField.h"
#include "gui/common/QtPrompts.h"

#include <QCalendarWidget>

namespace {

// Runs `inspect` on the modal window a prompt opens and then closes it; a
// watchdog closes it too should the inspection fail.
void whenModal(const std::function<void(QWidget*)>& inspect) {
    // A zero-delay timer runs only once control reaches an event loop, here the modal loop the
    // prompt starts, so the dialog already exists when this fires.
    QTimer::singleShot(0, [inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        inspect(modal);
        modal->close();
    });
    // If an assertion inside the inspection returns early, the dialog stays open; this second
    // timer closes whatever modal is still up after five seconds so the test cannot hang.
    QTimer::singleShot(5000, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
}

QStringList buttonTexts(QWidget* dialog) {
    QStringList texts;
    for (const QPushButton* b : dialog->findChildren<QPushButton*>()) {
        texts << b->text();
    }
    // Sorted so the comparisons do not depend on the order in which the buttons were created.
    texts.sort();
    return texts;
}

TEST(QtPrompts, QtsOwnTextsAreSerbian) {
    QtPrompts prompts;
    whenModal([](QWidget* box) {
        EXPECT_EQ(buttonTexts(box), (QStringList{"&Da", "&Ne"}));
        EXPECT_EQ(qobject_cast<QMessageBox*>(box)->icon(), QMessageBox::Warning);
    });
    // Closing the box without pressing a button is expected to make question return false.
    EXPECT_FALSE(prompts.question(QStringLiteral("Provera"),
                                  QStringLiteral("Sigurno želite obrisati selektovanu stavku?")));
    whenModal([](QWidget* box) { EXPECT_EQ(buttonTexts(box), (QStringList{"&Ne", "U redu"})); });
    prompts.question(QStringLiteral("Provera"), QStringLiteral("Sigurno?"),
                     Prompts::Question::WarningOkNo);
    whenModal([](QWidget* box) { EXPECT_EQ(buttonTexts(box), (QStringList{"U redu"})); });
    prompts.message(QStringLiteral("Šablon je sačuvan."));
    // Cancel is "Otkaži" here too, as in every other window of the program.
    whenModal([](QWidget* box) {
        EXPECT_EQ(buttonTexts(box), (QStringList{"Jedan", "Otkaži", "Sve"}));
    });
    // Closing the choice box counts as cancel, so no choice comes back.
    EXPECT_EQ(prompts.choice(QStringLiteral("Brisanje"), QStringLiteral("Šta obrisati?"),
                             {QStringLiteral("Jedan"), QStringLiteral("Sve")}),
              std::nullopt);
    whenModal([](QWidget* box) { EXPECT_EQ(buttonTexts(box), (QStringList{"Otkaži", "U redu"})); });
    EXPECT_EQ(
        prompts.inputText(QStringLiteral("Broj kopija"),
                          QStringLiteral("Unesite broj kopija virmana:"), QStringLiteral("2")),
        std::nullopt);
    whenModal([](QWidget* dialog) {
        const auto* label = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("&Naziv datoteke:"));
        const auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Otvori"));
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Otkaži"));
    });
    // Closing the file dialog is expected to return an empty path.
    EXPECT_EQ(prompts.openFileName(QStringLiteral("Izaberite rezervnu kopiju baze"),
                                   QDir::tempPath(), QStringLiteral("SQLite baza (*.db)")),
              QString());
}

TEST(DateField, TheCalendarSpeaksSerbianInLatinLetters) {
    QWidget parent;
    QDateEdit* field = makeDateField(&parent, QStringLiteral("d"));
    const QLocale shown = field->calendarWidget()->locale();
    EXPECT_EQ(shown.language(), QLocale::Serbian);
    EXPECT_EQ(shown.script(), QLocale::LatinScript);
    // Qt numbers months from 1, so 3 is March.
    EXPECT_EQ(shown.monthName(3), QStringLiteral("mart"));
    EXPECT_EQ(field->calendarWidget()->firstDayOfWeek(), Qt::Monday);
}

// The file dialog names file types in Latin letters and shows its columns
// whole.
TEST(QtPrompts, FileTypesInLatinAndColumnsThatFit) {
    QTemporaryDir folder;
    for (const char* name : {"izvestaj.pdf", "cekovi.xlsx", "lista.csv"}) {
        QFile f(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Files of some size give the size column a value of several characters to measure against
        // the section's width below.
        f.write(QByteArray(26800, 'x'));
    }
    QtPrompts prompts;
    bool before = false;
    // The hook must run before the dialog appears; the flag checked after the call proves it did.
    prompts.setBeforeShowing([&before] { before = true; });
    whenModal([&folder](QWidget* dialog) {
        auto* tree = dialog->findChild<QTreeView*>();
        ASSERT_NE(tree, nullptr);
        const auto* model = qobject_cast<const QFileSystemModel*>(tree->model());
        ASSERT_NE(model, nullptr);
        // QFileSystemModel fills a directory asynchronously, so events are pumped until all three
        // files are listed before their columns are read.
        while (model->rowCount(model->index(folder.path())) < 3) {
            QApplication::processEvents();
        }
        const QModelIndex pdf = model->index(folder.filePath(QStringLiteral("izvestaj.pdf")));
        // In the file model, column 2 holds the type and column 1 the size.
        const QString type = pdf.siblingAtColumn(2).data().toString();
        EXPECT_FALSE(type.isEmpty());
        for (const QChar c : type) {
            EXPECT_FALSE(c.script() == QChar::Script_Cyrillic) << type.toStdString();
        }
        const QString size = pdf.siblingAtColumn(1).data().toString();
        EXPECT_GE(tree->header()->sectionSize(1), tree->fontMetrics().horizontalAdvance(size))
            << size.toStdString();
    });
    prompts.openFileName(QStringLiteral("Izaberite"), folder.path(), QStringLiteral("Svi (*)"));
    EXPECT_TRUE(before);
}

// The type column in the interface's script, a folder's included, and a
// maker's name as the maker writes it; Alt and the Latin letter answer a
// Cyrillic question.
TEST(QtPrompts, TheCyrillicInterfacesFileTypesAndAnswers) {
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("arhiva"));
    QFile pdf(folder.filePath(QStringLiteral("izvestaj.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    Prevodi prevodi;
    // Switches the interface to Cyrillic for the rest of the test, so both the file dialog and the
    // question box below run under it.
    prevodi.postaviCirilicu();
    QtPrompts prompts;
    QStringList types;
    whenModal([&folder, &types](QWidget* dialog) {
        auto* tree = dialog->findChild<QTreeView*>();
        ASSERT_NE(tree, nullptr);
        const auto* model = qobject_cast<const QFileSystemModel*>(tree->model());
        ASSERT_NE(model, nullptr);
        while (model->rowCount(model->index(folder.path())) < 2) {
            QApplication::processEvents();
        }
        for (const char* name : {"arhiva", "izvestaj.pdf"}) {
            types << model->index(folder.filePath(QLatin1String(name)))
                         .siblingAtColumn(2)
                         .data()
                         .toString();
        }
    });
    prompts.openFileName(QStringLiteral("Izaberite"), folder.path(), QStringLiteral("Svi (*)"));
    ASSERT_EQ(types.size(), 2);
    for (const QString& type : types) {
        // Transliterating to Cyrillic must leave the text unchanged, so no Latin letters that have
        // Cyrillic counterparts may remain.
        EXPECT_EQ(Pismo::uCirilicu(type), type) << type.toStdString();
        EXPECT_FALSE(type.contains(QStringLiteral("Folder"))) << type.toStdString();
    }
    bool yes = false;
    whenModal([](QWidget* box) {
        // The key click is sent to the box, but its shortcut only fires when the box is the active
        // window, hence this call first.
        QApplication::setActiveWindow(box);
        // Alt with the Latin letter D must trigger the Yes button even though the question is
        // asked in Cyrillic.
        QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    });
    yes = prompts.question(QStringLiteral("Провера"), QStringLiteral("Обрисати?"));
    EXPECT_TRUE(yes);
}

TEST(Pismo, CyrillicToLatinLetterForLetter) {
    const std::pair<const char*, const char*> cases[] = {
        {"Житопромет", "Žitopromet"},
        {"ЉУБОВИЈА", "LJUBOVIJA"},
        {"Љиг", "Ljig"},
        {"Џеп", "Džep"},
        {"ЂУРЂЕВАК", "ĐURĐEVAK"},
        {"ПДФ документ", "PDF dokument"},
        {"Ćevap 12 — ok", "Ćevap 12 — ok"},
        {"Њ", "Nj"},
    };
    // Each pair checks one rule: letters such as Љ, Њ and Џ become two Latin letters whose case
    // follows the word, and text already in Latin passes through unchanged.
    for (const auto& [cyrillic, latin] : cases) {
        EXPECT_EQ(Pismo::uLatinicu(QString::fromUtf8(cyrillic)), QString::fromUtf8(latin));
    }
}

}  // namespace
