#include "core/data/Ovlascenja.h"

#include "core/data/Connection.h"

Ovlascenja Ovlascenja::procitaj(Connection& c) {
    const auto may = [&c](const char* table, const char* privilege) {
        return c.mayDo(QLatin1String(table), privilege);
    };
    Ovlascenja o;
    o.unosCekova = may("cekovi", "INSERT");
    o.korekcijaCekova = may("cekovi", "UPDATE");
    o.brisanjeCekova = may("cekovi", "DELETE");
    o.povracaji = c.hasTable(QStringLiteral("vraceni_cekovi")) && may("vraceni_cekovi", "INSERT");
    o.ponistavanjePovracaja =
        c.hasTable(QStringLiteral("vraceni_cekovi")) && may("vraceni_cekovi", "DELETE");
    o.specifikacije = may("specifikacije", "INSERT") && may("specifikacije", "DELETE");
    o.registri = may("firme", "INSERT") && may("firme", "UPDATE") && may("firme", "DELETE") &&
                 may("banke", "INSERT") && may("radnje", "INSERT");
    o.korisnik = c.engine().userName();
    return o;
}
