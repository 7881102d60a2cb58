#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/common/Format.h"

class Connection;

// Every list the program exports, described once: its columns and a reader
// of its rows. One CSV writer and one XLSX writer serve every list, and one
// table of formats serves the dashboard's menu and orvaks-db. A new list or
// a new format is one entry here. Every file goes through a temporary file
// renamed over the target when whole.
namespace Izvoz {

enum class Vrsta : quint8 {
    Tekst,   // typed by someone: guarded against formulas in CSV
    Datum,   // a date cell ("dd.mm.yyyy."), the text "dd.mm.yyyy." in CSV
    Iznos,   // a number cell ("0.00"), "#,##0.00" in CSV
    Status,  // "Realizovan" or "Nerealizovan"
};

struct Kolona {
    QString naslov;
    Vrsta vrsta;
    // The CSV header's caption where it differs from the workbook's.
    QString naslovCsv = {};
};

// One cell of a row, read for one call.
struct Vrednost {
    QByteArrayView tekst;  // UTF-8
    std::optional<QDate> datum;
    double iznos = 0;
    bool status = false;
};
using Red = std::vector<Vrednost>;

// What the user chose for the export.
struct Parametri {
    qint64 idFirme = -1;  // 0 or less: all firms
    QDate od;             // the returns' period
    QDate do_;
    QString nazivFirme;  // as the dashboard's box shows it (the PDF's label)
    QDateTime vreme;     // the workbook's creation time and "Izvezeno:"
    Format::Separators separatori;
};

struct Lista {
    QString id;    // "cekovi", "vraceni"
    QString list;  // the worksheet's name
    std::vector<Kolona> kolone;
    // Hands the rows over in order, each with a value per column.
    std::function<void(Connection&, const Parametri&, const std::function<void(const Red&)>&)>
        citaj;
};
const Lista& cekovi();
const Lista& vraceni();

// BOM, "sep=;", the header, the quoted rows, CR LF after every line,
// written as the rows are read.
void upisiCsv(Connection& c, const Lista& lista, const Parametri& p, const QString& path);
// The worksheet with a header row, text, date and number cells, and
// "Izvezeno: " with the time two rows below the data; written as the rows
// are read. Every libxlsxwriter answer is checked.
void upisiXlsx(Connection& c, const Lista& lista, const Parametri& p, const QString& path);

// A format of a list: what the save dialog offers and what writes it. The
// texts are in Serbian Latin, as the command line prints them; the window
// shows them in its script (uiIz).
struct Oblik {
    QString id;  // "csv", "xlsx", "pdf"
    QString filter;
    QString ekstenzija;
    QString neuspeh;  // the lead sentence of a failure
    std::function<void(Connection&, const Lista&, const Parametri&, const QString&)> pisi;
};

// An entry of the export menu.
struct Stavka {
    const Lista* lista;
    const Oblik* oblik;
    QString meni;
    QString prefiks;        // of the proposed file name
    QString uspeh;          // the lead sentence of the message when saved
    bool odvojeno = false;  // a separator before it in the menu
};
// In the menu's order.
const std::vector<Stavka>& izvozi();
// The entry of a list in a format; null when there is none.
const Stavka* nadji(const QString& lista, const QString& oblik);

// "cekovi-yyyymmdd-hhnn.csv" and the like.
QString predlozenNaziv(const QString& prefiks, const QString& ekstenzija, const QDateTime& now);

}  // namespace Izvoz
