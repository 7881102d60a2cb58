#pragma once

#include <QAbstractTableModel>
#include <QItemSelection>
#include <functional>
#include <optional>
#include <vector>

#include "core/cheques/Cekovi.h"
#include "core/cheques/ListaCekova.h"
#include "core/cheques/StraneCekova.h"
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
    // Refills the list with the first `prvih` rows of the pages; the rest
    // come as the view asks for them (fetchMore), through granica, which
    // runs the reading as a handler runs its work (a failure told, the
    // window going on). zbir: the count and total of all the filter's rows.
    // A first page that cannot be read leaves the list as it was.
    using Granica = std::function<void(const std::function<void()>&)>;
    void napuni(Connection& db, StraneCekova strane, int prvih, StraneCekova::Zbir zbir,
                Granica granica);
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Reads every row still to come (before sorting, or selecting them all).
    void ucitajSve();
    void append(const TCekovi& c);
    void replace(int row, const TCekovi& c);
    // Removes the rows (any order) in one pass per contiguous block.
    void remove(std::vector<int> rows);

    TCekovi record(int row) const { return lista_.rekord(redovi_[row]); }
    qint64 id(int row) const { return lista_.id(redovi_[row]); }
    bool realizovano(int row) const { return lista_.realizovano(redovi_[row]); }
    QString text(int row, Cekovi::Kolona column) const;
    ListaCekova::Najduze najduze() const { return lista_.najduze(redovi_); }
    void postaviStanje(int row, VraceniCekovi::Stanje stanje);
    // Series cheques' places, shown beside their serials ("AB0099  2/3").
    void dodajSerije(const QHash<qint64, QString>& serije);
    bool imaSerija() const { return !serije_.isEmpty(); }
    VraceniCekovi::Stanje stanje(int row) const {
        return vraceni_.value(id(row), VraceniCekovi::Stanje::Nije);
    }
    // How many rows the filter has, read or not.
    int ukupno() const { return zbir_.broj; }
    // The totals line's figures: every row, and the rows of the selection.
    Cekovi::Zbir zbir(const QItemSelection& selection) const;

private:
    // Reads the next rows into the list (n == 0: all of them).
    void ucitajJos(int n);

    ListaCekova lista_;
    // Pages still to be read, and where from.
    std::optional<StraneCekova> strane_;
    Connection* db_ = nullptr;
    Granica granica_;
    // Cheques the window put on the list itself (entered, corrected): a page
    // that brings one again leaves it out.
    QSet<qint64> svoji_;
    // The count and total of all the filter's rows, read or not.
    StraneCekova::Zbir zbir_;
    // The list's rows in shown order.
    std::vector<quint32> redovi_;
    Format::Separators separators_;
    QHash<qint64, VraceniCekovi::Stanje> vraceni_;
    QHash<qint64, QString> serije_;
};
