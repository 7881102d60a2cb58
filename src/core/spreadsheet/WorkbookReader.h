#pragma once

#include <QString>
#include <memory>

#include "core/spreadsheet/Sheet.h"

class Napredak;

// Reading a workbook made by Excel, LibreOffice or any writer of the two
// formats. Failures throw Error with a sentence for the user.
class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;

    // Opens XLSX or XLS, told apart by the file's first bytes, not its name.
    static std::unique_ptr<WorkbookReader> open(const QString& path);

    // The worksheets in the workbook's own order (tabs, not file names).
    virtual int sheetCount() const = 0;
    virtual Sheet readSheet(int index) = 0;

    // What an import may unpack from one file; nothing is read past it.
    static constexpr qint64 sizeLimit = 200LL * 1024 * 1024;

    // Told the rows read while a sheet is read; it may stop the reading.
    void setNapredak(Napredak* napredak) { napredak_ = napredak; }

protected:
    Napredak* napredak_ = nullptr;
};
