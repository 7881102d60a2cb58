#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

// Report texts are measured and drawn in a logical unit of 1/100 mm, large
// enough that glyph metrics stay exact on a screen at 25 % and on a printer
// alike.
namespace ReportFonts {

inline constexpr double unitsPerMm = 100;
// The room between a text and its box's edges, in mm.
inline constexpr double inset = 0.6;

// A font whose size, on a device of the given resolution, comes out in the
// logical unit above.
QFont font(const QString& family, double points, bool bold, bool italic, double deviceDpi);

// Where texts are measured for layout.
const QPaintDevice& measuringDevice();
double measuringDpi();

}  // namespace ReportFonts
