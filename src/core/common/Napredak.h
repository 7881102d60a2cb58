#pragma once

#include <QString>

#include "core/common/Error.h"

// How far a long job is, told to whoever shows it. A job that may be stopped
// asks through javi(): false means the user stopped it, and the job ends by
// throwing Prekinuto, having written nothing.
class Napredak {
public:
    virtual ~Napredak() = default;
    // faza: what is being done ("Čitanje radne sveske"); ukupno is 0 when
    // not known. Called often: the one who shows it decides how often to
    // repaint.
    virtual bool javi(const QString& faza, qint64 uradjeno, qint64 ukupno) = 0;
};

// A job the user stopped.
class Prekinuto : public Error {
public:
    explicit Prekinuto(const QString& text) : Error(text) {}
};

// Tells the progress when there is someone to tell; throws Prekinuto with
// `zasto` when told to stop.
inline void javiNapredak(Napredak* n, const QString& faza, qint64 uradjeno, qint64 ukupno,
                         const QString& zasto) {
    if (n && !n->javi(faza, uradjeno, ukupno)) {
        throw Prekinuto(zasto);
    }
}
