#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Query;
class Transaction;

// Firms, business units and banks in the database. Every change commits at
// once; a change of several statements runs whole or not at all.
namespace Registri {

struct Firma {
    int id = 0;
    QString naziv, adresa, mesto;
    QStringList racuni;
    int idRn = -1;  // the current account's position, -1 for none

    // The current account's text; empty when none is current.
    QString brRn() const;
};

// A firm as its list shows it: the stored current account, not the list.
struct RedFirme {
    int id = 0;
    QString naziv, adresa, mesto, brRn;
};

struct Jedinica {
    int id = 0;
    QString naziv, adresa, mesto, oznaka, oznWings;
    int idFirme = 0;
};

struct Banka {
    int id = 0;
    QString naziv, mesto, brRn;
};

// A name with its id, as the filter boxes list them.
struct Naziv {
    int id = 0;
    QString naziv;
};

std::vector<RedFirme> ucitajFirme(Query& q);
std::vector<Jedinica> ucitajJedinice(Query& q, int idFirme);
std::vector<Banka> ucitajBanke(Query& q);
// Firms or banks in the order the database returns them.
std::vector<Naziv> naziviFirmi(Query& q);
std::vector<Naziv> naziviBanaka(Query& q);
// The units of a firm, as the unit boxes list them.
std::vector<Naziv> naziviJedinica(Query& q, int idFirme);

// The account list and current position of a stored firm.
Firma procitajFirmu(Query& q, int id);

int dodajFirmu(Query& q, Transaction& t, const Firma& f);
void izmeniFirmu(Query& q, Transaction& t, const Firma& f);
int dodajJedinicu(Query& q, Transaction& t, const Jedinica& j);
void izmeniJedinicu(Query& q, Transaction& t, const Jedinica& j);
int dodajBanku(Query& q, Transaction& t, const Banka& b);
void izmeniBanku(Query& q, Transaction& t, const Banka& b);

// Deletions return the user's reason when the record is still in use (and
// then change nothing), or the empty text when it was deleted.
QString obrisiFirmu(Query& q, Transaction& t, int id);
QString obrisiJedinicu(Query& q, Transaction& t, int id);
QString obrisiBanku(Query& q, Transaction& t, int id);

}  // namespace Registri
