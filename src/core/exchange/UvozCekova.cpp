/*
 * Reads the first worksheet of a cheque-import workbook into TUvozRedovi: UcitajList matches the
 * header row to fields, reads and checks each row with a serial number, and looks up firm, unit
 * and bank ids through a per-import cache. The serial check against the register runs last over
 * all rows, so its message replaces any earlier one. obuhvat, prosiriPeriod, filteriKojiSkrivaju
 * and statusLinija summarise the rows. UveziRedove writes them in one unit of work: it holds the
 * firms, holds the serials, checks the serials again, then inserts. SacuvajSablon writes an empty
 * workbook whose headers and hints UcitajList accepts.
 */
#include "core/exchange/UvozCekova.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

#include "core/cheques/Cekovi.h"
#include "core/cheques/SerijaCekova.h"
#include "core/common/Error.h"
#include "core/common/Napredak.h"
#include "core/common/Natpis.h"
#include "core/common/Tekstovi.h"
#include "core/common/UnosDatuma.h"
#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/Query.h"
#include "core/data/Savepoint.h"
#include "core/data/SqlDate.h"
#include "core/data/Transaction.h"
#include "core/exchange/XlsxBook.h"
#include "core/registers/Pretraga.h"
#include "core/spreadsheet/Sheet.h"
#include "core/spreadsheet/WorkbookReader.h"

namespace UvozCekova {

namespace {

// Characters up to the space off both ends.
QString trimControl(const QString& text) {
    // Every code below 33 counts, the space and all C0 controls, so "\t12 \n" becomes "12".
    // Non-ASCII blanks such as U+00A0 stay.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() < 33) {
        ++begin;
    }
    while (end > begin && text[end - 1].unicode() < 33) {
        --end;
    }
    return text.mid(begin, end - begin);
}

// What SQLite's lower(trim(x)) makes of a text: spaces off both ends, ASCII
// letters in lower case, every other letter as it is.
QString sqliteKey(const QString& text) {
    // Only U+0020 is trimmed here, unlike trimControl, so a leading tab survives as SQLite's
    // trim(x) leaves it. Only A to Z are folded, so "ČEK A" becomes "Ček a".
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' ')) {
        ++begin;
    }
    while (end > begin && text[end - 1] == QLatin1Char(' ')) {
        --end;
    }
    QString key = text.mid(begin, end - begin);
    for (QChar& c : key) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + 32);
        }
    }
    return key;
}

// Each value indexes the kolona array in UcitajList, which has naslovi.size() slots, so every
// Polje must stay below 10.
enum Polje {
    Firma,
    Jedinica,
    Banka,
    SerBr,
    BrRn,
    DPrijema,
    DDospeca,
    Iznos,
    Realizovano,
    BrojRata
};

// imena[1] is nullptr when a field has one accepted name. An obavezno field whose column is
// missing makes UcitajList throw before any row is read.
struct Naslov {
    Polje polje;
    std::array<const char*, 2> imena;
    bool obavezno;
};

// The accepted headers, in the order a header is compared with them.
constexpr std::array<Naslov, 10> naslovi{{
    {Firma, {"firma", "nazivfirme"}, true},
    {Jedinica, {"jedinica", "poslovnajedinica"}, false},
    {Banka, {"banka", "nazivbanke"}, true},
    {SerBr, {"serijskibroj", "serbroj"}, true},
    {BrRn, {"brojracuna", "brracuna"}, false},
    {DPrijema, {"datumprijema", nullptr}, false},
    {DDospeca, {"datumdospeca", nullptr}, true},
    {Iznos, {"iznos", nullptr}, true},
    {Realizovano, {"realizovano", "realizovan"}, false},
    {BrojRata, {"brojrata", nullptr}, false},
}};

// A one- or two-digit year is completed by UnosDatuma::punaGodina, and a three-digit year does not
// match. "5.3.2024." gives 5 March 2024. "31.2.2024" matches the pattern, but QDate rejects it, so
// the result is nullopt.
std::optional<QDate> datumSaTackama(const QString& text) {
    // d.m.yyyy (one or two digits for day and month), a point after the
    // year allowed, as our own exports write it.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4}|\d{1,2})\.?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QString y = m.captured(3);
    const QDate date(y.size() == 4 ? y.toInt() : UnosDatuma::punaGodina(y.toInt()),
                     m.captured(2).toInt(), m.captured(1).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// The names (or codes) of a register in the form they are compared in, each
// with the first id that has it.
QHash<QString, qint64> imenik(Connection& c, const QString& table, const QString& column) {
    // Ordering by id makes the lowest id win when two rows share a key. Rows whose key comes out
    // empty are never entered.
    Query q(c);
    q.setSql(QStringLiteral("select id,") + column + QStringLiteral(" from ") + table +
             QStringLiteral(" order by id"));
    QHash<QString, qint64> ids;
    for (q.open(); !q.eof(); q.next()) {
        const QString key = kljucNaziva(q.asText(1));
        if (!key.isEmpty() && !ids.contains(key)) {
            ids.insert(key, q.asInteger(0));
        }
    }
    return ids;
}

// Firms, units and banks are few and repeat across rows: each register is
// read once per import.
class Pretraga {
public:
    // Caches one name table per register for the life of an import. Lookups go through
    // kljucNaziva, the same key imenik stores.
    explicit Pretraga(Connection& c) : c_(c) {}

    // The cache is keyed by table alone: the column given on the first call for a table is the one
    // used for all later calls. A name not in the register gives 0, which UcitajList reads as
    // "does not exist".
    qint64 id(const QString& table, const QString& column, const QString& value) {
        auto it = imenici_.find(table);
        if (it == imenici_.end()) {
            it = imenici_.insert(table, imenik(c_, table, column));
        }
        return it->value(kljucNaziva(value), 0);
    }

private:
    Connection& c_;
    QHash<QString, QHash<QString, qint64>> imenici_;
};

// A row with serial numbers already stored, of any firm: the row and those
// of its serials (a series row writes several), in the series' order.
struct Postojeci {
    // red is an index into the TUvozRedovi vector, not a worksheet row.
    std::size_t red = 0;
    QStringList serijski;
};

// Those rows in row order, each once. The lookup compares by lower(trim()),
// as the register's index on the serial (idx_cekovi_serijski) does.
std::vector<Postojeci> postojeciSerijski(Connection& c, const TUvozRedovi& redovi) {
    // rata is the serial's place in its row's series, 0 for the row's own serial. It orders the
    // serials in the result.
    struct Trazen {
        std::size_t red;
        int rata;
        QString serijski;
    };
    QHash<QString, std::vector<Trazen>> trazeni;
    for (std::size_t i = 0; i < redovi.size(); ++i) {
        const TUvozRed& r = redovi[i];
        // Rows whose firm was not found are left out: they already carry an error, and a blank
        // serial cannot clash.
        QString serijski = trimControl(r.SerBr);
        if (r.IdFirme <= 0 || serijski.isEmpty()) {
            continue;
        }
        // Every serial a series row will write is checked too.
        for (int rata = 0; rata < r.BrojRata && !serijski.isEmpty(); ++rata) {
            // Several rows (or instalments) with the same key share one vector, so a found key
            // marks every one of them.
            trazeni[sqliteKey(serijski)].push_back({i, rata, serijski});
            // When no next serial can be made, the empty string ends the loop early.
            serijski = SerijaCekova::sledeciSerijski(serijski).value_or(QString());
        }
    }
    std::vector<Trazen> nadjeni;
    // The serials looked up by their index, a few hundred to a statement:
    // the work follows the sheet, not the register.
    const QStringList kljucevi = trazeni.keys();
    // For example, 1,200 distinct keys run as statements of 500, 500 and 200 placeholders.
    constexpr qsizetype uNaredbi = 500;
    for (qsizetype od = 0; od < kljucevi.size(); od += uNaredbi) {
        const qsizetype n = std::min(uNaredbi, kljucevi.size() - od);
        Query q(c);
        // n is never 0 here, so the statement never ends in an empty "in ()".
        q.setSql(UvozCekova::sqlSerijskih(static_cast<int>(n)));
        for (qsizetype i = 0; i < n; ++i) {
            q.bindText(QStringLiteral("k%1").arg(i), kljucevi[od + i]);
        }
        q.setWholeResult();
        for (q.open(); !q.eof(); q.next()) {
            // The stored text is folded again to reach the key it matched. Erasing the key adds
            // its rows once, even when the register holds several cheques with that serial.
            const auto it = trazeni.constFind(sqliteKey(q.asText(0)));
            if (it != trazeni.constEnd()) {
                nadjeni.insert(nadjeni.end(), it->begin(), it->end());
                trazeni.erase(it);
            }
        }
    }
    // By row, and within a row by the place of the serial in its series.
    std::sort(nadjeni.begin(), nadjeni.end(), [](const Trazen& a, const Trazen& b) {
        return std::tie(a.red, a.rata) < std::tie(b.red, b.rata);
    });
    // Consecutive entries with the same row index are merged into one Postojeci.
    std::vector<Postojeci> poRedovima;
    for (const Trazen& t : nadjeni) {
        if (poRedovima.empty() || poRedovima.back().red != t.red) {
            poRedovima.push_back({t.red, {}});
        }
        poRedovima.back().serijski << t.serijski;
    }
    return poRedovima;
}

// This message replaces whatever a row already carried. A series row lists at most five serials,
// followed by ", …" when there are more.
void proveriSerijskeBrojeve(Connection& c, TUvozRedovi& redovi) {
    for (const Postojeci& p : postojeciSerijski(c, redovi)) {
        // A series row names the serials it shares with the register: its
        // own first serial may well be free.
        redovi[p.red].Greska =
            redovi[p.red].BrojRata > 1
                ? ui("Serijski brojevi serije već postoje: %1")
                      .arg(p.serijski.mid(0, 5).join(QStringLiteral(", ")) +
                           (p.serijski.size() > 5 ? QStringLiteral(", …") : QString()))
                : ui("Serijski broj već postoji");
    }
}

// Text passed to javiNapredak with each progress report in this file.
QString prekinuto() {
    return ui("Uvoz je prekinut; ništa nije upisano.");
}

// Forwards each libxlsxwriter result code to XlsxBook::check.
void check(lxw_error error) {
    XlsxBook::check(error);
}

}  // namespace

// For n = 3 this builds "... in (:k0,:k1,:k2)". postojeciSerijski binds the same names, written
// without the colon.
QString sqlSerijskih(int n) {
    QStringList kljucevi;
    for (int i = 0; i < n; ++i) {
        kljucevi << QStringLiteral(":k%1").arg(i);
    }
    return QStringLiteral("select ser_br from cekovi where lower(trim(ser_br)) in (") +
           kljucevi.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Trims with trimControl, drops spaces, points and underscores, and maps the lower-case č, ć, š, đ
// and ž to ASCII. "Datum dospeća" becomes "datumdospeca" and "Serijski_broj." becomes
// "serijskibroj". Upper-case Ć and the like are kept as they are, so "DOSPEĆA" does not match.
QString NormalizujNaslov(const QString& text) {
    QString t = trimControl(text);
    QString out;
    out.reserve(t.size());
    for (const QChar c : t) {
        switch (c.unicode()) {
            case u'č':
            case u'ć':
                out += QLatin1Char('c');
                break;
            case u'š':
                out += QLatin1Char('s');
                break;
            case u'đ':
                out += QLatin1Char('d');
                break;
            case u'ž':
                out += QLatin1Char('z');
                break;
            case u' ':
            case u'.':
            case u'_':
                break;
            default:
                out += c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
        }
    }
    return out;
}

// Only the four table.column pairs below are accepted, and any other pair throws. Unlike Pretraga,
// a register lookup reads the whole register on every call.
qint64 NadjiId(Connection& c, const QString& table, const QString& column, const QString& value) {
    static const QSet<QString> dozvoljeno{
        QStringLiteral("firme.naziv"), QStringLiteral("banke.naziv"),
        QStringLiteral("radnje.oznaka"), QStringLiteral("cekovi.ser_br")};
    if (!dozvoljeno.contains(table + QLatin1Char('.') + column)) {
        throw Error(ui("Nepoznata pretraga: ") + table + QLatin1Char('.') + column);
    }
    const QString v = trimControl(value);
    // A value that is blank after trimControl gives 0 without a query.
    if (v.isEmpty()) {
        return 0;
    }
    if (table != QStringLiteral("cekovi")) {
        return imenik(c, table, column).value(kljucNaziva(v), 0);
    }
    // Serials compare as the register's index does: trimmed of spaces, with ASCII letters folded,
    // first match only.
    Query q(c);
    q.setSql(
        QStringLiteral("select id from cekovi where lower(trim(ser_br))=lower(trim(:v)) limit 1"));
    q.bindText(QStringLiteral("v"), v);
    q.open();
    return q.eof() ? 0 : q.asInteger(0);
}

// Tries in order a cell the sheet already holds as a date, then d.m.yyyy text, then the system
// locale's short date format. Any success becomes the day serial, and a blank or unreadable cell
// gives nullopt.
std::optional<double> CitajDatum(const Sheet& sheet, int row, int column) {
    if (const std::optional<double> date = sheet.date(row, column)) {
        return date;
    }
    const QString text = trimControl(sheet.text(row, column));
    if (text.isEmpty()) {
        return std::nullopt;
    }
    if (const std::optional<QDate> date = datumSaTackama(text)) {
        return SqlDate::serialFromDate(*date);
    }
    const QDate date = QLocale::system().toDate(text, QLocale::ShortFormat);
    if (date.isValid()) {
        return SqlDate::serialFromDate(date);
    }
    return std::nullopt;
}

// When both separators appear, the first one groups thousands: "1.234,56" drops the points and
// "1,234.56" drops the commas, and both read 1234.56. A lone comma is a decimal point, so "1,5" is
// 1.5. "1.234" reads as 1.234, and "1.234.567" fails the pattern.
std::optional<double> procitajIznosCelije(const QString& text) {
    QString t = trimControl(text);
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (comma >= 0 && point >= 0) {
        // The separator seen first groups the digits.
        t.remove(comma < point ? QLatin1Char(',') : QLatin1Char('.'));
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!number.match(t).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// Normalising first makes " DA. " read as "da". Any other text, "NE" and blank included, is false.
bool procitajRealizovano(const QString& text) {
    const QString t = NormalizujNaslov(text);
    return t == u"da" || t == u"1" || t == u"true" || t == u"x";
}

// Progress is reported at 0 of 0 before the file is opened. Only the first sheet is read, and
// setNapredak comes first so the read itself reports progress.
TUvozRedovi UcitajExcel(Connection& c, const QString& path, Napredak* napredak) {
    javiNapredak(napredak, ui("Čitanje radne sveske"), 0, 0, prekinuto());
    const std::unique_ptr<WorkbookReader> workbook = WorkbookReader::open(path);
    if (workbook->sheetCount() == 0) {
        throw Error(ui("Excel fajl nema radni list."));
    }
    workbook->setNapredak(napredak);
    return UcitajList(c, workbook->readSheet(0), napredak);
}

TUvozRedovi UcitajList(Connection& c, const Sheet& sheet, Napredak* napredak) {
    // -1 marks a field with no column. Each column takes the first entry in naslovi it matches.
    std::array<int, naslovi.size()> kolona;
    kolona.fill(-1);
    for (int col = 0; col <= sheet.lastColumn(); ++col) {
        const QString naslov = NormalizujNaslov(sheet.text(0, col));
        for (const Naslov& n : naslovi) {
            if (naslov == QLatin1String(n.imena[0]) ||
                (n.imena[1] && naslov == QLatin1String(n.imena[1]))) {
                kolona[n.polje] = col;  // the rightmost match wins
                break;
            }
        }
    }
    // One missing mandatory column fails the whole import before any row is read.
    for (const Naslov& n : naslovi) {
        if (n.obavezno && kolona[n.polje] < 0) {
            throw Error(
                ui("Nedostaju obavezne kolone. Koristite dugme „Sačuvaj "
                   "šablon“ za ispravan raspored."));
        }
    }
    // An optional column that is absent reads as an empty cell in every row.
    const auto tekst = [&sheet, &kolona](int row, Polje p) {
        return kolona[p] >= 0 ? sheet.text(row, kolona[p]) : QString();
    };
    Pretraga pretraga(c);
    constexpr double neprocitano = std::numeric_limits<double>::quiet_NaN();
    // The progress counts the cheque rows, not the header and blank rows.
    std::vector<int> saSerijskim;
    // Row 0 is the header. A row whose serial cell is blank is skipped without an error, not read
    // as a failed row.
    for (int row = 1; row <= sheet.lastRow(); ++row) {
        if (!trimControl(tekst(row, SerBr)).isEmpty()) {
            saSerijskim.push_back(row);
        }
    }
    const auto ukupnoRedova = static_cast<qint64>(saSerijskim.size());
    TUvozRedovi redovi;
    redovi.reserve(saSerijskim.size());
    for (const int row : saSerijskim) {
        // Reports after every 1000 rows read, never before the first.
        if (redovi.size() % 1000 == 0 && !redovi.empty()) {
            javiNapredak(napredak, ui("Provera redova"), static_cast<qint64>(redovi.size()),
                         ukupnoRedova, prekinuto());
        }
        TUvozRed r;
        r.RedUListu = row;
        r.Firma = tekst(row, Firma);
        r.Jedinica = tekst(row, Jedinica);
        r.Banka = tekst(row, Banka);
        r.SerBr = tekst(row, SerBr);
        r.BrRn = tekst(row, BrRn);
        // Each failing check replaces the message of the one before.
        r.IdFirme = pretraga.id(QStringLiteral("firme"), QStringLiteral("naziv"), r.Firma);
        r.IdBanke = pretraga.id(QStringLiteral("banke"), QStringLiteral("naziv"), r.Banka);
        // A missing firm hides a missing bank at this step, though later failing checks still
        // replace both.
        if (r.IdFirme == 0) {
            r.Greska = ui("Firma ne postoji");
        } else if (r.IdBanke == 0) {
            r.Greska = ui("Banka ne postoji");
        }
        // The unit is looked up only when its column exists and the cell is not blank. Otherwise
        // IdRadnje stays 0.
        if (kolona[Jedinica] >= 0 && !trimControl(r.Jedinica).isEmpty()) {
            r.IdRadnje =
                pretraga.id(QStringLiteral("radnje"), QStringLiteral("oznaka"), r.Jedinica);
            if (r.IdRadnje == 0) {
                r.Greska = ui("Jedinica ne postoji");
            }
        }
        // The due-date column is mandatory, so its index is never -1 here.
        const std::optional<double> dospece = CitajDatum(sheet, row, kolona[DDospeca]);
        r.DDospeca = dospece.value_or(neprocitano);
        if (!dospece) {
            r.Greska = ui("Neispravan datum dospeća");
        }
        if (kolona[DPrijema] >= 0) {
            const std::optional<double> prijem = CitajDatum(sheet, row, kolona[DPrijema]);
            r.DPrijema = prijem.value_or(neprocitano);
            if (!prijem) {
                r.Greska = ui("Neispravan datum prijema");
            }
        } else {
            // Without a receipt column the receipt date copies the due date, NaN included.
            r.DPrijema = r.DDospeca;
        }
        const std::optional<double> iznos = procitajIznosCelije(tekst(row, Iznos));
        r.Iznos = iznos.value_or(neprocitano);
        if (!iznos) {
            r.Greska = ui("Neispravan iznos");
        } else if (*iznos <= 0) {
            r.Greska = ui("Iznos mora biti veći od nule");
        }
        r.Realizovano = kolona[Realizovano] >= 0 && procitajRealizovano(tekst(row, Realizovano));
        // A blank cell keeps BrojRata at 1. "3,0" reads as 3, while "2.5" or a count outside
        // najmanje..najvise other than 1 is an error, and then BrojRata also stays 1.
        if (const QString rata = trimControl(tekst(row, BrojRata)); !rata.isEmpty()) {
            bool ok = false;
            const double n =
                QString(rata).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (!ok || n != std::floor(n) ||
                (n != 1 && (n < SerijaCekova::najmanje || n > SerijaCekova::najvise))) {
                r.Greska = ui("Neispravan broj rata");
            } else {
                r.BrojRata = static_cast<int>(n);
                // A series needs a next serial after the row's trimmed serial;
                // SerijaCekova::sledeciSerijski gives none for this one.
                if (r.BrojRata > 1 && !SerijaCekova::sledeciSerijski(trimControl(r.SerBr))) {
                    r.Greska = ui("Serijski broj bez cifara ne može činiti seriju");
                }
            }
        }
        // Texts the register could not keep alike on both engines and in
        // every file it is written to.
        for (const auto& [t, polje] : {std::pair{r.SerBr, Tekstovi::Polje::SerBr},
                                       std::pair{r.BrRn, Tekstovi::Polje::BrRn}}) {
            // SerBr is checked before BrRn, so a reason for BrRn replaces one for SerBr.
            if (const QString zasto = Tekstovi::zasto(t, polje); !zasto.isEmpty()) {
                r.Greska = zasto;
            }
        }
        redovi.push_back(std::move(r));
    }
    // The last check of every row.
    proveriSerijskeBrojeve(c, redovi);
    return redovi;
}

// Rows with any message count once, whatever the message says.
int brojGresaka(const TUvozRedovi& redovi) {
    return static_cast<int>(std::count_if(redovi.begin(), redovi.end(),
                                          [](const TUvozRed& r) { return !r.Greska.isEmpty(); }));
}

// A BrojRata below 1 counts as one cheque. Rows with 1 and 3 instalments give 4.
int brojCekova(const TUvozRedovi& redovi) {
    int n = 0;
    for (const TUvozRed& r : redovi) {
        n += std::max(1, r.BrojRata);
    }
    return n;
}

// Dates still NaN are left out of the spans. A series widens the due-date span to the date
// SerijaCekova::dospece gives for its last instalment, index rata - 1. Ids of 0 from rows without
// a unit or with an unknown register entry go into the sets too.
Obuhvat obuhvat(const TUvozRedovi& redovi) {
    Obuhvat o;
    // An invalid day changes nothing. An unset bound takes the first valid day.
    const auto prosiri = [](QDate& od, QDate& d, const QDate& dan) {
        if (!dan.isValid()) {
            return;
        }
        if (!od.isValid() || dan < od) {
            od = dan;
        }
        if (!d.isValid() || dan > d) {
            d = dan;
        }
    };
    for (const TUvozRed& r : redovi) {
        const int rata = std::max(1, r.BrojRata);
        o.cekova += rata;
        if (!std::isnan(r.DPrijema)) {
            prosiri(o.prijemOd, o.prijemDo, SqlDate::dateFromSerial(r.DPrijema));
        }
        if (!std::isnan(r.DDospeca)) {
            // A series' instalments fall due month after month.
            const QDate prvo = SqlDate::dateFromSerial(r.DDospeca);
            prosiri(o.dospeceOd, o.dospeceDo, prvo);
            prosiri(o.dospeceOd, o.dospeceDo,
                    SerijaCekova::dospece(prvo, SerijaCekova::Razmak::Mesecno, 0, rata - 1));
        }
        o.realizovanih += r.Realizovano ? rata : 0;
        o.firme.insert(r.IdFirme);
        o.jedinice.insert(r.IdRadnje);
        o.banke.insert(r.IdBanke);
    }
    return o;
}

// A bound is replaced only when it is unset or narrower than the import's span. The result is true
// when any of the four bounds changed.
bool prosiriPeriod(Cekovi::Filter& f, const Obuhvat& o) {
    const Cekovi::Filter pre = f;
    const auto obuhvati = [](QDate& od, QDate& d, const QDate& prvi, const QDate& poslednji) {
        if (prvi.isValid() && (!od.isValid() || prvi < od)) {
            od = prvi;
        }
        if (poslednji.isValid() && (!d.isValid() || poslednji > d)) {
            d = poslednji;
        }
    };
    obuhvati(f.dpOD, f.dpDO, o.prijemOd, o.prijemDo);
    obuhvati(f.ddOD, f.ddDO, o.dospeceOd, o.dospeceDo);
    return f.dpOD != pre.dpOD || f.dpDO != pre.dpDO || f.ddOD != pre.ddOD || f.ddDO != pre.ddDO;
}

QStringList filteriKojiSkrivaju(const Cekovi::Filter& f, const Obuhvat& o) {
    QStringList filteri;
    // A set id filter (not -1) hides imported cheques unless every imported row has that one id.
    // With idFirme 5, firms {5} pass, while {5, 7} or {0} list "firma".
    const auto drugi = [](qint64 izabran, const QSet<qint64>& uvezeni) {
        return izabran != -1 && !(uvezeni.size() == 1 && uvezeni.contains(izabran));
    };
    if (drugi(f.idFirme, o.firme)) {
        filteri << ui("firma");
    }
    if (drugi(f.idRadnje, o.jedinice)) {
        filteri << ui("poslovna jedinica");
    }
    if (drugi(f.idBanke, o.banke)) {
        filteri << ui("banka");
    }
    // A serial filter that is not blank counts whatever the imported serials are. The two flags
    // count on their own terms.
    if (!f.serBr.trimmed().isEmpty()) {
        filteri << ui("serijski broj");
    }
    if (f.samoNerealizovani && o.realizovanih > 0) {
        filteri << ui("samo nerealizovani");
    }
    if (f.samoVraceni) {
        filteri << ui("samo vraćeni");
    }
    return filteri;
}

QString statusLinija(const TUvozRedovi& redovi) {
    const int n = static_cast<int>(redovi.size());
    const int greske = brojGresaka(redovi);
    // The cheque count is added only to the error-free text, and only when a series makes it
    // differ from the row count.
    const int cekova = brojCekova(redovi);
    // Rows with "Broj rata" write more cheques than there are rows.
    const QString cekovaTekst =
        cekova == n ? QString() : ui(" | Čekova za upis: %1").arg(Format::broj(cekova));
    if (greske == 0) {
        return ui("Učitano redova: %1 | Ispravnih: %2 | Grešaka: %3")
                   .arg(Format::broj(n), Format::broj(n), Format::broj(0)) +
               cekovaTekst;
    }
    return ui("Učitano redova: %1 | Grešaka: %2 — uvoz nije dozvoljen dok se greške ne isprave.")
        .arg(Format::broj(n), Format::broj(greske));
}

void UveziRedove(Connection& c, Transaction& t, const TUvozRedovi& redovi, Napredak* napredak) {
    // The preview was checked a while ago; on a shared register other
    // clerks may have entered some of its serial numbers since. The firms
    // are held (as the specification runs hold them) and the serials checked
    // again before anything is written.
    std::vector<qint64> firme;
    // One entry per row with a found firm. Repeats are passed to Cekovi::drziFirme as they are.
    for (const TUvozRed& r : redovi) {
        if (r.IdFirme > 0) {
            firme.push_back(r.IdFirme);
        }
    }
    // Whatever way it ends, nothing of it is left half-written or held.
    WorkScope posao(t);
    Cekovi::drziFirme(c, {}, firme);
    // No entry writes a serial between the check below and the last insert.
    Cekovi::drziSerijske(c, false);
    // vidjeni keeps a serial found in several rows from being listed twice. The message lists at
    // most ten.
    QStringList zauzeti;
    QSet<QString> vidjeni;
    for (const Postojeci& p : postojeciSerijski(c, redovi)) {
        for (const QString& serijski : p.serijski) {
            if (!vidjeni.contains(serijski)) {
                vidjeni.insert(serijski);
                zauzeti << serijski;
            }
        }
    }
    if (!zauzeti.isEmpty()) {
        throw Error(ui("U međuvremenu su uneti čekovi sa serijskim brojevima: %1. Ništa nije "
                       "upisano; učitajte fajl ponovo.")
                        .arg(zauzeti.mid(0, 10).join(QStringLiteral(", "))));
    }
    // The inserts run inside this savepoint, released only after the last row is queued.
    Savepoint uvoz(c);
    Query q(c);
    q.setSql(QStringLiteral(
        "insert into cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,d_dospeca,ser_br,br_rn,"
        "realizovano) values (:f,:j,:b,:i,:dp,:dd,:s,:r,:real)"));
    const auto ukupno = static_cast<qint64>(redovi.size());
    qint64 upisano = 0;
    for (const TUvozRed& r : redovi) {
        // A series row writes one cheque per instalment that SerijaCekova::rate makes, through
        // Cekovi::upisiSeriju. It counts once toward upisano and never triggers a progress report,
        // so progress counts rows, not cheques.
        if (r.BrojRata > 1) {
            TCekovi osnova;
            osnova.id_firme = r.IdFirme;
            osnova.id_radnje = r.IdRadnje;
            osnova.id_banke = r.IdBanke;
            osnova.d_prijema = r.DPrijema;
            osnova.br_rn = r.BrRn;
            osnova.realizovano = r.Realizovano;
            SerijaCekova::Zahtev z;
            z.broj = r.BrojRata;
            z.iznos = r.Iznos;
            z.prvoDospece = SqlDate::dateFromSerial(r.DDospeca);
            z.prviSerijski = trimControl(r.SerBr);
            (void)Cekovi::upisiSeriju(c, osnova, SerijaCekova::rate(z));
            ++upisano;
            continue;
        }
        // The one prepared statement is bound again for each single row. SerBr is bound as the
        // cell held it, while a series starts from the trimmed serial.
        q.bindInt(QStringLiteral("f"), r.IdFirme);
        q.bindInt(QStringLiteral("j"), r.IdRadnje);
        q.bindInt(QStringLiteral("b"), r.IdBanke);
        q.bindDouble(QStringLiteral("i"), r.Iznos);
        q.bindDateTime(QStringLiteral("dp"), r.DPrijema);
        q.bindDateTime(QStringLiteral("dd"), r.DDospeca);
        q.bindText(QStringLiteral("s"), r.SerBr);
        q.bindText(QStringLiteral("r"), r.BrRn);
        q.bindFlag(QStringLiteral("real"), r.Realizovano);
        if (++upisano % 1000 == 0) {
            javiNapredak(napredak, ui("Upis čekova"), upisano, ukupno, prekinuto());
        }
        // On a server the rows go a few hundred to a round trip; a refused
        // one fails the statement it went with, and nothing of the import
        // stays.
        q.execLater();
    }
    uvoz.release();
    // The last row written: after a COMMIT whose answer was lost, it tells
    // whether the whole import is in.
    const qint64 poslednji = redovi.empty() ? 0 : Query::lastInsertRowId(c);
    try {
        // CommitUnknown goes to Cekovi::proveriUpis with the last id and the message to show.
        posao.commit();
    } catch (const CommitUnknown& e) {
        Cekovi::proveriUpis(c, t, e.text(), {poslednji, {}},
                            ui("Uvoz nije upisan: veza sa serverom je prekinuta pre nego što je "
                               "upis potvrđen (provereno posle ponovnog povezivanja). Uvezite "
                               "fajl ponovo."));
    }
}

// Writes one sheet with a header row and a hint row. "Serijski broj" normalises to "serijskibroj"
// and "Realizovano" to "realizovano", names UcitajList accepts. The serial cell of the hint row is
// blank, so UcitajList skips that row when the template comes back filled in.
void SacuvajSablon(const QString& path) {
    XlsxBook book(path);
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "Cekovi");
    const char* const naslovi[] = {"Firma",
                                   "Jedinica",
                                   "Banka",
                                   "Serijski broj",
                                   PODATAK("Broj računa"),
                                   "Datum prijema",
                                   PODATAK("Datum dospeća"),
                                   "Iznos",
                                   "Realizovano",
                                   "Broj rata"};
    // "Broj rata" may stay empty: one cheque.
    const char* const primeri[] = {"Naziv firme", "Oznaka jedinice", "Naziv banke", "",   "",
                                   "dd.mm.yyyy.", "dd.mm.yyyy.",     "0,00",        "NE", "1"};
    // Serial and account numbers are texts: "0012345" keeps its zeros when
    // typed into these columns. Their hint cells are empty text cells.
    lxw_format* tekst = book.numberFormat("@");
    // Columns 3 and 4 are the serial and account-number columns, given width 18 and the text
    // format.
    check(worksheet_set_column(sheet, 3, 4, 18, tekst));
    for (lxw_col_t col = 0; col < std::size(naslovi); ++col) {
        check(worksheet_write_string(sheet, 0, col, naslovi[col], nullptr));
        // Hints that are not empty are written as strings without a format. Empty ones become
        // blank cells in the text format, so a value typed there stays text.
        check(*primeri[col] ? worksheet_write_string(sheet, 1, col, primeri[col], nullptr)
                            : worksheet_write_blank(sheet, 1, col, tekst));
    }
    book.finish();
}

}  // namespace UvozCekova
