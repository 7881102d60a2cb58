#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>
#include "core/common/Odbijanje.h"

#include "core/cheques/ListaCekova.h"
#include "core/cheques/SerijaCekova.h"
#include "core/cheques/TCekovi.h"
#include "core/common/Format.h"

class Connection;
class Query;
class Transaction;

// The cheque register in the database and the texts of its list.
namespace Cekovi {

// The cheque tab's filter; ids of -1 mean no condition.
struct Filter {
    QString serBr;
    qint64 idFirme = -1;
    qint64 idRadnje = -1;
    qint64 idBanke = -1;
    bool samoNerealizovani = true;
    // Only cheques the bank returned (the table of returns must exist).
    bool samoVraceni = false;
    // Only the cheques of one series (0: any).
    qint64 idSerije = 0;
    QDate dpOD, dpDO, ddOD, ddDO;
};

// What a statement of the list reads beyond its rows in order: more
// columns (each ending in a comma), only the rows after a place in its
// order, at most so many; or instead of the rows their count and total.
struct DeoListe {
    QString kolone;
    QString posle;
    int najvise = 0;
    bool zbir = false;
};
// The statement of the list, in its lines; the serial number and the dates
// are bound by veziFilter.
QString sqlListe(const Filter& f, const DeoListe& deo = {});
void veziFilter(Query& q, const Filter& f);
// The places of the list's columns in a row of its statement.
ListaCekova::Kolone koloneListe(const Query& q);
// The rows for the list, newest due date first, numbered from 1. The list is
// emptied only once the statement has opened: a statement that fails leaves
// it as it was.
void UcitajCekove(Connection& c, const Filter& f, ListaCekova& lista);

// A new entry's key: made before the entry is first sent.
QString noviKljuc();
// An entry whose outcome the clerk was not told for certain (the answer
// lost with the server): the clerk's retry of the same cheque or series
// sends its key again, so the register takes it once.
struct NepotvrdjenUnos {
    TCekovi cek;
    std::vector<SerijaCekova::Rata> rate;
    // The key for entering `c` (with `rate`, for a series): this entry's
    // when it is the same entry, a new one otherwise.
    QString kljucZa(const TCekovi& c, const std::vector<SerijaCekova::Rata>& r) const;
};
// Inserts the cheque and reads back its id, firm name and unit mark. The
// cheque gets a key (noviKljuc) when it has none; a cheque whose key is in
// the register already (a retry of an entry whose answer was lost) is not
// written again but read back: false then.
bool dodajCek(Connection& db, Transaction& t, TCekovi& c);
// A customer's series: one cheque per instalment with the base cheque's
// firm, unit, bank, date received and account, and the instalment's
// serial, due date and amount; the series and each cheque's place in it
// are kept beside. All of them or none. Returns the cheques as the list
// shows them. The series is keyed as a cheque is (each cheque by the
// series' key and its place); a retry of one already written reads it back
// and sets `novi` false.
std::vector<TCekovi> dodajSeriju(Connection& db, Transaction& t, TCekovi& osnova,
                                 const std::vector<SerijaCekova::Rata>& rate, bool* novi = nullptr);
// The same inside the caller's own unit of work (the import's): writes,
// neither commits nor reads back names.
std::vector<TCekovi> upisiSeriju(Connection& db, const TCekovi& osnova,
                                 const std::vector<SerijaCekova::Rata>& rate);
// Updates the cheque `c` and refreshes its firm name and unit mark. A cheque
// that is no longer as `procitan` (what the dialog was filled from) shows it
// (another clerk corrected, realised, returned or deleted it meanwhile) is
// not changed: the refusal names what changed.
Odbijanje izmeniCek(Connection& db, Transaction& t, const TCekovi& procitan, TCekovi& c);
// What differs between the cheque in the register and `procitan`, a
// sentence each; empty when nothing.
QString staJePromenjeno(Connection& db, const TCekovi& procitan);
// One statement for all the ids; nothing for an empty list. Only unrealised
// cheques without a return go; when one of them is no longer so (another
// clerk's work), nothing is deleted and the refusal says what changed.
// Each deleted cheque is kept as it was in obrisani_cekovi, in the same
// transaction (unless the register has not taken that step yet).
Odbijanje obrisiCekove(Connection& c, Transaction& t, const std::vector<qint64>& ids);
// A deleted cheque as the register keeps it: cek.id is the id it had, the
// firm's name as the firm is named now.
struct ObrisanCek {
    qint64 id = 0;
    TCekovi cek;
    qint64 idSerije = 0;
    int redniBroj = 0;
    double kada = 0;  // a stored date with its time of day
    QString ko;
};
// The deleted cheques, oldest deletion first.
std::vector<ObrisanCek> obrisaniCekovi(Connection& c);
// Puts deleted cheque `idZapisa` back as it was (under a new id, in its
// series again if the series is there) and returns its id; refused when a
// cheque of its serial has been entered since.
qint64 vratiObrisan(Connection& c, Transaction& t, qint64 idZapisa);
// Holds the given firms, and those of the given cheques, while a command
// changes their cheques: a specification run of the same firm reads its
// cheques only before or after, never in the middle (its value would miss a
// correction or count a deleted cheque). Always in the order of their ids,
// so two commands never wait for each other. Let go at the next commit.
void drziFirme(Connection& db, const std::vector<qint64>& cekovi, std::vector<qint64> firme);
// After a COMMIT whose answer was lost (CommitUnknown), whether the cheque
// `upis`, the last the command wrote, is in the register, asked on a new connection:
// returns when it is (the command was written whole); throws an Error with
// `nijeUpisano` when it is not, and CommitUnknown, saying so, when the server
// cannot be asked either. It asks once the lost session's transaction has
// ended on the server (it holds the serials until then).
struct Upis {
    // The last cheque the command wrote, by its key when it has one.
    qint64 id = 0;
    QString kljuc;
};
void proveriUpis(Connection& db, Transaction& t, const QString& nepoznato, const Upis& upis,
                 const QString& nijeUpisano);
// Holds the register's serial numbers: an import (exclusive) checks that
// none of its serials is there and writes them while no entry writes one;
// entries (shared) do not wait for each other. Taken after any firm.
void drziSerijske(Connection& db, bool deljeno);
// Of the cheques, what another clerk changed since they were read: deleted,
// realised (and in which specification) or returned; empty when nothing.
QString staNijeKaoRanije(Connection& db, const std::vector<qint64>& ids);
// A series cheque's place as the list shows it beside its serial ("3/6").
QString tekstMesta(qint64 redni, qint64 broj);
// The series a cheque belongs to: its place, the series' size, and the
// series' cheques that may still be deleted (not realised, never returned),
// the cheque itself among them. A cheque outside any series: broj 0.
struct MestoUSeriji {
    qint64 idSerije = 0;
    int redni = 0;
    int broj = 0;
    std::vector<qint64> zaBrisanje;
};
MestoUSeriji mestoUSeriji(Connection& db, qint64 idCeka);

// Instalments still to come: series cheques not realised, due today or
// later, of one firm (idFirme <= 0: all firms).
struct Rate {
    qint64 broj = 0;
    double iznos = 0;
};
Rate preostaleRate(Connection& db, qint64 idFirme, const QDate& danas);

// The series of the register for orvaks-db: each with its firm, first
// serial, account, due range, total and what is still to come.
struct Serija {
    qint64 id = 0;
    int broj = 0;
    QString firma;
    QString prviSerijski;
    QString racun;
    QDate od;
    QDate do_;
    double ukupno = 0;
    qint64 preostalo = 0;
    double preostaloIznos = 0;
};
std::vector<Serija> serije(Connection& db, qint64 idFirme);

// The columns of the cheque list, in their order.
enum class Kolona { Br, SerBr, BrRn, Firma, Ozn, DPrijema, DDospeca, Iznos, R };
inline constexpr int brojKolona = 9;
QString naslovKolone(Kolona k);

// A column's shown text; the running number ("Br.") is the list's own and
// is not made here.
QString tekstKolone(const TCekovi& c, Kolona k, const Format::Separators& s);

// The totals line under the list.
struct Zbir {
    int izabrano = 0;
    int ukupno = 0;
    double realizovano = 0;    // selected, realised
    double nerealizovano = 0;  // selected, not realised
    double sve = 0;            // all rows
};
QString tekstStatusa(const Zbir& z, const Format::Separators& s);
QString pocetniStatus();
// The main window's status text for a clicked cheque.
QString tekstRealizacije(const TCekovi& c);

}  // namespace Cekovi
