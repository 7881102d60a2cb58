#include "gui/common/EnterMovesFocus.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

class EnterFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* w = static_cast<QWidget*>(watched);
                QWidget* next = w->nextInFocusChain();
                while (next && next != w &&
                       (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() ||
                        !next->isVisibleTo(w->window()))) {
                    next = next->nextInFocusChain();
                }
                if (next) {
                    next->setFocus(Qt::TabFocusReason);
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void enterMovesFocus(QWidget* field) {
    field->installEventFilter(new EnterFilter(field));
}
