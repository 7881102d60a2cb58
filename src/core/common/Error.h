#pragma once

#include <QString>
#include <stdexcept>

// The program's exception: a message for the user, carried as UTF-8 so that
// what() stays usable where only std::exception is known.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString text() const { return QString::fromUtf8(what()); }
};
