// The counter's history check (an account's unsettled returns and open
// cheques) on the register at three sizes, beside the bare indexed query on
// the same account.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "BenchDatabase.h"
#include "core/data/Connection.h"
#include "core/data/Migracije.h"
#include "core/data/Query.h"
#include "core/data/Transaction.h"
#include "core/returns/VraceniCekovi.h"

namespace {

struct Register {
    QString path;
    QString account;  // one that has returns and open cheques
};

// The register brought up to date, with one realised cheque in a hundred
// returned (half of them settled) and the chosen account given history.
const Register& registerWithReturns(int cheques) {
    static QTemporaryDir dir;
    static std::map<int, Register> made;
    auto found = made.find(cheques);
    if (found != made.end()) {
        return found->second;
    }
    Register r{dir.filePath(QStringLiteral("vraceni-%1.db").arg(cheques)), {}};
    QFile::copy(registerDatabase(cheques), r.path);
    QFile::setPermissions(r.path, QFile::ReadOwner | QFile::WriteOwner);
    Connection c;
    c.setDatabaseName(r.path);
    Transaction t(c);
    Migracije::PrimeniMigracije(c, t);
    c.execDirect(QStringLiteral(
        "insert into vraceni_cekovi (id_ceka, d_vracanja, razlog, izmirenje, d_izmirenja) "
        "select id, d_dospeca + 3, 1 + id % 5, case when id % 2 = 0 then 1 end, "
        "case when id % 2 = 0 then d_dospeca + 9 end from cekovi where realizovano and id % 100 = "
        "0"));
    Query q(c);
    q.setSql(QStringLiteral("select br_rn from cekovi where id = :id"));
    q.bindInt(QStringLiteral("id"), cheques / 2);
    q.open();
    r.account = q.asText(0);
    q.close();
    // Eight cheques on that account: four returned unpaid, four open.
    c.execDirect(
        QStringLiteral("update cekovi set br_rn = '%1' where id in (select id from cekovi where "
                       "realizovano and id % 100 = 1 limit 4) or id in (select id from cekovi "
                       "where not realizovano limit 4)")
            .arg(r.account));
    c.execDirect(
        QStringLiteral(
            "insert or ignore into vraceni_cekovi (id_ceka, d_vracanja, razlog) select id, "
            "d_dospeca + 3, 1 from cekovi where br_rn = '%1' and realizovano")
            .arg(r.account));
    t.commitRetaining();
    return made.emplace(cheques, r).first->second;
}

void ReturnsCounterCheck(benchmark::State& state) {
    const Register& r = registerWithReturns(static_cast<int>(state.range(0)));
    Connection c;
    c.setDatabaseName(r.path);
    VraceniCekovi::Istorija i;
    for (auto _ : state) {
        i = VraceniCekovi::istorijaRacuna(c, r.account);
        benchmark::DoNotOptimize(i);
    }
    state.counters["returned"] = i.vraceni;
    state.counters["open"] = i.otvoreni;
}
BENCHMARK(ReturnsCounterCheck)->Apply(registerSizes)->Unit(benchmark::kMicrosecond);

// The account's cheques counted and summed with bare SQLite calls on the
// same index, the statement prepared once.
void ReturnsCounterCheckBareSqlite(benchmark::State& state) {
    const Register& r = registerWithReturns(static_cast<int>(state.range(0)));
    sqlite3* db = openBare(r.path, true);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select count(*), total(iznos) from cekovi where br_rn = ?", -1, &st,
                       nullptr);
    const QByteArray account = r.account.toUtf8();
    for (auto _ : state) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, account.constData(), static_cast<int>(account.size()),
                          SQLITE_STATIC);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_double(st, 1));
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}
BENCHMARK(ReturnsCounterCheckBareSqlite)->Apply(registerSizes)->Unit(benchmark::kMicrosecond);

}  // namespace
