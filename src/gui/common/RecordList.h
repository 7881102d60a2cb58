#pragma once

#include <QTreeWidget>

// A list view in report style: whole rows, read-only, the selection kept
// visible without the focus; each row's caption is its running number and
// it carries the record's id. A header click sorts by the shown text, a
// second click on the same header reverses the order. Insert, Enter, Delete
// and a double click are passed on as the list's commands.
class RecordList final : public QTreeWidget {
    Q_OBJECT
public:
    struct Column {
        QString title;
        int width;
        bool hidden = false;
        // Widened after a fill to show its widest text whole.
        bool fit = false;
    };
    RecordList(const QString& name, const QList<Column>& columns, QWidget* parent = nullptr);

    // Appends a row "N." carrying the id; the row is not selected.
    QTreeWidgetItem* addRow(qint64 id, const QStringList& texts);
    static qint64 rowId(const QTreeWidgetItem* item);
    // The selected row, or null.
    QTreeWidgetItem* selectedRow() const;
    // The selected rows in list order.
    QList<QTreeWidgetItem*> selectedRows() const;
    void setTexts(QTreeWidgetItem* item, const QStringList& texts);

    // This column takes the width the others leave.
    void setStretchColumn(int column);

    // Replaces all rows in one pass, painting frozen.
    void fill(const std::vector<std::pair<qint64, QStringList>>& rows);

Q_SIGNALS:
    void insertRequested();
    void editRequested();
    void deleteRequested();
    // Alt+A in a list that allows several selected rows.
    void selectAllRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitColumns();

    QList<Column> columns_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
