// The automatic creation of specifications over 10,000 to 1,000,000
// unrealised cheques of one firm drawn on 20 banks: through the program's
// layer, and the same statements with bare SQLite calls (the groups with
// their cheques in one pass, then each group's cheques by id).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "BenchDatabase.h"
#include "core/data/Connection.h"
#include "core/data/Indeksi.h"
#include "core/data/Query.h"
#include "core/data/Schema.h"
#include "core/data/SqlDate.h"
#include "core/data/Transaction.h"
#include "core/specifications/KreiranjeSpecifikacija.h"

namespace {

// N unrealised cheques of one firm on 20 banks, all due in the run's range.
const QString& dueCheques(int cheques) {
    // One folder and one cache per process: each size's file is built on its first request, then
    // reused by every later iteration and by both benchmarks.
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    auto it = paths.find(cheques);
    if (it != paths.end()) {
        return it->second;
    }
    // The file is built only on a cache miss; the result is stored under its cheque count.
    const QString path = [cheques] {
        const QString file = dir.filePath(QStringLiteral("dospeli-%1.db").arg(cheques));
        Schema::createDatabase(file, false, [cheques](const QString& temp) {
            Connection c;
            c.setDatabaseName(temp);
            Transaction t(c);
            // Firm 1 is the id_firme both benchmarks ask for.
            c.execDirect(QStringLiteral("insert into firme (id, naziv) values (1, 'F')"));
            Query q(c);
            // Twenty identical bank rows for the id_banke values 1 to 20 that the cheques use.
            q.setSql(QStringLiteral("insert into banke (naziv) values ('B')"));
            for (int i = 0; i < 20; ++i) {
                q.exec();
            }
            q.setSql(QStringLiteral(
                "insert into cekovi (id_firme, id_radnje, id_banke, iznos, d_prijema, "
                "d_dospeca) values (1, :r, :b, :i, :d, :d)"));
            // Worked example for i = 27: radnja 7, banka 8, iznos 527, and both dates set 6 days
            // before specificationDay. Every date lies 0 to 6 days back, inside the bare query's
            // range. Any count of 20 or more gives each bank cheques.
            for (int i = 0; i < cheques; ++i) {
                q.bindInt(QStringLiteral("r"), 1 + i % 7);
                q.bindInt(QStringLiteral("b"), 1 + i % 20);
                q.bindDouble(QStringLiteral("i"), 500 + i % 4500);
                q.bindDate(QStringLiteral("d"), specificationDay.addDays(-(i % 7)));
                q.exec();
            }
            // Indexes are made before the commit, so both benchmarks read an indexed file.
            KreirajIndekse(c, t);
            t.commitRetaining();
        });
        return file;
    }();
    // A std::map reference stays valid when later sizes are inserted, so the returned reference
    // does not dangle.
    return paths.emplace(cheques, path).first->second;
}

void KreiranjeSpecifikacijaRun(benchmark::State& state) {
    for (auto _ : state) {
        // The copy is made untimed; each iteration needs unrealised cheques, because a run marks
        // them realised.
        state.PauseTiming();
        const QString path = freshCopy(dueCheques(static_cast<int>(state.range(0))));
        state.ResumeTiming();
        Connection c;
        c.setDatabaseName(path);
        Transaction t(c);
        // Each bank should yield one specification.
        if (KreiranjeSpecifikacija::kreiraj(c, t, weekOfDueCheques()) != 20) {
            state.SkipWithError("expected 20 specifications");
        }
    }
}
BENCHMARK(KreiranjeSpecifikacijaRun)->Apply(registerSizes);

void KreiranjeSpecifikacijaBareSqlite(benchmark::State& state) {
    // The range and the value date as Julian days, computed once outside the timed loop: dod is
    // day-7, ddo is the day itself, and valuta is day+1.
    const double dod = SqlDate::toJulian(SqlDate::serialFromDate(specificationDay.addDays(-7)));
    const double ddo = SqlDate::toJulian(SqlDate::serialFromDate(specificationDay));
    const double valuta = SqlDate::toJulian(SqlDate::serialFromDate(specificationDay.addDays(1)));
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray path =
            QFile::encodeName(freshCopy(dueCheques(static_cast<int>(state.range(0)))));
        state.ResumeTiming();
        sqlite3* db = nullptr;
        // The file is opened read-write, without create.
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // All groups, inserts and updates run in one transaction.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* group = nullptr;
        // One row per bank holds its sum and a comma-separated id list; with 10,000 cheques, each
        // bank's list has 500 ids.
        sqlite3_prepare_v2(
            db,
            "select id_banke,sum(iznos) as vrednost,group_concat(id) from Cekovi C where "
            "realizovano=false and (d_dospeca>=?1 and d_dospeca<=?2) and id_firme=?3 GROUP BY "
            "ID_BANKE",
            -1, &group, nullptr);
        sqlite3_bind_double(group, 1, dod);
        sqlite3_bind_double(group, 2, ddo);
        sqlite3_bind_int(group, 3, 1);
        struct Group {
            int bank;
            double value;
            std::string ids;
        };
        std::vector<Group> groups;
        while (sqlite3_step(group) == SQLITE_ROW) {
            // The id text is copied into a std::string, because SQLite's column pointer is valid
            // only until the next step or finalize.
            groups.push_back({sqlite3_column_int(group, 0), sqlite3_column_double(group, 1),
                              reinterpret_cast<const char*>(sqlite3_column_text(group, 2))});
        }
        sqlite3_finalize(group);
        sqlite3_stmt* max = nullptr;
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "select MAX(br) from specifikacije where id_firme=1", -1, &max,
                           nullptr);
        sqlite3_prepare_v2(
            db,
            "INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,vrednost,dospece) "
            "VALUES (?1,?2,1,1,?3,?4,?5)",
            -1, &insert, nullptr);
        for (const auto& [bank, value, ids] : groups) {
            // MAX is re-run for each group so it sees the previous insert. On a fresh file MAX is
            // NULL, which column_int reads as 0, so br runs from 1 to 20.
            sqlite3_reset(max);
            sqlite3_step(max);
            const int br = sqlite3_column_int(max, 0) + 1;
            // Reset keeps the earlier bindings; all five are bound again.
            sqlite3_reset(insert);
            sqlite3_bind_int(insert, 1, br);
            sqlite3_bind_int(insert, 2, bank);
            sqlite3_bind_double(insert, 3, ddo);
            sqlite3_bind_double(insert, 4, value);
            sqlite3_bind_double(insert, 5, valuta);
            sqlite3_step(insert);
            // The new specification's rowid becomes each cheque's id_spec.
            const auto spec = sqlite3_last_insert_rowid(db);
            // The id list is spliced into the SQL text, so each group prepares its own statement.
            // ?2 sets both the realisation date and the due date to valuta.
            const std::string sql =
                "UPDATE cekovi SET id_spec=?1,realizovano=true,d_realizacije=?2,d_dospeca=?2 "
                "where id in (" +
                ids + ")";
            sqlite3_stmt* update = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr);
            sqlite3_bind_int64(update, 1, spec);
            sqlite3_bind_double(update, 2, valuta);
            sqlite3_step(update);
            sqlite3_finalize(update);
        }
        sqlite3_finalize(max);
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        // Checked after the close, so the error does not leave the connection open.
        if (groups.size() != 20) {
            state.SkipWithError("expected 20 groups");
        }
    }
}
BENCHMARK(KreiranjeSpecifikacijaBareSqlite)->Apply(registerSizes);

}  // namespace
