#pragma once

#include <QString>

class Connection;

// What the user may do with the open register: everything on a file that
// is not read-only; on a server what the user's role is granted (the
// counter's or the office's). Read once at start; the server refuses
// anything else anyway.
struct Ovlascenja {
    bool unosCekova = true;  // new cheques, series, the import
    bool korekcijaCekova = true;
    bool brisanjeCekova = true;
    bool povracaji = true;              // marking and settling returns
    bool ponistavanjePovracaja = true;  // undoing a return
    bool specifikacije = true;          // creating, deleting, taking cheques out
    bool registri = true;               // firms, units, banks
    // Who the clerk is on a server (shown by the window); empty on a file.
    QString korisnik;

    static Ovlascenja procitaj(Connection& c);
};
