// Start-up work on a register of 100,000 cheques: opening the database and
// creating the indexes, through the program's layer and with bare SQLite.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "core/data/Connection.h"
#include "core/data/Indeksi.h"
#include "core/data/Transaction.h"

namespace {

void OpenAndKreirajIndekse(benchmark::State& state) {
    for (auto _ : state) {
        // Making a fresh copy of the sample is paused out, so only opening the copy and
        // KreirajIndekse are timed.
        state.PauseTiming();
        const QString path = freshCopy(benchDatabase());
        state.ResumeTiming();
        Connection connection;
        Transaction transaction(connection);
        connection.setDatabaseName(path);
        // A false result marks the benchmark as failed with this message.
        if (!KreirajIndekse(connection, transaction)) {
            state.SkipWithError("KreirajIndekse failed");
        }
    }
}
BENCHMARK(OpenAndKreirajIndekse)->Unit(benchmark::kMillisecond);

void OpenAndCreateIndexesBareSqlite(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray path = QFile::encodeName(freshCopy(benchDatabase()));
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // All the index statements run inside one transaction.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const QString& sql : indeksiBaze()) {
            if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
                state.SkipWithError("CREATE INDEX failed");
            }
        }
        // sqlite3_exec runs both statements. The indexes are committed, and a new, empty
        // transaction is left open as the connection closes.
        sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
}
BENCHMARK(OpenAndCreateIndexesBareSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
