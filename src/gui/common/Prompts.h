#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QUrl;

// Every message box, question, input box, file dialog and modal window of
// the program goes through here, so tests can script the answers.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A plain message box without title or icon.
    virtual void message(const QString& text) = 0;
    virtual void warning(const QString& title, const QString& text) = 0;
    // details: words that are not the program's own (a server's text),
    // shown only when the user unfolds them.
    void error(const QString& title, const QString& text, const QString& details = {}) {
        showError(title, text, details);
    }
    virtual void information(const QString& title, const QString& text) = 0;
    // The icon and buttons of a question.
    enum class Question {
        WarningYesNo,  // deletions and replacements
        WarningOkNo,   // confirmed with OK
        ConfirmYesNo,  // a plain confirmation
    };
    // True only for the confirming button (Yes or OK).
    bool question(const QString& title, const QString& text,
                  Question kind = Question::WarningYesNo) {
        return ask(title, text, kind);
    }
    virtual std::optional<QString> inputText(const QString& title, const QString& label,
                                             const QString& initial) = 0;
    // One of several buttons, each a whole answer; the index of the one
    // pressed, or none when the box is closed.
    virtual std::optional<int> choice(const QString& title, const QString& text,
                                      const QStringList& buttons) = 0;
    // A password, typed unseen; none when cancelled. Nothing keeps it.
    virtual std::optional<QString> password(const QString& title, const QString& label) = 0;
    // Empty when the user cancels.
    virtual QString openFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
    // Shows a dialog modally; returns its result code.
    virtual int exec(QDialog& dialog) = 0;
    // Hands a document or web address to the desktop; false when nothing
    // on this computer opens it.
    virtual bool openUrl(const QUrl& url) = 0;

protected:
    virtual void showError(const QString& title, const QString& text, const QString& details) = 0;
    virtual bool ask(const QString& title, const QString& text, Question kind) = 0;
};
