/*
 * Switches Qt's and the program's translators, and the script of Serbian names, between Latin and
 * Cyrillic. postaviCirilicu remembers the previous default locale in ranije_, so the destructor
 * can restore it.
 */
#include "gui/app/Prevodi.h"

#include <QCoreApplication>
#include <QLocale>

#include "gui/common/SrpskiLocale.h"

Prevodi::~Prevodi() {
    postaviSrpskoPismo(QLocale::LatinScript);
    if (ranije_) {
        QLocale::setDefault(*ranije_);
    }
}

void Prevodi::postaviLatinicu() {
    postaviSrpskoPismo(QLocale::LatinScript);
    // Both translators are removed first, so calling this after postaviCirilicu drops the Cyrillic
    // program texts; for Latin only Qt's own file is loaded.
    QCoreApplication::removeTranslator(&programTexts_);
    QCoreApplication::removeTranslator(&qtTexts_);
    // A file that does not load leaves Qt's texts untranslated and throws nothing.
    if (qtTexts_.load(QStringLiteral(":/translations/qtbase_sr_Latn.qm"))) {
        QCoreApplication::installTranslator(&qtTexts_);
    }
}

void Prevodi::postaviCirilicu() {
    QCoreApplication::removeTranslator(&qtTexts_);
    if (qtTexts_.load(QStringLiteral(":/translations/qtbase_sr_Cyrl.qm"))) {
        QCoreApplication::installTranslator(&qtTexts_);
    }
    if (programTexts_.load(QStringLiteral(":/translations/orvaks_sr_Cyrl.qm"))) {
        QCoreApplication::installTranslator(&programTexts_);
    }
    // Dates and numbers keep their forms; only Serbian month and day names
    // follow the script.
    postaviSrpskoPismo(QLocale::CyrillicScript);
    // Only a Serbian default locale is switched and remembered; any other language keeps its own.
    if (QLocale().language() == QLocale::Serbian) {
        ranije_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia));
    }
}
