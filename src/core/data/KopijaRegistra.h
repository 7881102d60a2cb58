#pragma once

#include <QString>
#include <functional>
#include <vector>

class Connection;

// Moving a whole register between a file and a server, either way
// (orvaks-db copy, the server's backups): every table of the program with
// its ids, in one transaction on the target, the server written through the
// COPY protocol. Values keep their kind on both engines (dates as the
// Julian reals of the date rule, amounts as doubles, ids as integers), so
// the copy compares equal to its source row by row: a digest of every table
// is taken on both sides and must agree.
namespace KopijaRegistra {

// A table's rows and their digest (SHA-256 over the rows in id order, each
// value in one written form whatever the engine).
struct Tabela {
    QString naziv;
    qint64 redova = 0;
    QByteArray otisak;  // hex
};

// The tables of a register, in the order they are copied; those the
// source lacks (an older file without the returns) are left out.
std::vector<Tabela> otisci(Connection& c);

// How a copy is made (not the program's settings, class Opcije).
struct Opcije {
    // Empties a target that holds cheques instead of refusing it.
    bool zameni = false;
    // Told each table as it is copied.
    std::function<void(const QString& tabela, qint64 redova)> napredak;
};

// Copies source into target. The target is a register already (a file
// made by Schema, a server prepared by Registar::pripremiServer) opened on
// its connection; a target that holds cheques is refused unless
// o.zameni. Commits only when the digests of every table agree, and
// returns them. Throws an Error and leaves the target as it was otherwise.
std::vector<Tabela> kopiraj(Connection& izvor, Connection& cilj, const Opcije& o = {});

}  // namespace KopijaRegistra
