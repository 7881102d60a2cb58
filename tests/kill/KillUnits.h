#pragma once

#include <QDate>
#include <QString>

#include "core/specifications/KreiranjeSpecifikacija.h"

// The units of work the kill tests interrupt, shared by the worker that
// runs them and the tests that check what is left.
namespace KillUnits {

inline const QString unos = QStringLiteral("unos");
inline const QString brisanje = QStringLiteral("brisanje");
inline const QString specifikacije = QStringLiteral("specifikacije");
inline const QString izdvajanje = QStringLiteral("izdvajanje");
inline const QString obnova = QStringLiteral("obnova");
inline const QString uvoz = QStringLiteral("uvoz");
inline const QString izvozCsv = QStringLiteral("izvoz-csv");
inline const QString izvozXlsx = QStringLiteral("izvoz-xlsx");
inline const QString izvozPdf = QStringLiteral("izvoz-pdf");
inline const QString podesavanja = QStringLiteral("podesavanja");
inline const QString prviStart = QStringLiteral("prvi-start");
inline const QString obnovaWal = QStringLiteral("obnova-wal");

inline constexpr int novihCekova = 300;
inline constexpr int uvezenih = 5000;
inline constexpr int upisaPodesavanja = 300;
// The backup copy a restore puts back, beside the database.
inline const QString kopija = QStringLiteral("kopija.db");
// The same, a register in WAL mode whose last commits are in its -wal.
inline const QString kopijaWal = QStringLiteral("kopija-wal.db");
// A register of an older build (no indexes, no tables of ours), started for
// the first time by this one.
inline const QString stara = QStringLiteral("stara.db");

inline QString serijskiNovog(int i) {
    return QStringLiteral("NOVI-%1").arg(i, 5, 10, QLatin1Char('0'));
}
inline QString serijskiUvezenog(int i) {
    return QStringLiteral("UVOZ-%1").arg(i, 5, 10, QLatin1Char('0'));
}
// Every second unrealised cheque.
inline QString sqlBrisanja() {
    return QStringLiteral("select id from cekovi where realizovano=0 and id % 2 = 0");
}
// Every unrealised cheque of the first firm, whatever its due date.
inline KreiranjeSpecifikacija::Ulaz ulaz() {
    KreiranjeSpecifikacija::Ulaz u;
    u.idFirme = 1;
    u.idPrijemno = 1;
    u.dod = QDate(1990, 1, 1);
    u.ddo = QDate(2100, 1, 1);
    u.datumKreiranja = QDate(2026, 12, 16);
    u.valutaNaloga = QDate(2026, 12, 17);
    u.poBankama = false;
    return u;
}

}  // namespace KillUnits
