#include "core/cheques/ListaCekova.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <string_view>

#include "core/cheques/Cekovi.h"
#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"

namespace {

// Lengths from here up are kept in the text store, before the text.
constexpr quint16 dugacak = 0xFFFF;
// A place in the text store: the block in the high bits, the offset in the
// low 18 (a block's size).
constexpr int bitoviMesta = 18;
constexpr std::size_t najviseBlokova = std::size_t{1} << (32 - bitoviMesta);

std::string_view pogled(QByteArrayView v) {
    return {v.data(), static_cast<std::size_t>(v.size())};
}

// The order of the rows by a key of each, ascending or descending, ties in
// place (the stable order the list always had). The keys are made in the
// order the rows are stored, which is the order their texts were kept in:
// a large list is read in sequence, not by jumps from row to row, however
// it was sorted before. Each key is sorted beside its row and its present
// place, which breaks ties. kljuc(row, key) makes a row's key, or says it
// cannot (the caller then takes the general way); less(a, rowA, b, rowB)
// compares two keys, the rows at hand for what a key leaves out.
template <class Key, class MakeKey, class Less>
bool poredajPo(std::vector<quint32>& redovi, quint32 ukupno, bool opadajuce, MakeKey kljuc,
               Less less) {
    constexpr quint32 nema = std::numeric_limits<quint32>::max();
    std::vector<quint32> mesto(ukupno, nema);
    for (std::size_t p = 0; p < redovi.size(); ++p) {
        mesto[redovi[p]] = static_cast<quint32>(p);
    }
    struct Stavka {
        Key key;
        quint32 mesto;
        quint32 red;
    };
    std::vector<Stavka> stavke;
    stavke.reserve(redovi.size());
    for (quint32 r = 0; r < ukupno; ++r) {
        if (mesto[r] == nema) {
            continue;
        }
        Stavka& s = stavke.emplace_back();
        s.mesto = mesto[r];
        s.red = r;
        if (!kljuc(r, s.key)) {
            return false;
        }
    }
    mesto = {};
    std::sort(stavke.begin(), stavke.end(), [&](const Stavka& a, const Stavka& b) {
        if (less(a.key, a.red, b.key, b.red)) {
            return !opadajuce;
        }
        if (less(b.key, b.red, a.key, a.red)) {
            return opadajuce;
        }
        return a.mesto < b.mesto;
    });
    for (std::size_t i = 0; i < stavke.size(); ++i) {
        redovi[i] = stavke[i].red;
    }
    return true;
}

// Keys that decide alone.
constexpr auto poKljucu = [](const auto& a, quint32, const auto& b, quint32) { return a < b; };

// A short text packed into 16 bytes that compare as the text does: each
// character as its place in the text's alphabet (1 and up), zeros after
// the end, so a shorter text that starts another sorts first.
using Spakovan = std::array<quint64, 2>;

class Pakovanje {
public:
    explicit Pakovanje(std::vector<char16_t> abeceda) {
        std::sort(abeceda.begin(), abeceda.end());
        abeceda.erase(std::unique(abeceda.begin(), abeceda.end()), abeceda.end());
        for (std::size_t i = 0; i < abeceda.size(); ++i) {
            mesto_[abeceda[i]] = static_cast<quint8>(i + 1);
        }
    }
    // False when the text is longer than 16 or uses another character.
    bool spakuj(const char16_t* text, int n, Spakovan& out) const {
        if (n > 16) {
            return false;
        }
        out = {0, 0};
        for (int i = 0; i < n; ++i) {
            const auto it = mesto_.find(text[i]);
            if (it == mesto_.end()) {
                return false;
            }
            out[static_cast<std::size_t>(i / 8)] |= static_cast<quint64>(it->second)
                                                    << (8 * (7 - i % 8));
        }
        return true;
    }

private:
    std::map<char16_t, quint8> mesto_;
};

}  // namespace

ListaCekova::ListaCekova() = default;
ListaCekova::~ListaCekova() = default;
ListaCekova::ListaCekova(ListaCekova&&) noexcept = default;
ListaCekova& ListaCekova::operator=(ListaCekova&&) noexcept = default;

void ListaCekova::clear() {
    const quint32 sledeca = generacija_ + 1;
    *this = ListaCekova();
    generacija_ = sledeca;
}

ListaCekova::Red& ListaCekova::novi() {
    if ((size_ & (redovaUBloku - 1)) == 0) {
        blokovi_.push_back(std::make_unique_for_overwrite<Red[]>(redovaUBloku));
    }
    return red(size_++);
}

void ListaCekova::zapamti(QByteArrayView utf8, quint32& mesto, quint16& duzina) {
    const bool dug = utf8.size() >= dugacak;
    const std::size_t potrebno = static_cast<std::size_t>(utf8.size()) + (dug ? 4 : 0);
    if (tekstovi_.empty() || popunjeno_ + potrebno > kapacitet_) {
        if (tekstovi_.size() == najviseBlokova) {
            throw Error(ui("Lista čekova je prevelika za prikaz; suzite filter."));
        }
        kapacitet_ = std::max(bajtovaUBloku, potrebno);
        tekstovi_.push_back(std::make_unique_for_overwrite<char[]>(kapacitet_));
        popunjeno_ = 0;
    }
    char* p = tekstovi_.back().get() + popunjeno_;
    mesto = static_cast<quint32>(((tekstovi_.size() - 1) << bitoviMesta) | popunjeno_);
    if (dug) {
        const auto n = static_cast<quint32>(utf8.size());
        std::memcpy(p, &n, sizeof n);
        p += sizeof n;
    }
    if (!utf8.isEmpty()) {
        std::memcpy(p, utf8.data(), static_cast<std::size_t>(utf8.size()));
    }
    popunjeno_ += potrebno;
    duzina = dug ? dugacak : static_cast<quint16>(utf8.size());
}

QByteArrayView ListaCekova::tekstIz(quint32 mesto, quint16 duzina) const {
    const char* p = tekstovi_[mesto >> bitoviMesta].get() + (mesto & ((1U << bitoviMesta) - 1));
    if (duzina == dugacak) {
        quint32 n = 0;
        std::memcpy(&n, p, sizeof n);
        return {p + sizeof n, static_cast<qsizetype>(n)};
    }
    return {p, duzina};
}

quint32 ListaCekova::naziv(const QString& text) {
    const auto it = naziviPoTekstu_.constFind(text);
    if (it != naziviPoTekstu_.constEnd()) {
        return *it;
    }
    nazivi_.push_back(text);
    const auto index = static_cast<quint32>(nazivi_.size() - 1);
    naziviPoTekstu_.insert(text, index);
    return index;
}

quint32 ListaCekova::nazivPoId(QHash<qint64, quint32>& poId, qint64 id, QByteArrayView utf8,
                               bool razmak) {
    const auto it = poId.constFind(id);
    if (it != poId.constEnd()) {
        return *it;
    }
    QString text = QString::fromUtf8(utf8);
    if (razmak && text.isEmpty()) {
        text = QStringLiteral(" ");
    }
    const quint32 index = naziv(text);
    poId.insert(id, index);
    return index;
}

int ListaCekova::dodajRed(const Query& q, const Kolone& k, int broj) {
    // Read whole before the row is counted: a value that cannot be read
    // leaves no half row behind.
    Red r{};
    r.id = q.asInteger(k.id);
    r.id_firme = q.asInteger(k.idFirme);
    r.id_radnje = q.asInteger(k.idRadnje);
    r.id_banke = q.asInteger(k.idBanke);
    r.realizovano = q.asFlag(k.realizovano);
    r.d_realizacije = q.asDateTime(k.dRealizacije);
    r.d_prijema = q.asDateTime(k.dPrijema);
    r.d_dospeca = q.asDateTime(k.dDospeca);
    r.iznos = q.asDouble(k.iznos);
    r.broj = broj;
    zapamti(q.asUtf8(k.serBr), r.serBr, r.serBrLen);
    const QByteArrayView brRn = q.asUtf8(k.brRn);
    zapamti(brRn.isEmpty() ? QByteArrayView(" ") : brRn, r.brRn, r.brRnLen);
    r.firma = nazivPoId(firmePoId_, r.id_firme, q.asUtf8(k.firma), false);
    r.oznaka = nazivPoId(radnjePoId_, r.id_radnje, q.asUtf8(k.oznaka), true);
    novi() = r;
    return size_ - 1;
}

int ListaCekova::dodaj(const TCekovi& c, int broj) {
    Red& r = novi();
    r.broj = broj;
    zameni(size_ - 1, c);
    return size_ - 1;
}

void ListaCekova::zameni(int i, const TCekovi& c) {
    Red r = red(i);
    r.d_realizacije = c.d_realizacije;
    r.d_prijema = c.d_prijema;
    r.d_dospeca = c.d_dospeca;
    r.iznos = c.iznos;
    r.id = c.id;
    r.id_firme = c.id_firme;
    r.id_spec = c.id_spec;
    r.id_radnje = c.id_radnje;
    r.id_banke = c.id_banke;
    r.realizovano = c.realizovano;
    zapamti(c.ser_br.toUtf8(), r.serBr, r.serBrLen);
    zapamti(c.br_rn.toUtf8(), r.brRn, r.brRnLen);
    r.firma = naziv(c.firma);
    r.oznaka = naziv(c.oznaka);
    red(i) = r;
}

TCekovi ListaCekova::rekord(int i) const {
    const Red& r = red(i);
    TCekovi c;
    c.d_realizacije = r.d_realizacije;
    c.d_prijema = r.d_prijema;
    c.d_dospeca = r.d_dospeca;
    c.iznos = r.iznos;
    c.ser_br = QString::fromUtf8(tekstIz(r.serBr, r.serBrLen));
    c.firma = nazivi_[r.firma];
    c.oznaka = nazivi_[r.oznaka];
    c.br_rn = QString::fromUtf8(tekstIz(r.brRn, r.brRnLen));
    c.id = r.id;
    c.id_firme = r.id_firme;
    c.id_spec = r.id_spec;
    c.id_radnje = r.id_radnje;
    c.id_banke = r.id_banke;
    c.realizovano = r.realizovano;
    return c;
}

QString ListaCekova::tekst(int i, int kolona, const Format::Separators& s) const {
    const Red& r = red(i);
    switch (static_cast<Cekovi::Kolona>(kolona)) {
        case Cekovi::Kolona::Br:
            return Format::redniBroj(r.broj);
        case Cekovi::Kolona::SerBr:
            return QString::fromUtf8(tekstIz(r.serBr, r.serBrLen));
        case Cekovi::Kolona::BrRn:
            return QString::fromUtf8(tekstIz(r.brRn, r.brRnLen));
        case Cekovi::Kolona::Firma:
            return nazivi_[r.firma];
        case Cekovi::Kolona::Ozn:
            return nazivi_[r.oznaka];
        case Cekovi::Kolona::DPrijema:
            return Format::datum(SqlDate::dateFromSerial(r.d_prijema));
        case Cekovi::Kolona::DDospeca:
            return Format::datum(SqlDate::dateFromSerial(r.d_dospeca));
        case Cekovi::Kolona::Iznos:
            return Format::iznos(r.iznos, s);
        case Cekovi::Kolona::R:
            return r.realizovano ? QStringLiteral("(x)") : QStringLiteral("(  )");
    }
    return {};
}

ListaCekova::Najduze ListaCekova::najduze(const std::vector<quint32>& redovi) const {
    // Lengths as a QString counts them (UTF-16 units), from the UTF-8 bytes:
    // every byte that starts a character, and one more for four-byte ones.
    const auto duzina = [](QByteArrayView utf8) {
        qsizetype n = 0;
        for (const char c : utf8) {
            const auto b = static_cast<unsigned char>(c);
            n += (b & 0xC0) != 0x80 ? 1 : 0;
            n += b >= 0xF0 ? 1 : 0;
        }
        return n;
    };
    Najduze out;
    qsizetype serBr = 0;
    qsizetype brRn = 0;
    qsizetype oznaka = 0;
    const Red* serBrRed = nullptr;
    const Red* brRnRed = nullptr;
    for (const quint32 i : redovi) {
        const Red& r = red(static_cast<int>(i));
        if (const qsizetype n = duzina(tekstIz(r.serBr, r.serBrLen)); n > serBr) {
            serBr = n;
            serBrRed = &r;
        }
        if (const qsizetype n = duzina(tekstIz(r.brRn, r.brRnLen)); n > brRn) {
            brRn = n;
            brRnRed = &r;
        }
        if (nazivi_[r.oznaka].size() > oznaka) {
            oznaka = nazivi_[r.oznaka].size();
            out.oznaka = nazivi_[r.oznaka];
        }
        out.najveciIznos = std::max(out.najveciIznos, std::abs(r.iznos));
    }
    if (serBrRed) {
        out.serBr = QString::fromUtf8(tekstIz(serBrRed->serBr, serBrRed->serBrLen));
    }
    if (brRnRed) {
        out.brRn = QString::fromUtf8(tekstIz(brRnRed->brRn, brRnRed->brRnLen));
    }
    return out;
}

void ListaCekova::poredaj(std::vector<quint32>& redovi, int kolona, bool opadajuce,
                          const Format::Separators& s) const {
    const auto ukupno = static_cast<quint32>(size_);
    const auto kolonaK = static_cast<Cekovi::Kolona>(kolona);
    switch (kolonaK) {
        case Cekovi::Kolona::R:
            // "(  )" sorts before "(x)".
            poredajPo<quint8>(
                redovi, ukupno, opadajuce,
                [this](quint32 r, quint8& key) {
                    key = red(static_cast<int>(r)).realizovano ? 1 : 0;
                    return true;
                },
                poKljucu);
            return;
        case Cekovi::Kolona::Firma:
        case Cekovi::Kolona::Ozn: {
            // A name's place among the names, each name compared once.
            std::vector<quint32> poNazivu(nazivi_.size());
            std::iota(poNazivu.begin(), poNazivu.end(), 0U);
            std::sort(poNazivu.begin(), poNazivu.end(),
                      [this](quint32 a, quint32 b) { return nazivi_[a] < nazivi_[b]; });
            std::vector<quint32> mesto(nazivi_.size());
            for (std::size_t k = 0; k < poNazivu.size(); ++k) {
                // Equal names share a place, so ties stay in row order.
                mesto[poNazivu[k]] = k > 0 && nazivi_[poNazivu[k]] == nazivi_[poNazivu[k - 1]]
                                         ? mesto[poNazivu[k - 1]]
                                         : static_cast<quint32>(k);
            }
            poredajPo<quint32>(
                redovi, ukupno, opadajuce,
                [&](quint32 r, quint32& key) {
                    const Red& row = red(static_cast<int>(r));
                    key = mesto[kolonaK == Cekovi::Kolona::Firma ? row.firma : row.oznaka];
                    return true;
                },
                poKljucu);
            return;
        }
        case Cekovi::Kolona::SerBr:
        case Cekovi::Kolona::BrRn: {
            // UTF-8 bytes sort as the shown texts do, unless a character
            // beyond the basic plane (four UTF-8 bytes) meets one of the
            // last BMP characters; such lists take the general way below.
            // The first 16 bytes packed decide most comparisons; the rest of
            // a text is read only when they are equal.
            const bool serijski = kolonaK == Cekovi::Kolona::SerBr;
            const auto tekstReda = [this, serijski](quint32 r) {
                const Red& row = red(static_cast<int>(r));
                return serijski ? tekstIz(row.serBr, row.serBrLen) : tekstIz(row.brRn, row.brRnLen);
            };
            const bool osnovna = poredajPo<Spakovan>(
                redovi, ukupno, opadajuce,
                [&](quint32 r, Spakovan& key) {
                    const QByteArrayView tekst = tekstReda(r);
                    key = {0, 0};
                    for (qsizetype i = 0; i < tekst.size() && i < 16; ++i) {
                        key[static_cast<std::size_t>(i / 8)] |=
                            static_cast<quint64>(static_cast<unsigned char>(tekst[i]))
                            << (8 * (7 - i % 8));
                    }
                    return std::none_of(tekst.begin(), tekst.end(), [](char c) {
                        return static_cast<unsigned char>(c) >= 0xF0;
                    });
                },
                [&](const Spakovan& a, quint32 ra, const Spakovan& b, quint32 rb) {
                    if (a != b) {
                        return a < b;
                    }
                    return pogled(tekstReda(ra)) < pogled(tekstReda(rb));
                });
            if (osnovna) {
                return;
            }
            break;
        }
        case Cekovi::Kolona::DPrijema:
        case Cekovi::Kolona::DDospeca: {
            // "dd.mm.yyyy." orders by day, then month, then year.
            const bool cetiriCifre = poredajPo<qint32>(
                redovi, ukupno, opadajuce,
                [&](quint32 r, qint32& key) {
                    const Red& row = red(static_cast<int>(r));
                    const QDate d = SqlDate::dateFromSerial(
                        kolonaK == Cekovi::Kolona::DPrijema ? row.d_prijema : row.d_dospeca);
                    int y = 0;
                    int m = 0;
                    int day = 0;
                    d.getDate(&y, &m, &day);
                    key = (day * 100 + m) * 10000 + y;
                    return d.isValid() && y >= 1000 && y <= 9999;
                },
                poKljucu);
            if (cetiriCifre) {
                return;
            }
            break;
        }
        case Cekovi::Kolona::Br:
        case Cekovi::Kolona::Iznos: {
            // "N." and the amounts as packed texts: "10." sorts before "2.",
            // "1.234,00" before "999,00", as the shown texts do.
            std::vector<char16_t> abeceda{u'-', u'.'};
            for (char16_t c = u'0'; c <= u'9'; ++c) {
                abeceda.push_back(c);
            }
            for (const QString& separator : {s.group, s.decimal}) {
                for (const QChar c : separator) {
                    abeceda.push_back(c.unicode());
                }
            }
            const Pakovanje pakovanje(abeceda);
            const bool kratki = poredajPo<Spakovan>(
                redovi, ukupno, opadajuce,
                [&](quint32 r, Spakovan& key) {
                    const Red& row = red(static_cast<int>(r));
                    char16_t text[32];
                    int length = 0;
                    if (kolonaK == Cekovi::Kolona::Br) {
                        char digits[16];
                        const char* end = std::to_chars(digits, digits + 15, row.broj).ptr;
                        for (const char* d = digits; d < end; ++d) {
                            text[length++] = static_cast<char16_t>(*d);
                        }
                        text[length++] = u'.';
                    } else {
                        length = Format::iznosKratko(row.iznos, s, text, 32);
                    }
                    return length >= 0 && pakovanje.spakuj(text, length, key);
                },
                poKljucu);
            if (kratki) {
                return;
            }
            break;
        }
    }
    poredajPo<QString>(
        redovi, ukupno, opadajuce,
        [&](quint32 r, QString& key) {
            key = tekst(static_cast<int>(r), kolona, s);
            return true;
        },
        poKljucu);
}
