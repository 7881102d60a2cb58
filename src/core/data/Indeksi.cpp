/*
 * Gathers once the CREATE statements of the step-0 indexes, as OpisRegistra defines them, and runs
 * them on a connection, committing if a transaction is open.
 */
#include "core/data/Indeksi.h"

#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/OpisRegistra.h"
#include "core/data/Transaction.h"

const QStringList& indeksiBaze() {
    // Built on the first call only; indexes of later steps are left out.
    static const QStringList statements = [] {
        QStringList out;
        for (const OpisRegistra::Indeks& i : OpisRegistra::indeksi()) {
            if (i.korak == 0) {
                out << OpisRegistra::definicija(i);
            }
        }
        return out;
    }();
    return statements;
}

bool KreirajIndekse(Connection& connection, Transaction& transaction) {
    try {
        for (const QString& sql : indeksiBaze()) {
            connection.execDirect(sql);
        }
        // The commit keeps the transaction open, and is made only when one is active.
        if (transaction.active()) {
            transaction.commitRetaining();
        }
    } catch (const DatabaseError&) {
        return false;
    }
    return true;
}
