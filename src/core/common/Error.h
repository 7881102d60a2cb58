#pragma once

#include <QString>
#include <stdexcept>
#include <string>

// The program's exception: a message for the user, carried as UTF-8 so that
// what() stays usable where only std::exception is known. A message may rest
// on words that are not the program's own (a server's English text): those
// are its detail, for a box's details and for logs, never the sentence.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    Error(const QString& message, const QString& detail)
        : std::runtime_error(message.toStdString()), detail_(detail.toStdString()) {}

    QString text() const { return QString::fromUtf8(what()); }
    QString detail() const { return QString::fromStdString(detail_); }
    // The message, and under it the detail when there is one: for a
    // command line and a log, where there is no box to unfold.
    QString fullText() const {
        return detail_.empty() ? text() : text() + QStringLiteral("\r\n") + detail();
    }

private:
    std::string detail_;
};
