#pragma once

#include <QByteArray>
#include <QString>

// Sends bytes to a printer unchanged, one print job per call: the matrix
// payment orders. An interface, so the printing command is tested without
// a print system and the print system against a real queue.
class RawPrinter {
public:
    virtual ~RawPrinter() = default;
    // Throws an Error naming the printer when it is missing, stopped or
    // refuses the job.
    virtual void print(const QString& printer, const QByteArray& bytes, const QString& title) = 0;
};
