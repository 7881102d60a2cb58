#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

// A report template: the page, and the bands with the objects placed on them
// in millimetres. Read from our XML format (docs/report-format.md). Code can
// set a named object's text or visibility before the report is prepared.
class ReportTemplate {
public:
    enum class BandType {
        ReportTitle,
        PageHeader,
        MasterHeader,
        MasterData,
        DetailHeader,
        DetailData,
        DetailFooter,
        MasterFooter,
        Summary,
        PageFooter,
    };

    struct Frame {
        bool left = false, top = false, right = false, bottom = false;
        double width = 0.2;  // mm
        bool any() const { return left || top || right || bottom; }
    };

    struct Object {
        enum class Kind { Text, Line };
        Kind kind = Kind::Text;
        QString name;
        // Text: the box. Line: from (x, y) to (x + width, y + height).
        double x = 0, y = 0, width = 0, height = 0;
        QString text;  // literal text with [fields]
        QString fontFamily = QStringLiteral("DejaVu Sans");
        double fontSize = 9;  // points
        bool bold = false;
        bool italic = false;
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        bool wrap = false;
        Frame frame;
        double lineWidth = 0.2;  // mm, for lines
        QColor color = Qt::black;
        QColor fill;  // invalid: no fill
        bool visible = true;
    };

    struct Band {
        BandType type = BandType::MasterData;
        QString dataset;            // data bands: the dataset they run over
        double height = 5;          // mm
        bool stretch = false;       // grows to fit wrapped text
        bool newPage = false;       // master data: each row after the first on a new page
        bool keepTogether = false;  // master data: a row stays on one page with its details
        bool repeat = false;        // headers: repeated on every page while their data runs
        std::vector<Object> objects;
    };

    QString title;
    QSizeF pageSize{210, 297};  // mm, as the page stands (orientation applied)
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    std::vector<Band> bands;

    // Reads a template file. A missing file, a file in another format and a
    // malformed template each throw an Error that names the file.
    static ReportTemplate load(const QString& path);
    static ReportTemplate parse(const QByteArray& xml, const QString& source);

    // Lays the template out on a paper (mm), in the template's own
    // orientation. A paper narrower than the template has everything on it
    // made smaller in one proportion (positions, sizes, band heights, fonts)
    // so the widest line fits the printable width and no column is lost; a
    // paper as wide or wider takes the template as it is.
    void naPapir(const QSizeF& paper);

    // The band of a type, or null.
    const Band* band(BandType type) const;
    // Sets the text or visibility of the named object; throws when the
    // template has no object of that name.
    void setText(const QString& name, const QString& text);
    void setVisible(const QString& name, bool visible);

private:
    Object& object(const QString& name);
};
