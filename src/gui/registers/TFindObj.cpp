/*
 * The picker keeps its own copy of the entries in sve_ and rebuilds the visible list from it on
 * every change of the filter text, storing each entry's id in the item's Qt::UserRole data. The
 * filter field and the list are both watched by eventFilter, so Enter in either confirms and Down
 * in the filter moves into the list. Confirming closes the dialog only when a selected item
 * carries a non-zero id. IzaberiPretragom runs the whole round trip for a combo box: copy its
 * entries in, run the dialog, select the picked id back.
 */
#include "gui/registers/TFindObj.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/common/Natpis.h"
#include "gui/common/Buttons.h"
#include "gui/common/IdCombo.h"
#include "gui/common/Prompts.h"

TFindObj::TFindObj(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindObj"));
    auto* layout = new QVBoxLayout(this);
    FilterText = new QLineEdit(this);
    FilterText->setObjectName(QStringLiteral("FilterText"));
    FilterText->setPlaceholderText(ui("(Tekst pretrage)"));
    FilterText->setClearButtonEnabled(true);
    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setMinimumSize(380, 300);
    Lista->installEventFilter(this);
    FilterText->installEventFilter(this);
    QHBoxLayout* buttons = makeDialogButtons(this, ui("Otkaži"), &BitBtn1, &BitBtn2);
    // Neither button becomes the default when focused, leaving Enter in the filter or list to
    // eventFilter's confirm.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    layout->addWidget(FilterText);
    layout->addWidget(Lista, 1);
    layout->addLayout(buttons);
    setTabOrder(FilterText, Lista);
    setTabOrder(Lista, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    connect(FilterText, &QLineEdit::textChanged, this, &TFindObj::FilterTextChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TFindObj::BitBtn1Click);
    connect(Lista, &QListWidget::itemDoubleClicked, this, &TFindObj::BitBtn1Click);
    setFixedSize(sizeHint());
}

void TFindObj::postaviStavke(std::vector<StavkaPretrage> stavke) {
    sve_ = std::move(stavke);
    FilterTextChange();
}

void TFindObj::FilterTextChange() {
    // Repainting is held off while the list is cleared and refilled, then turned back on once.
    Lista->setUpdatesEnabled(false);
    Lista->clear();
    for (const StavkaPretrage& s : filtrirajStavke(sve_, FilterText->text())) {
        auto* item = new QListWidgetItem(s.tekst, Lista);
        item->setData(Qt::UserRole, s.id);
    }
    // The first match is the one Enter picks.
    if (Lista->count() > 0) {
        Lista->setCurrentRow(0);
    }
    Lista->setUpdatesEnabled(true);
}

// The current item must also be selected. An entry whose stored id is 0 counts as no choice, so
// such an entry can never be confirmed.
qint64 TFindObj::izabraniId() const {
    const QListWidgetItem* item = Lista->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toLongLong() : 0;
}

void TFindObj::BitBtn1Click() {
    if (izabraniId() != 0) {
        accept();
    }
}

// Clearing the filter reruns FilterTextChange when it held text, so a reused picker opens on the
// full list with the filter focused.
void TFindObj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FilterText->clear();
    FilterText->setFocus();
}

bool TFindObj::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Lista || watched == FilterText) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn1Click();
            return true;
        }
        // Down leaves the filter for the list, one below the current match.
        if (watched == FilterText && key == Qt::Key_Down && Lista->count() > 0) {
            Lista->setFocus();
            // For example, with row 0 current in a list of 5, Down selects row 1, past the already
            // highlighted first match; on the last row it stays put.
            Lista->setCurrentRow(std::min(Lista->currentRow() + 1, Lista->count() - 1));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool IzaberiPretragom(Prompts& prompts, QWidget* parent, QComboBox* box, const QString& caption,
                      bool bezSve) {
    TFindObj picker(parent);
    picker.setWindowTitle(caption);
    std::vector<StavkaPretrage> stavke;
    // bezSve drops index 0 only, so it relies on that entry sitting first in the box.
    for (int i = bezSve ? 1 : 0; i < box->count(); ++i) {
        // Item data that does not convert to a number becomes 0, which the picker will not accept.
        stavke.push_back({box->itemText(i), box->itemData(i).toLongLong()});
    }
    picker.postaviStavke(std::move(stavke));
    if (prompts.exec(picker) != QDialog::Accepted) {
        return false;
    }
    IdCombo::select(box, picker.izabraniId());
    return true;
}
