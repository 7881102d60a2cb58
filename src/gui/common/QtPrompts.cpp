/*
 * Implements Prompts with modal Qt message boxes, input dialogs and file dialogs, each parented to
 * the window given to setParentWindow. Every method that opens a box or dialog first calls
 * beforeShowing, which runs the stored hook when one is set. openFileName and saveFileName build a
 * QFileDialog and pass it to fileName, which switches it to Qt's own widget dialog and sets it up
 * before running it. ask and choice add Alt shortcuts with Latin letters through
 * addLatinMnemonics. On Unix desktops other than macOS, openUrl asks xdg-mime for a default
 * handler before it hands the URL to QDesktopServices.
 */
#include "gui/common/QtPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QUrl>

#include "core/common/Natpis.h"
#include "core/common/Pismo.h"
#include "gui/common/SrpskiLocale.h"

void QtPrompts::message(const QString& text) {
    beforeShowing();
    // The box is built directly so that it can have no icon; its title is the application's name,
    // and exec blocks until Ok is pressed or the window is closed.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    parent_);
    box.exec();
}

void QtPrompts::warning(const QString& title, const QString& text) {
    beforeShowing();
    // A null parent_, the default before setParentWindow, gives a top-level box.
    QMessageBox::warning(parent_, title, text);
}

void QtPrompts::showError(const QString& title, const QString& text, const QString& details) {
    beforeShowing();
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent_);
    // Folded away under "Prikaži detalje…": the clerk reads the sentence,
    // an administrator the server's own words.
    box.setDetailedText(details);
    // The result of exec is ignored because the box has only Ok.
    box.exec();
}

void QtPrompts::information(const QString& title, const QString& text) {
    beforeShowing();
    QMessageBox::information(parent_, title, text);
}

namespace {

// "&Да" answers Alt+Д, which a Latin keyboard layout cannot type: the button
// takes Alt and the Latin letter as well (Alt+D).
void addLatinMnemonics(QWidget* box) {
    // Only buttons that already exist are found, so this must run after the box has all its
    // buttons.
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        const QString text = button->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        // Skips a button with no '&', with '&' as its last character, or with a mnemonic letter
        // that is not Cyrillic; for "&Да", amp is 0 and text[1] is 'Д', so that button goes on.
        if (amp < 0 || amp + 1 >= text.size() || text[amp + 1].script() != QChar::Script_Cyrillic) {
            continue;
        }
        // Only the one letter after '&' is converted and uppercased. An empty result, or a first
        // character outside A–Z, skips the button, and only latin[0] is used.
        const QString latin = Pismo::uLatinicu(text.mid(amp + 1, 1)).toUpper();
        if (latin.isEmpty() || latin[0].unicode() < u'A' || latin[0].unicode() > u'Z') {
            continue;
        }
        // Qt::Key values for A–Z equal their uppercase ASCII codes, so the character code is cast
        // to Qt::Key directly. The shortcut is a child of the box and goes away with it.
        auto* shortcut =
            new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier,
                                                       static_cast<Qt::Key>(latin[0].unicode()))),
                          box);
        // Activating the shortcut clicks the button, as the button's own Cyrillic mnemonic would.
        QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
}

}  // namespace

bool QtPrompts::ask(const QString& title, const QString& text, Question kind) {
    beforeShowing();
    // WarningOkNo pairs Ok with No; every other kind pairs Yes with No.
    const QMessageBox::StandardButton confirm =
        kind == Question::WarningOkNo ? QMessageBox::Ok : QMessageBox::Yes;
    // Only ConfirmYesNo gets the question icon; any other kind shows the warning icon.
    QMessageBox box(kind == Question::ConfirmYesNo ? QMessageBox::Question : QMessageBox::Warning,
                    title, text, confirm | QMessageBox::No, parent_);
    // A stray Enter must not delete anything.
    box.setDefaultButton(QMessageBox::No);
    addLatinMnemonics(&box);
    // Returns true only when the confirm button closed the box; No, Escape or closing the window
    // give false.
    return box.exec() == confirm;
}

std::optional<QString> QtPrompts::inputText(const QString& title, const QString& label,
                                            const QString& initial) {
    beforeShowing();
    // getText leaves ok false on cancel, which tells a cancel apart from an accepted empty text.
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, title, label, QLineEdit::Normal, initial, &ok);
    // Returns nullopt only on cancel; an accepted empty entry comes back as an empty QString
    // inside the optional.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<int> QtPrompts::choice(const QString& title, const QString& text,
                                     const QStringList& buttons) {
    beforeShowing();
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent_);
    // Holds the added buttons in order, so the clicked button maps back to its index.
    std::vector<QAbstractButton*> pressed;
    for (const QString& b : buttons) {
        pressed.push_back(box.addButton(b, QMessageBox::AcceptRole));
    }
    // Cancel is the only way out without a choice; with an empty buttons list it is the only
    // button.
    box.addButton(QMessageBox::Cancel)->setText(ui("Otkaži"));
    addLatinMnemonics(&box);
    box.exec();
    // With buttons {"A", "B"}, a click on B returns 1. Cancel or closing the box matches no entry
    // and gives nullopt.
    for (size_t i = 0; i < pressed.size(); ++i) {
        if (box.clickedButton() == pressed[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<QString> QtPrompts::password(const QString& title, const QString& label) {
    beforeShowing();
    bool ok = false;
    // Password mode masks the typed characters, and the field starts empty.
    const QString text =
        QInputDialog::getText(parent_, title, label, QLineEdit::Password, QString(), &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

namespace {

// File types in the interface's script. The system's names for "sr" are
// Cyrillic and Qt's own "Folder" is English; the system also spells some
// makers' names out in Cyrillic letters ("СКуЛајт3"), which stay as the
// maker writes them.
class TypesInTheInterfacesScript final : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        const QString system = QFileIconProvider::type(info);
        // The system's type name goes through Pismo::uCirilicu or Pismo::uLatinicu, depending on
        // srpskiLocale's script.
        QString t = srpskiLocale().script() == QLocale::CyrillicScript ? Pismo::uCirilicu(system)
                                                                       : Pismo::uLatinicu(system);
        // Both spellings are replaced, so the result reads SQLite whichever script was chosen, and
        // a trailing "3" is kept.
        for (const char16_t* spelled : {u"СКуЛајт", u"SKuLajt"}) {
            t.replace(QString::fromUtf16(spelled), QStringLiteral("SQLite"));
        }
        return t;
    }
};

}  // namespace

void QtPrompts::beforeShowing() {
    // An empty std::function is skipped, since calling it would throw std::bad_function_call.
    if (beforeShowing_) {
        beforeShowing_();
    }
}

QString QtPrompts::fileName(QFileDialog& dialog) {
    beforeShowing();
    // types must stay alive while the dialog runs; both end with this call.
    TypesInTheInterfacesScript types;
    // The icon provider and the header settings below only reach Qt's widget dialog, not a native
    // one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&types);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(760, 460);
    // When no tree view is found among the dialog's children, the columns keep Qt's own sizing.
    if (auto* tree = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    // Returns the first selected path on accept. A cancel or an empty selection returns an empty
    // QString, which callers treat as no choice.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

QString QtPrompts::openFileName(const QString& title, const QString& folder,
                                const QString& filter) {
    QFileDialog dialog(parent_, title, folder, filter);
    // ExistingFile accepts only a single file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return fileName(dialog);
}

QString QtPrompts::saveFileName(const QString& title, const QString& suggested,
                                const QString& filter) {
    QFileDialog dialog(parent_, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile also accepts a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    return fileName(dialog);
}

int QtPrompts::exec(QDialog& dialog) {
    beforeShowing();
    // Returns the dialog's result code, e.g. QDialog::Accepted.
    return dialog.exec();
}

bool QtPrompts::openUrl(const QUrl& url) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // xdg-open starts and then finds nothing to open the file with, which it
    // says on standard error only: the desktop is asked first.
    const QString vrsta = url.isLocalFile()
                              ? QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name()
                              : QStringLiteral("x-scheme-handler/") + url.scheme();
    // The query runs synchronously; waitForFinished(-1) waits with no timeout.
    QProcess upit;
    upit.start(QStringLiteral("xdg-mime"),
               {QStringLiteral("query"), QStringLiteral("default"), vrsta});
    // Returns false only when xdg-mime started, finished and printed nothing. If it cannot start
    // or does not finish, the URL still goes to QDesktopServices.
    if (upit.waitForStarted() && upit.waitForFinished(-1) &&
        upit.readAllStandardOutput().trimmed().isEmpty()) {
        return false;
    }
#endif
    // On other platforms, or once a handler was found, the result of QDesktopServices is returned.
    return QDesktopServices::openUrl(url);
}
