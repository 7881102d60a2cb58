#pragma once

#include <QString>
#include <optional>

#include "core/data/Registar.h"

class IniFile;
class Okruzenje;
class TPocetna;

// The program's start, run by the composition root in this order: the
// window's program info, drop-down lists and printers; the settings file
// (window, options, the register's server); the printers it names that are
// gone; a copy of a sound register file before this build's steps; the
// filters' dates; the register opened, or a first one made beside an
// installed program; and what the window shows of it (the dashboard, the
// role's commands on a server, the database check, the due-date warning).
class Pokretanje {
public:
    Pokretanje(Okruzenje& okruzenje, IniFile& podesavanja, TPocetna& prozor);
    Pokretanje(const Pokretanje&) = delete;
    Pokretanje& operator=(const Pokretanje&) = delete;

    // False when the program must end (no register).
    bool pokreni();

private:
    void UcitajPodesavanja();
    // The register's server from the settings (a password in it is dropped
    // and told), and how its password is asked.
    void PostaviServer(const QString& server);
    // Once at start: the remembered printers that are gone.
    void PrijaviNestaleStampace();
    void NapraviPocetnuKopiju();
    // Registar::otvori on baza.db; false (told) when there is none or it
    // cannot be opened at all.
    bool OtvoriBazu();
    // An installed program's first start without a register: an empty one,
    // one with sample data, or a copy of an existing file. False when the
    // user declines.
    bool NapraviPrviRegistar(const QString& path);

    Okruzenje& okruzenje_;
    IniFile& podesavanja_;
    TPocetna& prozor_;
    // A server's password as typed at this start; in memory only.
    std::optional<QString> lozinka_;
    Registar::Stanje registar_;
};
