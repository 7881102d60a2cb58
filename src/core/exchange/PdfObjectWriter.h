#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

#include "core/common/BackgroundSync.h"

class QFileDevice;
class QIODevice;

// The objects of a PDF file written to a device as they are made, their
// offsets kept for the cross-reference table written at the end: a large
// document never sits whole in memory. The caller numbers the objects from 1
// and writes each once; object 1 is the catalogue.
class PdfObjectWriter {
public:
    // objects: the highest object number the file will have.
    PdfObjectWriter(QIODevice& device, int objects);

    // Bytes as they are; a failed write throws.
    void raw(QByteArrayView bytes);
    // An integer in decimal, without a byte array of its own (a large
    // document writes a few for every page).
    void decimal(long long n);
    // Object n with its whole body.
    void PdfObject(int n, QByteArrayView body);
    // An object written in parts: its header, then raw(), then end().
    void begin(int n);
    void end();
    // The cross-reference table and the trailer.
    void finish();

private:
    qint64 position() const;
    void flush();

    QIODevice& device_;
    QFileDevice* file_;  // the device when it is a file
    // A large file is made durable as it grows (the end's sync is short).
    BackgroundSync sync_;
    QByteArray buffer_;
    qint64 written_ = 0;
    std::vector<qint64> offsets_;
};
