#include "gui/app/Okruzenje.h"

#include <QCheckBox>

#include "gui/app/TOpcijeStrana.h"
#include "core/common/Error.h"

void Okruzenje::NapraviKopijuPreBrisanja() const {
    if (NapraviRezervnuKopiju().isEmpty()) {
        throw Error(
            QStringLiteral("Rezervna kopija baze nije napravljena, pa brisanje nije izvršeno."));
    }
}

bool Okruzenje::autoFil() const {
    return opcije && opcije->AutoFil->isChecked();
}
