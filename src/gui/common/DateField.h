#pragma once

#include <QString>

class QDateEdit;
class QWidget;

// A date picker in the program's form: date only, "dd.mm.yyyy.", with a
// calendar drop-down.
QDateEdit* makeDateField(QWidget* parent, const QString& name);
