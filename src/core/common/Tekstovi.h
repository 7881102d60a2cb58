#pragma once

#include <QString>

// The texts a clerk types or imports into the register have limits that
// hold on either engine and in every file the register is written to (a
// spreadsheet cell takes at most 32,767 characters, a server's index row a
// few thousand bytes, a server's text no NUL): a length for each kind of
// field, and no control characters.
namespace Tekstovi {

enum class Polje { Naziv, Adresa, Mesto, SerBr, BrRn, Oznaka, Napomena };

int najvise(Polje p);
// Why the text cannot be written into such a field, in Serbian, naming the
// field; empty when it can.
[[nodiscard]] QString zasto(const QString& tekst, Polje p);

}  // namespace Tekstovi
