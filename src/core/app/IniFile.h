#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// A small INI file: "[Section]" headers and "key=value" lines, sections and
// keys found without regard to case. Lines it does not understand are kept
// as they are when the file is written back. Saving goes through a temporary
// file and a rename, so a crash never leaves a truncated file.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }
    // Reads the file; a missing or unreadable file gives an empty one. One
    // that is no regular file (a FIFO) or larger than sizeLimit is not read:
    // empty, and an Error says why; save() then leaves it as it is. Lines
    // that are no text are dropped.
    void load();
    static constexpr qint64 sizeLimit = 1024 * 1024;
    void parse(const QByteArray& content);
    // Throws an Error when the file cannot be written.
    void save() const;
    QByteArray serialize() const;

    // The raw value as written after "=", trimmed; empty when missing.
    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    int readInteger(const QString& section, const QString& key, int fallback) const;
    // A record's id: 64 bits, as the register keeps them.
    qint64 readId(const QString& section, const QString& key, qint64 fallback) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    double readDecimal(const QString& section, const QString& key, double fallback,
                       const QString& decimalSeparator) const;
    QString readText(const QString& section, const QString& key, const QString& fallback) const;

    void writeInteger(const QString& section, const QString& key, qint64 value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeDecimal(const QString& section, const QString& key, double value,
                      const QString& decimalSeparator);
    void writeText(const QString& section, const QString& key, const QString& value);

private:
    struct Line {
        QString text;  // a line kept verbatim (comment, blank, garbage)
        QString key;   // set for key=value lines
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };
    const Line* find(const QString& section, const QString& key) const;
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QString path_;
    bool unread_ = false;  // load() refused the file
    std::vector<Line> preamble_;
    std::vector<Section> sections_;
};
