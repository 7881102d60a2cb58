#pragma once

#include <QDate>

class Connection;
class Transaction;

// The automatic creation of specifications: a firm's unrealised cheques due
// in a range, one specification per drawee bank (or per bank and unit).
namespace KreiranjeSpecifikacija {

struct Ulaz {
    qint64 idFirme = -1;
    qint64 idPrijemno = -1;
    QDate dod, ddo;               // the cheques' due dates, both included
    QDate datumKreiranja;         // the specifications' date
    QDate valutaNaloga;           // the payment order's due date
    bool poBankama = true;        // false: per bank and business unit
    bool korekcijaDatuma = true;  // move the cheques' due date to valutaNaloga
};

// Runs the creation as one unit of work: either every group is written and
// committed, or, when a statement fails, nothing of the run is left in the
// open transaction and the error goes to the caller. Returns the number of
// specifications made (0: no cheques, nothing written).
int kreiraj(Connection& c, Transaction& t, const Ulaz& ulaz);

// The highest specification id now (0: none): taken when a run is asked
// for, so that a run that finds nothing can tell whether another user's run
// took the cheques meanwhile.
qint64 poslednjaSpecifikacija(Connection& c);
// The firm's specifications made after `posle` (an id from above).
int napravljenePosle(Connection& c, qint64 idFirme, qint64 posle);

}  // namespace KreiranjeSpecifikacija
