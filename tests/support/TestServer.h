#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Transaction.h"

// The tests run on the register file by default; with
// ORVAKS_TEST_ENGINE=server they run on the PostgreSQL server that
// ORVAKS_TEST_SERVER names (scripts/pg-server.sh starts one), each test in a
// schema of its own.
inline bool testOnServer() {
    const char* engine = std::getenv("ORVAKS_TEST_ENGINE");
    return engine && QLatin1String(engine) == QLatin1String("server");
}

inline QString testServer() {
    const char* server = std::getenv("ORVAKS_TEST_SERVER");
    return server ? QString::fromUtf8(server) : QString();
}

// What only a file has (its bytes, its journal, SQLite's own tool, a kill in
// the middle of a write) is tested on the file alone.
#define SKIP_ON_SERVER(why)        \
    do {                           \
        if (testOnServer())        \
            GTEST_SKIP() << (why); \
    } while (false)

// The server's process of the connection's session.
inline qint64 sessionPid(Connection& c) {
    Query q(c);
    q.setSql(QStringLiteral("select pg_backend_pid()"));
    q.open();
    return q.asInteger(0);
}

// Waits, asking on `admin`, until the server has let session `pid` go.
inline void waitSessionGone(Connection& admin, qint64 pid) {
    for (;;) {
        Query s(admin);
        s.setSql(QStringLiteral("select count(*) from pg_stat_activity where pid=%1").arg(pid));
        s.open();
        if (s.asInteger(0) == 0) {
            return;
        }
        QThread::msleep(10);
    }
}

// Ends session `pid` as a server restart or an administrator would, and
// waits until it is gone.
inline void endSession(Connection& admin, qint64 pid) {
    Query q(admin);
    q.setSql(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    q.open();
    q.close();
    waitSessionGone(admin, pid);
}

// An empty schema on the test server, dropped with every table in it when
// the test ends; its address puts it first on the search path, so the
// register made there is what the program sees.
class ServerSchema {
public:
    ServerSchema() {
        if (testServer().isEmpty()) {
            throw std::runtime_error("ORVAKS_TEST_ENGINE=server needs ORVAKS_TEST_SERVER");
        }
        static std::atomic<int> count{0};
        name_ = QStringLiteral("t_%1_%2")
                    .arg(QUuid::createUuid().toString(QUuid::Id128).left(12))
                    .arg(count++);
        run(QStringLiteral("create schema ") + name_);
    }
    ~ServerSchema() {
        try {
            run(QStringLiteral("drop schema %1 cascade").arg(name_));
            // The register's roles are named after its schema; they go with it.
            run(QStringLiteral(
                    "do $$ declare r record; begin for r in select rolname from pg_roles where "
                    "rolname in (current_database() || '_%1_blagajna', current_database() || "
                    "'_%1_kancelarija', current_database() || '_%1_vlasnik') loop execute "
                    "format('drop owned by %I; drop role %I', r.rolname, r.rolname); end loop; "
                    "end $$")
                    .arg(name_));
        } catch (...) {
            ADD_FAILURE() << "the test schema " << name_.toStdString() << " was not dropped";
        }
    }
    ServerSchema(const ServerSchema&) = delete;
    ServerSchema& operator=(const ServerSchema&) = delete;

    // The tests write rows with ids of their own beside rows the register
    // numbers; SQLite numbers on from the highest id, and so does the
    // server here: after every insert its sequence is set past the highest.
    static void numberLikeTheFile(Connection& c) {
        c.execDirect(QStringLiteral(
            "create function orvaks_test_ids() returns trigger language plpgsql security definer "
            "as "
            "$f$ begin "
            "execute format('select setval(pg_get_serial_sequence(%L, ''id''), "
            "coalesce(max(id), 0) + 1, 1 = 0) from %I.%I', TG_TABLE_SCHEMA || '.' || "
            "TG_TABLE_NAME, TG_TABLE_SCHEMA, TG_TABLE_NAME); return null; end $f$"));
        for (const char* table :
             {"firme", "radnje", "banke", "specifikacije", "cekovi", "vraceni_cekovi", "serije"}) {
            c.execDirect(QStringLiteral("create trigger orvaks_test_ids after insert on %1 for "
                                        "each statement execute function orvaks_test_ids()")
                             .arg(QLatin1String(table)));
        }
    }

    QString address() const {
        return testServer() + QStringLiteral(" options='-c search_path=%1'").arg(name_);
    }

private:
    static void run(const QString& sql) {
        Connection c;
        c.setDatabaseName(testServer());
        Transaction t(c);
        c.open();
        c.execDirect(sql);
        t.commitRetaining();
    }
    QString name_;
};
