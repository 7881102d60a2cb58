/*
 * Keeps an INI file in memory as a preamble of lines and an ordered list of sections, each a
 * vector of lines that are either key/value pairs or text kept verbatim. load() checks the file
 * and hands its bytes to parse(), which rebuilds both. The typed read and write methods all go
 * through find() and setValue(), and serialize() writes everything back in the same order with
 * CRLF endings. save() writes only when the last load() did not refuse the file.
 */
#include "core/app/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/common/ReplacingFile.h"

namespace {
bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}
}  // namespace

IniFile::IniFile(const QString& path) : path_(path) {}

void IniFile::load() {
    // Cleared first, so a refused or missing file leaves empty content, and a later load that
    // succeeds lets save() write again.
    parse({});
    unread_ = false;
    const QFileInfo info(path_);
    if (!info.exists()) {
        return;
    }
    // Never waited for (a FIFO) nor read whole when it cannot be ours.
    if (!info.isFile()) {
        unread_ = true;
        throw Error(ui("Datoteka podešavanja '%1' nije obična datoteka, pa se ne "
                       "čita niti prepisuje; važe podrazumevana podešavanja.")
                        .arg(path_));
    }
    if (info.size() > sizeLimit) {
        unread_ = true;
        throw Error(ui("Datoteka podešavanja '%1' je veća od %2 KB, pa se ne čita niti "
                       "prepisuje; važe podrazumevana podešavanja.")
                        .arg(path_)
                        .arg(sizeLimit / 1024));
    }
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly)) {
        // Reading at most sizeLimit bytes also caps a file that grew after the size check.
        parse(file.read(sizeLimit));
    }
}

void IniFile::parse(const QByteArray& content) {
    preamble_.clear();
    sections_.clear();
    std::vector<Line>* current = &preamble_;
    for (QByteArray bytes : content.split('\n')) {
        if (bytes.endsWith('\r')) {
            bytes.chop(1);
        }
        // A line that is no text (invalid UTF-8, control characters) is not
        // kept: it would come back larger at every writing.
        QStringDecoder decode(QStringDecoder::Utf8);
        QString raw = decode(bytes);
        if (decode.hasError() || std::any_of(raw.cbegin(), raw.cend(), [](QChar c) {
                return c.unicode() < 32 && c != QLatin1Char('\t');
            })) {
            continue;
        }
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A repeated section name opens a second section. Lookups stop at the first one, but
            // the second is still written back.
            sections_.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            current = &sections_.back().lines;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq > 0 keeps a line starting with '=' as verbatim text, as it does ';' and '#' comments.
        // Key and value are trimmed, so spacing around '=' is lost when the line is written again.
        if (eq > 0 && !line.startsWith(QLatin1Char(';')) && !line.startsWith(QLatin1Char('#'))) {
            current->push_back({raw, line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
        } else {
            current->push_back({raw, {}, {}});
        }
    }
    // split() gives one empty piece after the final line break.
    std::vector<Line>& last = sections_.empty() ? preamble_ : sections_.back().lines;
    // For example a=1 followed by a line break splits into a=1 and an empty piece. Only that one
    // empty last line is dropped; blank lines before it stay.
    if (!last.empty() && last.back().key.isEmpty() && last.back().text.isEmpty()) {
        last.pop_back();
    }
}

QByteArray IniFile::serialize() const {
    QString out;
    auto put = [&out](const std::vector<Line>& lines) {
        for (const Line& l : lines) {
            // Key lines are rebuilt as key=value and text lines go out as they were read; every
            // line ends in CRLF.
            out += l.key.isEmpty() ? l.text : l.key + QLatin1Char('=') + l.value;
            out += QStringLiteral("\r\n");
        }
    };
    put(preamble_);
    for (const Section& s : sections_) {
        out += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        put(s.lines);
    }
    return out.toUtf8();
}

void IniFile::save() const {
    // A file not read is not written: it would lose what it holds.
    if (unread_) {
        return;
    }
    try {
        ReplacingFile file(path_);
        file.write(serialize());
        // Errors from writing or replacing are rethrown with the file's name.
        file.replaceTarget();
    } catch (const Error& e) {
        throw Error(ui("Datoteka '%1' se ne može upisati: %2").arg(path_, e.text()));
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    for (const Section& s : sections_) {
        if (sameName(s.name, name)) {
            return &s;
        }
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name) {
    // Reuses the const search; the object reached through this overload is itself non-const.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::find(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    if (!s) {
        return nullptr;
    }
    for (const Line& l : s->lines) {
        // Text lines have an empty key and never match.
        if (!l.key.isEmpty() && sameName(l.key, key)) {
            return &l;
        }
    }
    return nullptr;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return find(section, key) != nullptr;
}

QString IniFile::value(const QString& section, const QString& key) const {
    const Line* l = find(section, key);
    return l ? l->value : QString();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    Section* s = findSection(section);
    if (!s) {
        // A missing section is added at the end of the file.
        sections_.push_back({section, {}});
        s = &sections_.back();
    }
    for (Line& l : s->lines) {
        if (!l.key.isEmpty() && sameName(l.key, key)) {
            l.value = value;
            return;
        }
    }
    // New keys go after the section's last key, before trailing blank lines.
    auto at = s->lines.end();
    // For the lines a=1, blank, blank, the new key lands right after a=1. A trailing comment line
    // stops the walk, so the key then goes after that comment.
    while (at != s->lines.begin() && std::prev(at)->key.isEmpty() &&
           std::prev(at)->text.trimmed().isEmpty()) {
        --at;
    }
    s->lines.insert(at, {{}, key, value});
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int v = value(section, key).toInt(&ok);
    return ok ? v : fallback;
}

qint64 IniFile::readId(const QString& section, const QString& key, qint64 fallback) const {
    bool ok = false;
    const qint64 v = value(section, key).toLongLong(&ok);
    return ok ? v : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    const QString v = value(section, key);
    // Only the first character counts: 1 or 10 read true, 0 or true read false, and an empty or
    // missing value gives fallback.
    return v.isEmpty() ? fallback : v.startsWith(QLatin1Char('1'));
}

double IniFile::readDecimal(const QString& section, const QString& key, double fallback,
                            const QString& decimalSeparator) const {
    QString v = value(section, key);
    // With ',' as the separator, 1.5 is refused and 1,5 reads as 1.5, so a value written with the
    // other separator falls back instead of being misread.
    if (decimalSeparator != QLatin1String(".")) {
        if (v.contains(QLatin1Char('.'))) {
            return fallback;
        }
        v.replace(decimalSeparator, QStringLiteral("."));
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Infinite and NaN results give fallback too.
    return ok && std::isfinite(d) ? d : fallback;
}

QString IniFile::readText(const QString& section, const QString& key,
                          const QString& fallback) const {
    // Checked first, so a key that is present with an empty value returns empty rather than
    // fallback.
    if (!contains(section, key)) {
        return fallback;
    }
    const QString v = value(section, key);
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front()) {
        return v.mid(1, v.size() - 2);
    }
    return v;
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value) {
    setValue(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDecimal(const QString& section, const QString& key, double value,
                           const QString& decimalSeparator) {
    // Fifteen significant digits: 0.1 with ',' as the separator is stored as 0,1.
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), decimalSeparator);
    setValue(section, key, text);
}

void IniFile::writeText(const QString& section, const QString& key, const QString& value) {
    // Reading trims the value and takes off one pair of surrounding quotes;
    // a text that would lose something that way is written in one more pair.
    const bool quoted = value.size() >= 2 &&
                        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                        value.back() == value.front();
    const bool spaced = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    // A value with a leading space is stored in double quotes and read back with its space. A
    // value already in matching quotes gets one more pair, so only the added pair comes off when
    // it is read.
    setValue(section, key, quoted || spaced ? QLatin1Char('"') + value + QLatin1Char('"') : value);
}
