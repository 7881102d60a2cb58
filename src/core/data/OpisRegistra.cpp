#include "core/data/OpisRegistra.h"

#include <algorithm>

#include "core/common/Natpis.h"
#include "core/data/KanonskiRacun.h"

namespace OpisRegistra {

QStringList Tabela::nazivi() const {
    QStringList out;
    for (const Kolona& k : kolone) {
        out << QLatin1String(k.naziv);
    }
    return out;
}

Tabela Tabela::priKoraku(int korak) const {
    Tabela out = *this;
    std::erase_if(out.kolone, [korak](const Kolona& k) { return k.korak > korak; });
    return out;
}

// Dates are kept as Julian days, whole days at midnight (x.5).
constexpr const char* julijanskiDan =
    PODATAK("Datum kao julijanski dan (realan broj; ponoć je x.5, npr. 2460676.5 je 1. 1. 2025)");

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
          {.naziv = "datum", .vrsta = Realan, .opis = julijanskiDan},
          {"vrednost", Realan},
          {.naziv = "dospece", .vrsta = Realan, .opis = julijanskiDan}}},
        // The counter enters a cheque with the id the register gives and
        // corrects the columns it typed; nothing of a specification's.
        {QStringLiteral("cekovi"),
         {{"id", Ceo},
          {.naziv = "id_firme", .vrsta = Ceo, .blagajnaUnosi = true, .blagajnaMenja = true},
          {.naziv = "id_radnje", .vrsta = Ceo, .blagajnaUnosi = true, .blagajnaMenja = true},
          {.naziv = "id_banke", .vrsta = Ceo, .blagajnaUnosi = true, .blagajnaMenja = true},
          {.naziv = "iznos", .vrsta = Realan, .blagajnaUnosi = true, .blagajnaMenja = true},
          {.naziv = "d_prijema",
           .vrsta = Realan,
           .blagajnaUnosi = true,
           .blagajnaMenja = true,
           .opis = julijanskiDan},
          {.naziv = "d_dospeca",
           .vrsta = Realan,
           .blagajnaUnosi = true,
           .blagajnaMenja = true,
           .opis = julijanskiDan},
          {.naziv = "ser_br", .vrsta = Tekst, .blagajnaUnosi = true, .blagajnaMenja = true},
          {.naziv = "br_rn", .vrsta = Tekst, .blagajnaUnosi = true, .blagajnaMenja = true},
          {.naziv = "realizovano",
           .vrsta = Ceo,
           .podrazumevano = "0",
           .blagajnaUnosi = true,
           .opis =
               PODATAK("1: ček je realizovan (predat banci u specifikaciji); 0 ili NULL: nije")},
          {.naziv = "d_realizacije", .vrsta = Realan, .opis = julijanskiDan},
          {.naziv = "id_spec",
           .vrsta = Ceo,
           .opis = PODATAK("Specifikacija (specifikacije.id) u kojoj je ček predat banci; 0 "
                           "ili NULL: nije ni u jednoj")},
          // The key the program made for the entry before sending it.
          {.naziv = "kljuc",
           .vrsta = Tekst,
           .korak = 6,
           .blagajnaUnosi = true,
           .opis = PODATAK("Ključ unosa koji je program napravio pre slanja (jedinstven; "
                           "NULL za čekove unete pre njega)")}}},
        // The counter marks a return and settles it; undoing one is the
        // office's.
        {QStringLiteral("vraceni_cekovi"),
         {{"id", Ceo},
          {.naziv = "id_ceka",
           .vrsta = Ceo,
           .obavezna = true,
           .jedinstvena = true,
           .blagajnaUnosi = true},
          {.naziv = "d_vracanja",
           .vrsta = Realan,
           .obavezna = true,
           .blagajnaUnosi = true,
           .opis = julijanskiDan},
          {.naziv = "razlog",
           .vrsta = Ceo,
           .obavezna = true,
           .provera = "razlog BETWEEN 1 AND 5",
           .blagajnaUnosi = true,
           .opis = PODATAK("Razlog vraćanja, redni broj u programovom spisku razloga (1-5)")},
          {.naziv = "napomena", .vrsta = Tekst, .blagajnaUnosi = true},
          {.naziv = "izmirenje",
           .vrsta = Ceo,
           .provera = "izmirenje BETWEEN 1 AND 3",
           .blagajnaMenja = true,
           .opis = PODATAK("Kako je vraćen ček izmiren, redni broj u programovom spisku "
                           "(1-3); NULL: nije izmiren")},
          {.naziv = "d_izmirenja", .vrsta = Realan, .blagajnaMenja = true, .opis = julijanskiDan}},
         1,
         {QStringLiteral("(izmirenje IS NULL) = (d_izmirenja IS NULL)")}},
        // A customer's instalments entered as one series, and each of its
        // cheques with its place in it.
        {QStringLiteral("serije"),
         {{"id", Ceo},
          {.naziv = "broj", .vrsta = Ceo, .obavezna = true, .blagajnaUnosi = true},
          {.naziv = "d_unosa",
           .vrsta = Realan,
           .obavezna = true,
           .blagajnaUnosi = true,
           .opis = julijanskiDan}},
         4},
        {QStringLiteral("cekovi_serije"),
         {{.naziv = "id_ceka", .vrsta = Ceo, .blagajnaUnosi = true},
          {.naziv = "id_serije", .vrsta = Ceo, .obavezna = true, .blagajnaUnosi = true},
          {.naziv = "redni_broj", .vrsta = Ceo, .obavezna = true, .blagajnaUnosi = true}},
         4},
        // A deleted cheque as it was before its deletion, its series place
        // too, with when and by whom: put back from here if it was a mistake.
        {QStringLiteral("obrisani_cekovi"),
         {{"id", Ceo},
          {.naziv = "id_ceka", .vrsta = Ceo, .obavezna = true},
          {"id_firme", Ceo},
          {"id_radnje", Ceo},
          {"id_banke", Ceo},
          {"iznos", Realan},
          {.naziv = "d_prijema", .vrsta = Realan, .opis = julijanskiDan},
          {.naziv = "d_dospeca", .vrsta = Realan, .opis = julijanskiDan},
          {"ser_br", Tekst},
          {"br_rn", Tekst},
          {"realizovano", Ceo},
          {.naziv = "d_realizacije", .vrsta = Realan, .opis = julijanskiDan},
          {"id_spec", Ceo},
          {"kljuc", Tekst},
          {.naziv = "id_serije",
           .vrsta = Ceo,
           .opis = PODATAK("Serija (serije.id) kojoj je ček pripadao; NULL: nije bio u seriji")},
          {"redni_broj", Ceo},
          {.naziv = "d_brisanja",
           .vrsta = Realan,
           .obavezna = true,
           .opis = PODATAK("Kada je ček obrisan: julijanski dan, deo dana je vreme")},
          {.naziv = "ko",
           .vrsta = Tekst,
           .opis = PODATAK("Ko je obrisao ček: korisnik servera ili sistema")}},
         7},
    };
    return t;
}

const std::vector<Indeks>& indeksi() {
    static const std::vector<Indeks> i{
        // Every opening adds these to a file of the first build, which had
        // none.
        {QStringLiteral("idx_cekovi_firma"), QStringLiteral("cekovi"),
         QStringLiteral("(id_firme)")},
        {QStringLiteral("idx_cekovi_banka"), QStringLiteral("cekovi"),
         QStringLiteral("(id_banke)")},
        {QStringLiteral("idx_cekovi_radnja"), QStringLiteral("cekovi"),
         QStringLiteral("(id_radnje)")},
        {QStringLiteral("idx_cekovi_spec"), QStringLiteral("cekovi"), QStringLiteral("(id_spec)")},
        {QStringLiteral("idx_cekovi_filter"), QStringLiteral("cekovi"),
         QStringLiteral("(realizovano,d_dospeca)")},
        {QStringLiteral("idx_spec_firma"), QStringLiteral("specifikacije"),
         QStringLiteral("(id_firme)")},
        {QStringLiteral("idx_spec_trasat"), QStringLiteral("specifikacije"),
         QStringLiteral("(id_trasata)")},
        {QStringLiteral("idx_spec_prijemno"), QStringLiteral("specifikacije"),
         QStringLiteral("(id_prijemno)")},
        // The counter's history check by account; step 2 finds the account
        // however it was written, on its one written form.
        {QStringLiteral("idx_cekovi_racun"), QStringLiteral("cekovi"), QStringLiteral("(br_rn)"), 1,
         2},
        {QStringLiteral("idx_cekovi_kanon"), QStringLiteral("cekovi"),
         kanonskiRacunSql(QStringLiteral("br_rn")), 2},
        // A firm's dashboard, the due-date warning, the calendar and the
        // weekly chart read their figures from these indexes alone, without
        // a table lookup; the cheque list and the exports take their order
        // by due date (then id, the row's own order) from the first, without
        // a sort. "Unrealised" is written coalesce(realizovano,0) in those
        // statements, so two indexes are on that expression; they hold
        // realizovano itself too, which lets SQLite read them as covering.
        {QStringLiteral("idx_cekovi_dospece"), QStringLiteral("cekovi"),
         QStringLiteral("(d_dospeca)"), 3},
        {QStringLiteral("idx_cekovi_firma_dospece"), QStringLiteral("cekovi"),
         QStringLiteral("(id_firme,d_dospeca,realizovano,iznos)"), 3},
        {QStringLiteral("idx_cekovi_otvoreni"), QStringLiteral("cekovi"),
         QStringLiteral("(coalesce(realizovano,0),d_dospeca,ser_br,iznos,realizovano,id_firme)"),
         3},
        {QStringLiteral("idx_cekovi_firma_otvoreni"), QStringLiteral("cekovi"),
         QStringLiteral("(id_firme,coalesce(realizovano,0),d_dospeca,realizovano,iznos)"), 3},
        {QStringLiteral("idx_cekovi_serije"), QStringLiteral("cekovi_serije"),
         QStringLiteral("(id_serije,redni_broj)"), 4},
        // An entry's key is in the register once: a clerk's retry of an
        // entry whose first answer was lost finds it instead of writing it
        // again.
        {.naziv = QStringLiteral("idx_cekovi_kljuc"),
         .tabela = QStringLiteral("cekovi"),
         .kolone = QStringLiteral("(kljuc)"),
         .korak = 6,
         .jedinstven = true},
        // An import finds the serials the register already has by lookups,
        // not by reading every serial over the link.
        {.naziv = QStringLiteral("idx_cekovi_serijski"),
         .tabela = QStringLiteral("cekovi"),
         .kolone = QStringLiteral("(lower(trim(ser_br)))"),
         .korak = 7},
    };
    return i;
}

int korakKolone(const QString& tabela, const char* kolona) {
    for (const Tabela& t : tabele()) {
        if (t.tabela != tabela) {
            continue;
        }
        for (const Kolona& k : t.kolone) {
            if (qstrcmp(k.naziv, kolona) == 0) {
                return std::max(k.korak, t.korak);
            }
        }
    }
    return -1;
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

namespace {

QString tip(Vrsta v) {
    switch (v) {
        case Vrsta::Ceo:
            return QStringLiteral("INTEGER");
        case Vrsta::Realan:
            return QStringLiteral("REAL");
        case Vrsta::Tekst:
            break;
    }
    return QStringLiteral("TEXT");
}

QString kolona(const Kolona& k, bool kljuc) {
    QString out = QLatin1String(k.naziv) + QLatin1Char(' ') + tip(k.vrsta);
    if (kljuc) {
        return out + QStringLiteral(" PRIMARY KEY");
    }
    if (k.obavezna) {
        out += QStringLiteral(" NOT NULL");
    }
    if (k.jedinstvena) {
        out += QStringLiteral(" UNIQUE");
    }
    if (*k.podrazumevano) {
        out += QStringLiteral(" DEFAULT ") + QLatin1String(k.podrazumevano);
    }
    if (*k.provera) {
        out += QStringLiteral(" CHECK (%1)").arg(QLatin1String(k.provera));
    }
    return out;
}

}  // namespace

QString definicija(const Tabela& t) {
    // The table as its step made it: a later step adds its own columns.
    QStringList redovi;
    for (const Kolona& k : t.kolone) {
        if (k.korak <= t.korak) {
            redovi << QStringLiteral("    ") + kolona(k, &k == &t.kolone.front());
        }
    }
    for (const QString& p : t.provere) {
        redovi << QStringLiteral("    CHECK (%1)").arg(p);
    }
    // A step's table was released as "if not exists"; the first build's
    // are made only in an empty register.
    return (t.korak > 0 ? QStringLiteral("CREATE TABLE IF NOT EXISTS ")
                        : QStringLiteral("CREATE TABLE ")) +
           t.tabela + QStringLiteral(" (\n") + redovi.join(QStringLiteral(",\n")) +
           QStringLiteral("\n)");
}

QString definicija(const Indeks& i) {
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3%4")
        .arg(i.jedinstven ? QStringLiteral("UNIQUE ") : QString(), i.naziv, i.tabela, i.kolone);
}

QStringList naredbeKoraka(int korak) {
    QStringList out;
    if (korak < 1) {
        return out;
    }
    for (const Tabela& t : tabele()) {
        if (t.korak == korak) {
            out << definicija(t);
            continue;
        }
        for (const Kolona& k : t.kolone) {
            if (k.korak == korak) {
                out << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                           .arg(t.tabela, kolona(k, false));
            }
        }
    }
    for (const Indeks& i : indeksi()) {
        if (i.ukinut == korak) {
            out << QStringLiteral("DROP INDEX IF EXISTS ") + i.naziv;
        }
    }
    for (const Indeks& i : indeksi()) {
        if (i.korak == korak) {
            out << definicija(i);
        }
    }
    return out;
}

}  // namespace OpisRegistra
