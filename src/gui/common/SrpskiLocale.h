#pragma once

#include <QLocale>

// Serbian in the interface's script: the month and day names the calendars
// show whatever the system's language. Latin unless the interface is set to
// Cyrillic at start.
QLocale srpskiLocale();
void postaviSrpskoPismo(QLocale::Script script);
