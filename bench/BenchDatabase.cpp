#include "BenchDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include "data/Connection.h"
#include "data/DemoData.h"
#include "data/Indeksi.h"
#include "data/Schema.h"
#include "data/Transaction.h"

const QString& benchDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("osnova.db"));
        Schema::createDatabase(file, false, [](const QString& temp) {
            Connection c;
            c.setDatabaseName(temp);
            Transaction t(c);
            DemoData::Options options;
            options.cheques = benchCheques;
            DemoData::fill(c, t, options);
        });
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
