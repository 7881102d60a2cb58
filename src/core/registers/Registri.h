#pragma once

#include <QString>

#include <QStringList>
#include <vector>
#include "core/common/Odbijanje.h"

class Connection;
class Transaction;

// Firms, business units and banks in the database. Every change commits at
// once; a change of several statements runs whole or not at all.
namespace Registri {

struct Firma {
    qint64 id = 0;
    QString naziv, adresa, mesto;
    QStringList racuni;
    int idRn = -1;  // the current account's position, -1 for none

    // The current account's text; empty when none is current.
    QString brRn() const;
};

// A firm as its list shows it: the stored current account, not the list.
struct RedFirme {
    qint64 id = 0;
    QString naziv, adresa, mesto, brRn;
};

struct Jedinica {
    qint64 id = 0;
    QString naziv, adresa, mesto, oznaka, oznWings;
    qint64 idFirme = 0;
};

struct Banka {
    qint64 id = 0;
    QString naziv, mesto, brRn;
};

// A name with its id, as the filter boxes list them.
struct Naziv {
    qint64 id = 0;
    QString naziv;
};

std::vector<RedFirme> ucitajFirme(Connection& c);
std::vector<Jedinica> ucitajJedinice(Connection& c, qint64 idFirme);
std::vector<Banka> ucitajBanke(Connection& c);
// Firms or banks in the order the database returns them.
std::vector<Naziv> naziviFirmi(Connection& c);
std::vector<Naziv> naziviBanaka(Connection& c);
// The units of a firm, as the unit boxes list them.
std::vector<Naziv> naziviJedinica(Connection& c, qint64 idFirme);

// The account list and current position of a stored firm.
Firma procitajFirmu(Connection& c, qint64 id);

qint64 dodajFirmu(Connection& c, Transaction& t, const Firma& f);
qint64 dodajJedinicu(Connection& c, Transaction& t, const Jedinica& j);
qint64 dodajBanku(Connection& c, Transaction& t, const Banka& b);
// A correction writes the record only while it still holds what its dialog
// was filled from (`procitana`): when another clerk changed or deleted it
// meanwhile, nothing is written and the refusal names what changed.
Odbijanje izmeniFirmu(Connection& c, Transaction& t, const Firma& procitana, const Firma& f);
Odbijanje izmeniJedinicu(Connection& c, Transaction& t, const Jedinica& procitana,
                         const Jedinica& j);
Odbijanje izmeniBanku(Connection& c, Transaction& t, const Banka& procitana, const Banka& b);

// Deletions refuse a record still in use (and then change nothing); no
// refusal when it was deleted.
Odbijanje obrisiFirmu(Connection& c, Transaction& t, qint64 id);
Odbijanje obrisiJedinicu(Connection& c, Transaction& t, qint64 id);
Odbijanje obrisiBanku(Connection& c, Transaction& t, qint64 id);

}  // namespace Registri
