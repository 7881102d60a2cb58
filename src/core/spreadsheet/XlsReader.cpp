/*
 * Reads .xls workbooks through libfreexl, with every libfreexl call made inside runApart and
 * results passed back as a QDataStream byte array. The constructor checks the size first. One
 * runApart call then returns the open code, an encrypted flag and the sheet count, which become
 * user errors or the sheet count. readSheet opens the file again in a new runApart call and
 * streams each cell as a kind byte, a quint32 row, a quint16 column and either a double or UTF-8
 * bytes. It appends the formula results BiffWorkbook finds, and the caller decodes the stream into
 * a Sheet, so both sides must keep this record layout.
 */
#include "core/spreadsheet/XlsReader.h"

#include <freexl.h>

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include "core/common/Apart.h"
#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/SqlDate.h"
#include "core/spreadsheet/BiffWorkbook.h"

namespace {

Error encrypted() {
    return Error(ui("Excel fajl je zaštićen lozinkom. Sačuvajte ga bez lozinke pa ponovite uvoz."));
}

Error damaged() {
    return Error(ui("Excel fajl je oštećen i ne može se pročitati (XLS)."));
}

// An encrypted XLSX is a compound file holding the stream "EncryptedPackage"
// among the first entries of its directory.
bool isEncryptedPackage(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The 76 bytes cover the header fields read below; a shorter or unreadable file counts as no
    // encrypted package.
    const QByteArray header = f.read(76);
    if (header.size() < 76) {
        return false;
    }
    // A little-endian 16-bit value at a byte offset of the header.
    const auto u16 = [&header](int at) {
        return static_cast<unsigned>(static_cast<unsigned char>(header[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(header[at + 1])) << 8;
    };
    // The sector size as a power of two sits at offset 30, and the first directory sector as a
    // 32-bit value at offset 48. The header takes the place of sector -1, so sector n starts at (n
    // + 1) << shift: shift 9 and directory 1 give byte 1024.
    const unsigned shift = u16(30);
    const quint64 directory = u16(48) | static_cast<quint64>(u16(50)) << 16;
    // Only sector sizes from 512 to 4096 bytes are accepted; anything else is taken for no
    // encrypted package.
    if (shift < 9 || shift > 12 || !f.seek(static_cast<qint64>((directory + 1) << shift))) {
        return false;
    }
    const QByteArray name("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    // Only the first directory sector is searched, for the name in UTF-16LE as directory entries
    // store it.
    return f.read(qint64{1} << shift).contains(name);
}

// libfreexl's handle, closed however the work ends.
class Handle {
public:
    // The result code is kept, not thrown, so each caller decides how an open failure is reported;
    // the destructor closes only a non-null handle.
    explicit Handle(const QString& path) {
        rc_ = freexl_open(QFile::encodeName(path).constData(), &handle_);
    }
    ~Handle() {
        if (handle_) {
            freexl_close(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int rc() const { return rc_; }
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
    int rc_ = FREEXL_OK;
};

// What the child reports of the cells: a kind, the place, the value (a
// double, or UTF-8 text for Text and the ISO text of Date).
enum class Kind : quint8 { Number, Text, Date, Serial, Boolean };

// The formula results of the sheet libfreexl names, which it leaves out.
void formulas(const void* handle, unsigned short index, const QString& path, QDataStream& s) {
    // Nothing is added when libfreexl cannot name the sheet or BiffWorkbook lists no sheet of that
    // name; the two are matched by name, not by index.
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK || !name) {
        return;
    }
    // Runs inside the same runApart call as the cell loop and reads the workbook stream a second
    // time.
    const BiffWorkbook wb(BiffWorkbook::readStream(path));
    const auto sheet = wb.sheetNames().indexOf(QString::fromUtf8(name));
    if (sheet < 0) {
        return;
    }
    // Each record must stream a quint32 row, a quint16 column and a double (or UTF-8 bytes for
    // text), the layout readSheet decodes. A date result goes as Serial, a day count, not as the
    // ISO text that Date carries.
    for (const BiffWorkbook::Formula& f : wb.formulas(static_cast<int>(sheet))) {
        using F = BiffWorkbook::Formula::Kind;
        switch (f.kind) {
            case F::Number:
                s << quint8(Kind::Number) << f.row << f.column << f.value;
                break;
            case F::Date:
                s << quint8(Kind::Serial) << f.row << f.column << f.value;
                break;
            case F::Boolean:
                s << quint8(Kind::Boolean) << f.row << f.column << f.value;
                break;
            case F::Text:
                s << quint8(Kind::Text) << f.row << f.column << f.text.toUtf8();
                break;
        }
    }
}

}  // namespace

XlsReader::XlsReader(const QString& path) : path_(path) {
    // The limit is checked before anything runs apart; with the 200 MB limit the message names
    // 200.
    if (QFileInfo(path).size() > sizeLimit) {
        throw Error(
            ui("Excel fajl je prevelik za uvoz: prelazi %1 MB.").arg(sizeLimit / (1024 * 1024)));
    }
    // The child run learns everything about the file at once and returns an open code, an
    // encrypted flag and a sheet count, in that order.
    const auto opened = runApart([&path] {
        // libfreexl takes an encrypted workbook for one without sheets.
        bool filePass = false;
        try {
            filePass = BiffWorkbook(BiffWorkbook::readStream(path)).encrypted();
        } catch (const Error&) {
            // Not a compound file: libfreexl says what it is.
        }
        const Handle h(path);
        unsigned password = 0;
        unsigned sheets = 0;
        // Info is asked only after a successful open; otherwise password and sheets stay 0.
        if (h.rc() == FREEXL_OK) {
            freexl_get_info(h.get(), FREEXL_BIFF_PASSWORD, &password);
            freexl_get_info(h.get(), FREEXL_BIFF_SHEET_COUNT, &sheets);
        }
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s << qint32(h.rc()) << quint8(password == FREEXL_BIFF_OBFUSCATED || filePass)
          << quint32(sheets);
        return out;
    });
    // No result from runApart is reported as a damaged file.
    if (!opened) {
        throw damaged();
    }
    QDataStream s(*opened);
    qint32 rc = 0;
    quint8 obfuscated = 0;
    quint32 sheets = 0;
    s >> rc >> obfuscated >> sheets;
    // A short or malformed answer fails the stream status and is a damaged file too.
    if (s.status() != QDataStream::Ok) {
        throw damaged();
    }
    // Encryption is tested before the open code, since an encrypted workbook may open with no
    // sheets and would otherwise read as empty.
    if (obfuscated) {
        throw encrypted();
    }
    if (rc != FREEXL_OK) {
        // WorkbookReader::open sends every file with the compound signature here, so an encrypted
        // XLSX arrives at this class and fails in libfreexl. It is told apart here before the
        // generic error with the code.
        if (isEncryptedPackage(path)) {
            throw encrypted();
        }
        throw Error(ui("Excel fajl je oštećen i ne može se pročitati (XLS, greška %1).").arg(rc));
    }
    sheets_ = sheets;
}

int XlsReader::sheetCount() const {
    return static_cast<int>(sheets_);
}

Sheet XlsReader::readSheet(int index) {
    if (index < 0 || index >= sheetCount()) {
        throw Error(ui("Radni list ne postoji."));
    }
    // A copy of the path is captured by value so the lambda does not touch this object.
    const QString path = path_;
    const auto cells = runApart([path, index]() -> QByteArray {
        // Each sheet read opens the file anew; nothing from the constructor's run is kept.
        const Handle h(path);
        unsigned rows = 0;
        unsigned short columns = 0;
        if (h.rc() != FREEXL_OK ||
            freexl_select_active_worksheet(h.get(), static_cast<unsigned short>(index)) !=
                FREEXL_OK ||
            freexl_worksheet_dimensions(h.get(), &rows, &columns) != FREEXL_OK) {
            // The error text is empty: readSheet reports damaged() whenever runApart gives back no
            // result.
            throw Error(QString());
        }
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        // The dimensions are counts, not last indexes.
        for (unsigned r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                // A cell libfreexl cannot return is skipped, not treated as a failure.
                if (freexl_get_cell_value(h.get(), r, c, &v) != FREEXL_OK) {
                    continue;
                }
                switch (v.type) {
                    // Integers travel as doubles, so every numeric record has the same layout.
                    case FREEXL_CELL_INT:
                        s << quint8(Kind::Number) << quint32(r) << quint16(c)
                          << double(v.value.int_value);
                        break;
                    case FREEXL_CELL_DOUBLE:
                        s << quint8(Kind::Number) << quint32(r) << quint16(c)
                          << v.value.double_value;
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                    // A time of day alone is no date.
                    case FREEXL_CELL_TIME:
                        s << quint8(Kind::Text) << quint32(r) << quint16(c)
                          << QByteArray(v.value.text_value);
                        break;
                    // libfreexl gives dates as text; the caller converts them to day counts.
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                        s << quint8(Kind::Date) << quint32(r) << quint16(c)
                          << QByteArray(v.value.text_value);
                        break;
                    default:
                        break;
                }
            }
        }
        // Formula results come after all plain cells, out of row order, and rely on Sheet::finish
        // below.
        formulas(h.get(), static_cast<unsigned short>(index), path, s);
        return out;
    });
    if (!cells) {
        throw damaged();
    }
    Sheet sheet;
    QDataStream s(*cells);
    // Records are read until the buffer ends; a truncated last record shows only in the status
    // checked after the loop.
    while (!s.atEnd()) {
        quint8 kind = 0;
        quint32 r = 0;
        quint16 c = 0;
        // Number, Serial and Boolean carry a double; any other kind byte is read as UTF-8 bytes.
        s >> kind >> r >> c;
        const int row = static_cast<int>(r);
        if (kind == quint8(Kind::Number) || kind == quint8(Kind::Serial) ||
            kind == quint8(Kind::Boolean)) {
            double value = 0;
            s >> value;
            if (kind == quint8(Kind::Serial)) {
                sheet.addDate(row, c, value);
            } else if (kind == quint8(Kind::Boolean)) {
                sheet.addBoolean(row, c, value != 0);
            } else {
                sheet.addNumber(row, c, value);
            }
            continue;
        }
        QByteArray bytes;
        s >> bytes;
        const QString text = QString::fromUtf8(bytes);
        if (kind == quint8(Kind::Date)) {
            if (const auto serial = SqlDate::serialFromIsoText(text)) {
                sheet.addDate(row, c, *serial);
                continue;
            }
        }
        // A Date whose ISO text SqlDate cannot convert lands here too, kept as text in the pool.
        sheet.addText(row, c, sheet.addString(text));
    }
    if (s.status() != QDataStream::Ok) {
        throw damaged();
    }
    // finish puts the appended formula cells in place before the sheet is returned.
    sheet.finish();
    return sheet;
}
