#pragma once

#include <QAbstractTableModel>

#include "core/exchange/TUvozRed.h"

// The import preview's rows: firm, unit, bank, serial, due date, amount and
// the row's error, in red.
class UvozModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // One reset: the grid is laid out once, however many rows.
    void postavi(const TUvozRedovi* redovi);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TUvozRedovi* redovi_ = nullptr;
};
