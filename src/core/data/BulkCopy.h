#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

// An engine's channel for whole tables at once, in the text form of the
// server's COPY: tab-separated values, "\N" for NULL, a newline after each
// row. The file has none; the copy of a register then goes row by row.
class BulkCopy {
public:
    virtual ~BulkCopy() = default;
    // Into a table: write() hands rows to the function it is given, as many
    // and as long as it likes. A failure inside write() ends the copy, and
    // the table keeps nothing of it.
    virtual void copyIn(
        const QString& table, const QStringList& columns,
        const std::function<void(const std::function<void(QByteArrayView)>&)>& write) = 0;
    // Out of a select: each row's line, newline included.
    virtual void copyOut(const QString& select, const std::function<void(QByteArrayView)>& row) = 0;
};
