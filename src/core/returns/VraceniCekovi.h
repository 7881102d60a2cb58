#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <QStringList>
#include <optional>
#include <vector>
#include "core/common/Odbijanje.h"

#include "core/common/Format.h"

class Connection;
class Transaction;

// Cheques the bank returned unpaid: the return (date, reason, note) and its
// later settlement, in the table vraceni_cekovi beside the register (one
// return per cheque). A database without that table (an older file that
// could not be brought up to date) has no returns.
namespace VraceniCekovi {

// Reasons 1..5 and settlements 1..3, as stored.
QStringList razlozi();
QStringList izmirenja();
QString tekstRazloga(int razlog);
QString tekstIzmirenja(int izmirenje);

struct Povracaj {
    qint64 idCeka = 0;
    QDate datum;
    int razlog = 0;
    QString napomena;
    int izmirenje = 0;  // 0: not settled
    QDate datumIzmirenja;
};

// The status bar's words on a return: "Vraćen od banke 04.08.2026.
// (nedovoljno sredstava), nije izmiren" or "..., izmiren 13.08.2026.
// (otpisan)".
QString tekstStanja(const Povracaj& p);

bool imaTabelu(Connection& c);
std::optional<Povracaj> povracajCeka(Connection& c, qint64 idCeka);

// Why the cheque cannot be marked returned, or its return settled, at all
// (asked before the date and the choice are); empty when it can.
[[nodiscard]] QString zastoNeVracanje(Connection& c, qint64 idCeka);
[[nodiscard]] QString zastoNeIzmirenje(Connection& c, qint64 idCeka);

// Each command checks its rule first and returns why it refuses (nothing is
// written then), or no refusal when it went through and was committed.
Odbijanje oznaciVracen(Connection& c, Transaction& t, const Povracaj& p);
Odbijanje izmiri(Connection& c, Transaction& t, qint64 idCeka, int izmirenje, const QDate& datum);
// Removes the return and its settlement; the caller makes the backup copy.
Odbijanje ponisti(Connection& c, Transaction& t, qint64 idCeka);

// The row colours of the cheque list: for every returned cheque, whether
// its return is settled.
enum class Stanje : quint8 { Nije, Neizmiren, Izmiren };
// Of the given cheques, those that have a return (they may not be deleted).
std::vector<qint64> saPovracajem(Connection& c, const std::vector<qint64>& ids);

// What the counter sees when an account number is typed: the account's
// unsettled returns and its open (unrealised) cheques in every firm and shop
// of the register, the cheque being corrected (bez) left out.
struct Istorija {
    int vraceni = 0;
    double iznosVracenih = 0;
    int otvoreni = 0;
    double iznosOtvorenih = 0;
    // Where the unsettled returns were taken: "Firma (oznaka jedinice)", or
    // the firm alone for a cheque of no unit.
    QStringList radnje;
};
// Accounts are compared in their one written form (KontrolaRacuna::
// kanonskiRacun), on both sides.
Istorija istorijaRacuna(Connection& c, const QString& brRn, qint64 bez = 0);
QString sqlIstorije(bool saPovracajima);
// "Za ovaj račun: 2 vraćena čeka (8.400,00 RSD), 5 otvorenih (21.000,00 RSD);
// vraćeni u: Druga, Prva (P1)"
QString tekstIstorije(const Istorija& i, const Format::Separators& s);

// The dashboard's figure: the firm's unsettled returns (0 or less: all).
struct Zbir {
    int broj = 0;
    double iznos = 0;
};
Zbir neizmireni(Connection& c, qint64 idFirme);

// The list of returns by return date and firm (0 or less: all), for the
// report and the exports, ordered by return date.
struct Red {
    QString firma;
    QString oznaka;
    QString serBr;
    QString brRn;
    double iznos = 0;
    QDate dospece;
    QDate vracen;
    QString razlog;
    QString napomena;
    QString izmirenje;  // empty: not settled
    QDate izmiren;
};
QString sqlListe(qint64 idFirme);
std::vector<Red> lista(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_);

}  // namespace VraceniCekovi
