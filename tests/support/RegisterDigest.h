#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include "core/data/Connection.h"
#include "core/data/Query.h"

// The register's rows, every column, as one digest: equal digests mean the
// same data, whatever the file's pages look like.
inline QByteArray registerDigest(const QString& baza) {
    Connection c;
    c.setDatabaseName(baza);
    c.setReadOnly(true);
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char* table : {"cekovi", "specifikacije", "firme", "banke", "radnje"}) {
        Query q(c);
        q.setSql(QStringLiteral("select * from %1 order by id").arg(QLatin1String(table)));
        for (q.open(); !q.eof(); q.next()) {
            for (int col = 0; col < q.columnCount(); ++col) {
                h.addData(q.value(col).toString().toUtf8());
                h.addData("|");
            }
            h.addData("\n");
        }
    }
    return h.result();
}
