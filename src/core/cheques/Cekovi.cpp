/*
 * Reads and writes the cheque register through Query on a Connection. It builds the list query
 * from a Filter and enters single cheques and whole series so that a retried entry is recognised
 * by its key. Cheques are corrected or deleted only while they are still as the list showed them,
 * and deleted ones are kept so they can be put back. The commands that write open a WorkScope on
 * the Transaction, take their holds (firms, serial numbers, a row lock) before reading, and commit
 * last. A CommitUnknown at commit is answered by proveriUpis, which asks the server whether the
 * row arrived. Registers without the kljuc column, vraceni_cekovi, cekovi_serije or
 * obrisani_cekovi are detected by schema step or table presence, and the matching steps are
 * skipped. The rest formats list cells and status texts.
 */
#include "core/cheques/Cekovi.h"

#include <QUuid>

#include <QStringList>
#include <algorithm>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/common/Razlike.h"
#include "core/common/Tekstovi.h"
#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/OpisRegistra.h"
#include "core/data/Query.h"
#include "core/data/Savepoint.h"
#include "core/data/SqlDate.h"
#include "core/data/Transaction.h"
#include "core/data/UzOvlascenje.h"

namespace Cekovi {

namespace {

// LIKE would take % and _ in the typed text as wildcards; the serial filter
// means the text itself.
QString likeContains(const QString& text) {
    QString escaped = text;
    // Backslashes are doubled first, so the escapes added next for % and _ are not doubled again;
    // "5%_" becomes "%5\%\_%", matched with escape '\' in sqlListe.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The names shown beside a cheque just written. Read after the commit: the
// command is done whatever happens here, so a connection lost meanwhile
// leaves the names to the list's next reload rather than turn a saved
// cheque into a failure.
void readBack(Query& q, TCekovi& c) {
    // Only Error is caught; on a failure or an empty result, firma and oznaka keep what they held.
    try {
        q.open();
        if (!q.eof()) {
            c.firma = q.asText(u"firma");
            c.oznaka = q.asText(u"oznaka");
        }
        q.close();
    } catch (const Error&) {
    }
}

// The same for cheque c.id, on a plan the connection keeps.
void procitajNazive(Connection& db, TCekovi& c) {
    Query q(db);
    q.add(QStringLiteral("select id,(select naziv from firme where id=C.id_firme) as firma,"));
    q.add(QStringLiteral("(select oznaka from radnje where id=C.id_radnje) as oznaka"));
    q.add(QStringLiteral("from cekovi C where id=:id"));
    q.setFewRows();
    q.bindInt(QStringLiteral("id"), c.id);
    readBack(q, c);
}

// The condition on `kolona` for the cheques `ids`: one is a lookup by key on
// a plan the connection keeps (a correction, a deletion); several are
// listed in the text, new each time. vezi() binds what the condition asks.
QString uslovIdova(const QString& kolona, const std::vector<qint64>& ids) {
    // One id gives "kolona=:id", and more give "kolona in (...)" with the numbers in the text;
    // every caller here checks that ids is not empty first.
    return ids.size() == 1
               ? kolona + QStringLiteral("=:id")
               : kolona + QStringLiteral(" in (") + Format::listaId(ids) + QLatin1Char(')');
}

void vezi(Query& q, const std::vector<qint64>& ids) {
    // Must follow uslovIdova on the same ids, because only the single-id form has an :id parameter
    // to bind.
    if (ids.size() == 1) {
        q.setFewRows();
        q.bindInt(QStringLiteral("id"), ids.front());
    }
}

// A cheque's typed texts within the register's limits, or nothing written.
void proveriTekstove(const TCekovi& c) {
    // An empty reason means the text fits. The serial is checked before the account, and the first
    // failure throws before anything is bound.
    for (const QString& zasto : {Tekstovi::zasto(c.ser_br, Tekstovi::Polje::SerBr),
                                 Tekstovi::zasto(c.br_rn, Tekstovi::Polje::BrRn)}) {
        if (!zasto.isEmpty()) {
            throw Error(zasto);
        }
    }
}

// Binds the eight fields that every insert and update shares; kljuc, realizovano and id are bound
// by the callers whose statements have them.
void bindCek(Query& q, const TCekovi& c) {
    q.bindInt(QStringLiteral("id_firme"), c.id_firme);
    q.bindInt(QStringLiteral("id_radnje"), c.id_radnje);
    q.bindInt(QStringLiteral("id_banke"), c.id_banke);
    q.bindDouble(QStringLiteral("iznos"), c.iznos);
    q.bindDateTime(QStringLiteral("d_prijema"), c.d_prijema);
    q.bindDateTime(QStringLiteral("d_dospeca"), c.d_dospeca);
    q.bindText(QStringLiteral("ser_br"), c.ser_br);
    q.bindText(QStringLiteral("br_rn"), c.br_rn);
}

}  // namespace

// Filter ids of -1 and a series id of 0 or less add no condition. The ids go into the text as
// numbers, while the serial and the four dates are parameters that veziFilter must bind. With
// deo.zbir the query gives only the count and the sum, unordered. Otherwise it gives every column
// plus deo.kolone and the two names, newest due date first.
QString sqlListe(const Filter& f, const DeoListe& deo) {
    QString uslov;
    if (!f.serBr.isEmpty()) {
        uslov += QStringLiteral(" and C.ser_br like :ser_br escape '\\'");
    }
    if (f.idFirme != -1) {
        uslov += QStringLiteral(" and C.id_firme=") + QString::number(f.idFirme);
    }
    if (f.idRadnje != -1) {
        uslov += QStringLiteral(" and C.id_radnje=") + QString::number(f.idRadnje);
    }
    if (f.idBanke != -1) {
        uslov += QStringLiteral(" and C.id_banke=") + QString::number(f.idBanke);
    }
    if (f.samoNerealizovani) {
        uslov += QStringLiteral(" and C.realizovano=false");
    }
    if (f.samoVraceni) {
        uslov += QStringLiteral(" and C.id in (select id_ceka from vraceni_cekovi)");
    }
    if (f.idSerije > 0) {
        uslov +=
            QStringLiteral(" and C.id in (select id_ceka from cekovi_serije where id_serije=") +
            QString::number(f.idSerije) + QLatin1Char(')');
    }
    QStringList lines;
    if (deo.zbir) {
        lines << QStringLiteral("select count(*) as broj,coalesce(sum(C.iznos),0) as iznos");
    } else {
        lines << QStringLiteral("select *,") + deo.kolone
              << QStringLiteral("(select naziv from firme where id=C.id_firme) as firma,")
              << QStringLiteral("(select oznaka from radnje where id=C.id_radnje) as oznaka");
    }
    // 1=1 lets each condition added below start with "and".
    lines << QStringLiteral("from cekovi C where 1=1");
    if (!uslov.isEmpty()) {
        lines << uslov;
    }
    lines << QStringLiteral("and (c.d_prijema >=:dpOD and c.d_prijema<=:dpDO)")
          << QStringLiteral("and (c.d_dospeca >=:ddOD and c.d_dospeca<=:ddDO)");
    if (!deo.posle.isEmpty()) {
        lines << QStringLiteral("and ") + deo.posle;
    }
    if (!deo.zbir) {
        lines << QStringLiteral("order by c.d_dospeca DESC,c.id DESC");
    }
    // A najvise of 0 or less means no limit.
    if (deo.najvise > 0) {
        lines << QStringLiteral("limit ") + QString::number(deo.najvise);
    }
    return lines.join(QLatin1Char('\n'));
}

// Binds what sqlListe asks for; when the serial is too long, the length reason is thrown before
// anything is bound.
void veziFilter(Query& q, const Filter& f) {
    // Longer than any serial the register takes, it finds nothing anyway.
    if (f.serBr.size() > Tekstovi::najvise(Tekstovi::Polje::SerBr)) {
        throw Error(Tekstovi::zasto(f.serBr, Tekstovi::Polje::SerBr));
    }
    if (!f.serBr.isEmpty()) {
        // Wrapped in % on both sides, so the typed text may sit anywhere in the serial.
        q.bindText(QStringLiteral("ser_br"), likeContains(f.serBr));
    }
    q.bindDate(QStringLiteral("dpOD"), f.dpOD);
    q.bindDate(QStringLiteral("dpDO"), f.dpDO);
    q.bindDate(QStringLiteral("ddOD"), f.ddOD);
    q.bindDate(QStringLiteral("ddDO"), f.ddDO);
}

// Column positions are looked up once per opened query and handed to dodajRed for every row.
ListaCekova::Kolone koloneListe(const Query& q) {
    return {q.column(u"id"),        q.column(u"id_firme"),    q.column(u"id_radnje"),
            q.column(u"id_banke"),  q.column(u"realizovano"), q.column(u"d_realizacije"),
            q.column(u"d_prijema"), q.column(u"d_dospeca"),   q.column(u"ser_br"),
            q.column(u"firma"),     q.column(u"oznaka"),      q.column(u"br_rn"),
            q.column(u"iznos")};
}

void UcitajCekove(Connection& db, const Filter& f, ListaCekova& lista) {
    Query q(db);
    q.setSql(sqlListe(f));
    veziFilter(q, f);
    q.open();
    const ListaCekova::Kolone k = koloneListe(q);
    // The list is emptied only after binding and opening succeed, so a failure there leaves the
    // old rows in place.
    lista.clear();
    // broj counts the rows from 1 in the query's order.
    for (int broj = 1; !q.eof(); q.next(), ++broj) {
        lista.dodajRed(q, k, broj);
    }
    q.close();
}

namespace {

// Whether the register keeps the entries' keys: an older file another
// program held while this one opened it has not taken that step yet.
bool imaKljuc(Connection& db) {
    // Computed once per process; the connection's schema step is compared on every call.
    static const int korak = OpisRegistra::korakKolone(QStringLiteral("cekovi"), "kljuc");
    return db.schemaStep() >= korak;
}

// The id of the cheque entered with `kljuc`; 0 when there is none.
qint64 cekSaKljucem(Connection& db, const QString& kljuc) {
    Query q(db);
    q.setSql(QStringLiteral("select id from cekovi where kljuc=:k"));
    q.setFewRows();
    q.bindText(QStringLiteral("k"), kljuc);
    q.open();
    // 0 stands for no cheque with that key.
    return q.eof() ? 0 : q.asInteger(0);
}

void bindKljuc(Query& q, const QString& kljuc) {
    // An empty key writes NULL.
    if (kljuc.isEmpty()) {
        q.bindNull(QStringLiteral("kljuc"));
    } else {
        q.bindText(QStringLiteral("kljuc"), kljuc);
    }
}

// The key of a series' cheque: the series' own and its place.
QString kljucRate(const QString& kljucSerije, size_t r) {
    // Place r counts from 0 and the key from 1, so key "k" with r=2 gives "k/3". An empty series
    // key gives an empty key for every cheque, which is bound as NULL.
    return kljucSerije.isEmpty() ? QString()
                                 : kljucSerije + QLatin1Char('/') + QString::number(r + 1);
}

}  // namespace

// A random UUID as text, without braces.
QString noviKljuc() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Reuses the pending entry's key only when the cheque and all its rates match it field for field,
// with amounts compared exactly and rate lists of equal length. Any change, or a pending entry
// without a key, gets a fresh key, so an edited entry is not taken for a retry of the earlier one.
QString NepotvrdjenUnos::kljucZa(const TCekovi& c, const std::vector<SerijaCekova::Rata>& r) const {
    const bool isti =
        c.id_firme == cek.id_firme && c.id_radnje == cek.id_radnje && c.id_banke == cek.id_banke &&
        c.iznos == cek.iznos && c.d_prijema == cek.d_prijema && c.d_dospeca == cek.d_dospeca &&
        c.ser_br == cek.ser_br && c.br_rn == cek.br_rn &&
        std::equal(r.begin(), r.end(), rate.begin(), rate.end(),
                   [](const SerijaCekova::Rata& a, const SerijaCekova::Rata& b) {
                       return a.serBr == b.serBr && a.dospece == b.dospece && a.iznos == b.iznos;
                   });
    return isti && !cek.kljuc.isEmpty() ? cek.kljuc : noviKljuc();
}

// Returns true when this call wrote the cheque and false when a row with its key was already
// there; either way c.id and the names are filled. A key is assigned when c has none, so a retry
// of the same c reuses it.
bool dodajCek(Connection& db, Transaction& t, TCekovi& c) {
    proveriTekstove(c);
    if (c.kljuc.isEmpty()) {
        c.kljuc = noviKljuc();
    }
    WorkScope posao(t);
    // An import writing the same serial waits, or is waited for.
    drziSerijske(db, true);
    // Registers before the kljuc step take the plain insert below, which cannot recognise a retry.
    const bool kljucevi = imaKljuc(db);
    qint64 id = 0;
    bool ranije = false;
    bool procitano = false;
    if (kljucevi) {
        // One statement enters the cheque, unless its key is there (a retry
        // of an entry whose first answer was lost: written then), and gives
        // back its id and the names the list shows.
        Query q(db);
        q.add(
            QStringLiteral("INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,"
                           "d_dospeca,ser_br,br_rn,kljuc)"));
        q.add(
            QStringLiteral("VALUES (:id_firme,:id_radnje,:id_banke,:iznos,:d_prijema,"
                           ":d_dospeca,:ser_br,:br_rn,:kljuc) ON CONFLICT (kljuc) DO NOTHING"));
        q.add(
            QStringLiteral("RETURNING id,(select naziv from firme f where "
                           "f.id=cekovi.id_firme) as firma,(select oznaka from radnje r where "
                           "r.id=cekovi.id_radnje) as oznaka"));
        q.setFewRows();
        bindCek(q, c);
        bindKljuc(q, c.kljuc);
        q.open();
        // No returned row means the conflict clause skipped the insert, because a row with this
        // key already exists.
        if (q.eof()) {
            ranije = true;
        } else {
            id = q.asInteger(0);
            c.firma = q.asText(1);
            c.oznaka = q.asText(2);
            procitano = true;
        }
        q.close();
        if (ranije) {
            // The earlier row's id is read in this same scope, before the commit.
            id = cekSaKljucem(db, c.kljuc);
        }
    } else {
        Query q(db);
        q.add(
            QStringLiteral("INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,"
                           "d_dospeca,ser_br,br_rn)"));
        q.add(
            QStringLiteral("VALUES (:id_firme,:id_radnje,:id_banke,:iznos,:d_prijema,"
                           ":d_dospeca,:ser_br,:br_rn)"));
        q.setFewRows();
        bindCek(q, c);
        q.exec();
        // This connection's own new row: the highest id of the table may be
        // another clerk's on a shared register.
        id = Query::lastInsertRowId(db);
    }
    try {
        posao.commit();
    } catch (const CommitUnknown& e) {
        // The check goes by key when the column exists, and by id otherwise. It returns when the
        // row is found and throws when it is not, so the lines after it run only for a confirmed
        // write.
        proveriUpis(db, t, e.text(), {id, kljucevi ? c.kljuc : QString()},
                    ui("Ček nije upisan: veza sa serverom je prekinuta pre nego što je upis "
                       "potvrđen (provereno posle ponovnog povezivanja). Upišite ga ponovo."));
    }
    c.id = id;
    // The retry and keyless paths still lack the names, so they are read after the commit.
    if (!procitano) {
        procitajNazive(db, c);
    }
    return !ranije;
}

// Writes a series row with the rate count and today's date. Then it writes each rate as a cheque
// copied from osnova with its own serial, due date, amount and key, and links it to the series at
// place r+1. It commits nothing; dodajSeriju holds the scope. A rate whose texts are too long
// throws after the earlier rates were inserted, inside that uncommitted scope.
std::vector<TCekovi> upisiSeriju(Connection& db, const TCekovi& osnova,
                                 const std::vector<SerijaCekova::Rata>& rate) {
    std::vector<TCekovi> out;
    Query serija(db);
    serija.setSql(QStringLiteral("insert into serije (broj, d_unosa) values (:broj, :d_unosa)"));
    serija.bindInt(QStringLiteral("broj"), static_cast<qint64>(rate.size()));
    serija.bindDate(QStringLiteral("d_unosa"), QDate::currentDate());
    serija.exec();
    const qint64 idSerije = Query::lastInsertRowId(db);
    const bool kljucevi = imaKljuc(db);
    Query cek(db);
    // The statement is built once and rebound for each rate; the kljuc column is in it only when
    // the register has it.
    cek.add(QStringLiteral("INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,"
                           "d_dospeca,ser_br,br_rn,realizovano") +
            (kljucevi ? QStringLiteral(",kljuc)") : QStringLiteral(")")));
    cek.add(QStringLiteral("VALUES (:id_firme,:id_radnje,:id_banke,:iznos,:d_prijema,:d_dospeca,"
                           ":ser_br,:br_rn,:realizovano") +
            (kljucevi ? QStringLiteral(",:kljuc)") : QStringLiteral(")")));
    Query mesto(db);
    mesto.setSql(
        QStringLiteral("insert into cekovi_serije (id_ceka, id_serije, redni_broj) values "
                       "(:id_ceka, :id_serije, :redni_broj)"));
    for (size_t r = 0; r < rate.size(); ++r) {
        TCekovi c = osnova;
        c.ser_br = rate[r].serBr;
        // Due dates are kept as serial numbers, converted from the rate's QDate.
        c.d_dospeca = SqlDate::serialFromDate(rate[r].dospece);
        c.iznos = rate[r].iznos;
        c.kljuc = kljucRate(osnova.kljuc, r);
        proveriTekstove(c);
        bindCek(cek, c);
        cek.bindFlag(QStringLiteral("realizovano"), c.realizovano);
        if (kljucevi) {
            bindKljuc(cek, c.kljuc);
        }
        cek.exec();
        c.id = Query::lastInsertRowId(db);
        mesto.bindInt(QStringLiteral("id_ceka"), c.id);
        mesto.bindInt(QStringLiteral("id_serije"), idSerije);
        mesto.bindInt(QStringLiteral("redni_broj"), static_cast<qint64>(r) + 1);
        mesto.exec();
        out.push_back(c);
    }
    return out;
}

// A series whose first cheque's key, "key/1", already exists is taken as a retry: its cheques are
// read back instead of written again. *novi, when given, says which case happened. The names are
// read after the commit, with one lookup for the whole series.
std::vector<TCekovi> dodajSeriju(Connection& db, Transaction& t, TCekovi& osnova,
                                 const std::vector<SerijaCekova::Rata>& rate, bool* novi) {
    if (osnova.kljuc.isEmpty()) {
        osnova.kljuc = noviKljuc();
    }
    WorkScope posao(t);
    drziSerijske(db, true);
    std::vector<TCekovi> out;
    // A retry of a series whose first answer was lost: its cheques as then
    // written.
    const bool kljucevi = imaKljuc(db);
    // Without the kljuc column, no series counts as a retry.
    const bool ranije = kljucevi && cekSaKljucem(db, kljucRate(osnova.kljuc, 0)) != 0;
    if (ranije) {
        Query q(db);
        q.setSql(
            QStringLiteral("select id, ser_br, d_dospeca, iznos, kljuc from cekovi where "
                           "kljuc like :k escape '\\' order by id"));
        // Every key of the form "key/..." belongs to this series, and the cheques come back
        // ordered by id.
        q.bindText(QStringLiteral("k"), osnova.kljuc + QStringLiteral("/%"));
        for (q.open(); !q.eof(); q.next()) {
            // Only id, serial, due date, amount and key come from the register; every other field
            // is osnova's.
            TCekovi c = osnova;
            c.id = q.asInteger(0);
            c.ser_br = q.asText(1);
            c.d_dospeca = q.asDouble(2);
            c.iznos = q.asDouble(3);
            c.kljuc = q.asText(4);
            out.push_back(c);
        }
    } else {
        out = upisiSeriju(db, osnova, rate);
    }
    if (novi) {
        *novi = !ranije;
    }
    try {
        posao.commit();
    } catch (const CommitUnknown& e) {
        // The last cheque's id and key stand for the whole series, which was written in one scope;
        // with no cheques the id is 0.
        proveriUpis(db, t, e.text(),
                    {out.empty() ? 0 : out.back().id,
                     kljucevi ? kljucRate(osnova.kljuc, rate.size() - 1) : QString()},
                    ui("Serija nije upisana: veza sa serverom je prekinuta pre nego što je upis "
                       "potvrđen (provereno posle ponovnog povezivanja). Upišite je ponovo."));
    }
    // The firm's name and the unit's mark are the same for every cheque.
    Query nazivi(db);
    // The constant id column only fills the row; readBack reads the names by column name.
    nazivi.add(QStringLiteral("select 0 as id,(select naziv from firme where id=:f) as firma,"));
    nazivi.add(QStringLiteral("(select oznaka from radnje where id=:r) as oznaka"));
    nazivi.bindInt(QStringLiteral("f"), osnova.id_firme);
    nazivi.bindInt(QStringLiteral("r"), osnova.id_radnje);
    TCekovi imena;
    readBack(nazivi, imena);
    for (TCekovi& c : out) {
        c.firma = imena.firma;
        c.oznaka = imena.oznaka;
    }
    return out;
}

namespace {

// " and <column> not in (the returned cheques)", or nothing on a register
// without the table of returns.
QString bezPovracaja(Connection& db, const QString& column) {
    // Empty on a register without vraceni_cekovi, so callers can append it without checking.
    return db.hasTable(QStringLiteral("vraceni_cekovi"))
               ? QStringLiteral(" and ") + column +
                     QStringLiteral(" not in (select id_ceka from vraceni_cekovi)")
               : QString();
}

}  // namespace

// Holds every firm named in firme plus the firms the given cheques now belong to, each once and in
// ascending order, so commands holding several firms take them in the same order. Cheques without
// a firm add none.
void drziFirme(Connection& db, const std::vector<qint64>& cekovi, std::vector<qint64> firme) {
    if (!cekovi.empty()) {
        Query q(db);
        q.setSql(QStringLiteral("select distinct id_firme from cekovi where ") +
                 uslovIdova(QStringLiteral("id"), cekovi) +
                 QStringLiteral(" and id_firme is not null"));
        vezi(q, cekovi);
        for (q.open(); !q.eof(); q.next()) {
            firme.push_back(q.asInteger(0));
        }
    }
    std::sort(firme.begin(), firme.end());
    // Sorting first lets unique drop every duplicate; for example, {5,2,5} becomes {2,5}.
    firme.erase(std::unique(firme.begin(), firme.end()), firme.end());
    for (const qint64 f : firme) {
        db.hold(QStringLiteral("firme"), f);
    }
}

// Answers a commit whose outcome is unknown. It returns when the written row is found and throws
// Error(nijeUpisano) when it is not. When the server cannot be asked, it throws CommitUnknown with
// ConnectionLost, joining both texts and the cause.
void proveriUpis(Connection& db, Transaction& t, const QString& nepoznato, const Upis& upis,
                 const QString& nijeUpisano) {
    bool upisan = false;
    try {
        // The lost session's COMMIT may still be under way on the server, and
        // its transaction holds the register's serials until it ends: holding
        // them here waits until it is done or undone, so the answer below is
        // final. Nothing is written; the scope lets them go.
        WorkScope provera(t);
        // Taken with deljeno false here, unlike the writers, which pass true.
        drziSerijske(db, false);
        if (upis.kljuc.isEmpty()) {
            Query q(db);
            // Without a key the id decides, and an id of 0 finds no row.
            q.setSql(QStringLiteral("select count(*) from cekovi where id=:id"));
            q.bindInt(QStringLiteral("id"), upis.id);
            q.open();
            upisan = q.asInteger(0) > 0;
        } else {
            upisan = cekSaKljucem(db, upis.kljuc) != 0;
        }
    } catch (const Error& e) {
        throw CommitUnknown(nepoznato + QStringLiteral("\r\n") +
                                ui("Server se sada ne može pitati; pogledajte listu kada veza "
                                   "bude ponovo uspostavljena.") +
                                QStringLiteral("\r\n") + e.text(),
                            DatabaseError::Kind::ConnectionLost, e.detail());
    }
    if (!upisan) {
        throw Error(nijeUpisano);
    }
}

// A single hold on key 0 of "ser_br" stands for every serial number in the register.
void drziSerijske(Connection& db, bool deljeno) {
    db.hold(QStringLiteral("ser_br"), 0, deljeno);
}

namespace {

// The state columns a changed-meanwhile check reads of cheque C: realised,
// its specification's number, returned.
QString koloneStanja(Connection& db) {
    // The vracen column is a count, or the constant 0 on a register without vraceni_cekovi, so
    // razlogStanja reads the same three columns either way.
    return QStringLiteral(
               "coalesce(C.realizovano,0) as realizovano,(select br from "
               "specifikacije where id=C.id_spec) as spec,") +
           (db.hasTable(QStringLiteral("vraceni_cekovi"))
                ? QStringLiteral("(select count(*) from vraceni_cekovi where id_ceka=C.id)")
                : QStringLiteral("0")) +
           QStringLiteral(" as vracen");
}

// Why a cheque read with koloneStanja can no longer be changed, or nothing.
QString razlogStanja(const Query& q, const QString& serBr) {
    // Returned is checked before realised, so a cheque that is both is reported as returned.
    if (q.asInteger(u"vracen") > 0) {
        return ui("Ček „%1“ je u međuvremenu označen kao vraćen od banke.").arg(serBr);
    }
    if (q.asFlag(u"realizovano")) {
        // A realised cheque without a specification gets the short text; with one, its number is
        // named.
        return q.isNull(q.column(u"spec"))
                   ? ui("Ček „%1“ je u međuvremenu realizovan.").arg(serBr)
                   : ui("Ček „%1“ je u međuvremenu realizovan (specifikacija "
                        "br. %2).")
                         .arg(serBr, q.asText(u"spec"));
    }
    return {};
}

}  // namespace

// Explains, one line each, why the cheques in ids are no longer as the list showed them: first one
// line for the deleted ones, then a line for each found cheque that is returned or realised.
// Returns empty when all are there and none is taken, and callers then use their own general text.
// For ids {4,9} with only 4 left and realised, it gives the count of one deleted, then 4's
// realised line.
QString staNijeKaoRanije(Connection& db, const std::vector<qint64>& ids) {
    if (ids.empty()) {
        return {};
    }
    Query q(db);
    q.setSql(QStringLiteral("select C.id,C.ser_br,") + koloneStanja(db) +
             QStringLiteral(" from cekovi C where ") + uslovIdova(QStringLiteral("C.id"), ids) +
             QStringLiteral(" order by C.id"));
    vezi(q, ids);
    std::vector<qint64> nadjeni;
    QStringList razlozi;
    for (q.open(); !q.eof(); q.next()) {
        nadjeni.push_back(q.asInteger(0));
        if (const QString r = razlogStanja(q, q.asText(1)); !r.isEmpty()) {
            razlozi << r;
        }
    }
    const qsizetype nestalo = static_cast<qsizetype>(ids.size() - nadjeni.size());
    // A single requested cheque that is gone gets its own sentence; otherwise the number of
    // missing ones is given.
    if (nestalo == 1 && ids.size() == 1) {
        razlozi.prepend(ui("Ček je u međuvremenu obrisan."));
    } else if (nestalo > 0) {
        razlozi.prepend(ui("Čekova obrisanih u međuvremenu: %1.").arg(nestalo));
    }
    return razlozi.join(QStringLiteral("\r\n"));
}

Odbijanje izmeniCek(Connection& db, Transaction& t, const TCekovi& procitan, TCekovi& c) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        proveriTekstove(c);
        // The holds come in this order, firms, then serials, then the cheque's row, and all come
        // before any read.
        WorkScope posao(t);
        // The firm the dialog showed: had another clerk moved the cheque to
        // another, the check below refuses before anything is written.
        drziFirme(db, {}, {procitan.id_firme, c.id_firme});
        drziSerijske(db, true);
        db.lockRow(QStringLiteral("cekovi"), c.id);
        // What the dialog showed must still be there: a correction writes every
        // field, and would write back what another clerk changed meanwhile.
        const QString razlike = staJePromenjeno(db, procitan);
        if (!razlike.isEmpty()) {
            // Returned before anything is written, without a commit.
            return Odbijanje::promenjeno(razlike + ui(" Izmena nije upisana; osvežite listu."));
        }
        Query q(db);
        q.add(QStringLiteral(
            "UPDATE cekovi SET id_firme=:id_firme,id_radnje=:id_radnje,id_banke=:id_banke,"));
        q.add(QStringLiteral(
            "iznos=:iznos,d_prijema=:d_prijema,d_dospeca=:d_dospeca,ser_br=:ser_br,br_rn=:br_rn"));
        // Only a cheque still as the list showed it (there, not realised, not
        // returned): another clerk may have taken it meanwhile.
        q.add(QStringLiteral("where id=:id and coalesce(realizovano,0)=0") +
              bezPovracaja(db, QStringLiteral("id")));
        q.add(
            QStringLiteral("RETURNING (select naziv from firme f where f.id=cekovi.id_firme) "
                           "as firma,(select oznaka from radnje r where "
                           "r.id=cekovi.id_radnje) as oznaka"));
        q.setFewRows();
        bindCek(q, c);
        q.bindInt(QStringLiteral("id"), c.id);
        q.open();
        // No returned row means the update matched nothing: the cheque is gone, realised or
        // returned.
        if (q.eof()) {
            q.close();
            // Read after close; an empty explanation falls back to the general text.
            const QString zasto = staNijeKaoRanije(db, {c.id});
            return Odbijanje::promenjeno(
                (zasto.isEmpty() ? ui("Ček je u međuvremenu izmenjen.") : zasto) +
                ui(" Izmena nije upisana; osvežite listu."));
        }
        const QString firma = q.asText(0);
        const QString oznaka = q.asText(1);
        q.close();
        // The names are set only after a successful commit, so a failure leaves c's names as they
        // were.
        posao.commit();
        c.firma = firma;
        c.oznaka = oznaka;
        return {};
    });
}

// Returns empty when cheque procitan.id is still as it was read. Otherwise it returns a deletion
// or state reason alone, or one line per changed field. Firm, unit and bank are compared by id but
// reported by name; the bank name as read is looked up from procitan.id_banke.
QString staJePromenjeno(Connection& db, const TCekovi& procitan) {
    // Its state and its fields in one lookup.
    Query q(db);
    q.setSql(QStringLiteral(
                 "select C.id_firme,C.id_radnje,C.id_banke,C.iznos,C.d_prijema,C.d_dospeca,"
                 "C.ser_br,C.br_rn,(select naziv from firme where id=C.id_firme) as firma,"
                 "(select oznaka from radnje where id=C.id_radnje) as oznaka,(select naziv from "
                 "banke where id=C.id_banke) as banka,(select naziv from banke where id=:banka) as "
                 "procitana_banka,") +
             koloneStanja(db) + QStringLiteral(" from cekovi C where C.id=:id"));
    q.bindInt(QStringLiteral("id"), procitan.id);
    q.bindInt(QStringLiteral("banka"), procitan.id_banke);
    q.setFewRows();
    q.open();
    if (q.eof()) {
        return ui("Ček je u međuvremenu obrisan.");
    }
    // Column 6 is ser_br, which the reason names.
    if (const QString zasto = razlogStanja(q, q.asText(6)); !zasto.isEmpty()) {
        return zasto;
    }
    // Dates are stored as serials and shown as formatted days.
    const auto dan = [](double d) { return Format::datum(SqlDate::dateFromSerial(d)); };
    Razlike r;
    if (q.asInteger(0) != procitan.id_firme) {
        r.uporedi(ui("Firma čeka je u međuvremenu promenjena: %1 → %2."), procitan.firma,
                  q.asText(u"firma"));
    }
    if (q.asInteger(1) != procitan.id_radnje) {
        r.uporedi(ui("Poslovna jedinica čeka je u međuvremenu promenjena: %1 → %2."),
                  procitan.oznaka, q.asText(u"oznaka"));
    }
    if (q.asInteger(2) != procitan.id_banke) {
        r.uporedi(ui("Banka čeka je u međuvremenu promenjena: %1 → %2."),
                  q.asText(u"procitana_banka"), q.asText(u"banka"));
    }
    // Amounts and dates are compared exactly, as doubles.
    if (q.asDouble(3) != procitan.iznos) {
        r.uporedi(ui("Iznos je u međuvremenu promenjen: %1 → %2."), Format::iznos(procitan.iznos),
                  Format::iznos(q.asDouble(3)));
    }
    if (q.asDateTime(4) != procitan.d_prijema) {
        r.uporedi(ui("Datum prijema je u međuvremenu promenjen: %1 → %2."), dan(procitan.d_prijema),
                  dan(q.asDateTime(4)));
    }
    if (q.asDateTime(5) != procitan.d_dospeca) {
        r.uporedi(ui("Datum dospeća je u međuvremenu promenjen: %1 → %2."), dan(procitan.d_dospeca),
                  dan(q.asDateTime(5)));
    }
    r.uporedi(ui("Serijski broj je u međuvremenu promenjen: %1 → %2."), procitan.ser_br,
              q.asText(6));
    // The list holds an empty account as a space.
    const auto racun = [](const QString& t) { return t == QLatin1String(" ") ? QString() : t; };
    // A space and an empty account thus compare as the same.
    r.uporedi(ui("Broj računa je u međuvremenu promenjen: %1 → %2."), racun(procitan.br_rn),
              racun(q.asText(7)));
    return r.tekst();
}

namespace {

// The columns a deleted cheque keeps, as cekovi and obrisani_cekovi both
// name them, each after the table's alias (if any).
QString koloneObrisanog(QLatin1StringView alias = {}) {
    // One list serves both tables, so the copy, the restore and the listing name the same columns
    // in the same order. id is not among them, so a restored cheque gets a new id.
    static const char* const kolone[] = {"id_firme",    "id_radnje",     "id_banke", "iznos",
                                         "d_prijema",   "d_dospeca",     "ser_br",   "br_rn",
                                         "realizovano", "d_realizacije", "id_spec",  "kljuc"};
    QStringList out;
    for (const char* k : kolone) {
        out << alias + QLatin1String(k);
    }
    return out.join(QLatin1Char(','));
}

}  // namespace

Odbijanje obrisiCekove(Connection& db, Transaction& t, const std::vector<qint64>& ids) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        Query q(db);
        // An empty request writes nothing and opens no scope.
        if (ids.empty()) {
            return {};
        }
        // The same condition filters the copy and the delete, so both statements take the same
        // rows.
        const QString uslov = QStringLiteral(" and coalesce(C.realizovano,0)=0") +
                              bezPovracaja(db, QStringLiteral("C.id"));
        // Only cheques still as the list showed them; when another clerk has
        // realised, returned or deleted one meanwhile, none goes.
        q.setSql(QStringLiteral("DELETE from cekovi as C where ") +
                 uslovIdova(QStringLiteral("C.id"), ids) + uslov);
        vezi(q, ids);
        WorkScope posao(t);
        bool sve = false;
        {
            // Left unreleased when not every cheque goes, so the copies into obrisani_cekovi are
            // undone together with the deletions.
            Savepoint sp(db);
            drziFirme(db, ids, {});
            bool serije = db.hasTable(QStringLiteral("cekovi_serije"));
            if (db.hasTable(QStringLiteral("obrisani_cekovi"))) {
                // Each goes as it was into the register's deleted cheques,
                // in the same transaction: put back from there if need be.
                // What it gives back tells whether one was in a series.
                Query cuvaj(db);
                // Copies each qualifying cheque with its series and place (NULL without
                // cekovi_serije), the current time and the connection's user name.
                cuvaj.setSql(
                    QStringLiteral("INSERT INTO obrisani_cekovi (id_ceka,") + koloneObrisanog() +
                    QStringLiteral(",id_serije,redni_broj,d_brisanja,ko) SELECT C.id,") +
                    koloneObrisanog(QLatin1StringView("C.")) +
                    (serije ? QStringLiteral(",S.id_serije,S.redni_broj")
                            : QStringLiteral(",NULL,NULL")) +
                    QStringLiteral(",:kada,:ko FROM cekovi C") +
                    (serije ? QStringLiteral(" LEFT JOIN cekovi_serije S ON S.id_ceka=C.id")
                            : QString()) +
                    QStringLiteral(" WHERE ") + uslovIdova(QStringLiteral("C.id"), ids) + uslov +
                    QStringLiteral(" RETURNING id_serije"));
                vezi(cuvaj, ids);
                cuvaj.bindDateTime(QStringLiteral("kada"),
                                   SqlDate::serialFromDateTime(QDateTime::currentDateTime()));
                cuvaj.bindText(QStringLiteral("ko"), db.userName());
                bool uSeriji = false;
                for (cuvaj.open(); !cuvaj.eof(); cuvaj.next()) {
                    uSeriji = uSeriji || !cuvaj.isNull(0);
                }
                cuvaj.close();
                // When the copy ran, series links are deleted only if a copied cheque had one.
                serije = serije && uSeriji;
            }
            // All or nothing: a count short of ids.size() means some cheque had changed, and the
            // savepoint is not released.
            sve = q.exec() == static_cast<int>(ids.size());
            if (sve) {
                // A deleted cheque leaves its series too.
                if (serije) {
                    Query s(db);
                    // Matches by id_ceka alone, since the rows deleted are exactly ids once the
                    // count matched.
                    s.setSql(QStringLiteral("DELETE from cekovi_serije where ") +
                             uslovIdova(QStringLiteral("id_ceka"), ids));
                    vezi(s, ids);
                    s.exec();
                }
                sp.release();
            }
        }
        if (!sve) {
            // Nothing was written; the firms are let go with the refusal.
            const QString zasto = staNijeKaoRanije(db, ids);
            return Odbijanje::promenjeno(
                (zasto.isEmpty() ? ui("Čekovi su u međuvremenu izmenjeni.") : zasto) +
                ui(" Ništa nije obrisano; osvežite listu."));
        }
        posao.commit();
        return {};
    });
}

// Lists the kept deleted cheques, oldest deletion first, with the firm's current name; empty on a
// register without obrisani_cekovi. o.cek.id is the cheque's id at deletion, and o.id is the kept
// record's id.
std::vector<ObrisanCek> obrisaniCekovi(Connection& db) {
    std::vector<ObrisanCek> out;
    if (!db.hasTable(QStringLiteral("obrisani_cekovi"))) {
        return out;
    }
    Query q(db);
    q.setSql(QStringLiteral("select O.id,O.id_ceka,") + koloneObrisanog(QLatin1StringView("O.")) +
             QStringLiteral(",O.id_serije,O.redni_broj,O.d_brisanja,O.ko,(select naziv from firme "
                            "where id=O.id_firme) as firma from obrisani_cekovi O order by "
                            "O.d_brisanja,O.id"));
    for (q.open(); !q.eof(); q.next()) {
        ObrisanCek o;
        o.id = q.asInteger(u"id");
        o.cek.id = q.asInteger(u"id_ceka");
        o.cek.id_firme = q.asInteger(u"id_firme");
        o.cek.id_radnje = q.asInteger(u"id_radnje");
        o.cek.id_banke = q.asInteger(u"id_banke");
        o.cek.iznos = q.asDouble(u"iznos");
        o.cek.d_prijema = q.asDateTime(u"d_prijema");
        o.cek.d_dospeca = q.asDateTime(u"d_dospeca");
        o.cek.ser_br = q.asText(u"ser_br");
        o.cek.br_rn = q.asText(u"br_rn");
        o.cek.firma = q.asText(u"firma");
        o.idSerije = q.asInteger(u"id_serije");
        o.redniBroj = q.asInt(u"redni_broj");
        o.kada = q.asDateTime(u"d_brisanja");
        o.ko = q.asText(u"ko");
        out.push_back(o);
    }
    return out;
}

// Puts a kept deleted cheque back and returns its new id. It holds the serials and the firm, and
// refuses if the same serial was entered again after the deletion. The series link comes back only
// when that series still exists, and the kept record is removed in the same scope. Every refusal
// throws before the commit.
qint64 vratiObrisan(Connection& db, Transaction& t, qint64 idZapisa) {
    WorkScope posao(t);
    drziSerijske(db, false);
    Query o(db);
    o.setSql(
        QStringLiteral("select ser_br,id_firme,id_serije,redni_broj from obrisani_cekovi "
                       "where id=:id"));
    o.bindInt(QStringLiteral("id"), idZapisa);
    o.open();
    if (o.eof()) {
        throw Error(ui("Obrisani ček br. %1 ne postoji (možda je već vraćen).").arg(idZapisa));
    }
    const QString serBr = o.asText(0);
    const qint64 firma = o.asInteger(1);
    const qint64 idSerije = o.asInteger(2);
    const qint64 redniBroj = o.asInteger(3);
    o.close();
    drziFirme(db, {}, {firma});
    Query isti(db);
    isti.setSql(QStringLiteral("select count(*) from cekovi where ser_br=:s"));
    isti.bindText(QStringLiteral("s"), serBr);
    isti.open();
    if (isti.asInteger(0) > 0) {
        throw Error(ui("Ček serijskog broja „%1“ je ponovo unet posle brisanja; obrisani nije "
                       "vraćen.")
                        .arg(serBr));
    }
    isti.close();
    Query vrati(db);
    // The kept columns are copied straight across, and RETURNING gives the newly assigned id.
    vrati.setSql(QStringLiteral("INSERT INTO cekovi (") + koloneObrisanog() +
                 QStringLiteral(") SELECT ") + koloneObrisanog() +
                 QStringLiteral(" FROM obrisani_cekovi WHERE id=:id RETURNING id"));
    vrati.bindInt(QStringLiteral("id"), idZapisa);
    vrati.open();
    const qint64 id = vrati.asInteger(0);
    vrati.close();
    if (idSerije > 0 && db.hasTable(QStringLiteral("cekovi_serije"))) {
        Query s(db);
        // Inserting from serije links nothing when the series row no longer exists.
        s.setSql(
            QStringLiteral("INSERT INTO cekovi_serije (id_ceka,id_serije,redni_broj) SELECT "
                           ":c,id,:r FROM serije WHERE id=:s"));
        s.bindInt(QStringLiteral("c"), id);
        s.bindInt(QStringLiteral("r"), redniBroj);
        s.bindInt(QStringLiteral("s"), idSerije);
        s.exec();
    }
    Query brisi(db);
    brisi.setSql(QStringLiteral("DELETE FROM obrisani_cekovi WHERE id=:id"));
    brisi.bindInt(QStringLiteral("id"), idZapisa);
    brisi.exec();
    posao.commit();
    return id;
}

// Place and size as "redni/broj"; for example, 2 and 6 give "2/6".
QString tekstMesta(qint64 redni, qint64 broj) {
    return QStringLiteral("%1/%2").arg(redni).arg(broj);
}

// Counts and sums the series cheques not yet realised whose due date is danas or later; an idFirme
// of 0 or less takes every firm. Both are zero on a register without cekovi_serije.
Rate preostaleRate(Connection& db, qint64 idFirme, const QDate& danas) {
    Rate r;
    if (!db.hasTable(QStringLiteral("cekovi_serije"))) {
        return r;
    }
    Query q(db);
    q.setSql(
        QStringLiteral("select count(*), coalesce(sum(c.iznos),0) from cekovi_serije s join "
                       "cekovi c on c.id=s.id_ceka where coalesce(c.realizovano,0)=0 and "
                       "c.d_dospeca>=:danas and (:f<=0 or c.id_firme=:f)"));
    q.bindDate(QStringLiteral("danas"), danas);
    q.bindInt(QStringLiteral("f"), idFirme);
    q.setWholeResult();
    q.open();
    r.broj = q.asInteger(0);
    r.iznos = q.asDouble(1);
    return r;
}

// Gives one row per series that has cheques, in id order: size, firm name, the serial at place 1,
// the account, first and last due dates, total, and the unrealised count and amount. With idFirme
// above 0, only that firm's cheques enter the sums, and series without any of them drop out.
std::vector<Serija> serije(Connection& db, qint64 idFirme) {
    std::vector<Serija> out;
    if (!db.hasTable(QStringLiteral("cekovi_serije"))) {
        return out;
    }
    Query q(db);
    q.setSql(QStringLiteral(
        "select r.id, r.broj, max(f.naziv) as firma, max(case when s.redni_broj=1 then c.ser_br "
        "end) as prvi, max(c.br_rn) as racun, min(c.d_dospeca) as od, max(c.d_dospeca) as do_, "
        "coalesce(sum(c.iznos),0) as ukupno, count(case when coalesce(c.realizovano,0)=0 then 1 "
        "end) as preostalo, coalesce(sum(case when coalesce(c.realizovano,0)=0 then c.iznos "
        "end),0) as preostalo_iznos from serije r join cekovi_serije s on s.id_serije=r.id join "
        "cekovi c on c.id=s.id_ceka left join firme f on f.id=c.id_firme where (:f<=0 or "
        "c.id_firme=:f) group by r.id, r.broj order by r.id"));
    q.bindInt(QStringLiteral("f"), idFirme);
    for (q.open(); !q.eof(); q.next()) {
        Serija s;
        s.id = q.asInteger(0);
        s.broj = q.asInt(1);
        s.firma = q.asText(2);
        s.prviSerijski = q.asText(3);
        s.racun = q.asText(4);
        s.od = SqlDate::dateFromSerial(q.asDateTime(5));
        s.do_ = SqlDate::dateFromSerial(q.asDateTime(6));
        s.ukupno = q.asDouble(7);
        s.preostalo = q.asInteger(8);
        s.preostaloIznos = q.asDouble(9);
        out.push_back(s);
    }
    return out;
}

// Gives a cheque's place in its series and that series' open cheques (unrealised and not returned)
// in place order, including the cheque itself when it qualifies. The result is default-constructed
// outside any series or without cekovi_serije.
MestoUSeriji mestoUSeriji(Connection& db, qint64 idCeka) {
    MestoUSeriji m;
    if (!db.hasTable(QStringLiteral("cekovi_serije"))) {
        return m;
    }
    Query q(db);
    q.setSql(
        QStringLiteral("select s.redni_broj, r.broj, s.id_serije from cekovi_serije s join "
                       "serije r on r.id=s.id_serije where s.id_ceka=:id"));
    q.bindInt(QStringLiteral("id"), idCeka);
    q.open();
    if (q.eof()) {
        return m;
    }
    m.redni = q.asInt(0);
    m.broj = q.asInt(1);
    m.idSerije = q.asInteger(2);
    const qint64 idSerije = m.idSerije;
    q.close();
    Query ostali(db);
    ostali.setSql(QStringLiteral("select c.id from cekovi_serije s join cekovi c on c.id=s.id_ceka "
                                 "where s.id_serije=:s and coalesce(c.realizovano,0)=0") +
                  bezPovracaja(db, QStringLiteral("c.id")) +
                  QStringLiteral(" order by s.redni_broj"));
    ostali.bindInt(QStringLiteral("s"), idSerije);
    for (ostali.open(); !ostali.eof(); ostali.next()) {
        m.zaBrisanje.push_back(ostali.asInteger(0));
    }
    return m;
}

QString naslovKolone(Kolona k) {
    // Asked for at every repaint of the header: only the one asked for is
    // looked up.
    static const char* const naslovi[] = {
        UI_TEKST("Br."),       UI_TEKST("SER.BROJ"), UI_TEKST("BR.RAČUNA"),
        UI_TEKST("FIRMA"),     UI_TEKST("OZN."),     UI_TEKST("D.PRIJEMA"),
        UI_TEKST("D.DOSPEĆA"), UI_TEKST("IZNOS"),    UI_TEKST("R")};
    // Indexed by the enum's value, so the array's order must follow Kolona's.
    return uiIz(naslovi[static_cast<int>(k)]);
}

QString tekstKolone(const TCekovi& c, Kolona k, const Format::Separators& s) {
    switch (k) {
        // The row-number column takes no text from the cheque.
        case Kolona::Br:
            return {};
        case Kolona::SerBr:
            return c.ser_br;
        case Kolona::BrRn:
            return c.br_rn;
        case Kolona::Firma:
            return c.firma;
        case Kolona::Ozn:
            return c.oznaka;
        case Kolona::DPrijema:
            return Format::datum(SqlDate::dateFromSerial(c.d_prijema));
        case Kolona::DDospeca:
            return Format::datum(SqlDate::dateFromSerial(c.d_dospeca));
        case Kolona::Iznos:
            return Format::iznos(c.iznos, s);
        case Kolona::R:
            return c.realizovano ? QStringLiteral("(x)") : QStringLiteral("(  )");
    }
    return {};
}

QString tekstStatusa(const Zbir& z, const Format::Separators& s) {
    // %3 is the selected realised plus unrealised amount, and %4 is the total of all; amounts use
    // the given separators.
    return ui("Broj selektovanih čekova = [%1/%2]       vrednost = [ %3 / %4 rsd ]"
              "       realizovano/nerealizovano = [ %5 / %6 ]")
        .arg(z.izabrano)
        .arg(z.ukupno)
        .arg(Format::iznos(z.realizovano + z.nerealizovano, s), Format::iznos(z.sve, s),
             Format::iznos(z.realizovano, s), Format::iznos(z.nerealizovano, s));
}

QString pocetniStatus() {
    // tekstStatusa's layout with zeros, without the realised part.
    return ui("Broj selektovanih čekova = [0/0]       vrednost = [ 0.00 / 0.00 rsd ]");
}

QString tekstRealizacije(const TCekovi& c) {
    // The realisation date is shown only for a realised cheque.
    return c.realizovano ? ui(" Realizovano (DA) na dan ") +
                               Format::datum(SqlDate::dateFromSerial(c.d_realizacije))
                         : ui(" Realizovano (NE)");
}

}  // namespace Cekovi
