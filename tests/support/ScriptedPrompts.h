/*
 * Every call appends a Shown record, and each call that needs an answer pops the front of its own
 * queue, so a test queues answers in the order the program will ask. An empty queue reports a
 * gtest failure and returns the refusal value (false, nullopt or Rejected), so the program goes on
 * as if cancelled instead of waiting. File prompts differ: an empty fileNames queue yields an
 * empty name without a failure. openUrl only records the address and returns urlsOpen.
 */
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <vector>

#include "gui/common/Prompts.h"

// Prompts for tests: records every box the program shows and answers from
// scripts. A dialog is never shown: a scripted filler fills and closes it.
class ScriptedPrompts final : public Prompts {
public:
    // Record of one box; kind is set by the method that made it, and input, choice, password and
    // file boxes are recorded with kinds of those names too.
    struct Shown {
        QString kind;  // message, warning, error, information, question
        QString title;
        QString text;
        QString details = {};  // an error box's folded text
    };

    std::vector<Shown> shown;
    // Each queue is read from the front, one entry per box of its kind; a nullopt queued in
    // inputs, passwords or choices is returned as is, the same value an empty queue gives.
    std::deque<bool> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<std::optional<QString>> passwords;
    std::deque<std::optional<int>> choices;
    std::deque<QString> fileNames;
    // Each filler receives the dialog the program would show and decides its outcome by calling
    // accept, reject or setResult on it.
    std::deque<std::function<void(QDialog&)>> dialogs;
    std::vector<QUrl> openedUrls;
    bool urlsOpen = true;  // false: as on a computer with no program for them

    // With no kind, the texts of all boxes in the order shown; otherwise only those of that kind,
    // e.g. texts("question") for the questions asked.
    QStringList texts(const QString& kind = {}) const {
        QStringList out;
        for (const Shown& s : shown) {
            if (kind.isEmpty() || s.kind == kind) {
                out << s.text;
            }
        }
        return out;
    }

    void message(const QString& text) override {
        shown.push_back({QStringLiteral("message"), {}, text});
    }
    void warning(const QString& title, const QString& text) override {
        shown.push_back({QStringLiteral("warning"), title, text});
    }
    void information(const QString& title, const QString& text) override {
        shown.push_back({QStringLiteral("information"), title, text});
    }
    // The kind of the last question asked.
    Question lastQuestion = Question::WarningYesNo;

protected:
    void showError(const QString& title, const QString& text, const QString& details) override {
        shown.push_back({QStringLiteral("error"), title, text, details});
    }
    bool ask(const QString& title, const QString& text, Question kind) override {
        // Set before the queue is checked, so even an unexpected question leaves its kind for the
        // test to inspect.
        lastQuestion = kind;
        shown.push_back({QStringLiteral("question"), title, text});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

public:
    std::optional<QString> inputText(const QString& title, const QString& label,
                                     const QString&) override {
        shown.push_back({QStringLiteral("input"), title, label});
        if (inputs.empty()) {
            ADD_FAILURE() << "unexpected input box: " << label.toStdString();
            return std::nullopt;
        }
        auto answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    // Answered from `choices`; recorded as kind "choice" with its buttons
    // after the text.
    std::optional<int> choice(const QString& title, const QString& text,
                              const QStringList& buttons) override {
        // A box offering Yes and No with the text Save? is recorded as "Save? [Yes | No]", so a
        // test can check the offered buttons in the text.
        shown.push_back(
            {QStringLiteral("choice"), title,
             text + QStringLiteral(" [") + buttons.join(QStringLiteral(" | ")) + QLatin1Char(']')});
        if (choices.empty()) {
            ADD_FAILURE() << "unexpected choice: " << text.toStdString();
            return std::nullopt;
        }
        auto answer = choices.front();
        choices.pop_front();
        return answer;
    }
    // Answered from `passwords`; the typed text is not recorded.
    std::optional<QString> password(const QString& title, const QString& label) override {
        shown.push_back({QStringLiteral("password"), title, label});
        if (passwords.empty()) {
            ADD_FAILURE() << "unexpected password box: " << label.toStdString();
            return std::nullopt;
        }
        auto answer = passwords.front();
        passwords.pop_front();
        return answer;
    }
    // A file prompt is recorded with its folder or proposed path as the text.
    QString openFileName(const QString& title, const QString& folder, const QString&) override {
        return nextFile(title, folder);
    }
    QString saveFileName(const QString& title, const QString& suggested, const QString&) override {
        return nextFile(title, suggested);
    }
    int exec(QDialog& dialog) override {
        if (dialogs.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << dialog.windowTitle().toStdString();
            return QDialog::Rejected;
        }
        auto fill = std::move(dialogs.front());
        dialogs.pop_front();
        // Starts as rejected so a filler that neither accepts nor rejects leaves the dialog
        // cancelled; the filler's own accept, reject or setResult then decides.
        dialog.setResult(QDialog::Rejected);
        fill(dialog);
        return dialog.result();
    }
    bool openUrl(const QUrl& url) override {
        openedUrls.push_back(url);
        return urlsOpen;
    }

private:
    QString nextFile(const QString& title, const QString& where) {
        shown.push_back({QStringLiteral("file"), title, where});
        if (fileNames.empty()) {
            return {};
        }
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};
