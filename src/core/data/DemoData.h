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

}  // namespace DemoData
