#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "core/common/ReplacingFile.h"

// A CSV file as the spreadsheets of our users read it: UTF-8 with a BOM,
// "sep=;" first, fields in double quotes (quotes doubled), CR LF after every
// line. Rows go to the file as they come, a buffer at a time, so an export
// of a million rows does not sit in memory; the file replaces its target
// only when finished (ReplacingFile).
class CsvWriter {
public:
    explicit CsvWriter(const QString& target);

    // The header line: the captions as they are, joined with ";".
    void header(const QStringList& captions);
    // A field as it is (an amount, a date, a fixed word).
    void field(QByteArrayView value);
    // A text typed by someone: one that a spreadsheet would take for a
    // formula (it starts with =, +, -, @, a tab or a carriage return) gets a
    // leading apostrophe, so opening the file runs nothing.
    void text(QByteArrayView value);
    void endRow();
    void finish();

private:
    void flushIfFull();

    ReplacingFile file_;
    QByteArray buffer_;
    bool rowStarted_ = false;
};
