#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class PdfFont;
class PdfObjectWriter;

// Texts of a PDF document in one embedded TrueType font, written inside
// literal strings. Printable ASCII, nearly all of a register, is one byte,
// the character itself (so a page's stream reads as its text); every other
// character is two bytes, 8000 plus its glyph (hex), through a map of our
// own that the document embeds. The glyphs used are remembered so that the
// end of the document embeds only them, with the map a reader needs to give
// the text back. One document, one thread at a time.
class PdfTextEncoder {
public:
    explicit PdfTextEncoder(const PdfFont& font);

    // The most bytes one byte of UTF-8 text can become (a broken byte is
    // shown as U+FFFD: a two-byte code, one byte of it escaped); a cut text
    // adds at most ellipsisBytes.
    static constexpr int bytesPerByte = 3;
    static constexpr int ellipsisBytes = 4;

    // Writes at o the string bytes of the UTF-8 text and returns their end.
    // A text wider than limit (thousandths of the font size; 0: no limit)
    // is cut so that it ends in "…" within it. A character the font lacks
    // is shown as "?".
    char* encode(char* o, QByteArrayView utf8, int limit = 0);
    QByteArray encode(const QString& text, int limit = 0);
    // The width of a text in thousandths of the font size.
    int width(const QString& text) const;

    // The font's objects: the font (n) that pages name, its CID font,
    // descriptor, file, the map to Unicode, the map from codes to CIDs and
    // the one from CIDs to glyphs (n + 1 to n + 6).
    static constexpr int objects = 7;
    void writeFont(PdfObjectWriter& w, int n) const;

private:
    std::uint16_t glyphOf(char32_t u);
    // "…" at cut, when it fits in limit at all.
    char* cutAt(char* cut, int limit);

    const PdfFont& font_;
    std::vector<char32_t> used_;  // by glyph: the character it shows, 0 when unused
    // ASCII, nearly every character of a register, without a lookup: each
    // one's string bytes (1 or 2) and width.
    struct Ascii {
        std::array<char, 2> bytes{};
        int length = 0;
        std::uint16_t glyph = 0;
        int width = 0;
    };
    std::array<Ascii, 128> ascii_{};
    // By byte: its width, plus 1 << 32 when it is not its own one-byte code
    // (an escape, a control character, any byte of a longer character).
    std::array<std::uint64_t, 256> plain_{};
    std::uint16_t question_ = 0;
    std::uint16_t ellipsis_ = 0;
};
