#include <gtest/gtest.h>
#include <QFile>
#include <QThread>
#include <atomic>
#include <optional>
#include <thread>

#include "core/app/DemoData.h"
#include "core/common/Error.h"
#include "core/data/Connection.h"
#include "core/data/KopijaRegistra.h"
#include "core/data/Query.h"
#include "core/data/Registar.h"
#include "core/data/Transaction.h"
#include "core/exchange/Izvoz.h"
#include "core/exchange/Wings.h"
#include "support/RegisterDigest.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

namespace {

// The register's index definitions, which a copy builds again after its rows.
QString indexes(Connection& c) {
    Query q(c);
    q.setSql(c.isServer() ? QStringLiteral("select string_agg(indexdef, ';' order by indexname) "
                                           "from pg_indexes where schemaname=current_schema()")
                          : QStringLiteral("select group_concat(sql, ';') from (select sql from "
                                           "sqlite_master where type='index' order by name) t"));
    q.open();
    return q.asText(0);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A sample register file with a Cyrillic firm, and the same register copied
// to a schema of the test server.
class KopijaRegistraTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (testServer().isEmpty()) {
            GTEST_SKIP() << "no test server (ORVAKS_TEST_SERVER)";
        }
        if (testOnServer()) {
            GTEST_SKIP() << "compares the two engines in the file's run";
        }
        schema.emplace();
        DemoData::Options o;
        o.cheques = 300;
        o.today = QDate(2026, 6, 15);
        DemoData::napraviBazu(file(), o);
        Registar::Stanje s = Registar::otvori(naFajlu, tFajl, file());
        ASSERT_TRUE(s.upotrebljiv());
        naFajlu.execDirect(QStringLiteral(
            "update firme set naziv='Жито промет д.о.о.' where id=1;"
            "insert into vraceni_cekovi (id_ceka, d_vracanja, razlog, napomena, izmirenje, "
            "d_izmirenja) select id, d_dospeca + 3, 1 + id % 3, 'потпис', case when id % 2 = 0 "
            "then 1 end, case when id % 2 = 0 then d_dospeca + 9 end from cekovi where "
            "realizovano=1 order by id limit 25"));
        tFajl.commitRetaining();
        Registar::pripremiServer(naServeru, tServer, schema->address());
        KopijaRegistra::kopiraj(naFajlu, naServeru);
    }
    QString file() const { return folder.file(QStringLiteral("baza.db")); }

    TempFolder folder;
    // Made once the test knows there is a server.
    std::optional<ServerSchema> schema;
    Connection naFajlu;
    Transaction tFajl{naFajlu};
    Connection naServeru;
    Transaction tServer{naServeru};
};

TEST_F(KopijaRegistraTest, ARegisterMovedToTheServerWritesTheSameFiles) {
    EXPECT_EQ(registerDigest(schema->address()), registerDigest(file()));
    // The planner has the loaded tables' figures at once.
    {
        Query a(naServeru);
        a.setSql(
            QStringLiteral("select count(distinct tablename) from pg_stats where "
                           "schemaname=current_schema() and tablename in ('cekovi','firme')"));
        a.open();
        EXPECT_EQ(a.asInteger(0), 2);
    }
    Izvoz::Parametri p;
    p.od = QDate(2020, 1, 1);
    p.do_ = QDate(2030, 12, 31);
    p.nazivFirme = QStringLiteral("Sve firme");
    p.vreme = QDateTime(QDate(2026, 6, 15), QTime(10, 0));
    for (const qint64 firma : {qint64(0), qint64(1)}) {
        p.idFirme = firma;
        for (const Izvoz::Stavka& s : Izvoz::izvozi()) {
            SCOPED_TRACE(s.meni.toStdString() + " firm " + std::to_string(firma));
            const QString a = folder.file(QStringLiteral("fajl.") + s.oblik->ekstenzija);
            const QString b = folder.file(QStringLiteral("server.") + s.oblik->ekstenzija);
            s.oblik->pisi(naFajlu, *s.lista, p, a);
            s.oblik->pisi(naServeru, *s.lista, p, b);
            const QByteArray bytes = contents(a);
            EXPECT_GT(bytes.size(), 200);
            EXPECT_TRUE(bytes == contents(b));
        }
    }
    std::vector<qint64> specifikacije;
    Query q(naFajlu);
    q.setSql(QStringLiteral("select id from specifikacije order by id"));
    for (q.open(); !q.eof(); q.next()) {
        specifikacije.push_back(q.asInteger(0));
    }
    q.close();
    ASSERT_FALSE(specifikacije.empty());
    EXPECT_EQ(Wings::tekstTransfera(naServeru, specifikacije),
              Wings::tekstTransfera(naFajlu, specifikacije));
}

TEST_F(KopijaRegistraTest, BackToAFileWholeAndNeverOverCheques) {
    // A new register numbers on after the copied ids.
    naServeru.execDirect(QStringLiteral("insert into banke (naziv) values ('Nova')"));
    tServer.commitRetaining();
    EXPECT_EQ(registerDigest(schema->address()) == registerDigest(file()), false);

    // The file holds cheques: refused, and nothing changes.
    const QByteArray pre = registerDigest(file());
    try {
        KopijaRegistra::kopiraj(naServeru, naFajlu);
        ADD_FAILURE() << "a register with cheques was replaced";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("--force"))) << e.text().toStdString();
    }
    EXPECT_EQ(registerDigest(file()), pre);

    KopijaRegistra::Opcije o;
    o.zameni = true;
    const QString naFajluIndeksi = indexes(naFajlu);
    const QString naServeruIndeksi = indexes(naServeru);
    EXPECT_TRUE(naFajluIndeksi.contains(QStringLiteral("idx_cekovi_firma_dospece")));
    KopijaRegistra::kopiraj(naServeru, naFajlu, o);
    EXPECT_EQ(indexes(naFajlu), naFajluIndeksi);
    KopijaRegistra::kopiraj(naFajlu, naServeru, o);
    EXPECT_EQ(indexes(naServeru), naServeruIndeksi);
    EXPECT_EQ(registerDigest(file()), registerDigest(schema->address()));
    Query max(naFajlu);
    max.setSql(QStringLiteral("select naziv from banke where id=(select max(id) from banke)"));
    max.open();
    EXPECT_EQ(max.asText(0), QStringLiteral("Nova"));
}

// A copy of a server's register while its clerks go on entering cheques
// and specifications: every table is read as at one moment, so the copy
// agrees with its digest.
TEST_F(KopijaRegistraTest, ALiveRegisterIsCopiedAsAtOneMoment) {
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread clerk([&] {
        Connection c;
        c.setDatabaseName(schema->address());
        Transaction t(c);
        for (int i = 0; !stop; ++i) {
            c.execDirect(QStringLiteral("insert into specifikacije (br, id_firme, vrednost) values "
                                        "(%1, 1, 0); insert into cekovi (id_firme, iznos, ser_br, "
                                        "id_spec, realizovano) values (1, 10, 'ZIV-%1', lastval(), "
                                        "1)")
                             .arg(i));
            t.commitRetaining();
            ++written;
        }
    });
    KopijaRegistra::Opcije o;
    o.zameni = true;
    for (int i = 0; i < 3; ++i) {
        const int before = written;
        EXPECT_NO_THROW(KopijaRegistra::kopiraj(naServeru, naFajlu, o)) << i;
        // Clerks wrote while it read.
        while (written == before) {
            QThread::msleep(1);
        }
    }
    stop = true;
    clerk.join();
    EXPECT_GT(written, 0);
}

// A file's text the server cannot keep (a NUL) stops its copy to the server
// with the row named, in Serbian, and the server keeps what it had.
TEST_F(KopijaRegistraTest, ATextTheServerCannotKeepIsNamed) {
    naFajlu.execDirect(QStringLiteral("update cekovi set ser_br='A' || char(0) || 'B' where id=7"));
    tFajl.commitRetaining();
    const QByteArray pre = registerDigest(schema->address());
    KopijaRegistra::Opcije o;
    o.zameni = true;
    try {
        KopijaRegistra::kopiraj(naFajlu, naServeru, o);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Tabela cekovi, red 7: tekst kolone ser_br sadrži znak "
                                           "NUL, koji server baze ne prima; ispravite ga u "
                                           "datoteci pre prenosa."));
    }
    EXPECT_EQ(registerDigest(schema->address()), pre);
}

TEST(ServerAddress, APasswordIsNeverShown) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"host=db.lan dbname=orvaks user=kasa password=tajna",
         "host=db.lan dbname=orvaks user=kasa"},
        {"host=db.lan password='taj na' dbname=orvaks", "host=db.lan dbname=orvaks"},
        {"postgresql://kasa:tajna@db.lan:5432/orvaks", "postgresql://kasa@db.lan:5432/orvaks"},
        {"postgresql://db.lan/orvaks?password=tajna&sslmode=require",
         "postgresql://db.lan/orvaks?sslmode=require"},
        // The key of a client certificate is a secret too.
        {"host=db.lan sslkey=k.pem sslpassword=tajna dbname=orvaks",
         "host=db.lan sslkey=k.pem dbname=orvaks"},
        {"postgresql://db.lan/orvaks?sslpassword=tajna&sslmode=verify-full",
         "postgresql://db.lan/orvaks?sslmode=verify-full"},
        // A primary and its standby, as pg_auto_failover gives them.
        {"postgres://kasa:tajna@10.0.0.1:5432,10.0.0.2:5432/orvaks?target_session_attrs=read-"
         "write&password=tajna",
         "postgres://kasa@10.0.0.1:5432,10.0.0.2:5432/orvaks?target_session_attrs=read-write"},
    };
    for (const auto& c : cases) {
        const QString shown = Connection::withoutPassword(QString::fromUtf8(c.address));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.address;
        EXPECT_FALSE(shown.contains(QStringLiteral("taj"))) << c.address;
    }
    // A file's path is shown as it is.
    EXPECT_EQ(Connection::withoutPassword(QStringLiteral("/srv/kasa/baza.db")),
              QStringLiteral("/srv/kasa/baza.db"));
}

}  // namespace
