#include "app/Okruzenje.h"

#include "common/Error.h"

void Okruzenje::NapraviKopijuPreBrisanja() const {
    if (NapraviRezervnuKopiju().isEmpty()) {
        throw Error(
            QStringLiteral("Rezervna kopija baze nije napravljena, pa brisanje nije izvršeno."));
    }
}
