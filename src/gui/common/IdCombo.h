#pragma once

#include <QString>
#include <vector>

#include "core/registers/Registri.h"

class QComboBox;

// Filter and dialog boxes whose entries carry a record id. "<sve>" carries
// -1: no condition in a filter, nothing chosen in a dialog. Entries are found
// by id, never by position.
namespace IdCombo {

inline constexpr int all = -1;

void addAll(QComboBox* box);
void add(QComboBox* box, const QString& text, qint64 id);
// The id of the selected entry; -1 when nothing or "<sve>" is selected.
qint64 selectedId(const QComboBox* box);
int indexOf(const QComboBox* box, qint64 id);
// Selects the entry with this id (none when absent) without running the box's
// change handling: a selection from code is not a user change.
bool select(QComboBox* box, qint64 id);
// Refills the box with "<sve>" and the names, "<sve>" selected, as a change
// from code.
void fillWithAll(QComboBox* box, const std::vector<Registri::Naziv>& names);
// Copies another box's entries (texts and ids), nothing selected.
void copyEntries(const QComboBox* from, QComboBox* to);

}  // namespace IdCombo
