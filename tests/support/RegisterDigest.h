#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include "core/data/Connection.h"
#include "core/data/Query.h"

// The register's rows, every column with its kind (so NULL and '' differ),
// as one digest: equal digests mean the same data, whatever the file's
// pages look like. Our own tables count when the file has them.
inline QByteArray registerDigest(const QString& baza) {
    Connection c;
    c.setDatabaseName(baza);
    c.setReadOnly(true);
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char* table : {"cekovi", "specifikacije", "firme", "banke", "radnje",
                              "vraceni_cekovi", "serije", "cekovi_serije"}) {
        Query exists(c);
        exists.setSql(QStringLiteral("select count(*) from sqlite_master where type='table' and "
                                     "name='%1'")
                          .arg(QLatin1String(table)));
        exists.open();
        if (exists.asInteger(0) == 0) {
            continue;
        }
        h.addData(table);
        Query q(c);
        q.setSql(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(table)));
        for (q.open(); !q.eof(); q.next()) {
            for (int col = 0; col < q.columnCount(); ++col) {
                const QVariant v = q.value(col);
                h.addData(v.isValid() ? QByteArray(v.typeName()) : QByteArray("NULL"));
                h.addData(":");
                h.addData(v.toString().toUtf8());
                h.addData("|");
            }
            h.addData("\n");
        }
    }
    return h.result();
}
