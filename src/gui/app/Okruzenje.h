#pragma once

#include <QString>
#include <functional>

class Connection;
class Transaction;
class Query;
class Prompts;
class Tucitavanje;
class TOpcijeStrana;
struct ZapamceniId;

// What the main window shares with its tabs: the database objects, the
// prompts, the please-wait window and the remembered ids. Owned by TPocetna.
struct Okruzenje {
    Connection& SQLite3Konekcija;
    Transaction& Transakcije;
    Query& Upit;
    Query& Upit1;
    Prompts& prompts;
    ZapamceniId& zapamceno;
    QString folderPrograma;
    Tucitavanje* ucitavanje = nullptr;
    // The Options tab, whose controls hold the options every tab reads.
    TOpcijeStrana* opcije = nullptr;
    // A backup copy of the database before a deletion or a restore: the
    // copy's path, or the empty text when none could be made.
    std::function<QString()> NapraviRezervnuKopiju;
    // Ends the program the normal way (the settings are written).
    std::function<void()> ZavrsiProgram;

    // The copy every deletion makes first; a deletion never runs without it.
    void NapraviKopijuPreBrisanja() const;
};
