#pragma once

#include <QString>

class Connection;
class Transaction;
class Query;
class Prompts;
class Tucitavanje;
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
};
