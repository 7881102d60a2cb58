#include "gui/cheques/CekoviModel.h"

#include <algorithm>
#include <numeric>

CekoviModel::CekoviModel(QObject* parent)
    : QAbstractTableModel(parent), separators_(Format::regionalSeparators()) {}

int CekoviModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CekoviModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Cekovi::brojKolona;
}

QString CekoviModel::text(int row, Cekovi::Kolona column) const {
    const Red& r = rows_[row];
    return column == Cekovi::Kolona::Br ? Format::redniBroj(r.broj)
                                        : Cekovi::tekstKolone(r.cek, column, separators_);
}

QVariant CekoviModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return text(index.row(), static_cast<Cekovi::Kolona>(index.column()));
    }
    if (role == Qt::TextAlignmentRole &&
        index.column() == static_cast<int>(Cekovi::Kolona::Iznos)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant CekoviModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount()) {
        return Cekovi::naslovKolone(static_cast<Cekovi::Kolona>(section));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void CekoviModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    const int n = rowCount();
    std::vector<QString> keys(n);
    for (int i = 0; i < n; ++i) {
        keys[i] = text(i, static_cast<Cekovi::Kolona>(column));
    }
    std::vector<int> order_(n);
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? keys[a] < keys[b] : keys[b] < keys[a];
    });

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(n);
    std::vector<Red> sorted;
    sorted.reserve(n);
    for (int i = 0; i < n; ++i) {
        newRow[order_[i]] = i;
        sorted.push_back(std::move(rows_[order_[i]]));
    }
    rows_ = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& idx : from) {
        to.append(index(newRow[idx.row()], idx.column()));
    }
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CekoviModel::setRows(std::vector<TCekovi> rows) {
    beginResetModel();
    separators_ = Format::regionalSeparators();
    rows_.clear();
    rows_.reserve(rows.size());
    int broj = 0;
    for (TCekovi& c : rows) {
        rows_.push_back({++broj, std::move(c)});
    }
    endResetModel();
}

void CekoviModel::append(TCekovi c) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    rows_.push_back({row + 1, std::move(c)});
    endInsertRows();
}

void CekoviModel::replace(int row, const TCekovi& c) {
    rows_[row].cek = c;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CekoviModel::remove(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::size_t i = 0;
    while (i < rows.size()) {
        // rows[i] is the last row of a block running down to rows[j - 1].
        std::size_t j = i + 1;
        while (j < rows.size() && rows[j] == rows[j - 1] - 1) {
            ++j;
        }
        const int last = rows[i];
        const int first = rows[j - 1];
        beginRemoveRows({}, first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        i = j;
    }
}
