/*
 * Describes the cheque list and the returned cheque list as column tables, each with a reader of
 * its rows, and writes any list as CSV or XLSX by walking its columns for every row the reader
 * hands over. The reader fills one reused Red whose text cells are views, valid only during the
 * callback, so the writers consume each row at once. A format pairs an id and dialog texts with a
 * writer. izvozi joins lists and formats into the menu, and nadji looks an entry up by the two
 * ids.
 */
#include "core/exchange/Izvoz.h"

#include <xlsxwriter.h>

#include <cctype>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/SqlDate.h"
#include "core/exchange/CsvWriter.h"
#include "core/exchange/IzvozCekova.h"
#include "core/exchange/PdfIzvoz.h"
#include "core/exchange/XlsxBook.h"
#include "core/returns/VraceniCekovi.h"

namespace Izvoz {

namespace {

// The Status column's text in both CSV and XLSX; the views point at literals, so they outlive any
// row.
QByteArrayView status(bool realizovano) {
    return realizovano ? QByteArrayView("Realizovan") : QByteArrayView("Nerealizovan");
}

void check(lxw_error error) {
    XlsxBook::check(error);
}

// libxlsxwriter wants the terminating NUL, which SQLite's texts carry and
// QByteArray keeps.
const char* cString(QByteArrayView text) {
    return text.isNull() ? "" : text.data();
}

// In a workbook's text "_xHHHH_" stands for the character HHHH (a reader
// shows "_x000D_" as a line break; LibreOffice takes fewer digits too). The
// underscore that starts such a run in a text is written "_x005F_", so every
// reader shows the text as it is. Most texts need nothing and are passed on
// as they are.
const char* xlsxText(QByteArrayView text, QByteArray& buffer) {
    // A run needs "_x", one to four hex digits and a closing underscore: "_x1F_" starts one, but
    // "_x12345_" does not, because the fifth digit stops the scan before an underscore is found.
    const auto startsRun = [&text](qsizetype p) {
        if (p + 2 >= text.size() || text[p] != '_' || text[p + 1] != 'x') {
            return false;
        }
        qsizetype k = p + 2;
        while (k < text.size() && k < p + 6 && std::isxdigit(static_cast<unsigned char>(text[k]))) {
            ++k;
        }
        return k > p + 2 && k < text.size() && text[k] == '_';
    };
    // Without "_x" no run can start, so the text goes out without a copy.
    if (!text.contains("_x")) {
        return cString(text);
    }
    buffer.clear();
    // Only the run's underscore is replaced, and the rest is copied by later steps, so "_x1F_"
    // becomes "_x005F_x1F_".
    for (qsizetype p = 0; p < text.size(); ++p) {
        if (startsRun(p)) {
            buffer += "_x005F_";
        } else {
            buffer += text[p];
        }
    }
    // The pointer stays valid until buffer is next cleared, which happens at the next text cell
    // that needs escaping.
    return buffer.constData();
}

}  // namespace

const Lista& cekovi() {
    static const Lista lista{
        QStringLiteral("cekovi"),
        QStringLiteral(PODATAK("Čekovi")),
        {{QStringLiteral(PODATAK("Firma")), Vrsta::Tekst},
         {QStringLiteral(PODATAK("Serijski broj")), Vrsta::Tekst},
         {QStringLiteral(PODATAK("Broj računa")), Vrsta::Tekst},
         {QStringLiteral(PODATAK("Datum dospeća")), Vrsta::Datum},
         {QStringLiteral(PODATAK("Iznos (RSD)")), Vrsta::Iznos, QStringLiteral(PODATAK("Iznos"))},
         {QStringLiteral(PODATAK("Status")), Vrsta::Status}},
        [](Connection& c, const Parametri& p, const std::function<void(const Red&)>& uradi) {
            // One row object serves every call: each cell is overwritten before uradi sees it, and
            // its texts view the query's current row.
            Red red(6);
            IzvozCekova::zaSvakiRed(c, p.idFirme, [&red, &uradi](const IzvozCekova::Red& r) {
                red[0].tekst = r.firma;
                red[1].tekst = r.serBr;
                red[2].tekst = r.brRn;
                red[3].datum = r.dospece;
                red[4].iznos = r.iznos;
                red[5].status = r.realizovano;
                uradi(red);
            });
        }};
    return lista;
}

const Lista& vraceni() {
    static const Lista lista{
        QStringLiteral("vraceni"),
        QStringLiteral(PODATAK("Vraćeni čekovi")),
        {{QStringLiteral(PODATAK("Firma")), Vrsta::Tekst},
         {QStringLiteral(PODATAK("Oznaka")), Vrsta::Tekst},
         {QStringLiteral(PODATAK("Serijski broj")), Vrsta::Tekst},
         {QStringLiteral(PODATAK("Broj računa")), Vrsta::Tekst},
         {QStringLiteral(PODATAK("Iznos (RSD)")), Vrsta::Iznos},
         {QStringLiteral(PODATAK("Datum dospeća")), Vrsta::Datum},
         {QStringLiteral(PODATAK("Datum vraćanja")), Vrsta::Datum},
         {QStringLiteral(PODATAK("Razlog")), Vrsta::Tekst},
         {QStringLiteral(PODATAK("Napomena")), Vrsta::Tekst},
         {QStringLiteral(PODATAK("Izmirenje")), Vrsta::Tekst},
         {QStringLiteral(PODATAK("Datum izmirenja")), Vrsta::Datum}},
        [](Connection& c, const Parametri& p, const std::function<void(const Red&)>& uradi) {
            // A date that is not valid becomes no date, so both writers leave that cell empty.
            const auto dan = [](const QDate& d) {
                return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
            };
            Red red(11);
            for (const VraceniCekovi::Red& r : VraceniCekovi::lista(c, p.idFirme, p.od, p.do_)) {
                // The UTF-8 copies must live until uradi returns, because red's text cells are
                // views into them; they are made anew for each row.
                const QByteArray tekstovi[] = {
                    r.firma.toUtf8(),  r.oznaka.toUtf8(),   r.serBr.toUtf8(),    r.brRn.toUtf8(),
                    r.razlog.toUtf8(), r.napomena.toUtf8(), r.izmirenje.toUtf8()};
                red[0].tekst = tekstovi[0];
                red[1].tekst = tekstovi[1];
                red[2].tekst = tekstovi[2];
                red[3].tekst = tekstovi[3];
                red[4].iznos = r.iznos;
                red[5].datum = dan(r.dospece);
                red[6].datum = dan(r.vracen);
                red[7].tekst = tekstovi[4];
                red[8].tekst = tekstovi[5];
                red[9].tekst = tekstovi[6];
                red[10].datum = dan(r.izmiren);
                uradi(red);
            }
        }};
    return lista;
}

void upisiCsv(Connection& c, const Lista& lista, const Parametri& p, const QString& path) {
    CsvWriter csv(path);
    QStringList captions;
    for (const Kolona& k : lista.kolone) {
        // An empty naslovCsv falls back to the workbook caption. For cheques the amount column
        // reads "Iznos" in CSV and "Iznos (RSD)" in the workbook.
        captions << (k.naslovCsv.isEmpty() ? k.naslov : k.naslovCsv);
    }
    csv.header(captions);
    lista.citaj(c, p, [&](const Red& red) {
        // red holds one cell per column in column order, so a reader must fill as many cells as
        // the list has columns.
        for (std::size_t i = 0; i < lista.kolone.size(); ++i) {
            const Vrednost& v = red[i];
            switch (lista.kolone[i].vrsta) {
                case Vrsta::Tekst:
                    csv.text(v.tekst);
                    break;
                case Vrsta::Datum:
                    // No date still writes a field (two quotes), which keeps the columns aligned.
                    csv.field(v.datum ? Format::datum(*v.datum).toLatin1() : QByteArray());
                    break;
                case Vrsta::Iznos:
                    // The amount goes out as text with the user's separators; the workbook stores
                    // it as a number instead.
                    csv.field(Format::iznos(v.iznos, p.separatori).toUtf8());
                    break;
                case Vrsta::Status:
                    csv.field(status(v.status));
                    break;
            }
        }
        csv.endRow();
    });
    // finish writes the last buffer and puts the file in place, and only after that can its size
    // be checked.
    csv.finish();
    IzvozCekova::proveriFajl(path, ui("CSV fajl nije kreiran."), ui("CSV fajl je prazan."));
}

void upisiXlsx(Connection& c, const Lista& lista, const Parametri& p, const QString& path) {
    // Rows go to the file as they are written: a large register does not
    // sit in memory. The creation time is the export's own, not the clock's
    // at writing: the same export gives the same bytes (from the window or
    // the command line).
    XlsxBook book(path, true, p.vreme);
    const QByteArray ime = lista.list.toUtf8();
    // libxlsxwriter gives null when it cannot add the sheet; that becomes an error naming the
    // sheet.
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), ime.constData());
    if (!sheet) {
        throw Error(ui("Radni list „%1“ nije moguće napraviti.").arg(lista.list));
    }
    // Each format is made once and shared by every cell of its kind.
    lxw_format* datum = book.numberFormat("dd.mm.yyyy.");
    lxw_format* broj = book.numberFormat("0.00");
    for (std::size_t i = 0; i < lista.kolone.size(); ++i) {
        // Row 0 holds the workbook captions (naslov, never naslovCsv).
        check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i),
                                     lista.kolone[i].naslov.toUtf8().constData(), nullptr));
    }
    // Data starts on row 1, and row always points at the next row to write.
    lxw_row_t row = 1;
    // One escape buffer serves the whole sheet; xlsxText points into it only until the next text
    // cell.
    QByteArray escaped;
    lista.citaj(c, p, [&](const Red& red) {
        for (std::size_t i = 0; i < lista.kolone.size(); ++i) {
            const Vrednost& v = red[i];
            const auto col = static_cast<lxw_col_t>(i);
            switch (lista.kolone[i].vrsta) {
                case Vrsta::Tekst:
                    // A text cell, never a formula, whatever it starts with.
                    check(worksheet_write_string(sheet, row, col, xlsxText(v.tekst, escaped),
                                                 nullptr));
                    break;
                case Vrsta::Datum:
                    // A cell without a date is not written at all, so it stays blank. A date goes
                    // in as its serial day number with the date format, so the spreadsheet can
                    // sort it and compute with it.
                    if (v.datum) {
                        check(worksheet_write_number(sheet, row, col,
                                                     SqlDate::serialFromDate(*v.datum), datum));
                    }
                    break;
                case Vrsta::Iznos:
                    check(worksheet_write_number(sheet, row, col, v.iznos, broj));
                    break;
                case Vrsta::Status:
                    check(
                        worksheet_write_string(sheet, row, col, status(v.status).data(), nullptr));
                    break;
            }
        }
        ++row;
    });
    // After the loop, row is one past the last data row, so row + 1 leaves one empty row. With
    // data on rows 1 to 3, the line lands on row 5.
    const QByteArray izvezeno =
        (QStringLiteral("Izvezeno: ") + Format::datumVreme(p.vreme)).toUtf8();
    check(worksheet_write_string(sheet, row + 1, 0, izvezeno.constData(), nullptr));
    // The workbook is closed first; the size check only makes sense on the finished file.
    book.finish();
    IzvozCekova::proveriFajl(path, ui("XLSX fajl nije kreiran."), ui("XLSX fajl je prazan."));
}

namespace {

// Formats live in function statics, so the menu table's pointers to them stay valid for the whole
// run.
const Oblik& csv() {
    static const Oblik o{QStringLiteral("csv"), QStringLiteral(UI_TEKST("CSV za Excel (*.csv)")),
                         QStringLiteral("csv"),
                         QStringLiteral(UI_TEKST("CSV fajl nije moguće sačuvati:")), &upisiCsv};
    return o;
}

const Oblik& xlsx() {
    static const Oblik o{QStringLiteral("xlsx"),
                         QStringLiteral(UI_TEKST("Excel radna sveska (*.xlsx)")),
                         QStringLiteral("xlsx"),
                         QStringLiteral(UI_TEKST("XLSX fajl nije moguće sačuvati:")), &upisiXlsx};
    return o;
}

// The PDF list is the cheque list's own layout (PdfIzvoz), not a writer of
// any list.
const Oblik& pdf() {
    static const Oblik o{QStringLiteral("pdf"), QStringLiteral(UI_TEKST("PDF dokument (*.pdf)")),
                         QStringLiteral("pdf"),
                         QStringLiteral(UI_TEKST("PDF fajl nije moguće sačuvati:")),
                         [](Connection& c, const Lista&, const Parametri& p, const QString& path) {
                             // The Lista argument is ignored: the PDF always shows the cheques of
                             // p.idFirme, labelled with p.nazivFirme.
                             PdfIzvoz::ExportPDF(c, p.idFirme, p.nazivFirme, path, p.separatori);
                         }};
    return o;
}

}  // namespace

const std::vector<Stavka>& izvozi() {
    // Each entry pairs one of the static lists with one of the static formats, and several entries
    // share the same objects. Only the fourth entry has a separator before it in the menu.
    static const std::vector<Stavka> stavke{
        {&cekovi(), &xlsx(), QStringLiteral(UI_TEKST("Izvoz u Excel")), QStringLiteral("cekovi-"),
         QStringLiteral(UI_TEKST("Excel fajl je sačuvan u:"))},
        {&cekovi(), &csv(), QStringLiteral(UI_TEKST("Izvoz u CSV")), QStringLiteral("cekovi-"),
         QStringLiteral(UI_TEKST("Lista čekova je sačuvana u:"))},
        {&cekovi(), &pdf(), QStringLiteral(UI_TEKST("Izvoz u PDF")),
         QStringLiteral("pregled-cekova-"), QStringLiteral(UI_TEKST("PDF pregled je sačuvan u:"))},
        {&vraceni(), &csv(), QStringLiteral(UI_TEKST("Vraćeni čekovi u CSV")),
         QStringLiteral("vraceni-cekovi-"),
         QStringLiteral(UI_TEKST("Lista vraćenih čekova je sačuvana u:")), true},
        {&vraceni(), &xlsx(), QStringLiteral(UI_TEKST("Vraćeni čekovi u Excel")),
         QStringLiteral("vraceni-cekovi-"), QStringLiteral(UI_TEKST("Excel fajl je sačuvan u:"))},
    };
    return stavke;
}

const Stavka* nadji(const QString& lista, const QString& oblik) {
    // A linear search in menu order where the first match wins. A pair with no entry, such as
    // returns as PDF, gives null.
    for (const Stavka& s : izvozi()) {
        if (s.lista->id == lista && s.oblik->id == oblik) {
            return &s;
        }
    }
    return nullptr;
}

QString predlozenNaziv(const QString& prefiks, const QString& ekstenzija, const QDateTime& now) {
    // The extension is passed without its dot; the dot is added here.
    return prefiks + Format::pecatMinuta(now) + QLatin1Char('.') + ekstenzija;
}

}  // namespace Izvoz
