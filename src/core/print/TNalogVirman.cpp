#include "core/print/TNalogVirman.h"

#include "core/print/Cp850.h"

namespace {

// S(n): n blanks, none when n is not above 0.
QByteArray S(int n) {
    return n > 0 ? QByteArray(n, ' ') : QByteArray();
}

// W(x): the columns a text takes as printed.
int W(const QString& text) {
    return static_cast<int>(Cp850::readable(text).size());
}

QByteArray T(const QString& text) {
    return Cp850::encode(text);
}

// Codes, the amount, the accounts and the payment reference are ASCII as a
// rule and go out as they are; a unit mark with a Serbian letter ("Š1")
// is written as the texts are, never as UTF-8 bytes the printer cannot show.
QByteArray raw(const QString& text) {
    return Cp850::encode(text);
}

QByteArray date(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yy.")).toLatin1();
}

}  // namespace

QByteArray TNalogVirman::tok() const {
    const int L = levo;
    const int R = desno;
    const char LF = '\n';
    QByteArray b;
    b += QByteArray("\x1B\x40", 2);
    b += QByteArray("\x1B\x43\x00\x04", 4);
    b += QByteArray("\x1B\x6C\x01", 3);
    b += LF + S(L) + T(platilac1);
    b += LF + S(L) + T(platilac2) + S(R + 43 - W(platilac2)) + raw(sifraPlacanja) +
         S(7 - W(sifraPlacanja)) + raw(valuta) + S(8 - W(valuta)) + '=' + raw(iznos);
    b += LF + S(L) + T(platilac3);
    b += LF;
    b += LF + S(R + 50) + raw(racunPlatioca);
    b += LF + S(L) + T(svrha1);
    b += LF + S(L) + T(svrha2);
    b += LF + S(L) + T(svrha3) + S(R + 43 - W(svrha3)) + raw(modelZaduzenja) +
         S(7 - W(modelZaduzenja)) + raw(pozivZaduzenja);
    b += LF;
    b += LF;
    b += LF + S(L) + T(primalac1) + S(R + 50 - W(primalac1)) + raw(racunPrimaoca);
    b += LF + S(L) + T(primalac2);
    b += LF + S(L) + T(primalac3);
    b += LF + S(R + 43) + raw(modelOdobrenja) + S(7 - W(modelOdobrenja)) + raw(pozivOdobrenja);
    b += LF;
    b += LF;
    b += LF + S(R + 16) + T(mestoPlacanja) + ',' + date(datumPlacanja) + S(10);
    if (datumValute > QDate(2000, 1, 1)) {
        b += date(datumValute);
    }
    b += '\x0C';
    return b;
}

QString TNalogVirman::pozivNaBroj(const QString& oznaka, int brSpecifikacije, bool saOznakom,
                                  bool saBrojem) {
    QString poziv;
    if (saOznakom) {
        poziv += oznaka;
    }
    if (saBrojem) {
        poziv += QStringLiteral(" spec.br.") + QString::number(brSpecifikacije);
    }
    return poziv;
}
