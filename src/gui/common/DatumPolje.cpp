/*
 * Makes a plain named QDateEdit with a calendar drop-down and the dd.MM.yyyy. format, without
 * DateField's whole-date typing.
 */
#include "gui/common/DatumPolje.h"

#include <QDateEdit>

QDateEdit* napraviDatumPolje(QWidget* parent, const QString& name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    return edit;
}
