#pragma once

#include <QString>
#include <vector>

// One data row of an import workbook: what was read, what it was found to
// be, and why it cannot be imported (Greska empty when it can).
struct TUvozRed {
    QString Firma;
    QString Jedinica;
    QString Banka;
    QString SerBr;
    QString BrRn;
    QString Greska;
    qint64 IdFirme = 0;
    qint64 IdRadnje = 0;
    qint64 IdBanke = 0;
    // Days since 30 December 1899, a fraction being the time of day. A date
    // or amount that could not be read is NaN (the row carries the error).
    double DPrijema = 0;
    double DDospeca = 0;
    double Iznos = 0;
    bool Realizovano = false;
    // "Broj rata": a series of this many monthly cheques of the row's
    // amount, serials counting up from the row's; 1 is one cheque.
    int BrojRata = 1;
    // The row's zero-based index in the worksheet.
    int RedUListu = 0;
};

using TUvozRedovi = std::vector<TUvozRed>;
