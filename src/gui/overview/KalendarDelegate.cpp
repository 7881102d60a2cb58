/*
 * Replaces the style's selection highlight in the calendar grid with fixed colours, leaving the
 * status column to the model's own colouring.
 */
#include "gui/overview/KalendarDelegate.h"

#include "gui/overview/KalendarModel.h"

const QColor KalendarDelegate::izabranaPozadina(255, 230, 205);
const QColor KalendarDelegate::izabraniTekst(0, 0, 128);

void KalendarDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Unselected cells keep whatever the model supplied.
    if (!(option->state & QStyle::State_Selected)) {
        return;
    }
    // The style's highlight is not used; the row shows the calendar's own.
    option->state &= ~QStyle::State_Selected;
    // The status cell keeps the model's inverted colours and bold font; it only loses the
    // highlight.
    if (index.column() != KalendarModel::Status) {
        option->backgroundBrush = izabranaPozadina;
        option->palette.setColor(QPalette::Text, izabraniTekst);
        option->font.setBold(false);
    }
}
