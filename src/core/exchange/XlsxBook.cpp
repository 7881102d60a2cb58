/*
 * Wraps a libxlsxwriter workbook that writes into a ReplacingFile's temporary path. The
 * constructor opens it, finish() closes it and replaces the target only when the close succeeds,
 * and the destructor closes a workbook that never reached finish().
 */
#include "core/exchange/XlsxBook.h"

#include <QFile>

#include "core/common/Error.h"
#include "core/common/Natpis.h"

XlsxBook::XlsxBook(const QString& target, bool constantMemory, const QDateTime& created)
    : temp_(target) {
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    book_ = workbook_new_opt(QFile::encodeName(temp_.path()).constData(), &options);
    if (!book_) {
        throw Error(ui("Radnu svesku nije moguće napraviti."));
    }
    if (created.isValid()) {
        lxw_doc_properties properties{};
        properties.created = static_cast<time_t>(created.toSecsSinceEpoch());
        workbook_set_properties(book_, &properties);
    }
}

XlsxBook::~XlsxBook() {
    if (book_) {
        workbook_close(book_);
    }
}

lxw_format* XlsxBook::numberFormat(const char* pattern) {
    lxw_format* format = workbook_add_format(book_);
    format_set_num_format(format, pattern);
    return format;
}

void XlsxBook::finish() {
    const lxw_error error = workbook_close(book_);
    // book_ is cleared before check can throw, so the destructor does not close the same workbook
    // a second time.
    book_ = nullptr;
    check(error);
    temp_.replaceTarget();
}

void XlsxBook::check(lxw_error error) {
    if (error != LXW_NO_ERROR) {
        throw Error(ui("XLSX fajl nije napisan.") + QStringLiteral("\r\n") +
                    QString::fromUtf8(lxw_strerror(error)));
    }
}
