#include "core/data/Migracije.h"

#include <QStringList>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/OpisRegistra.h"
#include "core/data/Query.h"
#include "core/data/Savepoint.h"
#include "core/data/Transaction.h"

namespace Migracije {

namespace {

// What a step does beyond the tables, columns and indexes the register's
// description gives it: statements a server alone needs.
struct Korak {
    QStringList naServeru = {};
};

// The steps in order, numbered from 1; after step n (its statements in one
// savepoint) PrimeniMigracije sets user_version to n. A new step goes at the
// end and never changes once released: what it makes is described in
// OpisRegistra under its number.
const std::vector<Korak>& koraci() {
    static const std::vector<Korak> steps{
        // 1: cheques returned unpaid by the bank, and the account index the
        // counter's history check runs on.
        {},
        // 2: the counter finds a drawer's cheques however the account was
        // written, so its index is on the account's one written form.
        {},
        // 3: the indexes a firm's dashboard, the calendar, the chart and the
        // cheque list read their figures and order from.
        {},
        // 4: a customer's instalments entered as one series (the five
        // original tables stay as they are).
        {},
        // 5: a server made by an earlier build compares and sorts texts as
        // its database's locale says; the file compares their bytes. Its
        // text columns take the byte order ("C"), as new ones are made.
        {{QStringLiteral(
            "DO $$ DECLARE k record; BEGIN FOR k IN SELECT c.relname, a.attname FROM "
            "pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE c.relnamespace = "
            "current_schema()::regnamespace AND c.relkind = 'r' AND c.relname IN ('firme', "
            "'radnje', 'banke', 'cekovi', 'specifikacije', 'vraceni_cekovi', 'serije', "
            "'cekovi_serije') AND a.attnum > 0 AND NOT a.attisdropped AND a.atttypid = "
            "'text'::regtype AND a.attcollation <> (SELECT oid FROM pg_collation WHERE collname "
            "= 'C' AND collnamespace = 'pg_catalog'::regnamespace) LOOP EXECUTE format('ALTER "
            "TABLE %I ALTER COLUMN %I TYPE text COLLATE \"C\"', k.relname, k.attname); END "
            "LOOP; END $$")}},
        // 6: each cheque entered carries the key the program made for it,
        // looked up after an answer lost with the server.
        {},
        // 7: a deleted cheque is kept as it was in the register itself, so
        // a deletion on a server needs no copy of the whole register.
        {},
    };
    return steps;
}

}  // namespace

int verzija() {
    return static_cast<int>(koraci().size());
}

int verzijaBaze(Connection& c) {
    return c.schemaVersion();
}

namespace {

// One step, `step` counted from 0, and its number.
void primeniKorak(Connection& c, int step) {
    const Korak& korak = koraci()[static_cast<std::size_t>(step)];
    for (const QString& sql : OpisRegistra::naredbeKoraka(step + 1)) {
        c.execDirect(sql);
    }
    if (c.isServer()) {
        for (const QString& sql : korak.naServeru) {
            c.execDirect(sql);
        }
    }
    // The step and its number together, or neither.
    c.setSchemaVersion(step + 1);
}

}  // namespace

bool PrimeniMigracije(Connection& c, Transaction& t) {
    // The steps of one opening are committed together: a file killed in
    // the middle of its first start is as it was or has every step.
    bool uspelo = true;
    bool promenjeno = false;
    try {
        for (int step = verzijaBaze(c); step < verzija(); ++step) {
            Savepoint sp(c);
            primeniKorak(c, step);
            sp.release();
            c.schemaChanged();
            promenjeno = true;
        }
    } catch (const Error&) {
        // The failing step left nothing; the steps before it stay.
        uspelo = false;
    }
    if (promenjeno && t.active()) {
        // Another program holding the file: the steps wait for a later
        // opening, and this one goes on with the file as it was.
        try {
            t.commitRetaining();
        } catch (const Error&) {
            c.schemaChanged();
            uspelo = false;
        }
    }
    return uspelo;
}

void primeniKorake(Connection& c) {
    for (int step = verzijaBaze(c); step < verzija(); ++step) {
        primeniKorak(c, step);
        c.schemaChanged();
    }
}

void napraviDo(Connection& c, int korak) {
    for (int step = 0; step < korak && step < verzija(); ++step) {
        for (const QString& sql : OpisRegistra::naredbeKoraka(step + 1)) {
            c.execDirect(sql);
        }
    }
}

QString zastoNedostaju(Connection& c) {
    if (verzijaBaze(c) > verzija()) {
        return ui(
            "datoteka je iz novije verzije programa, koja ih vodi drugačije. "
            "Koristite tu verziju.");
    }
    if (c.readOnly()) {
        return ui(
            "datoteka je otvorena samo za čitanje, pa tabela nije mogla biti "
            "dodata. Proverite dozvole za datoteku.");
    }
    return ui("tabela nije mogla biti dodata pri otvaranju baze (pokrenite program ponovo).");
}

}  // namespace Migracije
