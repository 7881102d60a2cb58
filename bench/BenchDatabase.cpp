/*
 * Builds the sample SQLite registers that the benchmarks read and change, and holds the small
 * helpers they share. Each database is made on its first call inside a function-local static and
 * lives in a QTemporaryDir that is removed at exit; later calls return the same path.
 * benchDatabaseWithIndexes and registerDatabase open their file once through Registar, so it
 * carries what the program adds on start. Memory figures come from /proc/self/status and glibc's
 * allocator, and openBare gives a plain SQLite handle for the baselines.
 */
#include "BenchDatabase.h"

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <map>
#include <string>

#include "core/app/DemoData.h"
#include "core/common/Error.h"
#include "core/data/Connection.h"
#include "core/data/Registar.h"
#include "core/data/Transaction.h"

namespace {

// Opens the file as the program does; one that does not open whole would
// measure something else.
void opened(Connection& c, Transaction& t, const QString& file) {
    const Registar::Stanje s = Registar::otvori(c, t, file);
    // A state without vraceni ends the run with the file's opis and bezVracenih joined, rather
    // than timing a half-opened file.
    if (!s.vraceni) {
        throw Error(s.datoteka.opis + s.bezVracenih);
    }
}

}  // namespace

const QString& benchDatabase() {
    static QTemporaryDir dir;
    // The lambda runs once, on the first call, and fills the sample with benchCheques cheques.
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
        // Copies the base sample, making it first if needed, then opens only the copy through
        // Registar, so the base file stays as DemoData left it.
        QFile::copy(benchDatabase(), file);
        Connection c;
        Transaction t(c);
        opened(c, t, file);
        return file;
    }();
    return path;
}

QString freshCopy(const QString& source) {
    static QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("radna.db"));
    // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
    QFile::remove(copy);
    QFile::copy(source, copy);
    return copy;
}

const QString& registerDatabase(int cheques) {
    static QTemporaryDir dir;
    // Paths are kept by size. Map nodes never move, so a returned reference stays valid as other
    // sizes are added.
    static std::map<int, QString> paths;
    auto it = paths.find(cheques);
    if (it == paths.end()) {
        const QString file = dir.filePath(QStringLiteral("register-%1.db").arg(cheques));
        DemoData::Options options;
        options.cheques = cheques;
        DemoData::napraviBazu(file, options);
        {
            Connection c;
            Transaction t(c);
            opened(c, t, file);
        }
        // The new file's pages on the disk before anything is timed: the
        // first case to read it does not share the machine with their
        // writeback.
        QFile written(file);
        if (written.open(QIODevice::ReadOnly)) {
            ::fsync(written.handle());
        }
        it = paths.emplace(cheques, file).first;
    }
    return it->second;
}

KreiranjeSpecifikacija::Ulaz weekOfDueCheques() {
    KreiranjeSpecifikacija::Ulaz u;
    u.idFirme = 1;
    u.idPrijemno = 1;
    // dod is seven days before specificationDay and ddo is that day; valutaNaloga is the day
    // after.
    u.dod = specificationDay.addDays(-7);
    u.ddo = specificationDay;
    u.datumKreiranja = specificationDay;
    u.valutaNaloga = specificationDay.addDays(1);
    return u;
}

void registerSizes(benchmark::internal::Benchmark* b) {
    // Each Arg makes a separate run with state.range(0) set to that size.
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

namespace {

// A line "Name:   123 kB" of /proc/self/status, in megabytes.
double statusMegabytes(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(status, line)) {
        // Matches only at the start of a line. stod skips the spaces and stops at " kB", so
        // "VmRSS:   204800 kB" gives 204800 / 1024 = 200. If no line matches, the result is 0.
        if (line.rfind(key, 0) == 0) {
            return std::stod(line.substr(key.size())) / 1024;
        }
    }
    return 0;
}

}  // namespace

double residentMegabytes() {
    return statusMegabytes("VmRSS");
}

double peakResidentMegabytes() {
    return statusMegabytes("VmHWM");
}

void resetPeakResident() {
    // Free heap pages go back first, so the peak counts live memory only.
    malloc_trim(0);
    // Writing 5 to clear_refs resets VmHWM to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    // Bytes in use in malloc's arenas plus those in separately mmapped blocks.
    return static_cast<double>(m.uordblks + m.hblkhd);
}

sqlite3* openBare(const QString& path, bool readOnly) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                    (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    // A negative cache_size is in kibibytes, so 65536 gives a 64 MiB page cache.
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    return db;
}

Cekovi::Filter allCheques() {
    Cekovi::Filter f;
    f.samoNerealizovani = false;
    // These bounds pass every sample date, and samoNerealizovani set to false also admits realised
    // cheques.
    f.dpOD = f.ddOD = QDate(2000, 1, 1);
    f.dpDO = f.ddDO = QDate(2100, 12, 31);
    return f;
}
