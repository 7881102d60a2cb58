#pragma once

#include "gui/common/Prompts.h"

// Prompts for a run nobody watches (the start-up benchmark): every box is
// one line on standard error, every question answered no, every dialog
// cancelled, so the run never waits for a click.
class QuietPrompts final : public Prompts {
public:
    void message(const QString& text) override;
    void warning(const QString& title, const QString& text) override;
    void information(const QString& title, const QString& text) override;
    std::optional<QString> inputText(const QString& title, const QString& label,
                                     const QString& initial) override;
    std::optional<int> choice(const QString& title, const QString& text,
                              const QStringList& buttons) override;
    std::optional<QString> password(const QString& title, const QString& label) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggested,
                         const QString& filter) override;
    int exec(QDialog& dialog) override;
    bool openUrl(const QUrl& url) override;

    // When the last box was answered (CLOCK_MONOTONIC nanoseconds), 0 if
    // none was: a benchmark times what follows the due-date warning's OK.
    qint64 lastAnsweredNs() const { return lastAnsweredNs_; }

protected:
    void showError(const QString& title, const QString& text, const QString& details) override;
    bool ask(const QString& title, const QString& text, Question kind) override;

private:
    void line(const char* kind, const QString& title, const QString& text);

    qint64 lastAnsweredNs_ = 0;
};
