#pragma once

#include <QString>

#include "core/spreadsheet/WorkbookReader.h"

// The older binary workbooks (.xls, BIFF) through libfreexl, which hands
// dates over as their own cell types.
//
// libfreexl reads past its own buffers on some damaged files (found by
// fuzzing: a stack read of tens of kilobytes inside freexl_open). On POSIX
// systems every call into it therefore runs in a child process that hands
// back plain values through a pipe: a file that upsets the library ends as
// "damaged", never as a crash of the program or garbage in its memory.
class XlsReader final : public WorkbookReader {
public:
    explicit XlsReader(const QString& path);

    int sheetCount() const override;
    Sheet readSheet(int index) override;

private:
    QString path_;
    unsigned sheets_ = 0;
};
