/*
 * Keeps a process-wide, mutex-guarded list of protected files and folders, filled by
 * zastitiRegistar and zastitiFolder. proveriOdrediste checks each write target against that list.
 * Paths are brought to their final absolute form by buducaPutanja, so a target that does not exist
 * yet still compares by name. Identities from stat (device and inode), or canonical paths off
 * Unix, catch other names for the same file. Special files and targets under /dev, /proc and /sys
 * are refused before the list is consulted.
 */
#include "core/common/ZasticeneDatoteke.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include "core/common/Error.h"
#include "core/common/Natpis.h"

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace ZasticeneDatoteke {

namespace {

struct Zasticeno {
    QStringList datoteke;  // absolute paths, existing or not
    // Folders every file of which is protected, in the same absolute form as the files.
    QStringList folderi;
};

Zasticeno& zasticeno() {
    // Created on first use; every read and write of it is done while brava() is held.
    static Zasticeno z;
    return z;
}

QMutex& brava() {
    static QMutex m;
    return m;
}

struct Identitet {
    bool postoji = false;
    bool obicna = false;
    quint64 uredjaj = 0;
    quint64 cvor = 0;
    QString putanja;  // where identities are not known
};

Identitet identitet(const QString& path) {
    Identitet id;
#if defined(Q_OS_UNIX)
    struct stat st {};
    // stat follows links, so a link is identified by the file it names; a failing stat leaves
    // postoji false.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        id.postoji = true;
        id.obicna = S_ISREG(st.st_mode);
        id.uredjaj = static_cast<quint64>(st.st_dev);
        id.cvor = static_cast<quint64>(st.st_ino);
    }
#else
    const QFileInfo info(path);
    id.postoji = info.exists();
    id.obicna = info.isFile();
#endif
    // Empty when the path does not exist; compared only off Unix.
    id.putanja = QFileInfo(path).canonicalFilePath();
    return id;
}

bool isti(const Identitet& a, const Identitet& b) {
    // Two missing files never count as the same, so a target not yet written is caught only by its
    // name.
    if (!a.postoji || !b.postoji) {
        return false;
    }
#if defined(Q_OS_UNIX)
    return a.uredjaj == b.uredjaj && a.cvor == b.cvor;
#else
    return a.putanja.compare(b.putanja, Qt::CaseInsensitive) == 0;
#endif
}

// The name a path will have once written, for files that do not exist yet.
QString buducaPutanja(const QString& path) {
    const QFileInfo info(path);
    // An existing folder is resolved through links, and a missing one keeps its absolute path; the
    // file name itself is kept as typed.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).absoluteFilePath(info.fileName());
}

}  // namespace

void zastitiRegistar(const QString& path) {
    const QString baza = buducaPutanja(path);
    const QMutexLocker lock(&brava());
    Zasticeno& z = zasticeno();
    // The register plus the names SQLite gives its rollback journal, WAL and shared-memory files,
    // so these are protected even before they exist.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString file = baza + QLatin1String(suffix);
        if (!z.datoteke.contains(file)) {
            z.datoteke << file;
        }
    }
    // Backup copies are protected as a folder named "backups" beside the register file.
    const QString backups = QFileInfo(baza).dir().absoluteFilePath(QStringLiteral("backups"));
    if (!z.folderi.contains(backups)) {
        z.folderi << backups;
    }
}

void zastitiFolder(const QString& folder) {
    const QString f = buducaPutanja(folder);
    const QMutexLocker lock(&brava());
    Zasticeno& z = zasticeno();
    if (!z.folderi.contains(f)) {
        z.folderi << f;
    }
}

void proveriOdrediste(const QString& path) {
    const Identitet cilj = identitet(path);
    // A folder, FIFO or device is refused even when nothing protects it.
    if (cilj.postoji && !cilj.obicna) {
        throw Error(ui("„%1“ nije obična datoteka, pa u nju nije moguće upisati. "
                       "Izaberite drugo ime.")
                        .arg(QDir::toNativeSeparators(path)));
    }
    const QString ime = buducaPutanja(path);
    // The system's folders of devices and processes hold no files of the
    // user's ("/dev/null.csv").
    for (const char* sistemski : {"/dev", "/proc", "/sys"}) {
        const QString s = QLatin1String(sistemski);
        // The prefix needs the slash, so that "/devx/a" is not taken for a file under "/dev".
        if (ime == s || ime.startsWith(s + QLatin1Char('/'))) {
            throw Error(ui("„%1“ je u sistemskom folderu %2, u koji se ne upisuje. Izaberite "
                           "drugi folder.")
                            .arg(QDir::toNativeSeparators(path), s));
        }
    }
    // The identity of the folder the named file would land in.
    const Identitet folderCilja = identitet(QFileInfo(ime).absolutePath());
    // A link to a file elsewhere: the folder of the file it names counts.
    const QString stvarna = QFileInfo(path).canonicalFilePath();
    const Identitet folderStvarne =
        stvarna.isEmpty() ? Identitet{} : identitet(QFileInfo(stvarna).absolutePath());
    // The target's identities are read before taking the lock; only the walk over the lists is
    // guarded.
    const QMutexLocker lock(&brava());
    const Zasticeno& z = zasticeno();
    const auto odbij = [&path] {
        throw Error(ui("„%1“ je baza programa ili njena rezervna kopija i ne sme biti "
                       "zamenjena. Izaberite drugo ime ili drugi folder.")
                        .arg(QDir::toNativeSeparators(path)));
    };
    for (const QString& file : z.datoteke) {
        // Equal names catch a protected file that does not exist yet, such as a WAL file; equal
        // identity catches links and other names of an existing one.
        if (ime == file || isti(cilj, identitet(file))) {
            odbij();
        }
    }
    for (const QString& folder : z.folderi) {
        const Identitet zasticen = identitet(folder);
        // The write is refused when either the folder the name points into or the folder of the
        // file a link names is protected.
        if (isti(folderCilja, zasticen) || isti(folderStvarne, zasticen)) {
            odbij();
        }
    }
}

}  // namespace ZasticeneDatoteke
