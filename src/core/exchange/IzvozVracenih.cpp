#include "core/exchange/IzvozVracenih.h"

#include <xlsxwriter.h>

#include <array>

#include "core/common/Error.h"
#include "core/data/SqlDate.h"
#include "core/exchange/CsvWriter.h"
#include "core/exchange/IzvozCekova.h"
#include "core/exchange/XlsxBook.h"
#include "core/returns/VraceniCekovi.h"

namespace IzvozVracenih {

namespace {

constexpr std::array<const char*, 11> naslovi{
    "Firma",          "Oznaka", "Serijski broj", "Broj računa", "Iznos (RSD)",    "Datum dospeća",
    "Datum vraćanja", "Razlog", "Napomena",      "Izmirenje",   "Datum izmirenja"};

QString datum(const QDate& d) {
    return d.isValid() ? Format::datum(d) : QString();
}

}  // namespace

void ExportCSV(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_,
               const QString& path, const Format::Separators& s) {
    CsvWriter csv(path);
    QStringList captions;
    for (const char* naslov : naslovi) {
        captions << QString::fromUtf8(naslov);
    }
    csv.header(captions);
    for (const VraceniCekovi::Red& r : VraceniCekovi::lista(c, idFirme, od, do_)) {
        csv.text(r.firma.toUtf8());
        csv.text(r.oznaka.toUtf8());
        csv.text(r.serBr.toUtf8());
        csv.text(r.brRn.toUtf8());
        csv.field(Format::iznos(r.iznos, s).toUtf8());
        csv.field(datum(r.dospece).toUtf8());
        csv.field(datum(r.vracen).toUtf8());
        csv.text(r.razlog.toUtf8());
        csv.text(r.napomena.toUtf8());
        csv.text(r.izmirenje.toUtf8());
        csv.field(datum(r.izmiren).toUtf8());
        csv.endRow();
    }
    csv.finish();
    IzvozCekova::proveriFajl(path, QStringLiteral("CSV fajl nije kreiran."),
                             QStringLiteral("CSV fajl je prazan."));
}

void ExportXLSX(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_,
                const QString& path, const QDateTime& now) {
    const std::vector<VraceniCekovi::Red> redovi = VraceniCekovi::lista(c, idFirme, od, do_);
    XlsxBook book(path, false, now);
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "Vraćeni čekovi");
    lxw_format* datumCelija = book.numberFormat("dd.mm.yyyy.");
    lxw_format* broj = book.numberFormat("0.00");
    for (lxw_col_t col = 0; col < naslovi.size(); ++col) {
        worksheet_write_string(sheet, 0, col, naslovi[col], nullptr);
    }
    const auto tekst = [sheet](lxw_row_t row, lxw_col_t col, const QString& value) {
        worksheet_write_string(sheet, row, col, value.toUtf8().constData(), nullptr);
    };
    const auto dan = [sheet, datumCelija](lxw_row_t row, lxw_col_t col, const QDate& value) {
        if (value.isValid()) {
            worksheet_write_number(sheet, row, col, SqlDate::serialFromDate(value), datumCelija);
        }
    };
    lxw_row_t row = 1;
    for (const VraceniCekovi::Red& r : redovi) {
        tekst(row, 0, r.firma);
        tekst(row, 1, r.oznaka);
        tekst(row, 2, r.serBr);
        tekst(row, 3, r.brRn);
        worksheet_write_number(sheet, row, 4, r.iznos, broj);
        dan(row, 5, r.dospece);
        dan(row, 6, r.vracen);
        tekst(row, 7, r.razlog);
        tekst(row, 8, r.napomena);
        tekst(row, 9, r.izmirenje);
        dan(row, 10, r.izmiren);
        ++row;
    }
    tekst(row + 1, 0, QStringLiteral("Izvezeno: ") + Format::datumVreme(now));
    book.finish();
    IzvozCekova::proveriFajl(path, QStringLiteral("XLSX fajl nije kreiran."),
                             QStringLiteral("XLSX fajl je prazan."));
}

}  // namespace IzvozVracenih
