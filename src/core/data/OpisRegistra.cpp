#include "core/data/OpisRegistra.h"

namespace OpisRegistra {

QStringList Tabela::nazivi() const {
    QStringList out;
    for (const Kolona& k : kolone) {
        out << QLatin1String(k.naziv);
    }
    return out;
}

const std::vector<Tabela>& tabele() {
    using enum Vrsta;
    static const std::vector<Tabela> t{
        {QStringLiteral("firme"),
         {{"id", Ceo},
          {"naziv", Tekst},
          {"adresa", Tekst},
          {"mesto", Tekst},
          {"br_rn", Tekst},
          {"lista_rn", Tekst},
          {"id_rn", Ceo}}},
        {QStringLiteral("radnje"),
         {{"id", Ceo},
          {"naziv", Tekst},
          {"adresa", Tekst},
          {"mesto", Tekst},
          {"oznaka", Tekst},
          {"id_firme", Ceo},
          {"ozn_wings", Tekst}}},
        {QStringLiteral("banke"),
         {{"id", Ceo}, {"naziv", Tekst}, {"mesto", Tekst}, {"br_rn", Tekst}}},
        {QStringLiteral("specifikacije"),
         {{"id", Ceo},
          {"br", Ceo},
          {"id_trasata", Ceo},
          {"id_firme", Ceo},
          {"id_prijemno", Ceo},
          {"datum", Realan},
          {"vrednost", Realan},
          {"dospece", Realan}}},
        {QStringLiteral("cekovi"),
         {{"id", Ceo},
          {"id_firme", Ceo},
          {"id_radnje", Ceo},
          {"id_banke", Ceo},
          {"iznos", Realan},
          {"d_prijema", Realan},
          {"d_dospeca", Realan},
          {"ser_br", Tekst},
          {"br_rn", Tekst},
          {"realizovano", Ceo},
          {"d_realizacije", Realan},
          {"id_spec", Ceo}}},
        {QStringLiteral("vraceni_cekovi"),
         {{"id", Ceo},
          {"id_ceka", Ceo, true},
          {"d_vracanja", Realan, true},
          {"razlog", Ceo, true},
          {"napomena", Tekst},
          {"izmirenje", Ceo},
          {"d_izmirenja", Realan}},
         1},
        {QStringLiteral("serije"),
         {{"id", Ceo}, {"broj", Ceo, true}, {"d_unosa", Realan, true}},
         4},
        {QStringLiteral("cekovi_serije"),
         {{"id_ceka", Ceo}, {"id_serije", Ceo, true}, {"redni_broj", Ceo, true}},
         4},
    };
    return t;
}

QStringList osnovneTabele() {
    QStringList out;
    for (const Tabela& t : tabele()) {
        if (t.korak == 0) {
            out << t.tabela;
        }
    }
    return out;
}

}  // namespace OpisRegistra
