#pragma once

#include <QStyledItemDelegate>

// Paints the calendar's selected row in its own colours: a light orange
// background with navy regular text, while the status cell keeps its
// status colours.
class KalendarDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static const QColor izabranaPozadina;
    static const QColor izabraniTekst;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
