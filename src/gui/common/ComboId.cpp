#include "common/ComboId.h"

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
    return index < 0 ? sve : box->itemData(index).toInt();
}

int indeksZaId(const QComboBox* box, int id) {
    return box->findData(id);
}

bool izaberiId(QComboBox* box, int id) {
    const QSignalBlocker blocker(box);
    const int index = indeksZaId(box, id);
    box->setCurrentIndex(index);
    return index >= 0;
}

}  // namespace ComboId
