#pragma once

#include <QString>
#include <vector>

#include "core/registers/Registri.h"

class QComboBox;

// Filter and dialog boxes whose entries carry a record id. "<sve>" carries
// -1: no condition in a filter, nothing chosen in a dialog. Entries are found
// by id, never by position.
namespace ComboId {

inline constexpr int sve = -1;

void dodajSve(QComboBox* box);
void dodaj(QComboBox* box, const QString& text, int id);
// The id of the selected entry; -1 when nothing or "<sve>" is selected.
int izabraniId(const QComboBox* box);
int indeksZaId(const QComboBox* box, int id);
// Selects the entry with this id (none when absent) without running the box's
// change handling: a selection from code is not a user change.
bool izaberiId(QComboBox* box, int id);
// Refills the box with "<sve>" and the names, "<sve>" selected, as a change
// from code.
void napuniSaSve(QComboBox* box, const std::vector<Registri::Naziv>& names);
// Copies another box's entries (texts and ids), nothing selected.
void kopirajStavke(const QComboBox* from, QComboBox* to);

}  // namespace ComboId
