#include "core/exchange/IzvozVracenih.h"

#include <xlsxwriter.h>

#include <array>

#include "core/common/Error.h"
#include "core/common/ReplacingFile.h"
#include "core/data/SqlDate.h"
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
    QByteArray text("\xEF\xBB\xBF");
    text += "sep=;\r\n";
    for (std::size_t i = 0; i < naslovi.size(); ++i) {
        text += naslovi[i];
        text += i + 1 < naslovi.size() ? ";" : "\r\n";
    }
    for (const VraceniCekovi::Red& r : VraceniCekovi::lista(c, idFirme, od, do_)) {
        const QString polja[] = {
            r.firma,          r.oznaka,        r.serBr,  r.brRn,     Format::iznos(r.iznos, s),
            datum(r.dospece), datum(r.vracen), r.razlog, r.napomena, r.izmirenje,
            datum(r.izmiren)};
        // The amount (4) and the dates (5, 6, 10) are no texts.
        for (std::size_t i = 0; i < std::size(polja); ++i) {
            if (i > 0) {
                text += ';';
            }
            if (i == 4 || i == 5 || i == 6 || i == 10) {
                IzvozCekova::dodajPolje(text, polja[i].toUtf8());
            } else {
                IzvozCekova::dodajTekst(text, polja[i].toUtf8());
            }
        }
        text += "\r\n";
    }
    ReplacingFile file(path);
    file.write(text);
    file.replaceTarget();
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
