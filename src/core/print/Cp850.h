#pragma once

#include <QByteArray>
#include <QString>

// Text for a matrix printer in code page 850. Letters the code page lacks
// are written the way a Serbian clerk writes them on such a printer: č and ć
// as c, đ as dj, š as s, ž as z (capitals likewise; Đ as DJ inside a word in
// capitals), Serbian Cyrillic in its Latin letters. Any other character the
// code page lacks becomes "?".
namespace Cp850 {

// The text as it will be printed, still as Unicode (its length is the
// number of columns it takes).
QString readable(const QString& text);
QByteArray encode(const QString& text);

}  // namespace Cp850
