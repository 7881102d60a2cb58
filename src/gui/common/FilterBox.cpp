/*
 * Makes a filter row of a combo box and a search button. A key filter on the box turns Backspace
 * into selecting the box's first entry through IdCombo::select, with the box's signals blocked,
 * followed by an optional callback.
 */
#include "gui/common/FilterBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

#include "gui/common/IdCombo.h"

namespace {

class BackspaceFilter final : public QObject {
public:
    BackspaceFilter(QComboBox* box, std::function<void()> after)
        : QObject(box), box_(box), after_(std::move(after)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
            if (box_->count() > 0) {
                // The first entry is treated as "<sve>", where IdCombo::fillWithAll puts it; an
                // empty box selects nothing but still runs the callback.
                IdCombo::select(box_, box_->itemData(0).toLongLong());
            }
            if (after_) {
                after_();
            }
            // Backspace is consumed, so the combo box never handles it.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* box_;
    std::function<void()> after_;
};

}  // namespace

FilterBox makeFilterBox(QWidget* parent, const QString& boxName, const QString& buttonName,
                        std::function<void()> afterBackspace) {
    auto* box = new QComboBox(parent);
    box->setObjectName(boxName);
    box->setMinimumWidth(160);
    // The filter is parented to the box and is deleted with it.
    box->installEventFilter(new BackspaceFilter(box, std::move(afterBackspace)));
    auto* button = new QToolButton(parent);
    button->setObjectName(buttonName);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setAutoRaise(true);
    // The button takes no focus, so Tab goes from the box straight to the next control.
    button->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(box, 1);
    row->addWidget(button);
    return {box, button, row};
}
