#pragma once

#include <QString>

#include "core/common/Odbijanje.h"

class Prompts;

// The box a window gives the refusals of its own rules: an error box where
// the program always said so (deletions), a warning where the clerk is to
// mend what was typed (returns).
enum class OkvirPravila { Greska, Upozorenje };

// How every window tells that a command wrote nothing; true when it refused.
// A rule's refusal reads under the command's caption in its window's box; a
// record changed meanwhile and a missing privilege read in the general
// error box ("Greška"), as any failure does.
bool prikaziOdbijanje(Prompts& prompts, const Odbijanje& odbijanje, const QString& naslov,
                      OkvirPravila okvir = OkvirPravila::Greska);
