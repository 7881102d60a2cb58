#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "core/common/Format.h"

class Connection;

// The cheque register's rows as they leave the program (Izvoz::cekovi reads
// them): the cheques of one firm (a firm id of 0 or less: all firms), by due
// date; and the calls of the CSV and XLSX exports by their old names.
namespace IzvozCekova {

// One row of the selection, its texts as the database's UTF-8 bytes (valid
// for the call only).
struct Red {
    QByteArrayView firma;
    QByteArrayView serBr;
    QByteArrayView brRn;
    std::optional<QDate> dospece;  // none for a cheque without a due date
    double iznos = 0;
    bool realizovano = false;
};

QString sqlIzvoza(qint64 idFirme);
// Runs the selection and hands each row over in order.
void zaSvakiRed(Connection& c, qint64 idFirme, const std::function<void(const Red&)>& uradi);
// Throws when a written file is missing or empty.
void proveriFajl(const QString& path, const QString& nema, const QString& prazan);
// BOM, "sep=;", the header, the quoted rows, CR LF after every line
// (CsvWriter), written as the rows are read.
void ExportCSV(Connection& c, qint64 idFirme, const QString& path, const Format::Separators& s);

// The workbook: sheet "Čekovi", text, date ("dd.mm.yyyy.") and number
// ("0.00") cells, and "Izvezeno: " with the time two rows below the data.
void ExportXLSX(Connection& c, qint64 idFirme, const QString& path, const QDateTime& now);

// "cekovi-yyyymmdd-hhnn.csv" and the like.
QString predlozenNaziv(const QString& prefix, const QString& ekstenzija, const QDateTime& now);

}  // namespace IzvozCekova
