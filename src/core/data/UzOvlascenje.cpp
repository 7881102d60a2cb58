/*
 * Catches only a NoAccess DatabaseError from komanda, rolls back an active t retaining it, and
 * returns the error's text as a refusal.
 */
#include "core/data/UzOvlascenje.h"

#include "core/data/DatabaseError.h"
#include "core/data/Transaction.h"

Odbijanje uzOvlascenje(Transaction& t, const std::function<Odbijanje()>& komanda) {
    try {
        return komanda();
    } catch (const DatabaseError& e) {
        if (e.kind() != DatabaseError::Kind::NoAccess) {
            throw;
        }
        if (t.active()) {
            t.rollbackRetaining();
        }
        return Odbijanje::bezPrava(e.text());
    }
}
