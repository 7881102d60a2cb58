// The settings file as it comes from disk: parsed, read as the program
// reads its options, written back; what is written reads back the same.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "core/app/IniFile.h"
#include "core/app/Podesavanja.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniFile ini;
    ini.parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const Podesavanja p = Podesavanja::procitaj(ini, QStringLiteral(","));
    const QByteArray once = ini.serialize();
    IniFile again;
    again.parse(once);
    if (again.serialize() != once) {
        std::abort();
    }
    p.upisi(again, QStringLiteral(","));
    const Podesavanja back = Podesavanja::procitaj(again, QStringLiteral(","));
    if (back.DaniUpozorenja != p.DaniUpozorenja || back.MaxBkpBaza != p.MaxBkpBaza ||
        back.SvrhaPl != p.SvrhaPl) {
        std::abort();
    }
    return 0;
}
