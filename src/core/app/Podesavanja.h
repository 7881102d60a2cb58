#pragma once

#include <QString>

#include "core/app/ZapamceniId.h"

class IniFile;

// The options the Options tab edits and every part reads while the program
// runs (see Opcije), with their defaults.
struct VrednostiOpcija {
    int BrKopija = 2;
    bool AutoFil = true;
    double CekLimitMax = 5000;
    double CekLimitMin = 500;
    // Indexes into the system's printer list, as the file always kept them,
    // and the names of the printers they chose: a queue added or removed
    // moves the indexes, so the names decide when they are known.
    // podrazumevaniStampac: nothing stored, the system's default printer.
    static constexpr int podrazumevaniStampac = -2;
    int Printer = podrazumevaniStampac;
    int PrinterVir = podrazumevaniStampac;
    QString PrinterNaziv;
    QString PrinterVirNaziv;
    // The stored numbers of the order printer's kinds.
    enum class VrstaStampaca : qint32 { Matricni = 0, Laserski = 1 };
    VrstaStampaca PrinterVirTip = VrstaStampaca::Laserski;
    // podrazumevaniPapir: nothing stored, A4 when the printer has it.
    static constexpr int podrazumevaniPapir = -2;
    int Papir = podrazumevaniPapir;
    bool BrSpecUPozivu = true;
    bool OznakaUPozivu = false;
    bool KorekcijaDRealizacije = true;
    bool ProveraBanke = false;
    QString SvrhaPl = podrazumevanaSvrha();
    bool GrupisanjeSpec = true;
    double DesnaMarigina = 0;
    double LevaMarigina = 0;
    int MaxBkpBaza = 20;
    int DaniUpozorenja = 7;
    // The interface's script ("PismoInterfejsa": latinica or cirilica),
    // taken at the next start; data, settings and files are never
    // transliterated.
    bool CirilicaInterfejsa = false;

    // "NAPLATА ČEKOVA GRAĐANA" as printed on payment orders for years: its
    // seventh letter is the Cyrillic А (U+0410). Kept byte for byte.
    static QString podrazumevanaSvrha();

    // The ranges of the numeric fields, the same for the Options tab, the
    // values read from the file and typed answers: a stored
    // BrKopija=999999999 must not become a million print jobs.
    struct Opseg {
        double min;
        double max;
    };
    static constexpr Opseg opsegKopija{0, 99};
    static constexpr Opseg opsegLimita{0, 999999999.99};
    static constexpr Opseg opsegPozicije{0, 500};
    static constexpr Opseg opsegBrojaKopijaBaze{0, 9999};
    static constexpr Opseg opsegDanaUpozorenja{1, 3650};
    // Every numeric value brought into its range.
    void ogranici();
};

// Everything "Opcije.ini" keeps: the remembered ids, the window and the
// options, with their defaults. The file is read once at start-up and
// written once at the end.
struct Podesavanja : ZapamceniId, VrednostiOpcija {
    int ActivePage = 0;  // written only
    // [Program] Server: the register's PostgreSQL server (a libpq URI or
    // "key=value" string); empty: "baza.db" beside the program. Read only:
    // the program never writes it, and takes no password from it.
    QString Server;
    int Height = 600;
    int Width = 840;
    bool WS = false;

    // Missing, empty or unreadable values give the defaults.
    static Podesavanja procitaj(const IniFile& ini, const QString& decimalSeparator);
    void upisi(IniFile& ini, const QString& decimalSeparator) const;
    // Only the script, for the start before any window is made.
    static bool cirilica(const IniFile& ini);
};
