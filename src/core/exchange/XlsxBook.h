#pragma once

#include <xlsxwriter.h>

#include <QDateTime>
#include <QString>

#include "core/common/ReplacingFile.h"

// A workbook written with libxlsxwriter into a temporary file beside its
// target: finish() closes it, checks libxlsxwriter's answer and renames it
// over the target; a workbook left unfinished is closed and removed.
class XlsxBook {
public:
    // constantMemory: rows go to the file as they are written. created, when
    // valid, is the workbook's creation time (else the clock's at writing).
    explicit XlsxBook(const QString& target, bool constantMemory = false,
                      const QDateTime& created = {});
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    lxw_workbook* get() const { return book_; }
    lxw_format* numberFormat(const char* pattern);
    void finish();
    // A failure of libxlsxwriter as the user reads it: a Serbian sentence,
    // the library's own words after it.
    static void check(lxw_error error);

private:
    ReplacingFile temp_;
    lxw_workbook* book_ = nullptr;
};
