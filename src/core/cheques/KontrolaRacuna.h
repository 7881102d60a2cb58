#pragma once

#include <QString>

// ISO 7064 MOD 97-10 control digits of domestic account numbers.
namespace KontrolaRacuna {

// Remainder of a decimal digit string of any length divided by a small
// positive modulus.
int OstatakDeljenja(const QString& digits, int modulus);

// Two control digits for bank code followed by the 13-digit account part.
// Letters count as 10..35; other characters are skipped.
QString KontrolniBroj(const QString& text);

// Bank code (3 digits), account part padded to 13 digits and control digits,
// joined with hyphens.
QString punRacun(const QString& bankCode, qint64 accountPart);

// The typed account in its full form "BBB-AAAAAAAAAAAAA-KK", or the empty
// text when its control digits are wrong. Hyphens may be typed anywhere; an
// account part longer than 13 characters is checked as it is.
[[nodiscard]] QString ProveriKontrolniBroj(const QString& typed);

// Whether the typed account starts with the bank's code, which stands at
// characters 5 to 7 of the bank's own account number.
bool pripadaBanci(const QString& typed, const QString& bankAccount);

// One written form for every way an account is typed or stored, for finding
// a drawer's cheques: hyphens, spaces and dots dropped, then the bank code,
// the account part without its leading zeros and the control digits, joined
// with hyphens ("160000000001234595", "160-12345-95" and
// "160-0000000012345-95" are all "160-12345-95"). A text of five characters
// or fewer stays as it is without the separators.
QString kanonskiRacun(const QString& racun);
// The same rule as an SQL expression over a column: kanonskiRacunSql()
// (core/data/KanonskiRacun.h), which an index of the register is made on.

}  // namespace KontrolaRacuna
