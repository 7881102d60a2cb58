#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "core/cheques/Cekovi.h"
#include "core/returns/VraceniCekovi.h"

class Connection;
class ListaCekova;

// The cheque list read a page at a time, in its order (newest due date
// first): each page starts after the last row of the one before, found by
// the row's due date and id, so a page costs the same however far down the
// list it is and a cheque entered or deleted meanwhile moves nothing.
class StraneCekova {
public:
    explicit StraneCekova(Cekovi::Filter f) : f_(std::move(f)) {}

    // What the list shows beside a row: returned cheques by id (their state)
    // and series cheques by id (their place, "2/6").
    struct Oznake {
        QHash<qint64, VraceniCekovi::Stanje> vraceni;
        QHash<qint64, QString> serije;
    };

    // Appends up to n more rows (0: all the rest) to lista, numbered from
    // broj, leaving out the ids in preskoci (rows the window put on the list
    // itself); their marks go to oznake. Returns how many rows were read.
    int ucitaj(Connection& db, ListaCekova& lista, int n, int broj, const QSet<qint64>& preskoci,
               Oznake& oznake);
    // Whether every row of the filter has been read.
    bool kraj() const { return kraj_; }

    // The count and the total of the filter's rows, in one statement.
    struct Zbir {
        int broj = 0;
        double iznos = 0;
    };
    static Zbir saberi(Connection& db, const Cekovi::Filter& f);

private:
    Cekovi::Filter f_;
    bool pocetak_ = true;
    bool kraj_ = false;
    // The last row read: its due date as stored, and its id.
    double dospece_ = 0;
    qint64 id_ = 0;
};
