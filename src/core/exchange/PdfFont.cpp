/*
 * Loads a TrueType font through HarfBuzz and keeps what a PDF needs. That is a table from BMP code
 * points to glyph ids, the advance widths, ascent, descent, cap height and bounding box in
 * thousandths of an em, and a PostScript name cut to letters, digits and hyphens. subset keeps
 * only the requested glyphs at their original ids. packedSubset compresses that result with zlib
 * and holds the last one under a mutex, so the same glyph list is not subset twice.
 */
#include "core/exchange/PdfFont.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "core/common/Error.h"
#include "core/common/Natpis.h"

// Freed in reverse order of creation. HarfBuzz's destroy functions take null, so a constructor
// that throws before all three exist still frees what it made.
struct PdfFont::Face {
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    ~Face() {
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
};

namespace {

// An example with upem 2048: 1229 units gives (1229000+1024)/2048 = 600, and -483 gives
// -((483000+1024)/2048) = -236.
int toThousandths(int units, unsigned upem) {
    // Rounded half away from zero, as font tools give widths.
    const long long scaled = static_cast<long long>(units) * 1000;
    const long long half = upem / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / upem : -((-scaled + half) / upem));
}

// Two bytes read high first as a signed 16-bit value, so 0xFF 0x38 gives -200.
int bigEndian16(const char* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(
        (static_cast<unsigned char>(p[0]) << 8) | static_cast<unsigned char>(p[1])));
}

QString findStandard() {
    const QString name = QStringLiteral("DejaVuSans.ttf");
    // applicationDirPath needs an application object, so without one only the data locations are
    // searched.
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts/") + name);
        if (QFile::exists(beside)) {
            return beside;
        }
    }
    for (const QString& relative : {QStringLiteral("fonts/truetype/dejavu/") + name,
                                    QStringLiteral("fonts/dejavu/") + name}) {
        const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
        if (!found.isEmpty()) {
            return found;
        }
    }
    throw Error(ui("Font DejaVu Sans nije pronađen (%1). Instalirajte paket "
                   "fonts-dejavu-core.")
                    .arg(name));
}

}  // namespace

PdfFont::PdfFont(const QString& path) : face_(std::make_unique<Face>()) {
    const QByteArray file = QFile::encodeName(path);
    face_->blob = hb_blob_create_from_file_or_fail(file.constData());
    if (!face_->blob) {
        throw Error(ui("Font %1 nije moguće pročitati.").arg(path));
    }
    face_->face = hb_face_create(face_->blob, 0);
    const unsigned glyphs = hb_face_get_glyph_count(face_->face);
    const unsigned upem = hb_face_get_upem(face_->face);
    // Glyph ids are kept as 16-bit values, and an upem of 0 would divide by zero in toThousandths.
    if (glyphs == 0 || glyphs > 0xFFFF || upem == 0) {
        throw Error(ui("Font %1 nije TrueType font.").arg(path));
    }
    face_->font = hb_font_create(face_->face);
    // A scale equal to upem makes HarfBuzz report advances and extents in font units.
    hb_font_set_scale(face_->font, static_cast<int>(upem), static_cast<int>(upem));
    hb_face_make_immutable(face_->face);
    hb_font_make_immutable(face_->font);

    // 65536 entries, with 0 (the missing glyph) wherever the font maps nothing. The set is walked
    // upwards from HB_SET_VALUE_INVALID, so the loop ends at the first code point beyond the BMP.
    bmp_.assign(0x10000, 0);
    hb_set_t* unicodes = hb_set_create();
    hb_face_collect_unicodes(face_->face, unicodes);
    for (hb_codepoint_t u = HB_SET_VALUE_INVALID; hb_set_next(unicodes, &u) && u < 0x10000;) {
        hb_codepoint_t g = 0;
        if (hb_font_get_nominal_glyph(face_->font, u, &g)) {
            bmp_[u] = static_cast<std::uint16_t>(g);
        }
    }
    hb_set_destroy(unicodes);
    widths_.resize(glyphs);
    for (unsigned g = 0; g < glyphs; ++g) {
        widths_[g] = toThousandths(hb_font_get_glyph_h_advance(face_->font, g), upem);
    }

    hb_font_extents_t extents{};
    hb_font_get_h_extents(face_->font, &extents);
    ascent_ = toThousandths(extents.ascender, upem);
    descent_ = toThousandths(extents.descender, upem);
    hb_position_t cap = 0;
    // A font without a cap height uses its ascent instead.
    capHeight_ = hb_ot_metrics_get_position(face_->font, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap)
                     ? toThousandths(cap, upem)
                     : ascent_;
    hb_blob_t* head = hb_face_reference_table(face_->face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned length = 0;
    const char* h = hb_blob_get_data(head, &length);
    // The bounding box (xMin, yMin, xMax, yMax) occupies bytes 36 to 43 of head. A shorter table
    // leaves bbox_ as it was.
    if (length >= 44) {
        for (int i = 0; i < 4; ++i) {
            bbox_[static_cast<size_t>(i)] = toThousandths(bigEndian16(h + 36 + 2 * i), upem);
        }
    }
    hb_blob_destroy(head);

    // Zero-filled so that a missing name reads as empty, and an empty name becomes "Font" below.
    char name[128] = {};
    unsigned size = sizeof name;
    hb_ot_name_get_utf8(face_->face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size,
                        name);
    name_ = QByteArray(name);
    // A name goes into the file as a PDF name: letters, digits and hyphens.
    name_.removeIf([](char c) {
        return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-');
    });
    if (name_.isEmpty()) {
        name_ = "Font";
    }
}

PdfFont::~PdfFont() = default;

const PdfFont& PdfFont::standard() {
    static const PdfFont font(findStandard());
    return font;
}

std::uint16_t PdfFont::glyph(char32_t u) const {
    // Code points above the BMP ask HarfBuzz each time and give 0 when the font has no glyph for
    // them.
    if (u < 0x10000) {
        return bmp_[u];
    }
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(face_->font, u, &g) ? static_cast<std::uint16_t>(g) : 0;
}

QByteArray PdfFont::deflate(const QByteArray& bytes) {
    // compressBound is the worst case. compress2 lowers size to the bytes it actually wrote, and
    // out is cut to that.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.constData()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw Error(ui("Font PDF fajla nije sažet (nema dovoljno memorije)."));
    }
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

QByteArray PdfFont::subset(const std::vector<std::uint16_t>& glyphs) const {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) {
        throw Error(ui("Nema memorije za font."));
    }
    hb_set_t* keep = hb_subset_input_glyph_set(input);
    // Glyph 0 is always kept, whatever the caller asks for.
    hb_set_add(keep, 0);
    for (const std::uint16_t g : glyphs) {
        hb_set_add(keep, g);
    }
    // A PDF reader draws the outlines: no hinting, no shaping tables.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag :
         {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
          HB_TAG('k', 'e', 'r', 'n'), HB_TAG('M', 'A', 'T', 'H'), HB_TAG('F', 'F', 'T', 'M')}) {
        hb_set_add(drop, tag);
    }
    hb_face_t* made = hb_subset_or_fail(face_->face, input);
    hb_subset_input_destroy(input);
    if (!made) {
        throw Error(ui("Font nije moguće ugraditi u PDF."));
    }
    hb_blob_t* blob = hb_face_reference_blob(made);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    QByteArray bytes(data, static_cast<qsizetype>(length));
    hb_blob_destroy(blob);
    hb_face_destroy(made);
    return bytes;
}

PdfFont::Packed PdfFont::packedSubset(const std::vector<std::uint16_t>& glyphs) const {
    const std::lock_guard lock(packedMutex_);
    // The cache key is the exact vector, order and duplicates included; empty cached bytes force a
    // new subset. The lock matters because standard() gives one shared font to every caller.
    if (packedGlyphs_ != glyphs || packed_.bytes.isEmpty()) {
        const QByteArray file = subset(glyphs);
        // The compressed bytes are stored together with the uncompressed length.
        packed_ = {deflate(file), file.size()};
        packedGlyphs_ = glyphs;
    }
    return packed_;
}
