#include "gui/common/IdCombo.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace IdCombo {

void addAll(QComboBox* box) {
    box->addItem(QStringLiteral("<sve>"), all);
}

void add(QComboBox* box, const QString& text, int id) {
    box->addItem(text, id);
}

int selectedId(const QComboBox* box) {
    const int index = box->currentIndex();
    return index < 0 ? all : box->itemData(index).toInt();
}

int indexOf(const QComboBox* box, int id) {
    return box->findData(id);
}

bool select(QComboBox* box, int id) {
    const QSignalBlocker blocker(box);
    const int index = indexOf(box, id);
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
    to->setCurrentIndex(-1);
}

}  // namespace IdCombo
