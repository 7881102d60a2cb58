#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "core/cheques/Cekovi.h"
#include "core/cheques/TCekovi.h"
#include "core/common/Format.h"

// The rows of the cheque list: each holds its TCekovi record and the
// running number it got when it was loaded or added. Texts are made from
// the record when shown, so a list of 100,000 cheques costs little more than
// its records. Columns are Cekovi::Kolona.
class CekoviModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CekoviModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sorts by the shown text of the column.
    void sort(int column, Qt::SortOrder order) override;

    void setRows(std::vector<TCekovi> rows);
    void append(TCekovi c);
    void replace(int row, const TCekovi& c);
    // Removes the rows (any order) in one pass per contiguous block.
    void remove(std::vector<int> rows);
    const TCekovi& record(int row) const { return rows_[row].cek; }
    QString text(int row, Cekovi::Kolona column) const;

private:
    struct Red {
        int broj;
        TCekovi cek;
    };
    std::vector<Red> rows_;
    Format::Separators separators_;
};
