#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

#include "core/common/Format.h"
#include "core/registers/Registri.h"

class Connection;

// The due-date calendar: the cheques due on a chosen day or in the coming
// 7 or 30 days, together with every unrealised cheque due before that
// period, each with its due status.
namespace Kalendar {

enum class Prikaz { IzabraniDan, Narednih7, Narednih30 };

struct Period {
    QDate od;
    QDate dodat;
};
// The chosen day alone, or from today to today plus 7 or 30 days.
Period period(Prikaz prikaz, const QDate& izabraniDan, const QDate& danas);

// "<sve firme>" is not among them; firms ordered by name.
std::vector<Registri::Naziv> UcitajFirme(Connection& c);

struct Red {
    qint64 id = 0;
    double dDospeca = 0;  // day count since 30 December 1899
    double iznos = 0;
    quint32 firma = 0;        // index into Redovi::firme
    quint32 serBr = 0;        // place of the serial in Redovi::tekst
    quint32 serBrDuzina = 0;  // its length in bytes
    bool realizovano = false;
    // Returned by the bank and not yet settled.
    bool vracen = false;
};

// The rows of one showing. Each firm name is kept once and the serials sit
// in one UTF-8 store, so hundreds of thousands of rows are read without an
// allocation per row; texts are made when a row is shown.
struct Redovi {
    std::vector<Red> redovi;
    std::vector<QString> firme;
    QByteArray tekst;

    size_t size() const { return redovi.size(); }
    bool empty() const { return redovi.empty(); }
    const Red& operator[](size_t i) const { return redovi[i]; }
    std::vector<Red>::const_iterator begin() const { return redovi.begin(); }
    std::vector<Red>::const_iterator end() const { return redovi.end(); }
    const QString& firma(const Red& r) const { return firme[r.firma]; }
    QString serBr(const Red& r) const {
        return QString::fromUtf8(tekst.constData() + r.serBr, r.serBrDuzina);
    }
};

// The calendar's statement; firma 0 means all firms. The cheque's id is read
// beside the shown columns so a return is matched to its own cheque.
QString sqlKalendara(bool samoNerealizovani);
Redovi OsveziKalendar(Connection& c, qint64 firma, const Period& p, bool samoNerealizovani);
// Marks the rows of unsettled returns, by the cheque's id (serial numbers
// repeat across firms and banks).
void OznaciVracene(Connection& c, Redovi& redovi);

enum class Status { Kasni, Danas, Predstoji, Realizovan, Vracen };
// Judged against today, not against the period.
Status status(const Red& r, const QDate& danas);
QString tekstStatusa(Status s);

struct Zbir {
    int broj = 0;
    double vrednost = 0;
};
Zbir zbir(const Redovi& redovi);
// "Prikazano čekova: N\r\nUkupna vrednost: X RSD"
QString tekstRezimea(const Zbir& z, const Format::Separators& s);
QString tekstBroja(const Zbir& z);                                   // "Ukupno čekova: N"
QString tekstVrednosti(const Zbir& z, const Format::Separators& s);  // "Ukupna vrednost: X RSD"

}  // namespace Kalendar
