#pragma once

#include <QString>

// Serbian is written in two scripts, one letter for one letter (lj, nj, dž
// are single letters of the Latin alphabet too).
namespace Pismo {

// Serbian Cyrillic as Serbian Latin: "Житопромет" → "Žitopromet",
// "ЉУБОВИЈА" → "LJUBOVIJA", "Љиг" → "Ljig". Other characters stay.
QString uLatinicu(const QString& text);

}  // namespace Pismo
