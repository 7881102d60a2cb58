#include "gui/common/QtPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

void QtPrompts::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    parent_);
    box.exec();
}

void QtPrompts::warning(const QString& title, const QString& text) {
    QMessageBox::warning(parent_, title, text);
}

void QtPrompts::error(const QString& title, const QString& text) {
    QMessageBox::critical(parent_, title, text);
}

void QtPrompts::information(const QString& title, const QString& text) {
    QMessageBox::information(parent_, title, text);
}

bool QtPrompts::ask(const QString& title, const QString& text, Question kind) {
    const QMessageBox::StandardButton confirm =
        kind == Question::WarningOkNo ? QMessageBox::Ok : QMessageBox::Yes;
    QMessageBox box(kind == Question::ConfirmYesNo ? QMessageBox::Question : QMessageBox::Warning,
                    title, text, confirm | QMessageBox::No, parent_);
    // A stray Enter must not delete anything.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == confirm;
}

std::optional<QString> QtPrompts::inputText(const QString& title, const QString& label,
                                            const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, title, label, QLineEdit::Normal, initial, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QString QtPrompts::openFileName(const QString& title, const QString& folder,
                                const QString& filter) {
    return QFileDialog::getOpenFileName(parent_, title, folder, filter);
}

QString QtPrompts::saveFileName(const QString& title, const QString& suggested,
                                const QString& filter) {
    return QFileDialog::getSaveFileName(parent_, title, suggested, filter);
}

int QtPrompts::exec(QDialog& dialog) {
    return dialog.exec();
}

void QtPrompts::openUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}
