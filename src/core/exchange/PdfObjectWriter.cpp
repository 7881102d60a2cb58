/*
 * Buffers a PDF's bytes and writes them to the device in chunks of about a megabyte, recording
 * each object's offset at begin() so that finish() can write the cross-reference table and
 * trailer. position() adds the buffered bytes to those written, so offsets are right before any
 * flush. Each object goes begin(), raw()/decimal(), end(); finish() comes once, last.
 */
#include "core/exchange/PdfObjectWriter.h"

#include <QFileDevice>
#include <QIODevice>
#include <array>
#include <charconv>

#include "core/common/Error.h"

namespace {

constexpr qsizetype chunk = 1024 * 1024;
const QByteArray crlf("\r\n");

QByteArray number(long long n) {
    return QByteArray::number(n);
}

}  // namespace

PdfObjectWriter::PdfObjectWriter(QIODevice& device, int objects)
    : device_(device),
      file_(qobject_cast<QFileDevice*>(&device)),
      sync_(file_ ? file_->handle() : -1),
      offsets_(static_cast<std::size_t>(objects) + 1, 0) {
    buffer_.reserve(chunk + 64 * 1024);
}

void PdfObjectWriter::raw(QByteArrayView bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= chunk) {
        flush();
    }
}

void PdfObjectWriter::PdfObject(int n, QByteArrayView body) {
    begin(n);
    raw(body);
    end();
}

void PdfObjectWriter::begin(int n) {
    // The offset is taken before the header. offsets_ has objects + 1 entries, so n must lie from
    // 1 to objects.
    offsets_[static_cast<std::size_t>(n)] = position();
    decimal(n);
    raw(" 0 obj\r\n");
}

void PdfObjectWriter::decimal(long long n) {
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    raw(QByteArrayView(digits.data(), end - digits.data()));
}

void PdfObjectWriter::end() {
    raw("\r\nendobj\r\n");
}

void PdfObjectWriter::finish() {
    const qint64 xref = position();
    const auto entries = static_cast<int>(offsets_.size());
    // The count includes object 0: a writer made for 5 objects writes "0 6".
    raw("xref" + crlf + "0 " + number(entries) + crlf);
    raw("0000000000 65535 f" + crlf);
    for (std::size_t n = 1; n < offsets_.size(); ++n) {
        // Each offset is padded to ten digits, e.g. 1234 becomes 0000001234.
        raw(QByteArray::number(offsets_[n]).rightJustified(10, '0') + " 00000 n" + crlf);
    }
    raw("trailer" + crlf + "<< /Size " + number(entries) + " /Root 1 0 R >>" + crlf);
    raw("startxref" + crlf + number(xref) + crlf + "%%EOF" + crlf);
    flush();
}

qint64 PdfObjectWriter::position() const {
    return written_ + buffer_.size();
}

void PdfObjectWriter::flush() {
    // A short write throws; written_ only grows after a whole chunk is written.
    if (device_.write(buffer_) != buffer_.size()) {
        throw Error(device_.errorString());
    }
    written_ += buffer_.size();
    // The buffer keeps its room for the next chunk.
    buffer_.resize(0);
    if (file_) {
        // Qt's own buffer to the descriptor, so the sync sees these bytes.
        file_->flush();
        sync_.written(written_);
    }
}
