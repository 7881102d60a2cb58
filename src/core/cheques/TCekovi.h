#pragma once

#include <QString>

// One cheque as a list row holds it. Dates are day counts since 30 December
// 1899 (see SqlDate).
struct TCekovi {
    double d_realizacije = 0;
    double d_prijema = 0;
    double d_dospeca = 0;
    double iznos = 0;
    QString ser_br;
    QString firma;
    QString oznaka;
    QString br_rn;
    qint64 id = 0;
    qint64 id_firme = 0;
    qint64 id_spec = 0;
    qint64 id_radnje = -1;
    qint64 id_banke = 0;
    bool realizovano = false;
    // The entry's key, made before it is first sent and kept for a retry:
    // the register holds a key once (empty: none yet).
    QString kljuc;
};
