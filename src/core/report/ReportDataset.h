#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

class Query;

// The rows a report runs over: a query's result read into memory, its
// columns found by name without regard to case. Values are as SQLite gave
// them (integers, doubles, texts, null); dates are the stored Julian reals.
class ReportDataset {
public:
    using Row = std::vector<QVariant>;

    ReportDataset() = default;
    ReportDataset(QStringList columns, std::vector<Row> rows);
    // Reads the open query's rows from the current one to the end.
    static ReportDataset fromQuery(Query& query);

    const QStringList& columns() const { return columns_; }
    const std::vector<Row>& rows() const { return rows_; }
    int size() const { return static_cast<int>(rows_.size()); }
    // -1 when the dataset has no such column.
    int column(const QString& name) const;

private:
    QStringList columns_;
    std::map<QString, int> index_;  // lower-case names
    std::vector<Row> rows_;
};

// What a report is filled from: its datasets by the names the template uses,
// and for the detail dataset the rows that belong to a master row (a query
// run again with the master row's id).
struct ReportData {
    std::map<QString, ReportDataset> datasets;
    std::function<ReportDataset(const ReportDataset& master, int row)> details;
};
