#pragma once

#include <QAbstractTableModel>
#include <QItemSelection>
#include <functional>
#include <vector>

#include "core/cheques/Cekovi.h"
#include "core/cheques/ListaCekova.h"
#include "core/common/Format.h"
#include "core/returns/VraceniCekovi.h"

// The rows of the cheque list over a ListaCekova: each keeps the running
// number it got when it was loaded or added, texts are made when shown, and
// sorting reorders row numbers only. Columns are Cekovi::Kolona.
class CekoviModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CekoviModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sorts by the shown text of the column, ties keeping their order.
    void sort(int column, Qt::SortOrder order) override;

    // Refills the list in one reset: fill empties and fills it (see
    // Cekovi::UcitajCekove), so the old rows are gone before the new ones
    // come, and a fill that fails before it begins leaves them as they were.
    void napuni(const std::function<void(ListaCekova&)>& fill);
    void append(const TCekovi& c);
    void replace(int row, const TCekovi& c);
    // Removes the rows (any order) in one pass per contiguous block.
    void remove(std::vector<int> rows);

    TCekovi record(int row) const { return lista_.rekord(redovi_[row]); }
    qint64 id(int row) const { return lista_.id(redovi_[row]); }
    bool realizovano(int row) const { return lista_.realizovano(redovi_[row]); }
    QString text(int row, Cekovi::Kolona column) const;
    ListaCekova::Najduze najduze() const { return lista_.najduze(redovi_); }
    // Returned cheques by id: their rows are coloured (unsettled red,
    // settled amber).
    void postaviVracene(QHash<qint64, VraceniCekovi::Stanje> vraceni);
    void postaviStanje(int row, VraceniCekovi::Stanje stanje);
    // A series cheque's place, shown beside its serial ("AB0099  2/3").
    void postaviSerije(QHash<qint64, QString> serije);
    bool imaSerija() const { return !serije_.isEmpty(); }
    VraceniCekovi::Stanje stanje(int row) const {
        return vraceni_.value(id(row), VraceniCekovi::Stanje::Nije);
    }
    // The totals line's figures: every row, and the rows of the selection.
    Cekovi::Zbir zbir(const QItemSelection& selection) const;

private:
    ListaCekova lista_;
    // The list's rows in shown order.
    std::vector<quint32> redovi_;
    Format::Separators separators_;
    QHash<qint64, VraceniCekovi::Stanje> vraceni_;
    QHash<qint64, QString> serije_;
};
