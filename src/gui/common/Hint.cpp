#include "gui/common/Hint.h"

#include <QWidget>

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}
