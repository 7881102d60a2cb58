/*
 * Stores a worksheet's cells as a flat vector of row, column, kind and value. A text cell keeps
 * its index into strings_ in value. The add methods push cells in any order and clear ordered_
 * once one comes out of row-major order. finish then sorts and merges duplicates, and find's
 * binary search needs that order. Readers of a sheet filled out of order must call finish before
 * text, date or find.
 */
#include "core/spreadsheet/Sheet.h"

#include <algorithm>
#include <cmath>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/SqlDate.h"

namespace {

// The largest sheet the XLSX format allows.
constexpr int maxRows = 1048576;
constexpr int maxColumns = 16384;

// Row-major order: first by row, then by column.
bool before(quint32 rowA, quint16 columnA, quint32 rowB, quint16 columnB) {
    return rowA < rowB || (rowA == rowB && columnA < columnB);
}

}  // namespace

// The index is cleared, so addString does not match the strings set here.
void Sheet::setSharedStrings(std::vector<QString> strings) {
    strings_ = std::move(strings);
    stringIndex_.clear();
}

// Returns the existing index of an equal text added through addString; otherwise appends the text
// and records its new index.
int Sheet::addString(const QString& text) {
    const auto it = stringIndex_.constFind(text);
    if (it != stringIndex_.constEnd()) {
        return *it;
    }
    strings_.push_back(text);
    const int index = static_cast<int>(strings_.size() - 1);
    stringIndex_.insert(text, index);
    return index;
}

void Sheet::addText(int row, int column, int stringIndex) {
    // The index is checked here, so text can use a stored index without checking it again.
    if (stringIndex < 0 || static_cast<std::size_t>(stringIndex) >= strings_.size()) {
        throw Error(ui("Ćelija upućuje na tekst koji ne postoji."));
    }
    add(row, column, Kind::Text, stringIndex);
}

void Sheet::addNumber(int row, int column, double value) {
    add(row, column, Kind::Number, value);
}

void Sheet::addDate(int row, int column, double serial) {
    add(row, column, Kind::Date, serial);
}

void Sheet::addBoolean(int row, int column, bool value) {
    add(row, column, Kind::Boolean, value ? 1 : 0);
}

// Rows and columns are 0-based, and the stored types hold the full allowed range.
void Sheet::add(int row, int column, Kind kind, double value) {
    if (row < 0 || row >= maxRows || column < 0 || column >= maxColumns) {
        throw Error(ui("Ćelija je izvan granica radnog lista."));
    }
    const Cell cell{static_cast<quint32>(row), static_cast<quint16>(column), kind, value};
    // A cell at the same place as the last one also clears ordered_, so finish merges it.
    if (!cells_.empty() &&
        !before(cells_.back().row, cells_.back().column, cell.row, cell.column)) {
        ordered_ = false;
    }
    cells_.push_back(cell);
    // lastRow_ and lastColumn_ only grow, and find uses them to reject cells outside the area
    // without a search.
    lastRow_ = std::max(lastRow_, row);
    lastColumn_ = std::max(lastColumn_, column);
}

// stable_sort keeps cells with the same place in the order they were added. For example, writing
// (2,1)=5, (1,0)=7, (2,1)=9 gives (1,0)=7 then (2,1)=9.
void Sheet::finish() {
    if (ordered_) {
        return;
    }
    // A cell written twice keeps its last value, as a spreadsheet program
    // reading the file would.
    std::stable_sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) {
        return before(a.row, a.column, b.row, b.column);
    });
    std::vector<Cell> unique;
    unique.reserve(cells_.size());
    for (const Cell& c : cells_) {
        if (!unique.empty() && unique.back().row == c.row && unique.back().column == c.column) {
            unique.back() = c;
        } else {
            unique.push_back(c);
        }
    }
    cells_ = std::move(unique);
    ordered_ = true;
}

// Binary search over cells_ in row-major order; the result is valid only while cells_ is sorted
// and is not changed.
const Sheet::Cell* Sheet::find(int row, int column) const {
    if (row < 0 || column < 0 || row > lastRow_ || column > lastColumn_) {
        return nullptr;
    }
    const auto r = static_cast<quint32>(row);
    const auto c = static_cast<quint16>(column);
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), std::pair(r, c),
                                     [](const Cell& cell, const std::pair<quint32, quint16>& at) {
                                         return before(cell.row, cell.column, at.first, at.second);
                                     });
    return it != cells_.end() && it->row == r && it->column == c ? &*it : nullptr;
}

QString Sheet::text(int row, int column) const {
    const Cell* cell = find(row, column);
    if (!cell) {
        return {};
    }
    switch (cell->kind) {
        case Kind::Text:
            // For a text cell, value holds the strings_ index that addText checked.
            return strings_[static_cast<std::size_t>(cell->value)];
        case Kind::Boolean:
            return cell->value != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case Kind::Date:
            // Only the whole day is shown; for example, 45000.75 is shown as day 45000, without
            // its time.
            return SqlDate::dateFromSerial(std::floor(cell->value))
                .toString(QStringLiteral("dd.MM.yyyy"));
        case Kind::Number:
            break;
    }
    const double v = cell->value;
    // Integers whose size is below 2^53 are printed without a decimal part, so 42.0 gives "42".
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9007199254740992.0) {
        return QString::number(static_cast<qint64>(v));
    }
    // Other numbers get up to 15 significant digits, so 0.1 gives "0.1" rather than its full
    // binary expansion.
    return QString::number(v, 'g', 15);
}

// Only a date cell gives a value, which is its serial with the fraction kept; any other kind of
// cell gives none.
std::optional<double> Sheet::date(int row, int column) const {
    const Cell* cell = find(row, column);
    if (!cell || cell->kind != Kind::Date) {
        return std::nullopt;
    }
    return cell->value;
}
