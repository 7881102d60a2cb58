// orvaks-remote-floor SOCKET_FOLDER DATABASE ROUND_TRIP_MS: the floor beside
// each action of orvaks-remote-shop. The same statements, sent by a bare
// libpq program in as few round trips as the protocol allows: every
// statement of an action in one pipeline (a write's BEGIN, locks and COMMIT
// with it), a separate round trip only where the clerk must see an answer
// first (the account's history before an entry). The statements that read
// take their text from the program (so they are the same); the writes are
// written here as the program sends them. One line per action: action,
// round trips, milliseconds.
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <cstdio>
#include <vector>

#include "LinkRelay.h"
#include "core/cheques/Cekovi.h"
#include "core/data/PostgresDialect.h"
#include "core/data/ProveraBaze.h"
#include "core/data/SqlDate.h"
#include "core/exchange/IzvozCekova.h"
#include "core/overview/Kalendar.h"
#include "core/overview/Pregled.h"

namespace {

// A statement in the file's dialect with its values by name, as the
// server takes it.
struct Naredba {
    // Text already in the server's dialect, and the parameter values in the order of its
    // positional placeholders.
    QByteArray sql;
    std::vector<QByteArray> values;
};

// `PostgresDialect::translate` rewrites the named placeholders and lists their names in order.
// Each name's value is taken from `values`, and a name missing from the map gets a
// default-constructed `QByteArray`.
Naredba naredba(const QString& sql, const QHash<QString, QByteArray>& values = {}) {
    PostgresDialect::Translation t = PostgresDialect::translate(sql);
    Naredba n{t.sql, {}};
    for (const QString& name : t.parameters) {
        n.values.push_back(values.value(name));
    }
    return n;
}

QByteArray dan(const QDate& d) {
    // The date's serial value converted by `SqlDate::toJulian`, written in fixed notation with one
    // decimal digit.
    return QByteArray::number(SqlDate::toJulian(SqlDate::serialFromDate(d)), 'f', 1);
}

// Sends the statements in one pipeline; fails the program when one fails.
void posalji(PGconn* conn, const std::vector<Naredba>& naredbe) {
    if (PQenterPipelineMode(conn) != 1) {
        throw std::runtime_error(PQerrorMessage(conn));
    }
    for (const Naredba& n : naredbe) {
        std::vector<const char*> values;
        for (const QByteArray& v : n.values) {
            values.push_back(v.constData());
        }
        if (PQsendQueryParams(conn, n.sql.constData(), static_cast<int>(values.size()), nullptr,
                              values.data(), nullptr, nullptr, 0) != 1) {
            throw std::runtime_error(PQerrorMessage(conn));
        }
    }
    // Closes the batch and flushes it; the result the sync produces is read after the
    // per-statement loop.
    PQpipelineSync(conn);
    for (size_t i = 0; i < naredbe.size(); ++i) {
        PGresult* r = PQgetResult(conn);
        const ExecStatusType s = PQresultStatus(r);
        const std::string error = PQresultErrorMessage(r);
        PQclear(r);
        // In pipeline mode each statement's result is followed by a null, which this loop consumes
        // before the next statement's result.
        while (PGresult* more = PQgetResult(conn)) {
            PQclear(more);
        }
        // The first statement that neither completed nor returned rows raises, with its SQL text,
        // which ends the program through `main`'s handler.
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
            throw std::runtime_error(naredbe[i].sql.toStdString() + ": " + error);
        }
    }
    // Reading the sync's own result leaves nothing pending, so the connection can leave pipeline
    // mode for the plain `PQexec` calls.
    PGresult* sync = PQgetResult(conn);
    PQclear(sync);
    PQexitPipelineMode(conn);
}

qint64 broj(PGconn* conn, const char* sql) {
    // One ordinary query outside any pipeline. It returns the first column of the first row as an
    // integer, or 0 when there is no row.
    PGresult* r = PQexec(conn, sql);
    const qint64 n = PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong() : 0;
    PQclear(r);
    return n;
}

}  // namespace

// The actions are measured in a fixed order, because later ones use what earlier ones leave
// behind. `correct` and `delete` work on the cheque that `enter` inserted. The setup queries
// between the measured actions also pass through the relay, but outside `measure`, so they do not
// count.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("orvaks-remote-floor SOCKET_FOLDER DATABASE ROUND_TRIP_MS\n", stderr);
        return 2;
    }
    LinkRelay link(args[1] + QStringLiteral("/.s.PGSQL.5432"), args[3].toInt());
    if (!link.ok()) {
        std::fputs("orvaks-remote-floor: the link could not be made\n", stderr);
        return 1;
    }
    // The relay's `host` and `port` come after `dbname` and `user`; per `LinkRelay`, later
    // keywords win, so the connection goes through the relay.
    const QByteArray address =
        (QStringLiteral("dbname=%1 user=postgres").arg(args[2]) + link.options()).toUtf8();
    PGconn* conn = nullptr;
    try {
        const QDate danas = QDate::currentDate();
        qint64 firma = 0;
        QByteArray f;
        // Captures `firma` by reference, so each call uses the firm chosen during "start". The
        // dashboard parameters are seven days ahead and a period from one month back to one month
        // ahead.
        const auto pregled = [&] {
            return std::vector<Naredba>{
                naredba(Pregled::sqlPregleda(firma),
                        {{QStringLiteral("do7"), dan(danas.addDays(7))},
                         {QStringLiteral("periodod"), dan(danas.addMonths(-1))},
                         {QStringLiteral("perioddo"), dan(danas.addMonths(1))}}),
            };
        };
        Cekovi::Filter pocetni;
        pocetni.dpOD = QDate(2018, 1, 1);
        pocetni.dpDO = QDate(danas.year(), 12, 31);
        pocetni.ddOD = QDate(danas.year(), 1, 1);
        pocetni.ddDO = danas;
        const QHash<QString, QByteArray> datumi{{QStringLiteral("dpod"), dan(pocetni.dpOD)},
                                                {QStringLiteral("dpdo"), dan(pocetni.dpDO)},
                                                {QStringLiteral("ddod"), dan(pocetni.ddOD)},
                                                {QStringLiteral("dddo"), dan(pocetni.ddDO)}};
        // Two statements of the cheque list under the initial filter: a page of at most 250 rows,
        // and the same filter's sum row.
        const auto lista = [&] {
            Cekovi::DeoListe strana;
            strana.najvise = 250;
            Cekovi::DeoListe zbir;
            zbir.zbir = true;
            return std::vector<Naredba>{naredba(Cekovi::sqlListe(pocetni, strana), datumi),
                                        naredba(Cekovi::sqlListe(pocetni, zbir), datumi)};
        };
        // Connecting takes its own round trips. The lowest firm id is then fetched by a separate
        // `broj` query, and all of the startup reads go in one pipeline together with the
        // dashboard.
        link.measure("start", [&] {
            conn = PQconnectdb(address.constData());
            if (PQstatus(conn) != CONNECTION_OK) {
                throw std::runtime_error(PQerrorMessage(conn));
            }
            firma = broj(conn, "select min(id) from firme");
            f = QByteArray::number(firma);
            std::vector<Naredba> n{
                naredba(QStringLiteral("select relname from pg_class where relkind='r' and "
                                       "relnamespace='public'::regnamespace")),
                naredba(QStringLiteral("select max(verzija) from orvaks_sema")),
                naredba(QStringLiteral(
                    "select has_any_column_privilege('cekovi','INSERT'), "
                    "has_any_column_privilege('cekovi','UPDATE'), has_table_privilege('cekovi',"
                    "'DELETE'), has_any_column_privilege('specifikacije','INSERT')")),
                naredba(QStringLiteral("select id,naziv from firme order by naziv")),
                naredba(ProveraBaze::sqlUpozorenja(),
                        {{QStringLiteral("danas"), dan(danas)},
                         {QStringLiteral("do"), dan(danas.addDays(7))}}),
            };
            for (Naredba& p : pregled()) {
                n.push_back(std::move(p));
            }
            posalji(conn, n);
        });
        link.measure("cheque-tab", [&] { posalji(conn, lista()); });
        const qint64 banka = broj(conn, "select min(id) from banke");
        const QByteArray b = QByteArray::number(banka);
        // Made from the current milliseconds so each run inserts a new serial number. It is also
        // used as `kljuc`, so the insert's `on conflict (kljuc) do nothing` does not skip it.
        const QByteArray serijski =
            "POD-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        const QByteArray zakljucaj =
            "select pg_advisory_xact_lock_shared((hashtext(current_schema() || '.ser_br')::bigint "
            "<< 32) # 0)";
        link.measure("enter", [&] {
            // Two round trips: the account's open cheques and their total must reach the clerk
            // before the entry is written.
            posalji(
                conn,
                {naredba(QStringLiteral("select count(*), coalesce(sum(iznos),0) from cekovi where "
                                        "br_rn=:r and coalesce(realizovano,0)=0"),
                         {{QStringLiteral("r"), "160-0000000012345-95"}})});
            // The write itself: the transaction, the shared lock, the insert and the commit, in
            // one pipeline.
            posalji(conn,
                    {{"BEGIN", {}},
                     {zakljucaj, {}},
                     naredba(QStringLiteral(
                                 "insert into cekovi (id_firme,id_banke,iznos,d_prijema,d_dospeca,"
                                 "ser_br,br_rn,kljuc) values (:f,:b,1234.5,:dp,:dd,:s,"
                                 "'160-0000000012345-95',:k) on conflict (kljuc) do nothing "
                                 "returning id"),
                             {{QStringLiteral("f"), f},
                              {QStringLiteral("b"), b},
                              {QStringLiteral("dp"), dan(danas)},
                              {QStringLiteral("dd"), dan(danas.addDays(15))},
                              {QStringLiteral("s"), serijski},
                              {QStringLiteral("k"), serijski}}),
                     {"COMMIT", {}}});
        });
        // The inserted cheque's id is found by its serial number outside any measurement;
        // `correct` and `delete` both use it.
        const QByteArray id = QByteArray::number(
            broj(conn, ("select id from cekovi where ser_br='" + serijski + "'").constData()));
        // An exclusive transaction lock keyed by the firm's id, taken by `correct`, `delete` and
        // `import-100` ahead of their other statements.
        const QByteArray drziFirmu =
            "select pg_advisory_xact_lock((hashtext(current_schema() || '.firme')::bigint << 32) "
            "# " +
            f + ")";
        // The amount changes only while the cheque is unrealised; the firm's name comes back in
        // the same statement.
        link.measure("correct", [&] {
            posalji(conn,
                    {{"BEGIN", {}},
                     {drziFirmu, {}},
                     {zakljucaj, {}},
                     {"select id,iznos from cekovi where id=" + id + " for no key update", {}},
                     {"update cekovi set iznos=1235.5 where id=" + id +
                          " and coalesce(realizovano,0)=0 returning (select naziv from firme "
                          "where id=cekovi.id_firme)",
                      {}},
                     {"COMMIT", {}}});
        });
        // The cheque's row is copied into `obrisani_cekovi` and then deleted, both inside one
        // transaction sent as one pipeline.
        link.measure("delete", [&] {
            posalji(conn,
                    {{"BEGIN", {}},
                     {drziFirmu, {}},
                     {"insert into obrisani_cekovi (id_ceka,id_firme,iznos,ser_br,d_brisanja) "
                      "select id,id_firme,iznos,ser_br,2461000.5 from cekovi where id=" +
                          id,
                      {}},
                     {"delete from cekovi where id=" + id, {}},
                     {"COMMIT", {}}});
        });
        link.measure("dashboard", [&] { posalji(conn, pregled()); });
        // The calendar's period for the next 30 days from today, whose `od` and `dodat` bounds
        // become the calendar statement's parameters.
        const Kalendar::Period period =
            Kalendar::period(Kalendar::Prikaz::Narednih30, danas, danas);
        const auto kalendar = [&] {
            return std::vector<Naredba>{
                naredba(Kalendar::sqlKalendara(true),
                        {{QStringLiteral("firma"), f},
                         {QStringLiteral("od"), dan(period.od)},
                         {QStringLiteral("dodat"), dan(period.dodat)}}),
                naredba(
                    QStringLiteral("select id_ceka from vraceni_cekovi where izmirenje is null"))};
        };
        link.measure("calendar", [&] { posalji(conn, kalendar()); });
        // As orvaks-remote-shop: a firm of its own with a cheque due the day
        // after tomorrow at each of 20 banks.
        posalji(conn, {{"insert into banke (naziv) select 'Banka '||g from generate_series("
                        "(select count(*) from banke)+1, 20) g",
                        {}}});
        // The banks statement above only tops the table up: with 7 banks, `generate_series(8, 20)`
        // adds "Banka 8" to "Banka 20", and with 20 or more it adds none. The firm's name carries
        // the current milliseconds so each run gets a new firm, whose id comes back through
        // `broj`.
        const QByteArray firmaSpec = QByteArray::number(
            broj(conn, ("insert into firme (naziv) values ('Pod " +
                        QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + "') returning id")
                           .constData()));
        // One unrealised cheque of 100 at each of the 20 lowest-id banks, due in two days. The
        // serial number is built from the firm's id and the bank's id, so each is distinct.
        posalji(
            conn,
            {naredba(QStringLiteral("insert into cekovi (id_firme,id_banke,iznos,d_prijema,"
                                    "d_dospeca,ser_br,realizovano) select :f,id,100,:dp,:dd,"
                                    "'SPEC-POD-'||:ft||'-'||id,0 from banke order by id limit 20"),
                     {{QStringLiteral("f"), firmaSpec},
                      {QStringLiteral("ft"), firmaSpec},
                      {QStringLiteral("dp"), dan(danas)},
                      {QStringLiteral("dd"), dan(danas.addDays(2))}})});
        // A single statement. `c` picks the firm's unrealised cheques due from today to three days
        // ahead. `s` inserts one specification per bank, numbered on from the current highest `br`
        // in bank order: with 40 as the highest and three banks, they get 41, 42 and 43. The
        // update then marks those cheques realised and links each to its bank's specification.
        link.measure("spec-run", [&] {
            // One set of statements for every bank: the specifications made and
            // their cheques marked realised.
            posalji(
                conn,
                {{"BEGIN", {}},
                 {"select pg_advisory_xact_lock((hashtext(current_schema() || '.firme')::bigint << "
                  "32) "
                  "# " +
                      firmaSpec + ")",
                  {}},
                 naredba(QStringLiteral(
                             "with c as (select id,id_banke,iznos from cekovi where id_firme=:f "
                             "and coalesce(realizovano,0)=0 and d_dospeca>=:od and "
                             "d_dospeca<=:do), s as (insert into specifikacije (br,id_trasata,"
                             "id_firme,id_prijemno,datum,vrednost,dospece) select (select "
                             "coalesce(max(br),0) from specifikacije)+row_number() over (order "
                             "by id_banke),id_banke,:f,:b,:od,sum(iznos),:od from c group by "
                             "id_banke returning id,id_trasata) update cekovi set realizovano=1,"
                             "d_realizacije=:od,id_spec=s.id from c join s on "
                             "s.id_trasata=c.id_banke where cekovi.id=c.id"),
                         {{QStringLiteral("f"), firmaSpec},
                          {QStringLiteral("b"), b},
                          {QStringLiteral("od"), dan(danas)},
                          {QStringLiteral("do"), dan(danas.addDays(3))}}),
                 {"COMMIT", {}}});
        });
        // The cheque export query for the firm found during "start", sent alone in one pipeline.
        link.measure("csv", [&] { posalji(conn, {naredba(IzvozCekova::sqlIzvoza(firma))}); });
        // The dashboard and the cheque list together in one pipeline, so a refresh costs one round
        // trip.
        link.measure("refresh", [&] {
            std::vector<Naredba> n = pregled();
            for (Naredba& l : lista()) {
                n.push_back(std::move(l));
            }
            posalji(conn, n);
        });
        // 104 statements in one pipeline: BEGIN, the two locks, 100 inserts and COMMIT. The
        // amounts run from 101 to 200 and the serial numbers from `<pocetak>-1` to
        // `<pocetak>-100`.
        link.measure("import-100", [&] {
            std::vector<Naredba> n{{"BEGIN", {}}, {drziFirmu, {}}, {zakljucaj, {}}};
            const QByteArray pocetak =
                "UVOZ-POD-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
            for (int r = 1; r <= 100; ++r) {
                n.push_back(
                    naredba(QStringLiteral("insert into cekovi (id_firme,id_banke,iznos,"
                                           "d_prijema,d_dospeca,ser_br,realizovano) values "
                                           "(:f,:b,:i,:dp,:dd,:s,0)"),
                            {{QStringLiteral("f"), f},
                             {QStringLiteral("b"), b},
                             {QStringLiteral("i"), QByteArray::number(100 + r)},
                             {QStringLiteral("dp"), dan(danas)},
                             {QStringLiteral("dd"), dan(danas.addDays(20))},
                             {QStringLiteral("s"), pocetak + "-" + QByteArray::number(r)}}));
            }
            n.push_back({"COMMIT", {}});
            posalji(conn, n);
        });
    } catch (const std::exception& e) {
        // A failure in any action, or in the setup between them, stops the remaining actions; the
        // program closes the connection and exits 1.
        std::fprintf(stderr, "orvaks-remote-floor: %s\n", e.what());
        PQfinish(conn);
        return 1;
    }
    PQfinish(conn);
    return 0;
}
