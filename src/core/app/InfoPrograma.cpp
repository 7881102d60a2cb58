/*
 * Builds the version record from the build's constants and gives an empty company and legal notice
 * fixed defaults. It also joins the product name, the version and two given platform texts into
 * the window caption.
 */
#include "core/app/InfoPrograma.h"

#include "BuildInfo.h"
#include "core/common/Natpis.h"

InfoPrograma InfoPrograma::izBuilda() {
    return {QString::fromUtf8(buildinfo::companyName), QString::fromUtf8(buildinfo::productName),
            QString::fromUtf8(buildinfo::fileVersion), QString::fromUtf8(buildinfo::legalCopyright),
            QString::fromUtf8(buildinfo::webAddress),  QString::fromUtf8(buildinfo::supportEmail),
            QString::fromUtf8(buildinfo::supportPhone)};
}

InfoPrograma InfoPrograma::saZamenama() const {
    InfoPrograma info = *this;
    // Only empty fields are replaced; filled ones stay as built.
    if (info.legalCopyright.isEmpty()) {
        info.legalCopyright = QStringLiteral(PODATAK("Copyright © Dravlin. Sva prava zadržana."));
    }
    if (info.company.isEmpty()) {
        info.company = QStringLiteral("Dravlin");
    }
    return info;
}

QString InfoPrograma::naslovProzora(const QString& windows, const QString& bits) const {
    return productName + QStringLiteral(" - v.") + fileVersion + QStringLiteral("  [") + windows +
           QStringLiteral(" | ") + bits + QLatin1Char(']');
}
