/*
 * Asks the connection in one mayDo call which rights the user holds and folds the answers into an
 * Ovlascenja, each flag read by its position in the list below; the returned-cheques rights are
 * asked only when that table exists.
 */
#include "core/data/Ovlascenja.h"

#include "core/data/Connection.h"

Ovlascenja Ovlascenja::procitaj(Connection& c) {
    const bool vraceni = c.hasTable(QStringLiteral("vraceni_cekovi"));
    // Every right in one question.
    const std::vector<Engine::Right> prava{
        {QStringLiteral("cekovi"), "INSERT"},         {QStringLiteral("cekovi"), "UPDATE"},
        {QStringLiteral("cekovi"), "DELETE"},         {QStringLiteral("specifikacije"), "INSERT"},
        {QStringLiteral("specifikacije"), "DELETE"},  {QStringLiteral("firme"), "INSERT"},
        {QStringLiteral("firme"), "UPDATE"},          {QStringLiteral("firme"), "DELETE"},
        {QStringLiteral("banke"), "INSERT"},          {QStringLiteral("radnje"), "INSERT"},
        {QStringLiteral("vraceni_cekovi"), "INSERT"}, {QStringLiteral("vraceni_cekovi"), "DELETE"},
    };
    // Without vraceni_cekovi the last two rights are cut, so sme has 10 entries; indices 10 and 11
    // are then read only behind vraceni's short circuit.
    const std::vector<bool> sme =
        c.mayDo(vraceni ? prava : std::vector<Engine::Right>(prava.begin(), prava.end() - 2));
    Ovlascenja o;
    o.unosCekova = sme[0];
    o.korekcijaCekova = sme[1];
    o.brisanjeCekova = sme[2];
    o.specifikacije = sme[3] && sme[4];
    // Registers need all five: firme insert, update and delete, banke insert and radnje insert.
    o.registri = sme[5] && sme[6] && sme[7] && sme[8] && sme[9];
    o.povracaji = vraceni && sme[10];
    o.ponistavanjePovracaja = vraceni && sme[11];
    o.korisnik = c.engine().userName();
    return o;
}
