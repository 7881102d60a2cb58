#include "gui/common/DateField.h"

#include <QDateEdit>

QDateEdit* makeDateField(QWidget* parent, const QString& name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    return edit;
}
