#include "core/exchange/IzvozCekova.h"

#include <xlsxwriter.h>

#include <QFileInfo>

#include "core/common/Error.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/exchange/CsvWriter.h"
#include "core/exchange/XlsxBook.h"

namespace IzvozCekova {

namespace {

// libxlsxwriter wants the terminating NUL, which SQLite's texts carry.
const char* cString(QByteArrayView text) {
    return text.isNull() ? "" : text.data();
}

}  // namespace

void proveriFajl(const QString& path, const QString& nema, const QString& prazan) {
    const QFileInfo info(path);
    if (!info.exists()) {
        throw Error(nema);
    }
    if (info.size() == 0) {
        throw Error(prazan);
    }
}

QString sqlIzvoza(qint64 idFirme) {
    QString sql = QStringLiteral(
        "select coalesce(f.naziv,'') as firma,c.ser_br,c.br_rn,c.d_dospeca,c.iznos,c.realizovano "
        "from cekovi c left join firme f on f.id=c.id_firme");
    if (idFirme > 0) {
        sql += QStringLiteral(" where c.id_firme=") + QString::number(idFirme);
    }
    return sql + QStringLiteral(" order by c.d_dospeca,c.id");
}

void zaSvakiRed(Connection& c, qint64 idFirme, const std::function<void(const Red&)>& uradi) {
    Query q(c);
    q.setSql(sqlIzvoza(idFirme));
    Red r;
    for (q.open(); !q.eof(); q.next()) {
        r.firma = q.asUtf8(0);
        r.serBr = q.asUtf8(1);
        r.brRn = q.asUtf8(2);
        r.dospece = q.isNull(3) ? std::nullopt : std::optional<QDate>(q.asDate(3));
        r.iznos = q.asDouble(4);
        r.realizovano = q.asFlag(5);
        uradi(r);
    }
}

QByteArrayView status(bool realizovano) {
    return realizovano ? QByteArrayView("Realizovan") : QByteArrayView("Nerealizovan");
}

void ExportCSV(Connection& c, qint64 idFirme, const QString& path, const Format::Separators& s) {
    CsvWriter csv(path);
    csv.header({QStringLiteral("Firma"), QStringLiteral("Serijski broj"),
                QStringLiteral("Broj računa"), QStringLiteral("Datum dospeća"),
                QStringLiteral("Iznos"), QStringLiteral("Status")});
    zaSvakiRed(c, idFirme, [&csv, &s](const Red& r) {
        csv.text(r.firma);
        csv.text(r.serBr);
        csv.text(r.brRn);
        csv.field(r.dospece ? Format::datum(*r.dospece).toLatin1() : QByteArray());
        csv.field(Format::iznos(r.iznos, s).toUtf8());
        csv.field(status(r.realizovano));
        csv.endRow();
    });
    csv.finish();
    proveriFajl(path, QStringLiteral("CSV fajl nije kreiran."),
                QStringLiteral("CSV fajl je prazan."));
}

void ExportXLSX(Connection& c, qint64 idFirme, const QString& path, const QDateTime& now) {
    // Rows go to the file as they are written: a large register does not
    // sit in memory. The creation time is the export's own, not the clock's
    // at writing: the same export gives the same bytes (from the window or
    // the command line).
    XlsxBook book(path, true, now);
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "Čekovi");
    lxw_format* datum = book.numberFormat("dd.mm.yyyy.");
    lxw_format* broj = book.numberFormat("0.00");
    const char* const naslovi[] = {"Firma",         "Serijski broj", "Broj računa",
                                   "Datum dospeća", "Iznos (RSD)",   "Status"};
    for (lxw_col_t col = 0; col < 6; ++col) {
        worksheet_write_string(sheet, 0, col, naslovi[col], nullptr);
    }
    lxw_row_t row = 1;
    zaSvakiRed(c, idFirme, [&](const Red& r) {
        worksheet_write_string(sheet, row, 0, cString(r.firma), nullptr);
        worksheet_write_string(sheet, row, 1, cString(r.serBr), nullptr);
        worksheet_write_string(sheet, row, 2, cString(r.brRn), nullptr);
        if (r.dospece) {
            worksheet_write_number(sheet, row, 3, SqlDate::serialFromDate(*r.dospece), datum);
        }
        worksheet_write_number(sheet, row, 4, r.iznos, broj);
        worksheet_write_string(sheet, row, 5, status(r.realizovano).data(), nullptr);
        ++row;
    });
    const QByteArray izvezeno = (QStringLiteral("Izvezeno: ") + Format::datumVreme(now)).toUtf8();
    worksheet_write_string(sheet, row + 1, 0, izvezeno.constData(), nullptr);
    book.finish();
    proveriFajl(path, QStringLiteral("XLSX fajl nije kreiran."),
                QStringLiteral("XLSX fajl je prazan."));
}

QString predlozenNaziv(const QString& prefix, const QString& ekstenzija, const QDateTime& now) {
    return prefix + Format::pecatMinuta(now) + QLatin1Char('.') + ekstenzija;
}

}  // namespace IzvozCekova
