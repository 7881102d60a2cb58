#include "core/spreadsheet/XlsReader.h"

#include <freexl.h>

#include <QFile>
#include <QFileInfo>

#include "core/common/Error.h"
#include "core/data/SqlDate.h"

namespace {

Error encrypted() {
    return Error(QStringLiteral(
        "Excel fajl je zaštićen lozinkom. Sačuvajte ga bez lozinke pa ponovite uvoz."));
}

// An encrypted XLSX is a compound file holding the stream "EncryptedPackage"
// among the first entries of its directory.
bool isEncryptedPackage(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray header = f.read(76);
    if (header.size() < 76) {
        return false;
    }
    const auto u16 = [&header](int at) {
        return static_cast<unsigned>(static_cast<unsigned char>(header[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(header[at + 1])) << 8;
    };
    const unsigned shift = u16(30);
    const quint64 directory = u16(48) | static_cast<quint64>(u16(50)) << 16;
    if (shift < 9 || shift > 12 || !f.seek(static_cast<qint64>((directory + 1) << shift))) {
        return false;
    }
    const QByteArray name("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    return f.read(qint64{1} << shift).contains(name);
}

}  // namespace

XlsReader::XlsReader(const QString& path) {
    if (QFileInfo(path).size() > sizeLimit) {
        throw Error(QStringLiteral("Excel fajl je prevelik za uvoz: prelazi %1 MB.")
                        .arg(sizeLimit / (1024 * 1024)));
    }
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle_);
    if (rc != FREEXL_OK) {
        if (isEncryptedPackage(path)) {
            throw encrypted();
        }
        throw Error(QStringLiteral("Excel fajl je oštećen i ne može se pročitati (XLS, greška %1).")
                        .arg(rc));
    }
    unsigned value = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK &&
        value == FREEXL_BIFF_OBFUSCATED) {
        throw encrypted();
    }
    freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets_);
}

XlsReader::~XlsReader() {
    if (handle_) {
        freexl_close(handle_);
    }
}

int XlsReader::sheetCount() const {
    return static_cast<int>(sheets_);
}

Sheet XlsReader::readSheet(int index) {
    if (index < 0 || index >= sheetCount() ||
        freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK) {
        throw Error(QStringLiteral("Radni list ne postoji."));
    }
    unsigned rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) {
        throw Error(QStringLiteral("Excel fajl je oštećen i ne može se pročitati (XLS)."));
    }
    Sheet sheet;
    // The dimensions are counts, not last indexes.
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle_, r, c, &v) != FREEXL_OK) {
                continue;
            }
            const int row = static_cast<int>(r);
            switch (v.type) {
                case FREEXL_CELL_INT:
                    sheet.addNumber(row, c, v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    sheet.addNumber(row, c, v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    sheet.addText(row, c, sheet.addString(QString::fromUtf8(v.value.text_value)));
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME: {
                    const QString text = QString::fromUtf8(v.value.text_value);
                    if (const auto serial = SqlDate::serialFromIsoText(text)) {
                        sheet.addDate(row, c, *serial);
                    } else {
                        sheet.addText(row, c, sheet.addString(text));
                    }
                    break;
                }
                case FREEXL_CELL_TIME:
                    // A time of day alone is no date.
                    sheet.addText(row, c, sheet.addString(QString::fromUtf8(v.value.text_value)));
                    break;
                default:
                    break;
            }
        }
    }
    sheet.finish();
    return sheet;
}
