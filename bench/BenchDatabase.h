#pragma once

#include <benchmark/benchmark.h>

#include <QDate>
#include <QString>

#include "core/cheques/Cekovi.h"
#include "core/data/Connection.h"
#include "core/data/Transaction.h"
#include "core/specifications/KreiranjeSpecifikacija.h"

struct sqlite3;

// A sample database of 100,000 cheques, made once per run of the benchmarks.
inline constexpr int benchCheques = 100000;
const QString& benchDatabase();
// A copy of it as the program leaves it after a start (indexes, added
// tables), for work that reads the list.
const QString& benchDatabaseWithIndexes();
// A fresh copy of a database, for work that changes it; each call replaces
// the copy of the call before.
QString freshCopy(const QString& source);

// The sample register at a given size (10,000 / 100,000 / 1,000,000
// cheques) as the program leaves it after a start, made once per size and run.
const QString& registerDatabase(int cheques);
// The same register copied to a schema of its own on the server that
// ORVAKS_BENCH_SERVER names, once per run; its address.
const QString& serverRegister(int cheques);
// The list's filter that lets every cheque of a sample register through.
Cekovi::Filter allCheques();
// A register on a connection of its own, with the transaction the program
// keeps beside it.
struct OpenRegister {
    explicit OpenRegister(const QString& address) { connection.setDatabaseName(address); }
    Connection connection;
    Transaction transaction{connection};
};

// The day the specification runs take as today, and their input: the week
// of due cheques of firm 1 up to it, for the first receiving unit.
inline const QDate specificationDay(2026, 12, 16);
KreiranjeSpecifikacija::Ulaz weekOfDueCheques();

// The register sizes every size-dependent benchmark runs at.
void registerSizes(benchmark::internal::Benchmark* b);

// A bare SQLite connection set up as the program sets up its own (no
// per-call lock, the same page cache), so a baseline differs from the
// program only by the program's work.
sqlite3* openBare(const QString& path, bool readOnly = false);

// Memory as the system and the allocator see it.
double residentMegabytes();
// The process's peak resident memory since resetPeakResident().
double peakResidentMegabytes();
void resetPeakResident();
// Bytes the allocator has handed out and not got back.
double heapBytes();
