#pragma once

#include <QString>
#include <optional>

// What the caption needs to know about the operating system: on Windows the
// values of the registry key "Windows NT\CurrentVersion", elsewhere the
// system's pretty name standing in for the product name.
struct CurrentVersionKey {
    QString productName;
    QString currentBuild;
    QString currentBuildNumber;
};

// The operating system's name for the caption; std::nullopt when the key
// could not be opened.
QString VerzijaWindowsa(const std::optional<CurrentVersionKey>& key);

// Reads the key on this platform.
std::optional<CurrentVersionKey> procitajKljucVerzije();

// "64-bit" or "32-bit", from this build.
QString bitnostPrograma();
