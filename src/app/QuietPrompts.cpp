/*
 * Answers each prompt without a window. Every call prints one line to standard error through line
 * and returns the refusing answer: no text, no choice, no password, an empty file name, a rejected
 * dialog, or no to a question. openUrl alone reports success. line also stamps the monotonic time,
 * which lastAnsweredNs reads.
 */
#include "app/QuietPrompts.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QUrl>
#include <cstdio>

#include "core/common/Natpis.h"

// Line breaks are flattened so each box stays one line; \r\n is replaced first, so "a\r\nb"
// becomes "a b" rather than two spaces.
void QuietPrompts::line(const char* kind, const QString& title, const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "orvaks: %s: %s: %s\n", kind, title.toUtf8().constData(),
                 t.toUtf8().constData());
    // The time is stamped after the line is flushed out, as the moment the box counts as answered.
    lastAnsweredNs_ = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
}

void QuietPrompts::message(const QString& text) {
    // A message has no title, so that field is printed empty.
    line(PODATAK("poruka"), {}, text);
}

void QuietPrompts::warning(const QString& title, const QString& text) {
    line(PODATAK("upozorenje"), title, text);
}

void QuietPrompts::showError(const QString& title, const QString& text, const QString& details) {
    line(PODATAK("greška"), title,
         details.isEmpty() ? text : text + QStringLiteral("\r\n") + details);
}

void QuietPrompts::information(const QString& title, const QString& text) {
    line(PODATAK("informacija"), title, text);
}

std::optional<QString> QuietPrompts::inputText(const QString& title, const QString& label,
                                               const QString&) {
    // A null answer takes the caller's cancel path.
    line(PODATAK("unos"), title, label);
    return std::nullopt;
}

std::optional<int> QuietPrompts::choice(const QString& title, const QString& text,
                                        const QStringList&) {
    line(PODATAK("izbor"), title, text);
    return std::nullopt;
}

std::optional<QString> QuietPrompts::password(const QString& title, const QString& label) {
    line(PODATAK("lozinka"), title, label);
    return std::nullopt;
}

QString QuietPrompts::openFileName(const QString& title, const QString&, const QString&) {
    line(PODATAK("datoteka"), title, {});
    return {};
}

QString QuietPrompts::saveFileName(const QString& title, const QString&, const QString&) {
    line(PODATAK("datoteka"), title, {});
    return {};
}

// A Rejected result sends the dialog's caller down the cancel path without showing it.
int QuietPrompts::exec(QDialog& dialog) {
    line(PODATAK("prozor"), dialog.windowTitle(), {});
    return QDialog::Rejected;
}

bool QuietPrompts::openUrl(const QUrl& url) {
    // The URL is only printed; true tells the caller it opened.
    line(PODATAK("adresa"), {}, url.toString());
    return true;
}

bool QuietPrompts::ask(const QString& title, const QString& text, Question) {
    line(PODATAK("pitanje"), title, text);
    return false;
}
