/*
 * Turns text into code page 850 bytes for the matrix printer in two passes. readable() swaps each
 * character found in the latin() table for its Latin letters, and leaves every other character
 * alone. encode() then sends ASCII through unchanged, looks up other characters in the inverse of
 * the high-half table, and writes '?' for anything it cannot find. Both tables are function-local
 * statics, built on first use and shared by every later call.
 */
#include "core/print/Cp850.h"

#include <array>
#include <map>

namespace Cp850 {

namespace {

// Unicode of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> high{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Inverts `high`: the entry at index i becomes byte 0x80 + i, so index 0 gives 0x80 and index 127
// gives 0xFF. If a code point appeared twice, operator[] would keep the later byte.
const std::map<char16_t, char>& bytes() {
    static const std::map<char16_t, char> table = [] {
        std::map<char16_t, char> t;
        for (size_t i = 0; i < high.size(); ++i) {
            t[high[i]] = static_cast<char>(0x80 + i);
        }
        return t;
    }();
    return table;
}

// The Latin letters of Serbian that the code page lacks, and Serbian
// Cyrillic; a capital Đ, Lj, Nj, Dž becomes two capitals in a word of
// capitals (mark '*').
const std::map<char16_t, const char*>& latin() {
    // Keys are single UTF-16 units, so each letter is matched one QChar at a time.
    static const std::map<char16_t, const char*> t{
        {u'č', "c"}, {u'ć', "c"},   {u'đ', "dj"},  {u'š', "s"},   {u'ž', "z"}, {u'Č', "C"},
        {u'Ć', "C"}, {u'Đ', "*Dj"}, {u'Š', "S"},   {u'Ž', "Z"},   {u'а', "a"}, {u'б', "b"},
        {u'в', "v"}, {u'г', "g"},   {u'д', "d"},   {u'ђ', "dj"},  {u'е', "e"}, {u'ж', "z"},
        {u'з', "z"}, {u'и', "i"},   {u'ј', "j"},   {u'к', "k"},   {u'л', "l"}, {u'љ', "lj"},
        {u'м', "m"}, {u'н', "n"},   {u'њ', "nj"},  {u'о', "o"},   {u'п', "p"}, {u'р', "r"},
        {u'с', "s"}, {u'т', "t"},   {u'ћ', "c"},   {u'у', "u"},   {u'ф', "f"}, {u'х', "h"},
        {u'ц', "c"}, {u'ч', "c"},   {u'џ', "dz"},  {u'ш', "s"},   {u'А', "A"}, {u'Б', "B"},
        {u'В', "V"}, {u'Г', "G"},   {u'Д', "D"},   {u'Ђ', "*Dj"}, {u'Е', "E"}, {u'Ж', "Z"},
        {u'З', "Z"}, {u'И', "I"},   {u'Ј', "J"},   {u'К', "K"},   {u'Л', "L"}, {u'Љ', "*Lj"},
        {u'М', "M"}, {u'Н', "N"},   {u'Њ', "*Nj"}, {u'О', "O"},   {u'П', "P"}, {u'Р', "R"},
        {u'С', "S"}, {u'Т', "T"},   {u'Ћ', "C"},   {u'У', "U"},   {u'Ф', "F"}, {u'Х', "H"},
        {u'Ц', "C"}, {u'Ч', "C"},   {u'Џ', "*Dz"}, {u'Ш', "S"},
    };
    return t;
}

// Bounds-checked, so a missing neighbour at either end of the text counts as not a capital.
bool upper(const QString& text, qsizetype i) {
    return i >= 0 && i < text.size() && text[i].isLetter() && text[i].isUpper();
}

}  // namespace

QString readable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Characters outside the table, including ones the code page has, pass through unchanged
        // for encode() to map.
        const auto it = latin().find(text[i].unicode());
        if (it == latin().end()) {
            out += text[i];
            continue;
        }
        QString letters = QString::fromLatin1(it->second);
        // Only the two-letter capitals carry '*'. It is always stripped, leaving "Dj", "Lj", "Nj"
        // or "Dz" unless a neighbour is a capital.
        if (letters.startsWith(QLatin1Char('*'))) {
            letters.remove(0, 1);
            // Neighbours are read from the input text, not from out. "ĐURA" gives "DJURA" because
            // the next letter 'U' is a capital; "Đura" gives "Djura"; a lone "Đ" gives "Dj".
            if (upper(text, i - 1) || upper(text, i + 1)) {
                letters = letters.toUpper();
            }
        }
        out += letters;
    }
    return out;
}

QByteArray encode(const QString& text) {
    // Transliterating first means every replacement letter is ASCII before the byte lookup.
    const QString printed = readable(text);
    QByteArray out;
    out.reserve(printed.size());
    for (const QChar c : printed) {
        // The low 128 code points are the same bytes in code page 850.
        if (c.unicode() < 0x80) {
            out += static_cast<char>(c.unicode());
            continue;
        }
        const auto it = bytes().find(c.unicode());
        out += it == bytes().end() ? '?' : it->second;
    }
    return out;
}

}  // namespace Cp850
