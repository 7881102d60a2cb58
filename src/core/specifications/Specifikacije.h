#pragma once

#include <QDate>
#include <QString>

#include <vector>
#include "core/common/Odbijanje.h"

class Connection;
class Transaction;

// Bank specifications: the list and its cheques, the deletion of
// specifications and the removal of cheques from one.
namespace Specifikacije {

// The record a list row carries: the specifikacija and its value.
struct TSpec {
    qint64 id = 0;
    double vrednost = 0;
};

struct Red {
    TSpec spec;
    QDate datum;
    int br = 0;
    QString firma, trasat, pmBanka;
};

// The tab's filter; ids of -1 mean no condition.
struct Filter {
    qint64 idFirme = -1;
    qint64 idTrasata = -1;
    qint64 idPrijemno = -1;
    QDate od, doDatuma;
};

struct Cek {
    qint64 id = 0;
    double iznos = 0;
    qint64 idSpec = 0;
    QString ozn, serBr, brRn;
    QDate dPrijema;
};

// " and ID_FIRME=n and ID_TRASATA=n and ID_PRIJEMNO=n" for the boxes with
// a record chosen; the ids are written as the integers they are.
QString uslovFiltera(const Filter& f);
QString sqlListe(const Filter& f);
// Newest first.
std::vector<Red> UcitajSpecifikacije(Connection& c, const Filter& f);
std::vector<Cek> UcitajCekoveSpecifikacije(Connection& c, qint64 idSpec);

// Deletes the specifications; their cheques become unrealised with id_spec 0,
// keeping their dates. One unit of work, committed; refused only for want
// of a privilege.
Odbijanje obrisiSpecifikacije(Connection& c, Transaction& t, const std::vector<qint64>& ids);

// Takes the cheques out of their specification and lowers its value by their
// amounts. Only cheques still in that specification are touched, so a list
// that is out of date cannot detach a cheque from another one: then the
// refusal says so. `uklonjeno` is the amount taken out. One unit of work,
// committed.
Odbijanje ukloniCekove(Connection& c, Transaction& t, qint64 idSpec,
                       const std::vector<qint64>& cekIds, double& uklonjeno);

// "Broj selektovanih specifikacija = [s/n]       vrednost = [ x / y rsd ]"
QString tekstStatusa(int izabrano, int ukupno, double izabranaVrednost, double ukupnaVrednost);

}  // namespace Specifikacije
