/*
 * Chooses the reader from the file's first 96 bytes rather than its name. An OpenDocument zip is
 * refused with advice to save it as XLSX, and any other zip goes to XlsxReader. A file with the
 * eight signature bytes goes to XlsReader, and anything else throws Error.
 */
#include "core/spreadsheet/WorkbookReader.h"

#include <QFile>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/spreadsheet/XlsReader.h"
#include "core/spreadsheet/XlsxReader.h"

std::unique_ptr<WorkbookReader> WorkbookReader::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(ui("Excel fajl nije moguće otvoriti: ") + file.errorString());
    }
    // 96 bytes hold the 30-byte zip entry header plus the stored entry name and media type; a
    // shorter file just fails each test below.
    const QByteArray start = file.read(96);
    file.close();
    // An OpenDocument file is a zip too; its first entry, stored as it is,
    // names its kind.
    if (start.startsWith("PK\x03\x04") &&
        start.mid(30).startsWith("mimetypeapplication/vnd.oasis.opendocument.")) {
        throw Error(ui("Izabrana datoteka je OpenDocument tabela (ODS); uvoz čita Excel radne "
                       "sveske (XLSX ili XLS). Sačuvajte je kao XLSX (u LibreOffice-u: „Sačuvaj "
                       "kao“, vrsta „Excel 2007-365“) i izaberite tu datoteku."));
    }
    if (start.startsWith("PK\x03\x04") || start.startsWith("PK\x05\x06")) {
        return std::make_unique<XlsxReader>(path);
    }
    if (start.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) {
        return std::make_unique<XlsReader>(path);
    }
    throw Error(ui("Izabrana datoteka nije Excel radna sveska (XLSX ili XLS)."));
}
