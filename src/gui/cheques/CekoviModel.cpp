/*
 * A table model over a ListaCekova in which redovi_ maps each shown row to an index into the list,
 * so sorting and removing touch only that vector. It has two fill paths. The callback form of
 * napuni refills the list in one reset. The paged form reads a first page and keeps the pages,
 * connection and granica, so that fetchMore and ucitajSve can append more through ucitajJos. zbir_
 * holds the count and total of all the filter's rows, and append, replace and remove keep it in
 * step. vraceni_ and serije_, keyed by cheque id, supply the row colours and the series text shown
 * beside serials.
 */
#include "gui/cheques/CekoviModel.h"

#include <QColor>
#include <QScopeGuard>
#include <algorithm>
#include <numeric>

CekoviModel::CekoviModel(QObject* parent)
    : QAbstractTableModel(parent), separators_(Format::regionalSeparators()) {}

int CekoviModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(redovi_.size());
}

int CekoviModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Cekovi::brojKolona;
}

QString CekoviModel::text(int row, Cekovi::Kolona column) const {
    // row is a shown row; redovi_ translates it to the list's index before the text is made.
    return lista_.tekst(static_cast<int>(redovi_[row]), static_cast<int>(column), separators_);
}

QVariant CekoviModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        const auto column = static_cast<Cekovi::Kolona>(index.column());
        // When a series place is known for the cheque's id, it follows the serial after two
        // spaces.
        if (column == Cekovi::Kolona::SerBr && !serije_.isEmpty()) {
            const auto mesto = serije_.constFind(id(index.row()));
            if (mesto != serije_.cend()) {
                return text(index.row(), column) + QStringLiteral("  ") + *mesto;
            }
        }
        return text(index.row(), column);
    }
    // Rows are coloured only when return states are known: unsettled is light red, settled light
    // yellow, and Nije leaves the view's own colour.
    if (role == Qt::BackgroundRole && !vraceni_.isEmpty()) {
        switch (stanje(index.row())) {
            case VraceniCekovi::Stanje::Neizmiren:
                return QColor(255, 214, 214);
            case VraceniCekovi::Stanje::Izmiren:
                return QColor(255, 240, 200);
            case VraceniCekovi::Stanje::Nije:
                break;
        }
        return {};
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
    // The order of every row of the filter, not of the ones read so far.
    ucitajSve();
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes (the selection's corners, the current row) are
    // few: each is carried to its row's new place.
    const QModelIndexList from = persistentIndexList();
    // bili keeps the list index behind each persistent index's row as it was before sorting.
    std::vector<quint32> bili;
    bili.reserve(static_cast<std::size_t>(from.size()));
    for (const QModelIndex& idx : from) {
        bili.push_back(redovi_[static_cast<std::size_t>(idx.row())]);
    }
    lista_.poredaj(redovi_, column, order == Qt::DescendingOrder, separators_);
    if (!from.isEmpty()) {
        // sada is the inverse of the new order: list index to shown row, with -1 for list entries
        // not shown. For redovi_ = [2,0,1], sada[2]=0, sada[0]=1 and sada[1]=2, so a selection on
        // list entry 1 moves to row 2.
        std::vector<int> sada(static_cast<std::size_t>(lista_.size()), -1);
        for (std::size_t r = 0; r < redovi_.size(); ++r) {
            sada[redovi_[r]] = static_cast<int>(r);
        }
        QModelIndexList to;
        to.reserve(from.size());
        for (qsizetype i = 0; i < from.size(); ++i) {
            to.append(index(sada[bili[static_cast<std::size_t>(i)]], from[i].column()));
        }
        changePersistentIndexList(from, to);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CekoviModel::napuni(const std::function<void(ListaCekova&)>& fill) {
    // The scope guard runs on return and on exception, so endResetModel always pairs with
    // beginResetModel. The rows and totals are rebuilt only if fill changed the list's generation.
    const quint32 pre = lista_.generacija();
    beginResetModel();
    const auto done = qScopeGuard([this, pre] {
        if (lista_.generacija() != pre) {
            // Every list entry is shown in list order; paging stops because strane_ is cleared;
            // the count and total come from the list itself, as it now holds every row.
            redovi_.assign(static_cast<std::size_t>(lista_.size()), 0);
            std::iota(redovi_.begin(), redovi_.end(), 0U);
            strane_.reset();
            svoji_.clear();
            zbir_ = {};
            zbir_.broj = lista_.size();
            for (int r = 0; r < lista_.size(); ++r) {
                zbir_.iznos += lista_.iznos(r);
            }
        }
        endResetModel();
    });
    // The separators are read again so a change in regional settings shows after a refill.
    separators_ = Format::regionalSeparators();
    fill(lista_);
}

void CekoviModel::napuni(Connection& db, StraneCekova strane, int prvih, StraneCekova::Zbir zbir,
                         Granica granica) {
    // The first page is read into a local list before the reset begins, so a read that throws
    // leaves the model and its rows untouched. The 1 passed is the running number of the first
    // row.
    ListaCekova nova;
    StraneCekova::Oznake oznake;
    strane.ucitaj(db, nova, prvih, 1, {}, oznake);
    beginResetModel();
    lista_ = std::move(nova);
    redovi_.assign(static_cast<std::size_t>(lista_.size()), 0);
    std::iota(redovi_.begin(), redovi_.end(), 0U);
    vraceni_ = std::move(oznake.vraceni);
    serije_ = std::move(oznake.serije);
    strane_ = std::move(strane);
    // The connection is kept by pointer for later pages, so it must outlive the model's fetching.
    // zbir comes from the caller because it covers rows not read yet.
    db_ = &db;
    granica_ = std::move(granica);
    svoji_.clear();
    zbir_ = zbir;
    separators_ = Format::regionalSeparators();
    endResetModel();
}

bool CekoviModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && strane_ && !strane_->kraj();
}

void CekoviModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    // A page a screenful or two beyond what the view asks for.
    constexpr int strana = 1000;
    // The view calls fetchMore as it scrolls near the end. Routing the read through granica_ lets
    // a failure be handled as a handler's work instead of escaping into the view.
    granica_([this] { ucitajJos(strana); });
}

void CekoviModel::ucitajSve() {
    if (canFetchMore({})) {
        // n == 0 reads every remaining page. The call bypasses granica_, so a failure propagates
        // to the caller, for instance to sort.
        ucitajJos(0);
    }
}

void CekoviModel::ucitajJos(int n) {
    const int pre = lista_.size();
    StraneCekova::Oznake oznake;
    // The rows read before a failure stay: the pages go on after them.
    const auto dodaj = qScopeGuard([this, pre, &oznake] {
        const int posle = lista_.size();
        if (posle > pre) {
            const int row = rowCount();
            beginInsertRows({}, row, row + posle - pre - 1);
            for (int r = pre; r < posle; ++r) {
                redovi_.push_back(static_cast<quint32>(r));
            }
            vraceni_.insert(oznake.vraceni);
            serije_.insert(oznake.serije);
            endInsertRows();
        }
    });
    // Running numbers continue from the shown row count; svoji_ lets the page skip cheques this
    // window added or corrected.
    strane_->ucitaj(*db_, lista_, n, rowCount() + 1, svoji_, oznake);
}

void CekoviModel::dodajSerije(const QHash<qint64, QString>& serije) {
    // Entries for ids already present are overwritten; the whole serial column is then marked
    // changed.
    serije_.insert(serije);
    if (rowCount() > 0) {
        const int kolona = static_cast<int>(Cekovi::Kolona::SerBr);
        Q_EMIT dataChanged(index(0, kolona), index(rowCount() - 1, kolona), {Qt::DisplayRole});
    }
}

void CekoviModel::postaviStanje(int row, VraceniCekovi::Stanje stanje) {
    // Nije removes the key, so stanje falls back to Nije, and an emptied vraceni_ turns row
    // colouring off entirely.
    if (stanje == VraceniCekovi::Stanje::Nije) {
        vraceni_.remove(id(row));
    } else {
        vraceni_.insert(id(row), stanje);
    }
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole});
}

void CekoviModel::append(const TCekovi& c) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    // lista_.dodaj returns the new entry's list index; the row gets running number row+1 and is
    // shown last whatever the current sort.
    redovi_.push_back(static_cast<quint32>(lista_.dodaj(c, row + 1)));
    svoji_.insert(c.id);
    ++zbir_.broj;
    zbir_.iznos += c.iznos;
    endInsertRows();
}

void CekoviModel::replace(int row, const TCekovi& c) {
    // The total moves by the difference between the new and old amount (5000 replaced by 7500 adds
    // 2500); the count is unchanged.
    zbir_.iznos += c.iznos - lista_.iznos(static_cast<int>(redovi_[row]));
    // A correction may move it further down the order, where a page yet to
    // come would bring it again.
    svoji_.insert(c.id);
    lista_.zameni(static_cast<int>(redovi_[row]), c);
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CekoviModel::remove(std::vector<int> rows) {
    // Sorting downwards and dropping duplicates lets blocks be removed from the bottom up, so rows
    // not yet removed keep their numbers. {3,7,5,6,3} becomes {7,6,5,3}: first 5..7, then 3.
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
        for (int r = first; r <= last; ++r) {
            --zbir_.broj;
            // Count and total shrink while redovi_ still holds the rows; the list entries
            // themselves stay in lista_, only out of the shown order.
            zbir_.iznos -= lista_.iznos(static_cast<int>(redovi_[static_cast<std::size_t>(r)]));
        }
        redovi_.erase(redovi_.begin() + first, redovi_.begin() + last + 1);
        endRemoveRows();
        i = j;
    }
}

// The totals for all rows come from zbir_, read or not; the split into realised and unrealised and
// the selected count come only from the selection's rows.
Cekovi::Zbir CekoviModel::zbir(const QItemSelection& selection) const {
    Cekovi::Zbir z;
    z.ukupno = zbir_.broj;
    z.sve = zbir_.iznos;
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const int r = static_cast<int>(redovi_[static_cast<std::size_t>(row)]);
            (lista_.realizovano(r) ? z.realizovano : z.nerealizovano) += lista_.iznos(r);
            ++z.izabrano;
        }
    }
    return z;
}
