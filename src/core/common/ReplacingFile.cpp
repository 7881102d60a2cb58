/*
 * Wraps a QSaveFile. The constructor checks the target and opens the temporary file, and write()
 * fails on any short write. replaceTarget() commits it, or, where /proc/self/fd gives no name for
 * the open handle, renames a named sibling file over the target. The destructor removes that
 * sibling if it is still there.
 */
#include "core/common/ReplacingFile.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "core/common/CommitSaveFile.h"
#include "core/common/Error.h"
#include "core/common/ZasticeneDatoteke.h"

ReplacingFile::ReplacingFile(const QString& target) : file_(target) {
    ZasticeneDatoteke::proveriOdrediste(target);
    if (!file_.open(QIODevice::WriteOnly)) {
        throw Error(file_.errorString());
    }
    // The open temporary file under a name of its own, for libraries.
    const QString fd = QStringLiteral("/proc/self/fd/%1").arg(file_.handle());
    // A negative handle or a missing /proc entry leads to the named sibling file instead.
    if (file_.handle() >= 0 && QFileInfo::exists(fd)) {
        path_ = fd;
        return;
    }
    named_ = target + QStringLiteral(".orvaks-tmp");
    // Any file already under that name is removed first, so the library starts from nothing.
    QFile::remove(named_);
    path_ = named_;
}

ReplacingFile::~ReplacingFile() {
    if (!named_.isEmpty()) {
        QFile::remove(named_);
    }
}

void ReplacingFile::write(QByteArrayView bytes) {
    if (file_.write(bytes.data(), bytes.size()) != bytes.size()) {
        throw Error(file_.errorString());
    }
}

void ReplacingFile::replaceTarget() {
    if (named_.isEmpty()) {
        commitSaveFile(file_);
        return;
    }
    // The QSaveFile's own temporary file is dropped; the library wrote the bytes into the named
    // file.
    file_.cancelWriting();
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(named_).toStdString(),
                            QFile::encodeName(file_.fileName()).toStdString(), ec);
    if (ec) {
        throw Error(QString::fromLocal8Bit(ec.message().c_str()));
    }
}
