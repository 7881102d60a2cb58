#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>
#include <functional>

#include "core/cheques/Cekovi.h"
#include "core/exchange/UvozCekova.h"
#include "core/exchange/Wings.h"
#include "core/overview/Kalendar.h"
#include "core/overview/Pregled.h"
#include "core/registers/Registri.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "core/specifications/Specifikacije.h"
#include "support/Psql.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"

// What a clerk reads from the register is the same on the file and on a
// server: each case runs on whichever engine the tests run on, against one
// expected answer.
namespace {

const QDate dan(2026, 3, 10);

void sql(TestDatabase& db, const QString& text) {
    db.connection.execDirect(text);
    db.transaction.commitRetaining();
}

void firme(TestDatabase& db, const QStringList& nazivi) {
    for (const QString& n : nazivi) {
        Query q(db.connection);
        q.setSql(QStringLiteral("insert into firme (naziv) values (:n)"));
        q.bindText(QStringLiteral("n"), n);
        q.exec();
    }
    db.transaction.commitRetaining();
}

QStringList serijski(const ListaCekova& lista) {
    QStringList out;
    for (int i = 0; i < lista.size(); ++i) {
        out << lista.rekord(i).ser_br;
    }
    return out;
}

QStringList nazivi(const std::vector<Registri::Naziv>& list) {
    QStringList out;
    for (const Registri::Naziv& n : list) {
        out << n.naziv;
    }
    return out;
}

QStringList serijskiUListi(TestDatabase& db, const QString& trazeno) {
    Cekovi::Filter f;
    f.serBr = trazeno;
    f.dpOD = f.ddOD = QDate(2000, 1, 1);
    f.dpDO = f.ddDO = QDate(2100, 1, 1);
    ListaCekova lista;
    Cekovi::UcitajCekove(db.connection, f, lista);
    QStringList out = serijski(lista);
    out.sort();
    return out;
}

struct Case {
    const char* name;
    std::function<void(TestDatabase&)> prepare;
    std::function<QStringList(TestDatabase&)> read;
    QStringList expected;
};

// Names of firms that order differently by locale, by case and by script.
const QStringList mesovitiNazivi{
    QStringLiteral("Zebra"),  QStringLiteral("Čačak promet"), QStringLiteral("Cacak promet"),
    QStringLiteral("cacak"),  QStringLiteral("Ćuprija"),      QStringLiteral("Šabac"),
    QStringLiteral("apatin"), QStringLiteral("Београд"),      QStringLiteral("Ada")};

const Case cases[] = {
    {"the serial filter ignores the case of ASCII letters alone",
     [](TestDatabase& db) {
         for (const char* s : {"ab-1", "AB-2", "aB-3", "čab-4", "Čab-5", "xy-6", "a%b", "aXb"}) {
             TestCek().serBr(QString::fromUtf8(s)).upisi(db.connection);
         }
         db.transaction.commitRetaining();
     },
     [](TestDatabase& db) {
         return serijskiUListi(db, QStringLiteral("ab")) + QStringList{QStringLiteral("|")} +
                serijskiUListi(db, QStringLiteral("čab")) + QStringList{QStringLiteral("|")} +
                serijskiUListi(db, QStringLiteral("A%"));
     },
     {"AB-2", "aB-3", "ab-1", "Čab-5", "čab-4", "|", "čab-4", "|", "a%b"}},
    {"the cheque list's ties of a due date come newest first",
     [](TestDatabase& db) {
         for (const char* s : {"t1", "t2", "t3"}) {
             TestCek().serBr(QString::fromUtf8(s)).dospece(dan).upisi(db.connection);
         }
         db.transaction.commitRetaining();
         sql(db, QStringLiteral("update cekovi set iznos=5 where ser_br='t2'"));
     },
     [](TestDatabase& db) {
         Cekovi::Filter f;
         f.dpOD = f.ddOD = QDate(2000, 1, 1);
         f.dpDO = f.ddDO = QDate(2100, 1, 1);
         ListaCekova lista;
         Cekovi::UcitajCekove(db.connection, f, lista);
         return serijski(lista);
     },
     {"t3", "t2", "t1"}},
    {"a corrected firm, unit or bank keeps its place in its list",
     [](TestDatabase& db) {
         firme(db, {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")});
         sql(db, QStringLiteral("insert into banke (naziv) values ('B1'); insert into banke "
                                "(naziv) values ('B2'); insert into radnje (naziv, id_firme) "
                                "values ('R1', 1); insert into radnje (naziv, id_firme) values "
                                "('R2', 1)"));
         sql(db, QStringLiteral("update firme set naziv='F1 ispravljena' where naziv='F1'; "
                                "update banke set mesto='Niš' where naziv='B1'; update radnje "
                                "set mesto='Niš' where naziv='R1'"));
     },
     [](TestDatabase& db) {
         QStringList out;
         for (const Registri::RedFirme& f : Registri::ucitajFirme(db.connection)) {
             out << f.naziv;
         }
         for (const Registri::Banka& b : Registri::ucitajBanke(db.connection)) {
             out << b.naziv;
         }
         for (const Registri::Jedinica& j : Registri::ucitajJedinice(db.connection, 1)) {
             out << j.naziv;
         }
         return out + nazivi(Registri::naziviFirmi(db.connection)) +
                nazivi(Registri::naziviBanaka(db.connection));
     },
     {"F1 ispravljena", "F2", "F3", "B1", "B2", "R1", "R2", "F1 ispravljena", "F2", "F3", "B1",
      "B2"}},
    {"the dashboard's firms ignore the case of ASCII letters and sort the rest by their bytes",
     [](TestDatabase& db) { firme(db, mesovitiNazivi); },
     [](TestDatabase& db) { return nazivi(Pregled::UcitajFirmePregleda(db.connection)); },
     {"Ada", "apatin", "cacak", "Cacak promet", "Zebra", "Ćuprija", "Čačak promet", "Šabac",
      "Београд"}},
    {"the calendar's firms sort by their bytes",
     [](TestDatabase& db) { firme(db, mesovitiNazivi); },
     [](TestDatabase& db) { return nazivi(Kalendar::UcitajFirme(db.connection)); },
     {"Ada", "Cacak promet", "Zebra", "apatin", "cacak", "Ćuprija", "Čačak promet", "Šabac",
      "Београд"}},
    {"the calendar orders a day's cheques by serial, then as entered",
     [](TestDatabase& db) {
         for (const char* s : {"b1", "Č1", "a1", "B1", "a1"}) {
             TestCek().serBr(QString::fromUtf8(s)).dospece(dan).iznos(100).upisi(db.connection);
         }
         db.transaction.commitRetaining();
         // The first "a1" moves on a server's disk; its place stays.
         sql(db, QStringLiteral("update cekovi set iznos=200 where id=3"));
     },
     [](TestDatabase& db) {
         const Kalendar::Redovi r = Kalendar::OsveziKalendar(db.connection, 0, {dan, dan}, false);
         QStringList out;
         for (const Kalendar::Red& red : r.redovi) {
             out << QString::fromUtf8(r.tekst.mid(red.serBr, red.serBrDuzina)) +
                        QStringLiteral(" ") + QString::number(red.iznos);
         }
         return out;
     },
     {"B1 100", "a1 200", "a1 100", "b1 100", "Č1 100"}},
    {"specifications of one date come in the order they were made",
     [](TestDatabase& db) {
         Query q(db.connection);
         q.setSql(
             QStringLiteral("insert into specifikacije (br, id_firme, datum, vrednost) "
                            "values (:br, 1, :d, 0)"));
         for (int i = 1; i <= 20; ++i) {
             q.bindInt(QStringLiteral("br"), i);
             q.bindDate(QStringLiteral("d"), dan);
             q.exec();
         }
         db.transaction.commitRetaining();
         sql(db, QStringLiteral("update specifikacije set vrednost=1 where br in (3, 7)"));
     },
     [](TestDatabase& db) {
         Specifikacije::Filter f;
         f.od = QDate(2000, 1, 1);
         f.doDatuma = QDate(2100, 1, 1);
         QStringList out;
         for (const Specifikacije::Red& r : Specifikacije::UcitajSpecifikacije(db.connection, f)) {
             out << QString::number(r.br);
         }
         return out;
     },
     {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
      "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}},
    {"a specification's cheques and its Wings text come in the order entered, one "
     "specification after the other",
     [](TestDatabase& db) {
         sql(db, QStringLiteral("insert into specifikacije (id, br, id_firme) values (1, 1, 1); "
                                "insert into specifikacije (id, br, id_firme) values (2, 2, 1)"));
         for (int i = 0; i < 6; ++i) {
             TestCek()
                 .serBr(QStringLiteral("s%1").arg(i))
                 .iznos(100 + i)
                 .realizovano(true)
                 .spec(i % 2 == 0 ? 2 : 1)
                 .upisi(db.connection);
         }
         db.transaction.commitRetaining();
         sql(db, QStringLiteral("update cekovi set br_rn='x' where ser_br='s1'"));
     },
     [](TestDatabase& db) {
         QStringList out;
         for (const Specifikacije::Cek& c :
              Specifikacije::UcitajCekoveSpecifikacije(db.connection, 1)) {
             out << c.serBr;
         }
         for (const QString& line :
              Wings::tekstTransfera(db.connection, {2, 1}).split(QStringLiteral("\r\n"))) {
             if (line.startsWith(QLatin1String("pot="))) {
                 out << line;
             }
         }
         return out;
     },
     {"s1", "s3", "s5", "pot=101.00", "pot=103.00", "pot=105.00", "pot=100.00", "pot=102.00",
      "pot=104.00"}},
    {"the import finds a serial whatever the case of its ASCII letters, and only those",
     [](TestDatabase& db) {
         TestCek().serBr(QStringLiteral(" AB-1 ")).upisi(db.connection);
         TestCek().serBr(QStringLiteral("Č-2")).upisi(db.connection);
         db.transaction.commitRetaining();
     },
     [](TestDatabase& db) {
         QStringList out;
         for (const char* s : {"ab-1", "Č-2", "č-2"}) {
             out << QString::number(UvozCekova::NadjiId(db.connection, QStringLiteral("cekovi"),
                                                        QStringLiteral("ser_br"),
                                                        QString::fromUtf8(s)) > 0);
         }
         return out;
     },
     {"1", "1", "0"}},
    {"cheques with ids past 2^31 go into a specification",
     [](TestDatabase& db) {
         sql(db, QStringLiteral("insert into firme (id, naziv) values (1, 'F')"));
         for (const qint64 id : {4294967301LL, 4294967302LL}) {
             Query q(db.connection);
             q.setSql(
                 QStringLiteral("insert into cekovi (id, id_firme, id_banke, iznos, "
                                "d_dospeca, realizovano) values (:id, 1, 1, 10, :d, 0)"));
             q.bindInt(QStringLiteral("id"), id);
             q.bindDate(QStringLiteral("d"), dan);
             q.exec();
         }
         db.transaction.commitRetaining();
     },
     [](TestDatabase& db) {
         KreiranjeSpecifikacija::Ulaz u;
         u.idFirme = 1;
         u.dod = u.ddo = dan;
         u.datumKreiranja = u.valutaNaloga = dan;
         u.idPrijemno = 1;
         const int n = KreiranjeSpecifikacija::kreiraj(db.connection, db.transaction, u);
         return QStringList{QString::number(n),
                            db.scalar(QStringLiteral("select count(*) from cekovi where "
                                                     "realizovano=1 and id_spec>0"))};
     },
     {"1", "2"}},
};

void runCases() {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase db;
        c.prepare(db);
        EXPECT_EQ(c.read(db), c.expected);
    }
}

// psql as the test server's user; false when it failed.
bool psqlOk(const QString& server, const QString& command) {
    const PsqlResult r = psql(server, command);
    if (!r.ok) {
        ADD_FAILURE() << r.err.toStdString();
    }
    return r.ok;
}

TEST(EnginesAgree, EveryCaseGivesTheSameAnswer) {
    runCases();
}

// A chain's database made with the shops' own locale (ICU, Serbian in Latin
// script), where "Č" sorts beside "C": the register still orders its texts
// as the file does.
TEST(EnginesAgree, ADatabaseOfASerbianLocaleAnswersAsTheFile) {
    if (!testOnServer()) {
        GTEST_SKIP() << "a database's locale is the server's";
    }
    const QString server = testServer();
    const QString name =
        QStringLiteral("orvaks_sr_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    ASSERT_TRUE(psqlOk(server, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 "
                                              "LOCALE_PROVIDER icu ICU_LOCALE 'sr-Latn-RS' "
                                              "LOCALE 'C.UTF-8'")
                                   .arg(name)));
    QString there = server;
    there.replace(QRegularExpression(QStringLiteral("dbname=\\S+")),
                  QStringLiteral("dbname=") + name);
    {
        const QByteArray before = qgetenv("ORVAKS_TEST_SERVER");
        qputenv("ORVAKS_TEST_SERVER", there.toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("ORVAKS_TEST_SERVER", before); });
        // The database does sort as its locale says.
        Connection c;
        c.setDatabaseName(there);
        Query q(c);
        q.setSql(QStringLiteral(
            "select string_agg(x, ',' order by x) from (values ('Zebra'), ('Čačak')) v(x)"));
        q.open();
        EXPECT_EQ(q.asText(0), QStringLiteral("Čačak,Zebra"));
        q.close();
        c.close();
        runCases();
    }
    psqlOk(server, QStringLiteral("DROP DATABASE %1").arg(name));
}

}  // namespace
