#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include "core/data/Connection.h"
#include "core/data/KopijaRegistra.h"

// The register's rows, NULL apart from '', as one digest on either engine:
// equal digests mean the same data, whatever the file's pages look like or
// wherever the register is kept. Our own tables count when it has them.
inline QByteArray registerDigest(const QString& baza) {
    Connection c;
    c.setDatabaseName(baza);
    c.setReadOnly(true);
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const KopijaRegistra::Tabela& t : KopijaRegistra::otisci(c)) {
        h.addData(t.naziv.toUtf8());
        h.addData(t.otisak);
    }
    return h.result();
}
