#pragma once

#include <QString>
#include <functional>

class Connection;
class Transaction;
class Query;
class Prompts;
class Tucitavanje;
class TOpcijeStrana;
class QStatusBar;
struct ZapamceniId;

// What the main window shares with its tabs: the database objects, the
// prompts, the please-wait window and the remembered ids. Owned by TPocetna.
struct Okruzenje {
    Okruzenje(Connection& konekcija, Transaction& transakcije, Query& upit, Query& upit1,
              Prompts& prompts_, ZapamceniId& zapamceno_, const QString& folder)
        : SQLite3Konekcija(konekcija),
          Transakcije(transakcije),
          Upit(upit),
          Upit1(upit1),
          prompts(prompts_),
          zapamceno(zapamceno_),
          folderPrograma(folder) {}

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
    // The main window's status bar along the bottom.
    QStatusBar* StatusBar1 = nullptr;
    // A backup copy of the database before a deletion or a restore: the
    // copy's path, or the empty text when none could be made.
    std::function<QString()> NapraviRezervnuKopiju;
    // Ends the program the normal way (the settings are written).
    std::function<void()> ZavrsiProgram;

    // The copy every deletion makes first; a deletion never runs without it.
    void NapraviKopijuPreBrisanja() const;
    // The Options tab's "Automatsko filtriranje listi nakon svake promene".
    bool autoFil() const;
};
