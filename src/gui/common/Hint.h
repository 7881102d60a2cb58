#pragma once

#include <QString>

class QWidget;

// A control's hint shows as its tool tip and in the main window's status bar
// while the mouse is over it.
void setHint(QWidget* widget, const QString& hint);
