#include "core/common/ReplacingFile.h"

#include <QFile>
#include <filesystem>
#include <system_error>

#include "core/common/Error.h"

ReplacingFile::ReplacingFile(const QString& target)
    : target_(target), path_(target + QStringLiteral(".orvaks-tmp")) {
    QFile::remove(path_);
}

ReplacingFile::~ReplacingFile() {
    QFile::remove(path_);
}

void ReplacingFile::replaceTarget() {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(path_).toStdString(),
                            QFile::encodeName(target_).toStdString(), ec);
    if (ec) {
        throw Error(QString::fromLocal8Bit(ec.message().c_str()));
    }
}
