#pragma once

#include <QString>

// The roles of a register on a server are its own: named after its database,
// and after its schema when that is not "public", so a clerk of one register
// has nothing of another kept in the same cluster.
namespace UlogeRegistra {

struct Nazivi {
    // The counter: reads everything, enters and corrects its cheques,
    // marks and settles returns.
    QString blagajna;
    // The office: reads, enters, changes and deletes the register's rows.
    QString kancelarija;
    // Owns the register's tables; whoever upgrades the register acts as it.
    QString vlasnik;
};

// A role's name is at most 63 bytes on the server; a longer one keeps its
// front and a digest of the whole, so two long names stay two.
Nazivi zaRegistar(const QString& baza, const QString& sema);

// The name as SQL writes it: as it is when the server would read it so,
// otherwise in double quotes.
QString identifikator(const QString& ime);

// The schema a register is looked for in, as a query of the server's
// catalogue giving its oid: the first of the search path that exists,
// whether or not this user may use it. The server's own current_schema()
// skips what the user has no right to, which would hide a register the user
// may not read behind "there is no register".
QString semaRegistraSql();

}  // namespace UlogeRegistra
