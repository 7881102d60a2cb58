/*
 * A read-only, single-selection QTreeWidget. Column 0 of each row holds its running number from
 * Format::redniBroj, and Qt::UserRole data on column 0 holds the record's id. fill replaces all
 * rows and sizes the fit columns to their texts through fitColumns. After shareWidthByContent,
 * fill also measures the other visible columns into needs_, and shareColumns splits the viewport's
 * remaining width among them, again on each viewport resize. Header clicks sort by the clicked
 * column, and keys and double clicks are turned into signals.
 */
#include "gui/common/RecordList.h"

#include <algorithm>

#include "gui/common/Buttons.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include "core/common/Format.h"

RecordList::RecordList(const QString& name, const QList<Column>& columns, QWidget* parent)
    : QTreeWidget(parent), columns_(columns) {
    setObjectName(name);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Grid lines; with a style sheet on the items the selection colours
    // must be named too, or selected text turns invisible.
    setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d8d8d8; border-bottom: 1px solid #d8d8d8; }"
        "QTreeView::item:selected { background-color: palette(highlight); "
        "color: palette(highlighted-text); }"));
    keepHighlighted(this);

    QStringList titles;
    for (const Column& c : columns) {
        titles << c.title;
    }
    setHeaderLabels(titles);
    // columns[i] sets up column i, so columns must list the running-number column first, then one
    // column for each text.
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns[i].width);
        setColumnHidden(i, columns[i].hidden);
    }
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A first click on column 2 sorts ascending, a second descending, a third ascending again;
        // a click on another column always starts ascending. sortItems sorts once, so rows added
        // later are not placed by it.
        sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder;
        sortColumn_ = column;
        sortItems(column, sortOrder_);
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { Q_EMIT editRequested(); });
}

QTreeWidgetItem* RecordList::addRow(qint64 id, const QStringList& texts) {
    // The number is the row count plus one at the time of adding, and the row is appended at the
    // bottom.
    auto* item =
        new QTreeWidgetItem(QStringList{Format::redniBroj(topLevelItemCount() + 1)} + texts);
    item->setData(0, Qt::UserRole, id);
    addTopLevelItem(item);
    return item;
}

qint64 RecordList::rowId(const QTreeWidgetItem* item) {
    // An item without an id gives 0 from toLongLong; item must not be null.
    return item->data(0, Qt::UserRole).toLongLong();
}

QTreeWidgetItem* RecordList::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // In single selection at most one row is selected; returns null when none is.
    return selected.isEmpty() ? nullptr : selected.first();
}

QList<QTreeWidgetItem*> RecordList::selectedRows() const {
    // Walks the top-level items rather than using selectedItems, so the result is in list order.
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected()) {
            rows.append(topLevelItem(i));
        }
    }
    return rows;
}

void RecordList::setTexts(QTreeWidgetItem* item, const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) {
        // texts[i] goes to column i + 1, past the running number; columns beyond texts keep their
        // old text.
        item->setText(i + 1, texts[i]);
    }
}

void RecordList::fill(const std::vector<std::pair<qint64, QStringList>>& rows) {
    setUpdatesEnabled(false);
    clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& [id, texts] : rows) {
        auto* item = new QTreeWidgetItem(
            QStringList{Format::redniBroj(static_cast<int>(items.size()) + 1)} + texts);
        item->setData(0, Qt::UserRole, id);
        // A name a narrow window still cuts is read whole under the mouse.
        if (shared_) {
            for (int c = 0; c < columns_.size(); ++c) {
                if (!columns_[c].fit) {
                    // Tool tips are set only in shared mode and only on columns that are not fit.
                    item->setToolTip(c, item->text(c));
                }
            }
        }
        items.append(item);
    }
    addTopLevelItems(items);
    // The fit columns are sized before shareColumns, because it subtracts their current widths.
    fitColumns();
    if (shared_) {
        needs_.clear();
        for (int c = 0; c < columns_.size(); ++c) {
            // A fit or hidden column records 0, which shareColumns reads as not shared; a shared
            // column is never 0, since its header padding alone is positive.
            needs_.push_back(columns_[c].fit || columns_[c].hidden ? 0 : neededWidth(c));
        }
        shareColumns();
    }
    setUpdatesEnabled(true);
}

void RecordList::shareWidthByContent() {
    shared_ = true;
    // A stretched last section would override the widths shareColumns sets.
    header()->setStretchLastSection(false);
}

int RecordList::neededWidth(int column) const {
    // The style's own margins of a cell and of a header section, and the
    // grid line: at 840 pixels every pixel a column does not use is a
    // pixel a name needs.
    const int cell = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const int head = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
    const QFontMetrics metrics = fontMetrics();
    // The title counts too, so a column with no rows is still as wide as its title.
    int widest = header()->fontMetrics().horizontalAdvance(columns_[column].title) + head;
    // Every row is measured, so the cost grows with the number of rows.
    for (int r = 0; r < topLevelItemCount(); ++r) {
        widest =
            std::max(widest, metrics.horizontalAdvance(topLevelItem(r)->text(column)) + cell);
    }
    return widest;
}

void RecordList::fitColumns() {
    // A short column is as wide as its texts, once there are texts.
    for (int c = 0; c < columns_.size(); ++c) {
        if (columns_[c].fit) {
            // With no rows, the column keeps the width it was declared with.
            setColumnWidth(c, topLevelItemCount() > 0 ? neededWidth(c) : columns_[c].width);
        }
    }
}

void RecordList::shareColumns() {
    // needs_ stays empty until the first fill in shared mode, so a resize before then does
    // nothing.
    if (needs_.size() != static_cast<std::size_t>(columns_.size())) {
        return;
    }
    // rest starts at the viewport's width and loses the width of each visible column that is not
    // shared.
    int rest = viewport()->width();
    int total = 0;
    for (int c = 0; c < columns_.size(); ++c) {
        if (needs_[c] == 0) {
            rest -= isColumnHidden(c) ? 0 : columnWidth(c);
        }
        total += needs_[c];
    }
    // total is 0 only when no column is shared.
    if (total <= 0) {
        return;
    }
    for (int c = 0; c < columns_.size(); ++c) {
        if (needs_[c] == 0) {
            continue;
        }
        // Room to spare is shared by need; room too short is cut by need,
        // each column keeping some of its text.
        const int share = rest >= total
                              ? needs_[c] + (rest - total) * needs_[c] / total
                              : std::max(std::min(needs_[c], 60), rest * needs_[c] / total);
        setColumnWidth(c, share);
    }
}

bool RecordList::viewportEvent(QEvent* event) {
    const bool handled = QTreeWidget::viewportEvent(event);
    // Resize events of the viewport also come when a scroll bar appears or goes away.
    if (shared_ && event->type() == QEvent::Resize) {
        shareColumns();
    }
    return handled;
}

void RecordList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Insert:
            Q_EMIT insertRequested();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT editRequested();
            return;
        case Qt::Key_Delete:
            Q_EMIT deleteRequested();
            return;
        // Alt+A is taken as a command; a plain A, like any other key, goes to the base class.
        case Qt::Key_A:
            if (event->modifiers() & Qt::AltModifier) {
                Q_EMIT selectAllRequested();
                return;
            }
            QTreeWidget::keyPressEvent(event);
            return;
        default:
            QTreeWidget::keyPressEvent(event);
    }
}
