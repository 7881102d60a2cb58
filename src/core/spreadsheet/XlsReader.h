#pragma once

#include "core/spreadsheet/WorkbookReader.h"

// The older binary workbooks (.xls, BIFF) through libfreexl, which hands
// dates over as their own cell types.
class XlsReader final : public WorkbookReader {
public:
    explicit XlsReader(const QString& path);
    ~XlsReader() override;
    XlsReader(const XlsReader&) = delete;
    XlsReader& operator=(const XlsReader&) = delete;

    int sheetCount() const override;
    Sheet readSheet(int index) override;

private:
    const void* handle_ = nullptr;
    unsigned sheets_ = 0;
};
