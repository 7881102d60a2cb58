/*
 * Collects CSV bytes in a buffer and hands them to the ReplacingFile a chunk at a time. The
 * constructor writes the BOM and the sep line, then header, field and text append to the current
 * row. endRow closes the row and writes the buffer out once it reaches 256 KiB. finish writes what
 * remains and replaces the target, so it comes last.
 */
#include "core/exchange/CsvWriter.h"

namespace {
constexpr qsizetype bufferSize = 256 * 1024;
}

CsvWriter::CsvWriter(const QString& target) : file_(target) {
    buffer_.reserve(bufferSize + 4096);
    buffer_ += "\xEF\xBB\xBF";
    buffer_ += "sep=;\r\n";
}

void CsvWriter::header(const QStringList& captions) {
    buffer_ += captions.join(QLatin1Char(';')).toUtf8();
    buffer_ += "\r\n";
}

void CsvWriter::field(QByteArrayView value) {
    if (rowStarted_) {
        buffer_ += ';';
    }
    rowStarted_ = true;
    buffer_ += '"';
    // Each quote is copied and followed by a second one, so a"b becomes "a""b".
    for (qsizetype quote = value.indexOf('"'); quote >= 0; quote = value.indexOf('"')) {
        buffer_.append(value.first(quote + 1)).append('"');
        value = value.sliced(quote + 1);
    }
    buffer_.append(value).append('"');
}

void CsvWriter::text(QByteArrayView value) {
    if (!value.isEmpty() && QByteArrayView("=+-@\t\r").contains(value.front())) {
        QByteArray safe("'");
        safe.append(value);
        field(safe);
        return;
    }
    field(value);
}

void CsvWriter::endRow() {
    buffer_ += "\r\n";
    rowStarted_ = false;
    flushIfFull();
}

void CsvWriter::flushIfFull() {
    if (buffer_.size() >= bufferSize) {
        file_.write(buffer_);
        buffer_.clear();
    }
}

void CsvWriter::finish() {
    file_.write(buffer_);
    buffer_.clear();
    file_.replaceTarget();
}
