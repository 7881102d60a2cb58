#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// One payment order (nalog za prenos) for a matrix printer: its fields, and
// the exact bytes that print it on the pre-printed form. L and R are the
// columns where the left and right halves of the form start.
class TNalogVirman {
public:
    QString platilac1, platilac2, platilac3;  // payer: the drawee bank, its place
    QString svrha1, svrha2, svrha3;           // purpose of payment
    QString primalac1, primalac2, primalac3;  // recipient: the firm, address, place
    QString sifraPlacanja;                    // payment code
    QString valuta;                           // currency
    QString iznos;                            // amount as text
    QString racunPlatioca;                    // payer's account
    QString modelZaduzenja, pozivZaduzenja;   // debit model and reference
    QString racunPrimaoca;                    // recipient's account
    QString modelOdobrenja, pozivOdobrenja;   // credit model and reference
    QString mestoPlacanja;                    // place of payment
    QDate datumPlacanja;                      // date of payment
    QDate datumValute;                        // value date
    qint32 stampac = 0;                       // printer index
    qint32 levo = 0;                          // L
    qint32 desno = 0;                         // R

    // The byte stream of the order: Epson ESC/P set-up, the lines with LF
    // only, the form feed. Texts go through code page 850 (see Cp850); codes,
    // amount, accounts and references are sent as they are. A text wider
    // than its room pushes what follows to the right; nothing is cut.
    QByteArray tok() const;

    // The credit reference: the unit's mark when asked, then " spec.br."
    // and the specifikacija's number when asked.
    static QString pozivNaBroj(const QString& oznaka, int brSpecifikacije, bool saOznakom,
                               bool saBrojem);
};
