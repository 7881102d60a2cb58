/*
 * Maps a kind of database trouble to the Serbian sentence shown for it, each passed through ui().
 */
#include "core/data/DatabaseError.h"

#include "core/common/Natpis.h"

QString DatabaseError::sentence(Kind kind) {
    switch (kind) {
        case Kind::NotADatabase:
            return ui("Datoteka nije baza podataka ovog programa ili je oštećena.");
        case Kind::Corrupt:
            return ui("Baza podataka je oštećena.");
        case Kind::Busy:
        // Busy, LockTimeout and Serialization share one sentence; they are the three kinds for
        // which held() is true, so each reads as a lock held by another.
        case Kind::LockTimeout:
        case Kind::Serialization:
            return ui("Bazu podataka trenutno koristi drugi program (zaključana je).");
        case Kind::ReadOnly:
            return ui("Baza podataka je samo za čitanje; izmene nije moguće sačuvati.");
        case Kind::Full:
            return ui("Na disku nema dovoljno mesta za bazu podataka.");
        case Kind::Io:
            return ui("Greška pri čitanju ili upisu datoteke baze.");
        case Kind::CantOpen:
            return ui("Datoteku baze nije moguće otvoriti.");
        case Kind::NoAccess:
            return ui("Nema dozvole za pristup datoteci baze.");
        case Kind::ConnectionLost:
            return ui("Veza sa serverom baze je prekinuta.");
        // Other, Misuse, Interrupted and Constraint land here and get the empty text.
        default:
            return {};
    }
}
