#pragma once

#include <QString>

// The program's version information as the Info tab and the caption show it.
struct InfoPrograma {
    QString company;
    QString productName;
    QString fileVersion;
    QString legalCopyright;
    QString webAddress;
    QString supportEmail;
    QString supportPhone;

    // The values of this build.
    static InfoPrograma izBuilda();
    // Empty company and legal notice fall back to the maker's own.
    InfoPrograma saZamenama() const;
    // "ORVAKS - v.1.0.0.7  [Windows 11 | 64-bit]"
    QString naslovProzora(const QString& windows, const QString& bits) const;
};
