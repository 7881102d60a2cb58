#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// Serbian is written in two scripts, one letter for one letter (lj, nj, dž
// are single letters of the Latin alphabet too).
namespace Pismo {

// Serbian Cyrillic as Serbian Latin: "Житопромет" → "Žitopromet",
// "ЉУБОВИЈА" → "LJUBOVIJA", "Љиг" → "Ljig". Other characters stay.
QString uLatinicu(const QString& text);

// What the letter rule below must not decide alone.
struct Izuzeci {
    // Words (lower case, Latin) whose Cyrillic the letter rule gets wrong,
    // mostly where lj, nj or dž are two letters: "injekcija" → "ињекција".
    QHash<QString, QString> reci;
    // Words written in Latin letters in a Cyrillic text too: names of
    // programs and formats, codes ("Excel", "PDF", "RSD").
    QSet<QString> zadrzi;

    // The list as kept in a text file, one entry a line: "latinica ћирилица"
    // for a word, a single word for one kept as it is; "#" starts a comment.
    static Izuzeci izTeksta(const QString& text);
};

// Serbian Latin as Serbian Cyrillic for the program's own texts: letter for
// letter, lj, nj and dž one letter each ("Ljubovija" → "Љубовија", "LJUBOVIJA"
// → "ЉУБОВИЈА"). Left as written: words with q, w, x or y (not Serbian),
// the words of izuzeci.zadrzi, markup ("<b>", "&amp;"), placeholders ("%1"),
// file names, paths and addresses ("baza.db", "*.pdf", "a@b.rs").
QString uCirilicu(const QString& text, const Izuzeci& izuzeci = {});
// The same for the text of an XML element as written in the file ("&lt;b&gt;"
// is markup there, kept as markup).
QString uCirilicuXml(const QString& escaped, const Izuzeci& izuzeci = {});

}  // namespace Pismo
