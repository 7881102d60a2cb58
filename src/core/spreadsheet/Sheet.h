#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// One worksheet as read from a workbook: its used cells, compact (16 bytes a
// cell, texts kept once in a pool), addressed by zero-based row and column.
class Sheet {
public:
    // The workbook's table of shared texts, indexes kept, before any
    // addString.
    void setSharedStrings(std::vector<QString> strings);
    // A text kept in the pool, once however often it occurs; the returned
    // index names it for addText.
    int addString(const QString& text);
    void addText(int row, int column, int stringIndex);
    void addNumber(int row, int column, double value);
    // A date or date-time: days since 30 December 1899, a fraction of a day
    // being the time.
    void addDate(int row, int column, double serial);
    void addBoolean(int row, int column, bool value);
    // Call once every cell is added; puts cells written out of order in place.
    void finish();

    // -1 when the sheet holds no cell.
    int lastRow() const { return lastRow_; }
    int lastColumn() const { return lastColumn_; }
    std::size_t cellCount() const { return cells_.size(); }

    // The cell as text: empty for an empty cell, a number in its shortest
    // decimal form (123, not 123.0), a date as dd.mm.yyyy, TRUE or FALSE.
    QString text(int row, int column) const;
    // The day count of a cell that holds a date; nothing for any other cell.
    std::optional<double> date(int row, int column) const;

private:
    enum class Kind : quint8 { Text, Number, Date, Boolean };
    struct Cell {
        quint32 row;
        quint16 column;
        Kind kind;
        double value;  // the number, the day count, 0/1, or the pool index
    };
    void add(int row, int column, Kind kind, double value);
    const Cell* find(int row, int column) const;

    std::vector<Cell> cells_;
    std::vector<QString> strings_;
    // Firm, bank and status texts repeat on every row of an import sheet.
    QHash<QString, int> stringIndex_;
    bool ordered_ = true;
    int lastRow_ = -1;
    int lastColumn_ = -1;
};
