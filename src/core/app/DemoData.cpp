/*
 * Fills an empty register with a reproducible sample: every random choice comes from one
 * std::mt19937 seeded by options.seed, and dates are counted back from options.today. Fixed banks
 * go in first, then firms with three accounts each and their units, then the generated cheques.
 * The cheques are sorted by receipt date before anything depends on their order. Cheques long past
 * due are grouped into specifications, and the specification ids are written into those cheques,
 * which are inserted last. All inserts share one connection and are committed together at the end;
 * napraviBazu runs the same filling while creating a new database file.
 */
#include "core/app/DemoData.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "core/cheques/KontrolaRacuna.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Schema.h"
#include "core/data/Transaction.h"

namespace DemoData {

namespace {

struct Bank {
    const char* name;
    const char* place;
    const char* code;
};

// Bank account numbers carry the bank's three-digit code at characters 5 to 7.
const Bank banks[] = {
    {"Banka Sever a.d.", "Beograd", "160"},
    {"Dunavska banka a.d.", "Novi Sad", "170"},
    {"Moravska banka a.d.", "Kragujevac", "205"},
    {PODATAK("Šumadijska banka a.d."), PODATAK("Čačak"), "265"},
    {"Zlatiborska banka a.d.", PODATAK("Užice"), "250"},
    {"Posavska banka a.d.", PODATAK("Šabac"), "310"},
    {PODATAK("Nišavska banka a.d."), PODATAK("Niš"), "325"},
    {PODATAK("Vojvođanska štedionica a.d."), "Subotica", "340"},
};

struct Firm {
    const char* name;
    const char* address;
    const char* place;
    int units;
};

const Firm firms[] = {
    {PODATAK("Trgovina Đurđevak d.o.o."), PODATAK("Kneza Miloša 12"), "Beograd", 5},
    {PODATAK("Market Čubura d.o.o."), PODATAK("Njegoševa 44"), "Novi Sad", 3},
    {PODATAK("Žitopromet a.d."), PODATAK("Cara Dušana 7"), PODATAK("Niš"), 4},
};

const char* unitPlaces[] = {"Beograd",        "Zemun",          "Novi Sad",      PODATAK("Niš"),
                            PODATAK("Čačak"), PODATAK("Šabac"), PODATAK("Užice")};

// Builds the bank's own account from its code, the 1-based position n padded to five digits, and a
// tail of 11 + n % 80. For the first bank, code 160 and n 1, it gives 908-16000001-12.
QString bankAccount(const Bank& bank, int n) {
    return QStringLiteral("908-%1%2-%3")
        .arg(QLatin1String(bank.code))
        .arg(n, 5, 10, QLatin1Char('0'))
        .arg(11 + n % 80);
}

}  // namespace

void fill(Connection& connection, Transaction& transaction, const Options& options) {
    std::mt19937 rng(options.seed);
    // Both bounds are inclusive. A fresh distribution per call carries no state between ranges, so
    // the data depend only on the seed, today and the order of the calls.
    auto between = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };

    Query q(connection);
    q.setSql(
        QStringLiteral("insert into banke (naziv, mesto, br_rn) values (:naziv, :mesto, :br_rn)"));
    // bankIds[i] is the row id of banks[i]; every later bank index is turned into a row id through
    // it.
    std::vector<qint64> bankIds;
    int n = 0;
    for (const Bank& b : banks) {
        q.bindText(QStringLiteral("naziv"), QString::fromUtf8(b.name));
        q.bindText(QStringLiteral("mesto"), QString::fromUtf8(b.place));
        // ++n numbers the banks from 1, so no two get the same account.
        q.bindText(QStringLiteral("br_rn"), bankAccount(b, ++n));
        q.exec();
        bankIds.push_back(Query::lastInsertRowId(connection));
    }

    // Each unit keeps its firm, so a cheque drawn for a unit is charged to that unit's firm.
    struct Unit {
        qint64 id;
        qint64 firm;
    };
    std::vector<qint64> firmIds;
    std::vector<Unit> units;
    Query firm(connection);
    firm.add(QStringLiteral("insert into firme (naziv, adresa, mesto, br_rn, lista_rn, id_rn)"));
    firm.add(QStringLiteral("values (:naziv, :adresa, :mesto, :br_rn, :lista_rn, :id_rn)"));
    Query unit(connection);
    unit.add(
        QStringLiteral("insert into radnje (naziv, adresa, mesto, oznaka, id_firme, ozn_wings)"));
    unit.add(QStringLiteral("values (:naziv, :adresa, :mesto, :oznaka, :id_firme, :ozn_wings)"));
    int unitNo = 0;
    for (const Firm& f : firms) {
        QStringList accounts;
        // Each account is at a randomly drawn bank, so the same bank can come up more than once.
        for (int i = 0; i < 3; ++i) {
            const Bank& b = banks[between(0, std::size(banks) - 1)];
            accounts << KontrolaRacuna::punRacun(QLatin1String(b.code), between(1000000, 99999999));
        }
        // Index of the current account: br_rn holds that account and id_rn its position in
        // lista_rn, which lists all three, each ended by CRLF.
        const int current = between(0, 2);
        firm.bindText(QStringLiteral("naziv"), QString::fromUtf8(f.name));
        firm.bindText(QStringLiteral("adresa"), QString::fromUtf8(f.address));
        firm.bindText(QStringLiteral("mesto"), QString::fromUtf8(f.place));
        firm.bindText(QStringLiteral("br_rn"), accounts[current]);
        firm.bindText(QStringLiteral("lista_rn"),
                      accounts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        firm.bindInt(QStringLiteral("id_rn"), current);
        firm.exec();
        const qint64 firmId = Query::lastInsertRowId(connection);
        firmIds.push_back(firmId);
        for (int u = 1; u <= f.units; ++u) {
            // unitNo runs across all firms, so the 5 + 3 + 4 units get oznaka P01 to P12 and
            // ozn_wings 1001 to 1012.
            ++unitNo;
            const QString place =
                QString::fromUtf8(unitPlaces[between(0, std::size(unitPlaces) - 1)]);
            unit.bindText(QStringLiteral("naziv"),
                          QStringLiteral("Prodavnica %1 %2").arg(u).arg(place));
            unit.bindText(QStringLiteral("adresa"),
                          QStringLiteral("Glavna %1").arg(between(1, 150)));
            unit.bindText(QStringLiteral("mesto"), place);
            unit.bindText(QStringLiteral("oznaka"),
                          QStringLiteral("P%1").arg(unitNo, 2, 10, QLatin1Char('0')));
            unit.bindInt(QStringLiteral("id_firme"), firmId);
            unit.bindText(QStringLiteral("ozn_wings"), QStringLiteral("%1").arg(1000 + unitNo));
            unit.exec();
            units.push_back({Query::lastInsertRowId(connection), firmId});
        }
    }

    // Cheques: received within the last 300 days, due up to 90 days later.
    // Those due more than 20 days ago went into specifications, bundled per
    // firm, drawee bank and month of the due date.
    struct Cheque {
        qint64 firm, unit;
        int bankIndex;
        double amount;
        QDate received, due;
        QString serial, account;
    };
    std::vector<Cheque> cheques;
    cheques.reserve(options.cheques);
    for (int i = 0; i < options.cheques; ++i) {
        // A unit is drawn rather than a firm, so a firm with more units gets more cheques: 5 in 12
        // for the first firm.
        const Unit& u = units[between(0, static_cast<int>(units.size()) - 1)];
        const int bi = between(0, std::size(banks) - 1);
        const QDate received = options.today.addDays(-between(0, 300));
        const QDate due = received.addDays(between(0, 90));
        // Drawn in hundredths: 50000 to 500000 divided by 100 gives 500.00 to 5000.00.
        const double amount = between(500 * 100, 5000 * 100) / 100.0;
        // Two capital letters and a seven-digit number, such as AB1234567.
        const QString serial = QStringLiteral("%1%2%3")
                                   .arg(QChar(u'A' + between(0, 25)))
                                   .arg(QChar(u'A' + between(0, 25)))
                                   .arg(between(1000000, 9999999));
        cheques.push_back(
            {u.firm, u.id, bi, amount, received, due, serial,
             KontrolaRacuna::punRacun(QLatin1String(banks[bi].code), between(1, 999999999))});
    }

    // Entered as a shop enters them, in the order they were received: the
    // register's row order follows the dates, as in a real one.
    std::stable_sort(cheques.begin(), cheques.end(),
                     [](const Cheque& a, const Cheque& b) { return a.received < b.received; });

    // Cheques due before today minus 20 days count as realised; later ones, including those still
    // ahead, stay open.
    const QDate cutoff = options.today.addDays(-20);
    using Key = std::tuple<qint64, int, int, int>;  // firm, bank, year, month
    // std::map keeps the groups in firm, bank, year, month order, so the specifications are
    // numbered and inserted in that order. Each group lists its cheque indexes in receipt order,
    // because the loop runs over the sorted vector.
    std::map<Key, std::vector<int>> groups;
    for (int i = 0; i < static_cast<int>(cheques.size()); ++i) {
        const Cheque& c = cheques[i];
        if (c.due < cutoff) {
            groups[{c.firm, c.bankIndex, c.due.year(), c.due.month()}].push_back(i);
        }
    }
    // A 0 in specOf marks a cheque outside every specification; this relies on inserted ids never
    // being 0.
    std::vector<qint64> specOf(cheques.size(), 0);
    std::vector<QDate> realisedOn(cheques.size());
    // A counter per firm, so each firm's specifications are numbered 1, 2, 3 in key order.
    std::map<qint64, int> nextNumber;
    Query spec(connection);
    spec.add(
        QStringLiteral("insert into specifikacije (br, id_trasata, id_firme, id_prijemno, datum, "
                       "vrednost, dospece)"));
    spec.add(QStringLiteral(
        "values (:br, :id_trasata, :id_firme, :id_prijemno, :datum, :vrednost, :dospece)"));
    for (const auto& [key, members] : groups) {
        const auto [firmId, bankIndex, year, month] = key;
        double total = 0;
        QDate last;
        for (int i : members) {
            total += cheques[i].amount;
            // datum is the group's latest due date. The group's dospece and the cheques'
            // realisation date are both the day after it.
            last = std::max(last, cheques[i].due);
        }
        spec.bindInt(QStringLiteral("br"), ++nextNumber[firmId]);
        spec.bindInt(QStringLiteral("id_trasata"), bankIds[bankIndex]);
        spec.bindInt(QStringLiteral("id_firme"), firmId);
        // The receiving bank is picked by firm id: a firm with id 3 and eight banks gets
        // bankIds[3], and all of that firm's specifications share it.
        spec.bindInt(QStringLiteral("id_prijemno"), bankIds[firmId % bankIds.size()]);
        spec.bindDate(QStringLiteral("datum"), last);
        spec.bindDouble(QStringLiteral("vrednost"), total);
        spec.bindDate(QStringLiteral("dospece"), last.addDays(1));
        spec.exec();
        const qint64 specId = Query::lastInsertRowId(connection);
        for (int i : members) {
            specOf[i] = specId;
            realisedOn[i] = last.addDays(1);
        }
    }

    Query cek(connection);
    cek.add(QStringLiteral(
        "insert into cekovi (id_firme, id_radnje, id_banke, iznos, d_prijema, d_dospeca,"));
    cek.add(QStringLiteral("  ser_br, br_rn, realizovano, d_realizacije, id_spec)"));
    cek.add(QStringLiteral(
        "values (:id_firme, :id_radnje, :id_banke, :iznos, :d_prijema, :d_dospeca,"));
    cek.add(QStringLiteral("  :ser_br, :br_rn, :realizovano, :d_realizacije, :id_spec)"));
    // Cheques are inserted in receipt order, so their row order follows the dates.
    for (int i = 0; i < static_cast<int>(cheques.size()); ++i) {
        const Cheque& c = cheques[i];
        cek.bindInt(QStringLiteral("id_firme"), c.firm);
        cek.bindInt(QStringLiteral("id_radnje"), c.unit);
        cek.bindInt(QStringLiteral("id_banke"), bankIds[c.bankIndex]);
        cek.bindDouble(QStringLiteral("iznos"), c.amount);
        cek.bindDate(QStringLiteral("d_prijema"), c.received);
        cek.bindDate(QStringLiteral("d_dospeca"), c.due);
        cek.bindText(QStringLiteral("ser_br"), c.serial);
        cek.bindText(QStringLiteral("br_rn"), c.account);
        // A cheque counts as realised exactly when it joined a specification, and it then takes
        // that specification's date and id. The others get nulls in both columns.
        cek.bindFlag(QStringLiteral("realizovano"), specOf[i] != 0);
        if (specOf[i] != 0) {
            cek.bindDate(QStringLiteral("d_realizacije"), realisedOn[i]);
            cek.bindInt(QStringLiteral("id_spec"), specOf[i]);
        } else {
            cek.bindNull(QStringLiteral("d_realizacije"));
            cek.bindNull(QStringLiteral("id_spec"));
        }
        cek.exec();
    }
    // Every row above is committed at once through the caller's transaction.
    transaction.commitRetaining();
}

void napraviBazu(const QString& path, const Options& options, bool overwrite) {
    // The callback gets the file that Schema::createDatabase prepares and fills it over a
    // connection and transaction of its own.
    Schema::createDatabase(path, overwrite, [&options](const QString& file) {
        Connection connection;
        connection.setDatabaseName(file);
        Transaction transaction(connection);
        fill(connection, transaction, options);
    });
}

}  // namespace DemoData
