/*
 * Fills and reads combo boxes whose entries carry int ids in their item data, with -1 ("<sve>")
 * meaning no condition; selections and refills made from code block the box's signals, so change
 * handlers do not run.
 */
#include "gui/common/ComboId.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace ComboId {

void dodajSve(QComboBox* box) {
    box->addItem(QStringLiteral("<sve>"), sve);
}

void dodaj(QComboBox* box, const QString& text, int id) {
    box->addItem(text, id);
}

int izabraniId(const QComboBox* box) {
    const int index = box->currentIndex();
    // Nothing selected reads as -1, the same as the "<sve>" entry.
    return index < 0 ? sve : box->itemData(index).toInt();
}

int indeksZaId(const QComboBox* box, int id) {
    return box->findData(id);
}

bool izaberiId(QComboBox* box, int id) {
    const QSignalBlocker blocker(box);
    const int index = indeksZaId(box, id);
    // An absent id gives index -1, which clears the selection, and false is returned.
    box->setCurrentIndex(index);
    return index >= 0;
}

void napuniSaSve(QComboBox* box, const std::vector<Registri::Naziv>& names) {
    const QSignalBlocker blocker(box);
    box->clear();
    dodajSve(box);
    for (const Registri::Naziv& n : names) {
        dodaj(box, n.naziv, n.id);
    }
    box->setCurrentIndex(0);
}

void kopirajStavke(const QComboBox* from, QComboBox* to) {
    const QSignalBlocker blocker(to);
    to->clear();
    for (int i = 0; i < from->count(); ++i) {
        to->addItem(from->itemText(i), from->itemData(i));
    }
    // The copy starts with nothing selected, so izabraniId reads -1 until an entry is chosen.
    to->setCurrentIndex(-1);
}

}  // namespace ComboId
