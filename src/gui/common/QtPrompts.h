#pragma once

#include <functional>

#include "gui/common/Prompts.h"

class QFileDialog;
class QWidget;

// The real prompts: Qt's message boxes and dialogs over the main window.
class QtPrompts final : public Prompts {
public:
    void setParentWindow(QWidget* parent) { parent_ = parent; }
    // Run before any box or dialog shows: the start-up screen gives way.
    void setBeforeShowing(std::function<void()> hook) { beforeShowing_ = std::move(hook); }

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

protected:
    void showError(const QString& title, const QString& text, const QString& details) override;
    bool ask(const QString& title, const QString& text, Question kind) override;

private:
    void beforeShowing();
    // Qt's own file dialog: file types in Latin (the system's type names
    // for "sr" are Cyrillic) and columns as wide as their texts.
    QString fileName(QFileDialog& dialog);

    QWidget* parent_ = nullptr;
    std::function<void()> beforeShowing_;
};
