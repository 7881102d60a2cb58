#pragma once

#include "gui/common/Prompts.h"

class QWidget;

// The real prompts: Qt's message boxes and dialogs over the main window.
class QtPrompts final : public Prompts {
public:
    void setParentWindow(QWidget* parent) { parent_ = parent; }

    void message(const QString& text) override;
    void warning(const QString& title, const QString& text) override;
    void error(const QString& title, const QString& text) override;
    void information(const QString& title, const QString& text) override;
    std::optional<QString> inputText(const QString& title, const QString& label,
                                     const QString& initial) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggested,
                         const QString& filter) override;
    int exec(QDialog& dialog) override;
    void openUrl(const QUrl& url) override;

protected:
    bool ask(const QString& title, const QString& text, Question kind) override;

private:
    QWidget* parent_ = nullptr;
};
