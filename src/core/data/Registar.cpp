#include "core/data/Registar.h"

#include <QDir>
#include <QFileInfo>

#include "core/common/Error.h"
#include "core/data/Connection.h"
#include "core/data/Indeksi.h"
#include "core/data/Migracije.h"
#include "core/data/Transaction.h"

namespace Registar {

Stanje otvori(Connection& c, Transaction& t, const QString& path) {
    if (!QFileInfo(path).isFile()) {
        throw Error(QStringLiteral("Baza „%1“ ne postoji.").arg(QDir::toNativeSeparators(path)));
    }
    Stanje s;
    s.datoteka = DatotekaBaze::proveri(path);
    c.setDatabaseName(path);
    c.open();
    if (!s.upotrebljiv()) {
        return s;
    }
    KreirajIndekse(c, t);
    Migracije::PrimeniMigracije(c, t);
    s.vraceni = c.hasTable(QStringLiteral("vraceni_cekovi"));
    if (!s.vraceni) {
        s.bezVracenih = Migracije::zastoNedostaju(c);
    }
    // The reads above hold no lock past the opening.
    if (t.active()) {
        t.commitRetaining();
    }
    return s;
}

}  // namespace Registar
