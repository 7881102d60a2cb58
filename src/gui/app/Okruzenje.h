#pragma once

#include <QString>
#include <functional>
#include <optional>

class Connection;
class Opcije;
class Prompts;
class RawPrinter;
class Transaction;
class Tucitavanje;
struct ZapamceniId;

// What every tab and dialog works with, built once by the program's
// composition root (or by a test) and handed in: the database connection and
// its transaction, the prompts, the live options, the remembered ids and the
// program's folder. Tabs need nothing else, so each can be built alone.
struct Okruzenje {
    Okruzenje(Connection& konekcija, Transaction& transakcije, Prompts& prompts_, Opcije& opcije_,
              ZapamceniId& zapamceno_, const QString& folder)
        : SQLite3Konekcija(konekcija),
          Transakcije(transakcije),
          prompts(prompts_),
          opcije(opcije_),
          zapamceno(zapamceno_),
          folderPrograma(folder) {}

    // The register's connection under its historical name: it holds the
    // server's connection as well when the register is on a server.
    Connection& SQLite3Konekcija;
    Transaction& Transakcije;
    Prompts& prompts;
    Opcije& opcije;
    ZapamceniId& zapamceno;
    // Where the register, settings and backups are (beside the program, or
    // the user's data folder of an installed program).
    QString folderPrograma;
    // Where the report templates and help are; empty: folderPrograma.
    QString folderSablona;
    // An installed program offers to make the first register itself.
    bool instaliran = false;
    // That offer answered in advance (orvaks --new-register empty|sample,
    // for a deployment): 0 an empty register, 1 one with sample data.
    std::optional<int> prviRegistar;
    QString sablon(const QString& naziv) const;
    // The please-wait window; none while a tab is built alone.
    Tucitavanje* ucitavanje = nullptr;
    // Shows a text in the main window's status bar along the bottom.
    std::function<void(const QString&)> statusPoruka;
    // Ends the program the normal way (the settings are written).
    std::function<void()> ZavrsiProgram;
    // Where the matrix payment orders go as raw jobs.
    RawPrinter* sirovaStampa = nullptr;

    // The register's server address (Opcije.ini, Server); empty: the file.
    QString server;
    // Asked when a server wants a password; the answer lives only in
    // memory for this run.
    std::function<std::optional<QString>(const QString&)> lozinkaServera;
    bool naServeru() const { return !server.isEmpty(); }
    // The file "baza.db" beside the program, or the server's address.
    QString putanjaBaze() const;
    QString folderKopija() const;
    // A backup copy of the database: its path, or the empty text when there
    // is no database file or the backup folder cannot be made. A failing
    // copy throws.
    // `sacuvaj`: a copy the pruning after it must not delete.
    QString NapraviRezervnuKopiju(const QString& sacuvaj = {}) const;
    // The copy every deletion makes first; a deletion never runs without it.
    void NapraviKopijuPreBrisanja() const;
    // The same before deleting cheques: on a server the register keeps each
    // deleted cheque itself (obrisani_cekovi, in the deletion's
    // transaction), which a copy of the whole register over the link would
    // only repeat at megabytes a click.
    void NapraviKopijuPreBrisanjaCekova() const;
    bool autoFil() const;
    void prikaziStatus(const QString& text) const;
};
