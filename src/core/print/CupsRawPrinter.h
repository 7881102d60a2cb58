#pragma once

#include "core/print/RawPrinter.h"

// Raw jobs through CUPS (libcups): the bytes reach the printer as they are.
class CupsRawPrinter final : public RawPrinter {
public:
    void print(const QString& printer, const QByteArray& bytes, const QString& title) override;
};
