#pragma once

#include <QSaveFile>
#include <QString>

// A file the program writes, whole or not at all: written into a temporary
// file that replaces the target only once every byte reached the disk.
// Where the system allows it (Linux) the temporary file has no name until
// then, so a program killed while writing leaves nothing behind. The target
// is checked first: the register, its backup copies and special files are
// never replaced (ZasticeneDatoteke).
class ReplacingFile {
public:
    // Throws an Error in Serbian when the target may not be written or the
    // temporary file cannot be made.
    explicit ReplacingFile(const QString& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    QIODevice& device() { return file_; }
    // Throws an Error with the system's reason.
    void write(QByteArrayView bytes);
    // A name under which a library that opens files by name (libxlsxwriter)
    // writes the same temporary file.
    const QString& path() const { return path_; }
    // Puts the written file in place of the target; throws an Error (the
    // target untouched) when anything failed.
    void replaceTarget();

private:
    QSaveFile file_;
    // The temporary file's own name, where the system gives no nameless one.
    QString named_;
    QString path_;
};
