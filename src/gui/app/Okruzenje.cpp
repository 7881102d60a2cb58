/*
 * Derives the register's paths from folderPrograma, folderSablona and server. It routes every
 * backup through RezervnaKopija::napravi with the live MaxBkpBaza option, the current time and the
 * server password callback. The deletion guards turn an empty backup path into an Error, so the
 * deletion does not go on.
 */
#include "gui/app/Okruzenje.h"

#include <QDateTime>
#include <QDir>

#include "core/app/Opcije.h"
#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/RezervnaKopija.h"

QString Okruzenje::putanjaBaze() const {
    // On a server the address itself stands for the database, so no file path is built from
    // folderPrograma.
    return naServeru() ? server : QDir(folderPrograma).absoluteFilePath(QStringLiteral("baza.db"));
}

QString Okruzenje::sablon(const QString& naziv) const {
    // An empty folderSablona falls back to folderPrograma; for example, naziv "a.rtf" with no
    // template folder gives folderPrograma/a.rtf.
    return QDir(folderSablona.isEmpty() ? folderPrograma : folderSablona).absoluteFilePath(naziv);
}

QString Okruzenje::folderKopija() const {
    return QDir(folderPrograma).absoluteFilePath(QStringLiteral("backups"));
}

QString Okruzenje::NapraviRezervnuKopiju(const QString& sacuvaj) const {
    return RezervnaKopija::napravi(putanjaBaze(), folderKopija(), opcije.vrednosti().MaxBkpBaza,
                                   QDateTime::currentDateTime(), lozinkaServera, sacuvaj);
}

void Okruzenje::NapraviKopijuPreBrisanja() const {
    // Only an empty path is turned into an Error here; a copy that throws passes its own error up
    // unchanged.
    if (NapraviRezervnuKopiju().isEmpty()) {
        throw Error(ui("Rezervna kopija baze nije napravljena, pa brisanje nije izvršeno."));
    }
}

void Okruzenje::NapraviKopijuPreBrisanjaCekova() const {
    // On a server no copy is made at all and the deletion goes on.
    if (!naServeru()) {
        NapraviKopijuPreBrisanja();
    }
}

bool Okruzenje::autoFil() const {
    return opcije.vrednosti().AutoFil;
}

void Okruzenje::prikaziStatus(const QString& text) const {
    if (statusPoruka) {
        statusPoruka(text);
    }
}
