#include "core/report/ReportFonts.h"

#include <QImage>

namespace ReportFonts {

QFont font(const QString& family, double points, bool bold, bool italic, double deviceDpi) {
    QFont f(family);
    // A point is 25.4/72 mm; the device turns points into dots at its dpi.
    f.setPointSizeF(points * 25.4 * unitsPerMm / deviceDpi);
    f.setBold(bold);
    f.setItalic(italic);
    // The same widths on every device: no snapping of glyphs to pixels.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double measuringDpi() {
    return 96;
}

const QPaintDevice& measuringDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dpm = static_cast<int>(measuringDpi() / 0.0254 + 0.5);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return device;
}

}  // namespace ReportFonts
