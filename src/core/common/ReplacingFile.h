#pragma once

#include <QString>

// A temporary file beside a target, for writers that want a path: renamed
// over the target once whole, removed in every other case.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const QString& path() const { return path_; }
    // Throws Error with the system's message when the rename fails.
    void replaceTarget();

private:
    QString target_;
    QString path_;
};
