#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Failed comparisons of texts print the text, not its UTF-16 code units.
// Given to every test source with -include (tests/CMakeLists.txt).
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
