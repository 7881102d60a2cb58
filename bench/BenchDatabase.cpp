#include "BenchDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include "core/data/Connection.h"
#include "core/data/DemoData.h"
#include "core/data/Indeksi.h"
#include "core/data/Transaction.h"

const QString& benchDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("osnova.db"));
        DemoData::Options options;
        options.cheques = benchCheques;
        DemoData::napraviBazu(file, options);
        return file;
    }();
    return path;
}

const QString& benchDatabaseWithIndexes() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("indeksi.db"));
        QFile::copy(benchDatabase(), file);
        Connection c;
        c.setDatabaseName(file);
        Transaction t(c);
        KreirajIndekse(c, t);
        return file;
    }();
    return path;
}

QString freshCopy(const QString& source) {
    static QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("radna.db"));
    QFile::remove(copy);
    QFile::copy(source, copy);
    return copy;
}
