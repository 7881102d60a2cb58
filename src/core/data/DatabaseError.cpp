#include "core/data/DatabaseError.h"

#include <sqlite3.h>

#include "core/common/Natpis.h"

DatabaseError DatabaseError::fromSqlite(int code, const QString& sqliteText) {
    const QString lead = sentence(code);
    return DatabaseError(lead.isEmpty() ? sqliteText : lead + QStringLiteral("\r\n") + sqliteText,
                         code);
}

QString DatabaseError::sentence(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return ui("Datoteka nije baza podataka ovog programa ili je oštećena.");
        case SQLITE_CORRUPT:
            return ui("Baza podataka je oštećena.");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ui("Bazu podataka trenutno koristi drugi program (zaključana je).");
        case SQLITE_READONLY:
            return ui("Baza podataka je samo za čitanje; izmene nije moguće sačuvati.");
        case SQLITE_FULL:
            return ui("Na disku nema dovoljno mesta za bazu podataka.");
        case SQLITE_IOERR:
            return ui("Greška pri čitanju ili upisu datoteke baze.");
        case SQLITE_CANTOPEN:
            return ui("Datoteku baze nije moguće otvoriti.");
        case SQLITE_PERM:
            return ui("Nema dozvole za pristup datoteci baze.");
        default:
            return {};
    }
}
