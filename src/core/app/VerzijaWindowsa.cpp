/*
 * Builds the operating system's name for the caption from registry values on Windows, or from
 * os-release elsewhere, and reports the build's pointer width. procitajKljucVerzije gathers the
 * raw values and VerzijaWindowsa turns them into one name, so the caption passes the first's
 * result to the second.
 */
#include "core/app/VerzijaWindowsa.h"

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTextStream>

QString VerzijaWindowsa(const std::optional<CurrentVersionKey>& key) {
    const QString unknown = QStringLiteral("Windows (nepoznato)");
    if (!key) {
        return unknown;
    }
    // CurrentBuild is preferred, and CurrentBuildNumber fills in only when it is empty.
    const QString build = key->currentBuild.isEmpty() ? key->currentBuildNumber : key->currentBuild;
    bool whole = false;
    const qlonglong number = build.trimmed().toLongLong(&whole);
    // A whole build number of 22000 or more names Windows 11 whatever ProductName says;
    // non-numeric text fails toLongLong and falls through to ProductName.
    if (whole && number >= 22000) {
        return QStringLiteral("Windows 11");
    }
    return key->productName.isEmpty() ? unknown : key->productName;
}

std::optional<CurrentVersionKey> procitajKljucVerzije() {
#ifdef Q_OS_WIN
    const QStringList paths{
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
        QStringLiteral(
            "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows NT\\CurrentVersion"),
    };
    for (const QString& path : paths) {
        QSettings key(path, QSettings::NativeFormat);
        // A key that is empty in this view, because it is absent or unreadable, sends the search
        // on to the WOW6432Node path.
        if (key.childKeys().isEmpty()) {
            continue;
        }
        return CurrentVersionKey{key.value(QStringLiteral("ProductName")).toString(),
                                 key.value(QStringLiteral("CurrentBuild")).toString(),
                                 key.value(QStringLiteral("CurrentBuildNumber")).toString()};
    }
    return std::nullopt;
#else
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            continue;
        }
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.startsWith(QLatin1String("PRETTY_NAME="))) {
                // 12 is the length of "PRETTY_NAME="; a value wrapped in matching single or double
                // quotes loses them.
                QString value = line.mid(12).trimmed();
                if (value.size() >= 2 &&
                    (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                    value.back() == value.front()) {
                    value = value.mid(1, value.size() - 2);
                }
                // Both build fields stay empty, so VerzijaWindowsa returns this name, or its
                // unknown text when the name is empty.
                return CurrentVersionKey{value, {}, {}};
            }
        }
    }
    return std::nullopt;
#endif
}

QString bitnostPrograma() {
    return sizeof(void*) == 8 ? QStringLiteral("64-bit") : QStringLiteral("32-bit");
}
