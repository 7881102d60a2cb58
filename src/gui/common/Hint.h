#pragma once

#include <QString>

class QWidget;

// A control's hint shows as its tool tip and in the main window's status bar
// while the mouse is over it.
void setHint(QWidget* widget, const QString& hint);
// A command the user's role may or may not run: off, its tool tip says why;
// on again, its own hint comes back.
void dozvoliPoUlozi(QWidget* widget, bool dozvoljeno);
