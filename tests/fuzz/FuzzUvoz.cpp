// The import's reading of cell texts: rows split at newlines and cells at
// tabs become a worksheet; its header map, row checks, amounts, dates and
// realised texts run over a small register. Nothing may crash; a missing
// column ends with an Error.
#include <QByteArray>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "core/common/Error.h"
#include "core/data/Connection.h"
#include "core/data/Schema.h"
#include "core/exchange/UvozCekova.h"
#include "core/spreadsheet/Sheet.h"

namespace {

Connection& registar() {
    // Made before the connection, so removed (with the register) after it
    // closes: every run left a register in the temporary folder.
    static QTemporaryDir dir;
    static Connection c;
    static const bool ready = [] {
        const QString path = dir.filePath(QStringLiteral("registar.db"));
        Schema::createDatabase(path, true, [](const QString& temp) {
            Connection w;
            w.setDatabaseName(temp);
            w.execDirect(QStringLiteral(
                "insert into firme (id, naziv) values (1, 'Market Čubura');"
                "insert into banke (id, naziv) values (1, 'Banka');"
                "insert into radnje (id, id_firme, oznaka) values (1, 1, 'P1');"
                "insert into cekovi (id_firme, ser_br) values (1, 'A1'); COMMIT; BEGIN"));
        });
        c.setDatabaseName(path);
        return true;
    }();
    (void)ready;
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Sheet sheet;
    int row = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        int col = 0;
        for (const QStringView cell : line.split(u'\t')) {
            if (!cell.isEmpty() && col < 64) {
                bool number = false;
                const double v = cell.toDouble(&number);
                if (number && cell.startsWith(u'#')) {
                    sheet.addDate(row, col, v);
                } else if (number) {
                    sheet.addNumber(row, col, v);
                } else {
                    sheet.addText(row, col, sheet.addString(cell.toString()));
                }
                UvozCekova::NormalizujNaslov(cell.toString());
                UvozCekova::procitajIznosCelije(cell.toString());
                UvozCekova::procitajRealizovano(cell.toString());
            }
            ++col;
        }
        if (++row > 256) {
            break;
        }
    }
    sheet.finish();
    for (int r = 0; r <= sheet.lastRow(); ++r) {
        for (int c = 0; c <= sheet.lastColumn() && c < 64; ++c) {
            UvozCekova::CitajDatum(sheet, r, c);
        }
    }
    try {
        const TUvozRedovi redovi = UvozCekova::UcitajList(registar(), sheet);
        if (UvozCekova::brojGresaka(redovi) > static_cast<int>(redovi.size())) {
            std::abort();
        }
        UvozCekova::statusLinija(redovi);
    } catch (const Error&) {
    }
    return 0;
}
