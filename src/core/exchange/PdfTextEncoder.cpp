#include "core/exchange/PdfTextEncoder.h"

#include <QList>
#include <algorithm>
#include <cstring>

#include "core/exchange/PdfFont.h"
#include "core/exchange/PdfObjectWriter.h"

namespace {

// One byte of a glyph code inside a literal string: \ ( ) escaped, and line
// ends too, since a reader would read a bare CR or CR LF as one LF.
inline char* putByte(char* o, unsigned char b) {
    switch (b) {
        case '\\':
        case '(':
        case ')':
            *o++ = '\\';
            *o++ = static_cast<char>(b);
            break;
        case '\r':
            *o++ = '\\';
            *o++ = 'r';
            break;
        case '\n':
            *o++ = '\\';
            *o++ = 'n';
            break;
        default:
            *o++ = static_cast<char>(b);
    }
    return o;
}

// The two-byte code of a glyph: its first byte is 80 or more, which no
// one-byte code is (so the two never meet) and which needs no escape.
constexpr unsigned twoByteBase = 0x8000;

inline char* putGlyph(char* o, std::uint16_t g) {
    const unsigned code = twoByteBase + g;
    *o++ = static_cast<char>(code >> 8);
    return putByte(o, static_cast<unsigned char>(code & 0xFF));
}

QByteArray hex2(unsigned v) {
    return QByteArray::number(v, 16).toUpper().rightJustified(2, '0');
}

// The next character of UTF-8 text from i; U+FFFD for a broken sequence.
char32_t nextChar(QByteArrayView s, qsizetype& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) {
        return b;
    }
    int more = 0;
    char32_t u = 0;
    if ((b & 0xE0) == 0xC0) {
        more = 1;
        u = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        more = 2;
        u = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        more = 3;
        u = b & 0x07;
    } else {
        return 0xFFFD;
    }
    for (; more > 0; --more) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        u = (u << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return u;
}

QByteArray hex4(unsigned v) {
    return QByteArray::number(v, 16).toUpper().rightJustified(4, '0');
}

// A character as the UTF-16 a ToUnicode map gives.
QByteArray utf16Hex(char32_t u) {
    if (u < 0x10000) {
        return hex4(u);
    }
    const char32_t v = u - 0x10000;
    return hex4(0xD800 + (v >> 10)) + hex4(0xDC00 + (v & 0x3FF));
}

}  // namespace

PdfTextEncoder::PdfTextEncoder(const PdfFont& font) : font_(font), used_(0x10000, 0) {
    question_ = font_.glyph(U'?');
    ellipsis_ = font_.glyph(U'\u2026');
    // The printable ASCII is embedded whether used or not (a few kilobytes),
    // so that its characters need no bookkeeping; a control character is
    // shown as "?", its code.
    for (char32_t c = 128; c < 256; ++c) {
        plain_[c] = std::uint64_t{1} << 32;
    }
    for (char32_t c = 0; c < 128; ++c) {
        const char32_t shown = c < 0x20 || c == 0x7F ? U'?' : c;
        Ascii& a = ascii_[c];
        a.length = static_cast<int>(putByte(a.bytes.data(), static_cast<unsigned char>(shown)) -
                                    a.bytes.data());
        a.glyph = glyphOf(shown);
        a.width = font_.width(a.glyph);
        const bool own = a.length == 1 && shown == c;
        plain_[c] = static_cast<std::uint64_t>(a.width) | (own ? 0 : std::uint64_t{1} << 32);
    }
}

std::uint16_t PdfTextEncoder::glyphOf(char32_t u) {
    std::uint16_t g = font_.glyph(u);
    if (g == 0 || g >= 0x8000) {
        g = question_;
        u = U'?';
    }
    if (used_[g] == 0) {
        used_[g] = u;
    }
    return g;
}

char* PdfTextEncoder::encode(char* o, QByteArrayView utf8, int limit) {
    // Nearly every cell is printable ASCII without a byte to escape, and
    // fits: its codes are its bytes. One pass, a load and an add a byte,
    // tells: the low half of the sum is the width, the high half counts
    // the bytes that are not their own code.
    std::uint64_t sum = 0;
    for (const char ch : utf8) {
        sum += plain_[static_cast<unsigned char>(ch)];
    }
    const auto plainWidth = static_cast<int>(sum & 0xFFFFFFFFU);
    const bool notPlain = (sum >> 32) != 0 || plainWidth < 0;
    if (!notPlain && (limit <= 0 || plainWidth <= limit)) {
        if (!utf8.isEmpty()) {
            std::memcpy(o, utf8.data(), static_cast<size_t>(utf8.size()));
        }
        return o + utf8.size();
    }
    char* cut = o;  // the end of the longest text that still leaves room for "…"
    const int ellipsisWidth = font_.width(ellipsis_);
    int width = 0;
    for (qsizetype i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            const Ascii& a = ascii_[b];
            width += a.width;
            if (limit > 0 && width > limit) {
                return cutAt(cut, limit);
            }
            std::memcpy(o, a.bytes.data(), 2);
            o += a.length;
            ++i;
        } else {
            const std::uint16_t g = glyphOf(nextChar(utf8, i));
            width += font_.width(g);
            if (limit > 0 && width > limit) {
                return cutAt(cut, limit);
            }
            o = putGlyph(o, g);
        }
        if (limit > 0 && width + ellipsisWidth <= limit) {
            cut = o;
        }
    }
    return o;
}

char* PdfTextEncoder::cutAt(char* cut, int limit) {
    if (font_.width(ellipsis_) > limit) {
        return cut;
    }
    if (used_[ellipsis_] == 0) {
        used_[ellipsis_] = U'\u2026';
    }
    return putGlyph(cut, ellipsis_);
}

QByteArray PdfTextEncoder::encode(const QString& text, int limit) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray out(utf8.size() * bytesPerByte + ellipsisBytes, Qt::Uninitialized);
    out.truncate(encode(out.data(), utf8, limit) - out.data());
    return out;
}

int PdfTextEncoder::width(const QString& text) const {
    int w = 0;
    for (const char32_t u : text.toUcs4()) {
        const std::uint16_t g = font_.glyph(u);
        w += font_.width(g == 0 || g >= 0x8000 ? question_ : g);
    }
    return w;
}

void PdfTextEncoder::writeFont(PdfObjectWriter& w, int n) const {
    std::vector<std::uint16_t> glyphs;
    for (std::size_t g = 1; g < used_.size(); ++g) {
        if (used_[g] != 0) {
            glyphs.push_back(static_cast<std::uint16_t>(g));
        }
    }
    // A subset's name starts with six capitals of its own; made from the
    // glyphs, so the same document gives the same bytes.
    std::uint32_t hash = 2166136261U;
    for (const std::uint16_t g : glyphs) {
        hash = (hash ^ g) * 16777619U;
    }
    QByteArray name(6, 'A');
    for (char& c : name) {
        c = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    name += '+' + font_.postScriptName();
    const QByteArray ref(" 0 R");
    const auto num = [](long long v) { return QByteArray::number(v); };

    w.PdfObject(n, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding " +
                       num(n + 5) + ref + " /DescendantFonts [" + num(n + 1) + ref +
                       "] /ToUnicode " + num(n + 4) + ref + " >>");

    // Each code is its own CID, inside the code space (some readers take
    // the CIDs to lie there: MuPDF turns every character outside it into
    // "?"): a printable ASCII byte is CID 20 to 7E, a two-byte code 8000 + g
    // is CID 8000 + g. The CIDs' glyphs are in the map to glyphs (n + 6).
    std::vector<std::pair<unsigned, std::uint16_t>> cids;  // CID, glyph
    for (unsigned c = 0x20; c < 0x7F; ++c) {
        cids.emplace_back(c, ascii_[c].glyph);
    }
    for (const std::uint16_t g : glyphs) {
        cids.emplace_back(twoByteBase + g, g);
    }
    // The widths of runs of neighbouring CIDs: c [w1 w2 ...].
    QByteArray widths("[");
    for (std::size_t i = 0; i < cids.size();) {
        std::size_t j = i;
        widths += num(cids[i].first) + " [";
        for (; j < cids.size() && cids[j].first == cids[i].first + (j - i); ++j) {
            widths += (j > i ? " " : "") + num(font_.width(cids[j].second));
        }
        widths += "] ";
        i = j;
    }
    widths += "]";
    w.PdfObject(n + 1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                           "/Supplement 0 >> /FontDescriptor " +
                           num(n + 2) + ref + " /DW " + num(font_.width(0)) + " /W " + widths +
                           " /CIDToGIDMap " + num(n + 6) + ref + " >>");
    QByteArray gids(static_cast<qsizetype>(2 * (cids.back().first + 1)), '\0');
    for (const auto& [cid, glyph] : cids) {
        gids[2 * cid] = static_cast<char>(glyph >> 8);
        gids[2 * cid + 1] = static_cast<char>(glyph & 0xFF);
    }
    const QByteArray packedGids = PdfFont::deflate(gids);
    w.begin(n + 6);
    w.raw("<< /Length " + num(packedGids.size()) + " /Filter /FlateDecode >>\r\nstream\r\n");
    w.raw(packedGids);
    w.raw("\r\nendstream");
    w.end();

    const auto& box = font_.bbox();
    w.PdfObject(n + 2, "<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox [" +
                           num(box[0]) + ' ' + num(box[1]) + ' ' + num(box[2]) + ' ' + num(box[3]) +
                           "] /ItalicAngle 0 /Ascent " + num(font_.ascent()) + " /Descent " +
                           num(font_.descent()) + " /CapHeight " + num(font_.capHeight()) +
                           " /StemV 80 /FontFile2 " + num(n + 3) + ref + " >>");

    const PdfFont::Packed file = font_.packedSubset(glyphs);
    w.begin(n + 3);
    w.raw("<< /Length " + num(file.bytes.size()) + " /Length1 " + num(file.length) +
          " /Filter /FlateDecode >>\r\nstream\r\n");
    w.raw(file.bytes);
    w.raw("\r\nendstream");
    w.end();

    // The codes of both maps: one byte up to 7F, two from 8000.
    const QByteArray codespace(
        "2 begincodespacerange\r\n<00> <7F>\r\n<8000> <FFFF>\r\n"
        "endcodespacerange\r\n");
    const QByteArray cmapEnd(
        "endcmap\r\nCMapName currentdict /CMap defineresource pop\r\nend\r\nend\r\n");
    const auto stream = [&w](int object, const QByteArray& dictionary, const QByteArray& bytes) {
        w.begin(object);
        w.raw("<< " + dictionary + "/Length " + QByteArray::number(bytes.size()) +
              " >>\r\nstream\r\n");
        w.raw(bytes);
        w.raw("endstream");
        w.end();
    };

    // Entries in blocks of at most a hundred, as a CMap takes them.
    const auto blocks = [&num](const char* kind, const std::vector<QByteArray>& entries) {
        QByteArray out;
        for (std::size_t i = 0; i < entries.size(); i += 100) {
            const std::size_t end = std::min(entries.size(), i + 100);
            out += num(static_cast<long long>(end - i)) + " begin" + kind + "\r\n";
            for (std::size_t k = i; k < end; ++k) {
                out += entries[k] + "\r\n";
            }
            out += QByteArray("end") + kind + "\r\n";
        }
        return out;
    };

    // Text back from codes: each printable ASCII code is its character,
    // each two-byte code the character its glyph was first used for.
    std::vector<QByteArray> toUnicode;
    for (unsigned c = 0x20; c < 0x7F; ++c) {
        toUnicode.push_back('<' + hex2(c) + "> <" + hex4(c) + '>');
    }
    for (const std::uint16_t g : glyphs) {
        toUnicode.push_back('<' + hex4(twoByteBase + g) + "> <" + utf16Hex(used_[g]) + '>');
    }
    stream(n + 4, {},
           "/CIDInit /ProcSet findresource begin\r\n12 dict begin\r\nbegincmap\r\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\r\n"
           "/CMapName /Adobe-Identity-UCS def\r\n/CMapType 2 def\r\n" +
               codespace + blocks("bfchar", toUnicode) + cmapEnd);

    // Codes to CIDs: each code is its own CID.
    const QByteArray system(
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
        "/Supplement 0 >>");
    const QByteArray cmapName("/OrvaksAsciiIdentity");
    const QByteArray encoding =
        "/CIDInit /ProcSet findresource begin\r\n12 dict begin\r\nbegincmap\r\n" + system +
        " def\r\n/CMapName " + cmapName + " def\r\n/CMapType 1 def\r\n" + codespace +
        blocks("cidrange", {"<00> <7F> 0", "<8000> <FFFF> 32768"});
    stream(n + 5, "/Type /CMap /CMapName " + cmapName + ' ' + system + ' ', encoding + cmapEnd);
}
