/*
 * Holds a report's rows in memory and finds columns by name: the constructor indexes every column
 * under its lower-cased name, fromQuery copies a query's remaining rows into that form, and column
 * lowers the asked name the same way before looking it up.
 */
#include "core/report/ReportDataset.h"

#include "core/data/Query.h"

ReportDataset::ReportDataset(QStringList columns, std::vector<Row> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {
    for (int i = 0; i < columns_.size(); ++i) {
        // The first of two columns with one name wins, as in a query.
        index_.emplace(columns_[i].toLower(), i);
    }
}

ReportDataset ReportDataset::fromQuery(Query& query) {
    QStringList columns;
    const int count = query.columnCount();
    for (int c = 0; c < count; ++c) {
        columns << query.columnName(c);
    }
    std::vector<Row> rows;
    // Advances the caller's query, which is left at its end.
    for (; !query.eof(); query.next()) {
        Row row(count);
        for (int c = 0; c < count; ++c) {
            row[c] = query.value(c);
        }
        rows.push_back(std::move(row));
    }
    return ReportDataset(std::move(columns), std::move(rows));
}

int ReportDataset::column(const QString& name) const {
    const auto it = index_.find(name.toLower());
    return it == index_.end() ? -1 : it->second;
}
