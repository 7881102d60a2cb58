#pragma once

#include <QLocale>
#include <QTranslator>
#include <optional>

// The texts of the interface in its script: Qt's own (buttons, the file
// dialog, edit menus) in Serbian Latin, or those and the program's own in
// Cyrillic. Installed in the running application while the object lives.
class Prevodi {
public:
    Prevodi() = default;
    // Back to Latin: the translators leave with the object.
    ~Prevodi();
    Prevodi(const Prevodi&) = delete;
    Prevodi& operator=(const Prevodi&) = delete;

    void postaviLatinicu();
    // Before any window is made: a text already shown stays as it was.
    void postaviCirilicu();

private:
    QTranslator qtTexts_;
    QTranslator programTexts_;
    std::optional<QLocale> ranije_;  // the default locale before Cyrillic
};
