/*
 * Fills and reads combo boxes whose entries carry qint64 record ids, with a translated "<sve>"
 * entry carrying -1; selections and refills made from code block the box's signals, so change
 * handlers do not run.
 */
#include "gui/common/IdCombo.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "core/common/Natpis.h"

namespace IdCombo {

void addAll(QComboBox* box) {
    box->addItem(ui("<sve>"), all);
}

void add(QComboBox* box, const QString& text, qint64 id) {
    box->addItem(text, id);
}

qint64 selectedId(const QComboBox* box) {
    const int index = box->currentIndex();
    // With no current entry this reads -1, the same as "<sve>".
    return index < 0 ? all : box->itemData(index).toLongLong();
}

int indexOf(const QComboBox* box, qint64 id) {
    return box->findData(id);
}

bool select(QComboBox* box, qint64 id) {
    const QSignalBlocker blocker(box);
    const int index = indexOf(box, id);
    // An id not found gives index -1, which leaves nothing selected, and false is returned.
    box->setCurrentIndex(index);
    return index >= 0;
}

void fillWithAll(QComboBox* box, const std::vector<Registri::Naziv>& names) {
    const QSignalBlocker blocker(box);
    box->clear();
    addAll(box);
    for (const Registri::Naziv& n : names) {
        add(box, n.naziv, n.id);
    }
    box->setCurrentIndex(0);
}

void copyEntries(const QComboBox* from, QComboBox* to) {
    const QSignalBlocker blocker(to);
    to->clear();
    for (int i = 0; i < from->count(); ++i) {
        to->addItem(from->itemText(i), from->itemData(i));
    }
    // The copy starts with nothing selected, so selectedId reads -1 until an entry is chosen.
    to->setCurrentIndex(-1);
}

}  // namespace IdCombo
