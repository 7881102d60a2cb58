#include "core/data/Indeksi.h"

#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/Transaction.h"

const QStringList& indeksiBaze() {
    static const QStringList statements{
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_firma ON cekovi(id_firme)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_banka ON cekovi(id_banke)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_radnja ON cekovi(id_radnje)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cekovi_spec ON cekovi(id_spec)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_cekovi_filter ON cekovi(realizovano,d_dospeca)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_spec_firma ON specifikacije(id_firme)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_spec_trasat ON specifikacije(id_trasata)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_spec_prijemno ON specifikacije(id_prijemno)"),
    };
    return statements;
}

bool KreirajIndekse(Connection& connection, Transaction& transaction) {
    try {
        for (const QString& sql : indeksiBaze()) {
            connection.execDirect(sql);
        }
        if (transaction.active()) {
            transaction.commitRetaining();
        }
    } catch (const DatabaseError&) {
        return false;
    }
    return true;
}
