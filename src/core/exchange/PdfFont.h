#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A TrueType font as the PDF writer embeds it: the glyph of each character,
// the advance widths, the metrics a font descriptor names, and a subset of
// the font file holding only the glyphs a document used (glyph numbers kept,
// so a page can be written before the document knows all its glyphs).
// Immutable once loaded but for one guarded cache, and so shared between
// threads.
class PdfFont {
public:
    // Reads the font file; throws Error when it cannot.
    explicit PdfFont(const QString& path);
    ~PdfFont();
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    // DejaVu Sans (Latin, Cyrillic and the punctuation of both scripts),
    // loaded once: from a "fonts" folder beside the program, else from the
    // system's fonts (Debian's fonts-dejavu-core). Throws Error naming the
    // package when neither has it.
    static const PdfFont& standard();

    // 0 (the missing glyph) when the font has no glyph for u.
    std::uint16_t glyph(char32_t u) const;
    // The advance of glyph g in thousandths of the font size.
    int width(std::uint16_t g) const { return g < widths_.size() ? widths_[g] : 0; }

    const QByteArray& postScriptName() const { return name_; }
    // In thousandths of the font size, as a font descriptor gives them.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int capHeight() const { return capHeight_; }
    const std::array<int, 4>& bbox() const { return bbox_; }

    // The font file with only the given glyphs' outlines (and glyph 0);
    // every other glyph number keeps its place, empty.
    QByteArray subset(const std::vector<std::uint16_t>& glyphs) const;
    // The same subset deflated for a /FlateDecode stream, with the subset's
    // own length. The last one made is kept: one register's documents
    // mostly use the same glyphs, and making it is most of a small
    // document's time (about 3 ms).
    struct Packed {
        QByteArray bytes;
        qsizetype length = 0;
    };
    Packed packedSubset(const std::vector<std::uint16_t>& glyphs) const;
    // The bytes as a /FlateDecode stream holds them.
    static QByteArray deflate(const QByteArray& bytes);

private:
    struct Face;
    std::unique_ptr<Face> face_;
    std::vector<std::uint16_t> bmp_;  // the glyph of every character of the BMP
    std::vector<int> widths_;
    QByteArray name_;
    int ascent_ = 0;
    int descent_ = 0;
    int capHeight_ = 0;
    std::array<int, 4> bbox_{};
    mutable std::mutex packedMutex_;
    mutable std::vector<std::uint16_t> packedGlyphs_;
    mutable Packed packed_;
};
