#include "gui/common/DateField.h"

#include <QCalendarWidget>
#include <QLocale>

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    calendarWidget()->setLocale(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
}

bool DateField::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}

QDateEdit* makeDateField(QWidget* parent, const QString& name) {
    auto* edit = new DateField(parent);
    edit->setObjectName(name);
    return edit;
}
