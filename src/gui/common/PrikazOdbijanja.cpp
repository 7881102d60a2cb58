/*
 * Turns an Odbijanje into the box that tells it, and reports whether there was a refusal at all.
 */
#include "gui/common/PrikazOdbijanja.h"

#include "core/common/Natpis.h"
#include "gui/common/Prompts.h"

bool prikaziOdbijanje(Prompts& prompts, const Odbijanje& odbijanje, const QString& naslov,
                      OkvirPravila okvir) {
    switch (odbijanje.vrsta()) {
        case Odbijanje::Vrsta::Nema:
            // No refusal: nothing is shown, and the caller goes on as after a save.
            return false;
        case Odbijanje::Vrsta::Pravilo:
            if (okvir == OkvirPravila::Upozorenje) {
                prompts.warning(naslov, odbijanje.tekst());
            } else {
                prompts.error(naslov, odbijanje.tekst());
            }
            return true;
        case Odbijanje::Vrsta::Promenjeno:
        case Odbijanje::Vrsta::BezPrava:
            // A changed record and a missing privilege fall through to the general error box
            // titled "Greška", so naslov and okvir are not used for them.
            break;
    }
    prompts.error(ui("Greška"), odbijanje.tekst());
    return true;
}
