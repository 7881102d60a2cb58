#pragma once

#include <QDate>

class Connection;
class Transaction;

// Coherent sample data for trials and benchmarks: firms with account lists,
// their business units, banks, cheques spread around today with valid
// customer accounts, and specifications holding the older due cheques.
namespace DemoData {

struct Options {
    int cheques = 400;
    QDate today = QDate::currentDate();
    unsigned seed = 2026;
};

void fill(Connection& connection, Transaction& transaction, const Options& options);

// A new database file holding the tables and the sample data (see
// Schema::createDatabase for what happens to an existing file).
void napraviBazu(const QString& path, const Options& options, bool overwrite = false);

}  // namespace DemoData
