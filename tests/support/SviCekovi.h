#pragma once

#include <QDate>

#include "core/cheques/Cekovi.h"
#include "core/cheques/ListaCekova.h"
#include "core/cheques/StraneCekova.h"

// The cheque list's filter that lets every cheque with its dates through.
inline Cekovi::Filter sviCekovi() {
    Cekovi::Filter f;
    f.samoNerealizovani = false;
    f.dpOD = f.ddOD = QDate(1900, 1, 1);
    f.dpDO = f.ddDO = QDate(9999, 12, 31);
    return f;
}

// The marks the list shows beside its rows, every page read.
inline StraneCekova::Oznake oznakeListe(Connection& c) {
    StraneCekova strane(sviCekovi());
    ListaCekova lista;
    StraneCekova::Oznake oznake;
    strane.ucitaj(c, lista, 0, 1, {}, oznake);
    return oznake;
}
