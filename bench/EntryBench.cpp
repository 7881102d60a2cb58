// One cheque entered as the counter enters it (the account's history, the
// entry with its key, the commit), on the file and on a server
// (ORVAKS_BENCH_SERVER), at 100,000 cheques.
#include <benchmark/benchmark.h>

#include <QDate>

#include "BenchDatabase.h"
#include "core/cheques/Cekovi.h"
#include "core/data/Query.h"
#include "core/data/Registar.h"
#include "core/data/SqlDate.h"
#include "core/returns/VraceniCekovi.h"

namespace {

void enter(benchmark::State& state, const QString& address) {
    OpenRegister db(address);
    if (!Registar::otvori(db.connection, db.transaction, address).upotrebljiv()) {
        state.SkipWithError("the register did not open");
        return;
    }
    qint64 n = 0;
    for (auto _ : state) {
        TCekovi cek;
        cek.id_firme = 1;
        cek.id_banke = 1;
        cek.iznos = 1500;
        cek.d_prijema = SqlDate::serialFromDate(specificationDay);
        cek.d_dospeca = SqlDate::serialFromDate(specificationDay.addDays(30));
        cek.ser_br = QStringLiteral("BENCH-%1").arg(++n);
        cek.br_rn = QStringLiteral("160-0000000012345-95");
        benchmark::DoNotOptimize(VraceniCekovi::istorijaRacuna(db.connection, cek.br_rn));
        Cekovi::dodajCek(db.connection, db.transaction, cek);
    }
    // What the run entered goes, so the next case finds the register as it was.
    db.connection.execDirect(QStringLiteral("delete from cekovi where ser_br like 'BENCH-%'"));
    db.transaction.commitRetaining();
}

void ChequeEntryFile(benchmark::State& state) {
    enter(state, freshCopy(registerDatabase(benchCheques)));
}
BENCHMARK(ChequeEntryFile)->Unit(benchmark::kMicrosecond);

void ChequeEntryServer(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("ORVAKS_BENCH_SERVER")) {
        state.SkipWithError("ORVAKS_BENCH_SERVER is not set");
        return;
    }
    enter(state, serverRegister(benchCheques));
}
BENCHMARK(ChequeEntryServer)->Unit(benchmark::kMicrosecond);

}  // namespace
