#pragma once

#include <QStringList>

class Connection;
class Transaction;

// The indexes the program adds to every database at start, in this order.
const QStringList& indeksiBaze();

// Creates the indexes and commits. The first failing statement ends the work
// silently (start-up goes on); what was created before it stays in the open
// transaction. Returns whether all of it went through.
bool KreirajIndekse(Connection& connection, Transaction& transaction);
