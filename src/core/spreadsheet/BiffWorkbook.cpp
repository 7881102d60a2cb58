/*
 * Opens an .xls compound file with libgsf, copies its workbook stream into memory, and walks the
 * BIFF records in that stream. The constructor runs readGlobals once and fills the encryption
 * flag, the date system, the XF-to-format table, the custom format codes, and the sheet names with
 * their stream offsets. formulas then jumps to one sheet's BOF and collects the stored results of
 * its FORMULA records. A text result is taken from the STRING record that follows, and Chars reads
 * strings that may run on into CONTINUE records. record bounds every read to the stream.
 */
#include "core/spreadsheet/BiffWorkbook.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <QFile>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/spreadsheet/XlsxReader.h"

namespace {

// Record type ids as they appear in the two-byte id field of each record header.
enum : quint16 {
    recFormula = 0x0006,
    recEof = 0x000A,
    recDateMode = 0x0022,
    recFilePass = 0x002F,
    recContinue = 0x003C,
    recBoundSheet = 0x0085,
    recXf = 0x00E0,
    recString = 0x0207,
    recFormat = 0x041E,
    recBof = 0x0809,
};

// Days between the two date systems of spreadsheets.
constexpr double days1904 = 1462;

// Little-endian: the bytes 0x34,0x12 give 0x1234. The caller must make sure at+1 is inside the
// array.
quint16 u16(const QByteArray& b, qsizetype at) {
    return static_cast<quint16>(static_cast<unsigned char>(b[at]) |
                                static_cast<unsigned char>(b[at + 1]) << 8);
}

// Two little-endian halves, the low one first.
quint32 u32(const QByteArray& b, qsizetype at) {
    return u16(b, at) | static_cast<quint32>(u16(b, at + 2)) << 16;
}

// A GObject reference released however the reading ends.
template <typename T>
class Ref {
public:
    // Takes over one reference; a null pointer is allowed and released as nothing.
    explicit Ref(T* object) : object_(object) {}
    ~Ref() {
        if (object_) {
            g_object_unref(object_);
        }
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return object_; }

private:
    T* object_;
};

}  // namespace

// Every failure throws the same Error, so the caller cannot tell a missing file from a missing
// stream.
QByteArray BiffWorkbook::readStream(const QString& path) {
    // Called on every read, before any gsf object is made.
    gsf_init();
    const Error notCompound(ui("Excel fajl nije u formatu XLS."));
    const Ref<GsfInput> input(gsf_input_stdio_new(QFile::encodeName(path).constData(), nullptr));
    if (!input.get()) {
        throw notCompound;
    }
    const Ref<GsfInfile> ole(gsf_infile_msole_new(input.get(), nullptr));
    if (!ole.get()) {
        throw notCompound;
    }
    // Newer files name the stream "Workbook" and older ones "Book"; the first one found is read.
    GsfInput* child = gsf_infile_child_by_name(ole.get(), "Workbook");
    if (!child) {
        child = gsf_infile_child_by_name(ole.get(), "Book");
    }
    const Ref<GsfInput> stream(child);
    if (!stream.get()) {
        throw notCompound;
    }
    const gsf_off_t size = gsf_input_size(stream.get());
    // A negative size is a gsf error; the upper bound keeps the size within an int before it
    // becomes the array's length.
    if (size < 0 || size > std::numeric_limits<int>::max()) {
        throw notCompound;
    }
    // Members of type Ref are destroyed in reverse order, so stream, ole and input are released in
    // that order on return or throw.
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    // An empty stream skips the read and gives an empty array, which readGlobals then rejects at
    // its BOF check.
    if (size > 0 && !gsf_input_read(stream.get(), static_cast<size_t>(size),
                                    reinterpret_cast<guint8*>(bytes.data()))) {
        throw notCompound;
    }
    return bytes;
}

BiffWorkbook::BiffWorkbook(QByteArray stream) : stream_(std::move(stream)) {
    readGlobals();
}

// A record is a 4-byte header, id then length, followed by length bytes of data.
bool BiffWorkbook::record(qsizetype pos, Record& r) const {
    if (pos < 0 || pos + 4 > stream_.size()) {
        return false;
    }
    r.id = u16(stream_, pos);
    r.length = u16(stream_, pos + 2);
    r.start = pos + 4;
    // r is filled in even when false is returned, but its data reaches past the stream and must
    // not be read.
    return r.start + r.length <= stream_.size();
}

namespace {

// Reads an XLUnicodeString's characters that may run on into CONTINUE
// records, each of which starts again with the flag byte.
class Chars {
public:
    // at and end bound the current record's data; without next, a string that overruns the record
    // fails.
    Chars(const QByteArray& b, qsizetype at, qsizetype end, bool wide)
        : b_(b), at_(at), end_(end), wide_(wide) {}
    // The next continuation record's data, when the characters run on.
    std::function<bool(qsizetype&, qsizetype&)> next;

    // Returns false when the bytes run out before count characters; out then holds the characters
    // read so far.
    bool read(int count, QString& out) {
        out.reserve(count);
        while (count > 0) {
            if (at_ >= end_) {
                // Each continuation's first byte is a new flag byte, so one string can switch
                // between 8-bit and 16-bit characters. For example, a 3-character string with 1
                // character left might continue with flag 1 and 2 two-byte characters.
                if (!next || !next(at_, end_) || at_ >= end_) {
                    return false;
                }
                wide_ = (static_cast<unsigned char>(b_[at_]) & 1) != 0;
                ++at_;
                continue;
            }
            // Wide characters are UTF-16 code units, and narrow ones are Latin-1 bytes widened to
            // QChar.
            if (wide_) {
                if (at_ + 2 > end_) {
                    return false;
                }
                out.append(QChar(u16(b_, at_)));
                at_ += 2;
            } else {
                out.append(QChar(static_cast<unsigned char>(b_[at_])));
                ++at_;
            }
            --count;
        }
        return true;
    }

private:
    const QByteArray& b_;
    qsizetype at_;
    qsizetype end_;
    bool wide_;
};

}  // namespace

// Reads the globals substream from the first BOF up to its EOF. If the stream does not start with
// a BOF, nothing is read and the workbook has no sheets.
void BiffWorkbook::readGlobals() {
    Record r;
    qsizetype pos = 0;
    if (!record(pos, r) || r.id != recBof) {
        return;
    }
    // Each step moves past the header and data of the current record, and the loop stops at the
    // first record that does not fit in the stream.
    for (pos = r.start + r.length; record(pos, r); pos = r.start + r.length) {
        const qsizetype d = r.start;
        switch (r.id) {
            case recEof:
                return;
            // Reading stops here, so globals after FILEPASS are not read and formulas returns
            // nothing for any sheet.
            case recFilePass:
                encrypted_ = true;
                return;
            case recDateMode:
                // A DATEMODE value of 1 selects the 1904 date system; any other value, or a short
                // record, leaves the 1900 system.
                date1904_ = r.length >= 2 && u16(stream_, d) == 1;
                break;
            case recXf:
                // A position in xfFormats_ is the XF index as the records come; XF records shorter
                // than 4 bytes add no entry.
                if (r.length >= 4) {
                    xfFormats_.push_back(u16(stream_, d + 2));
                }
                break;
            case recFormat:
                if (r.length >= 5) {
                    const quint16 id = u16(stream_, d);
                    const quint16 count = u16(stream_, d + 2);
                    const auto flags = static_cast<unsigned char>(stream_[d + 4]);
                    // The header holds the id, the character count and the flag byte, and optional
                    // run-count and phonetic-size fields may come before the characters.
                    qsizetype at = d + 5;
                    at += (flags & 0x08) ? 2 : 0;  // rich text runs
                    at += (flags & 0x04) ? 4 : 0;  // phonetic block
                    QString code;
                    // No next is set, so a format code split into a CONTINUE record fails and is
                    // not stored.
                    Chars chars(stream_, at, d + r.length, (flags & 1) != 0);
                    if (chars.read(count, code)) {
                        formats_.emplace_back(id, code);
                    }
                }
                break;
            case recBoundSheet:
                if (r.length >= 8) {
                    // BOUNDSHEET data holds the sheet BOF's stream offset at 0, the type bytes,
                    // then the name's length and flag at 6 and 7.
                    const quint8 count = static_cast<unsigned char>(stream_[d + 6]);
                    const bool wide = (static_cast<unsigned char>(stream_[d + 7]) & 1) != 0;
                    QString name;
                    Chars chars(stream_, d + 8, d + r.length, wide);
                    if (chars.read(count, name)) {
                        names_ << name;
                        // Names and offsets are pushed together, so a sheet index means the same
                        // entry in both.
                        offsets_.push_back(u32(stream_, d));
                    }
                }
                break;
            default:
                break;
        }
    }
}

// Maps a cell's XF index to its number format and asks XlsxReader whether that format shows a
// date.
bool BiffWorkbook::isDate(quint16 xf) const {
    if (xf >= xfFormats_.size()) {
        return false;
    }
    // A custom FORMAT record with this id supplies the code; otherwise the id is passed with an
    // empty code, as a built-in format.
    const quint16 id = xfFormats_[xf];
    for (const auto& [formatId, code] : formats_) {
        if (formatId == id) {
            return XlsxReader::isDateFormat(id, code);
        }
    }
    return XlsxReader::isDateFormat(id, {});
}

// Returns nothing for an encrypted workbook, a sheet index out of range, or an offset that does
// not point at a BOF.
std::vector<BiffWorkbook::Formula> BiffWorkbook::formulas(int sheet) const {
    std::vector<Formula> out;
    if (encrypted_ || sheet < 0 || sheet >= static_cast<int>(offsets_.size())) {
        return out;
    }
    Record r;
    qsizetype pos = offsets_[static_cast<std::size_t>(sheet)];
    if (!record(pos, r) || r.id != recBof) {
        return out;
    }
    // A text result follows its FORMULA record in a STRING record.
    bool textPending = false;
    for (pos = r.start + r.length; record(pos, r); pos = r.start + r.length) {
        const qsizetype d = r.start;
        // A BOF here starts the next substream, so the sheet's records end at either record type.
        if (r.id == recEof || r.id == recBof) {
            break;
        }
        // A STRING record is used only right after a text FORMULA; any other STRING is passed
        // over.
        if (r.id == recString && textPending && r.length >= 3) {
            textPending = false;
            const quint16 count = u16(stream_, d);
            const bool wide = (static_cast<unsigned char>(stream_[d + 2]) & 1) != 0;
            Chars chars(stream_, d + 3, d + r.length, wide);
            // after starts at the end of the STRING record and moves over each CONTINUE that is
            // read. The outer loop later meets those CONTINUE records and skips them, since they
            // are not FORMULA records.
            qsizetype after = d + r.length;
            chars.next = [this, &after](qsizetype& at, qsizetype& end) {
                Record c;
                if (!record(after, c) || c.id != recContinue) {
                    return false;
                }
                at = c.start;
                end = c.start + c.length;
                after = end;
                return true;
            };
            QString text;
            // The text entry was pushed when its FORMULA was read; it gets its text here or is
            // removed, so an empty or unreadable text leaves no cell.
            if (chars.read(count, text) && !text.isEmpty()) {
                out.back().text = text;
            } else {
                out.pop_back();
            }
            continue;
        }
        // A FORMULA record's fixed part is 20 bytes: row, column, XF, the 8-byte result, then
        // options and more.
        if (r.id != recFormula || r.length < 20) {
            continue;
        }
        // A text formula whose STRING never came is dropped when the next FORMULA arrives.
        if (textPending) {
            out.pop_back();
            textPending = false;
        }
        Formula f;
        f.row = u16(stream_, d);
        f.column = u16(stream_, d + 2);
        const quint16 xf = u16(stream_, d + 4);
        // 0xFFFF in the result's top two bytes marks a non-number result, and byte 6 then gives
        // its type.
        if (u16(stream_, d + 12) == 0xFFFF) {
            switch (static_cast<unsigned char>(stream_[d + 6])) {
                case 0:  // a text, in the STRING record that follows
                    f.kind = Formula::Kind::Text;
                    out.push_back(f);
                    textPending = true;
                    break;
                case 1:
                    f.kind = Formula::Kind::Boolean;
                    // The boolean sits in the result's third byte and is stored as 0 or 1.
                    f.value = stream_[d + 8] != 0 ? 1 : 0;
                    out.push_back(f);
                    break;
                default:  // an error or the empty text: no value
                    break;
            }
            continue;
        }
        // The 8 result bytes form a little-endian IEEE double, low word first.
        f.value = std::bit_cast<double>(u32(stream_, d + 6) |
                                        static_cast<quint64>(u32(stream_, d + 10)) << 32);
        if (!std::isfinite(f.value)) {
            continue;
        }
        if (isDate(xf)) {
            f.kind = Formula::Kind::Date;
            // Adding 1462 moves a 1904-system serial onto the 1900 system; for example, serial 0
            // becomes 1462.
            f.value += date1904_ ? days1904 : 0;
        }
        out.push_back(f);
    }
    // A text formula as the last record, with no STRING after it, is dropped too.
    if (textPending) {
        out.pop_back();
    }
    return out;
}
