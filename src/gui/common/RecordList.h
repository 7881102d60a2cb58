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

    // The columns that are not sized to their texts share the width the
    // others leave, each by what its texts need: no name is cut while
    // another column has room to spare, at any window size.
    void shareWidthByContent();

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
    // The viewport's own size: a scroll bar coming or going changes it too.
    bool viewportEvent(QEvent* event) override;

private:
    void fitColumns();
    void shareColumns();
    // The width a column's header and widest text need.
    int neededWidth(int column) const;

    QList<Column> columns_;
    bool shared_ = false;
    // What the shared columns need, measured at each fill.
    std::vector<int> needs_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
