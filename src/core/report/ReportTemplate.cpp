/*
 * Turns template XML into a ReportTemplate and later fits it to real paper. load checks the file
 * and passes its bytes to parse, whose Reader walks one QXmlStreamReader down the tree. read takes
 * the <report> root and sends each child to readPage or readBand, and readBand sends its objects
 * to readText or readLine, each starting on the element just read. Every attribute goes through
 * text, number, flag or color, so the first bad value ends the whole read in fail. naPapir, band,
 * setText and setVisible then work on the parsed bands.
 */
#include "core/report/ReportTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QXmlStreamReader>
#include <array>
#include <utility>

#include "core/common/Error.h"
#include "core/common/Natpis.h"

namespace {

// Maps a <band>'s type attribute to its BandType; readBand compares case-sensitively, so
// "PageHeader" is refused.
const std::array<std::pair<const char*, ReportTemplate::BandType>, 10> bandNames{{
    {"reportTitle", ReportTemplate::BandType::ReportTitle},
    {"pageHeader", ReportTemplate::BandType::PageHeader},
    {"masterHeader", ReportTemplate::BandType::MasterHeader},
    {"masterData", ReportTemplate::BandType::MasterData},
    {"detailHeader", ReportTemplate::BandType::DetailHeader},
    {"detailData", ReportTemplate::BandType::DetailData},
    {"detailFooter", ReportTemplate::BandType::DetailFooter},
    {"masterFooter", ReportTemplate::BandType::MasterFooter},
    {"summary", ReportTemplate::BandType::Summary},
    {"pageFooter", ReportTemplate::BandType::PageFooter},
}};

// Reads one template; every problem ends in an Error naming the file and,
// for the XML, the line.
class Reader {
public:
    Reader(const QByteArray& xml, QString source) : xml_(xml), source_(std::move(source)) {}

    ReportTemplate read() {
        // The first start element must be <report>; broken XML before it reports the reader's own
        // error, any other root the missing-<report> message.
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("report")) {
            fail(xml_.hasError() ? xml_.errorString()
                                 : ui("datoteka nije šablon izveštaja (nema <report>)"));
        }
        ReportTemplate t;
        t.title = xml_.attributes().value(QLatin1String("title")).toString();
        // Reads the children of <report> until its end tag; a repeated <page> overwrites the size
        // and margins, so the last one wins, while bands are appended in file order.
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("page")) {
                readPage(t);
            } else if (xml_.name() == QLatin1String("band")) {
                t.bands.push_back(readBand());
            } else {
                fail(ui("nepoznat element <%1>").arg(xml_.name()));
            }
        }
        // readNextStartElement also stops on malformed XML, so the loop ending does not mean
        // success; this turns such an error into an Error.
        if (xml_.hasError()) {
            fail(xml_.errorString());
        }
        return t;
    }

private:
    // Reports the line the reader has reached, which for attribute errors is that of the offending
    // element's start tag.
    [[noreturn]] void fail(const QString& why) {
        throw Error(ui("Šablon izveštaja „%1“ nije ispravan (red %2): %3")
                        .arg(source_)
                        .arg(xml_.lineNumber())
                        .arg(why));
    }

    // A present but empty attribute returns the empty string, not the fallback; number and color
    // then treat that empty value like an absent one.
    QString text(QLatin1String name, const QString& fallback = {}) {
        const QXmlStreamAttributes a = xml_.attributes();
        return a.hasAttribute(name) ? a.value(name).toString() : fallback;
    }

    // Accepts 0 to 10000 inclusive; negatives are refused, so a line running leftwards or upwards
    // comes only from readLine subtracting its start from its end.
    double number(QLatin1String name, double fallback) {
        const QString t = text(name);
        if (t.isEmpty()) {
            return fallback;
        }
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || v < 0 || v > 10000) {
            fail(QStringLiteral("vrednost %1=\"%2\" nije broj milimetara").arg(name, t));
        }
        return v;
    }

    // Missing means false; only the exact lower-case words are accepted, so "True" or "1" fails.
    bool flag(QLatin1String name) {
        const QString t = text(name, QStringLiteral("false"));
        if (t != QLatin1String("true") && t != QLatin1String("false")) {
            fail(QStringLiteral("vrednost %1=\"%2\" nije true ili false").arg(name, t));
        }
        return t == QLatin1String("true");
    }

    // Absent or empty gives the fallback, which for fill is an invalid colour meaning no fill; a
    // string QColor::fromString cannot parse fails.
    QColor color(QLatin1String name, const QColor& fallback) {
        const QString t = text(name);
        if (t.isEmpty()) {
            return fallback;
        }
        const QColor c = QColor::fromString(t);
        if (!c.isValid()) {
            fail(QStringLiteral("boja %1=\"%2\" nije ispravna").arg(name, t));
        }
        return c;
    }

    // The size is "custom", with width and height defaulting to 210 by 297 mm, or a Qt page size
    // key matched without regard to case, so "a4" and "Letter" both work. The size is taken
    // upright and "landscape" swaps its sides; children of <page> are skipped. The loop below
    // stops at the first matching key.
    void readPage(ReportTemplate& t) {
        const QString size = text(QLatin1String("size"), QStringLiteral("A4"));
        QSizeF mm;
        if (size == QLatin1String("custom")) {
            mm = {number(QLatin1String("width"), 210), number(QLatin1String("height"), 297)};
        } else {
            bool found = false;
            for (qint64 id = 0; id <= QPageSize::LastPageSize && !found; ++id) {
                const QPageSize p(static_cast<QPageSize::PageSizeId>(id));
                if (QString::compare(QPageSize::key(p.id()), size, Qt::CaseInsensitive) == 0) {
                    mm = p.size(QPageSize::Millimeter);
                    found = true;
                }
            }
            if (!found) {
                fail(ui("nepoznata veličina strane \"%1\"").arg(size));
            }
        }
        const QString orientation = text(QLatin1String("orientation"), QStringLiteral("portrait"));
        if (orientation == QLatin1String("landscape")) {
            mm.transpose();
        } else if (orientation != QLatin1String("portrait")) {
            fail(ui("nepoznata orijentacija \"%1\"").arg(orientation));
        }
        t.pageSize = mm;
        t.marginLeft = number(QLatin1String("marginLeft"), 10);
        t.marginTop = number(QLatin1String("marginTop"), 10);
        t.marginRight = number(QLatin1String("marginRight"), 10);
        t.marginBottom = number(QLatin1String("marginBottom"), 10);
        xml_.skipCurrentElement();
    }

    ReportTemplate::Band readBand() {
        ReportTemplate::Band b;
        // A missing type reads as empty and fails as an unknown band type; height defaults to 5 mm
        // and the four flags to false.
        const QString type = text(QLatin1String("type"));
        bool known = false;
        for (const auto& [name, value] : bandNames) {
            if (type == QLatin1String(name)) {
                b.type = value;
                known = true;
            }
        }
        if (!known) {
            fail(ui("nepoznata vrsta trake \"%1\"").arg(type));
        }
        b.dataset = text(QLatin1String("dataset"));
        b.height = number(QLatin1String("height"), 5);
        b.stretch = flag(QLatin1String("stretch"));
        b.newPage = flag(QLatin1String("newPage"));
        b.keepTogether = flag(QLatin1String("keepTogether"));
        b.repeat = flag(QLatin1String("repeat"));
        // Only <text> and <line> may appear in a band; the loop ends at the band's end tag.
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("text")) {
                b.objects.push_back(readText());
            } else if (xml_.name() == QLatin1String("line")) {
                b.objects.push_back(readLine());
            } else {
                fail(ui("nepoznat objekat <%1>").arg(xml_.name()));
            }
        }
        return b;
    }

    void readBox(ReportTemplate::Object& o) {
        o.name = text(QLatin1String("name"));
        o.x = number(QLatin1String("x"), 0);
        o.y = number(QLatin1String("y"), 0);
        o.width = number(QLatin1String("width"), 0);
        o.height = number(QLatin1String("height"), 0);
        // Any value but the exact word "false" leaves the object visible, whereas flag refuses
        // anything but true and false.
        o.visible =
            text(QLatin1String("visible"), QStringLiteral("true")) != QLatin1String("false");
        o.color = color(QLatin1String("color"), Qt::black);
    }

    ReportTemplate::Object readText() {
        ReportTemplate::Object o;
        o.kind = ReportTemplate::Object::Kind::Text;
        readBox(o);
        // Font family and size fall back to the Object defaults; the size is in points but goes
        // through the same 0-10000 range check.
        o.fontFamily = text(QLatin1String("font"), o.fontFamily);
        o.fontSize = number(QLatin1String("size"), o.fontSize);
        o.bold = flag(QLatin1String("bold"));
        o.italic = flag(QLatin1String("italic"));
        o.wrap = flag(QLatin1String("wrap"));
        o.fill = color(QLatin1String("fill"), QColor());
        Qt::Alignment h = Qt::AlignLeft;
        const QString align = text(QLatin1String("align"), QStringLiteral("left"));
        if (align == QLatin1String("center")) {
            h = Qt::AlignHCenter;
        } else if (align == QLatin1String("right")) {
            h = Qt::AlignRight;
        } else if (align != QLatin1String("left")) {
            fail(ui("nepoznato poravnanje \"%1\"").arg(align));
        }
        Qt::Alignment v = Qt::AlignVCenter;
        const QString valign = text(QLatin1String("valign"), QStringLiteral("center"));
        if (valign == QLatin1String("top")) {
            v = Qt::AlignTop;
        } else if (valign == QLatin1String("bottom")) {
            v = Qt::AlignBottom;
        } else if (valign != QLatin1String("center")) {
            fail(ui("nepoznato poravnanje \"%1\"").arg(valign));
        }
        o.align = h | v;
        const QString frame = text(QLatin1String("frame"), QStringLiteral("none"));
        // A comma-separated list of sides, spaces allowed around each; sides accumulate, "all"
        // sets the four, and "none" adds nothing, so "none,left" still frames the left side.
        for (const QString& side : frame.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString s = side.trimmed();
            if (s == QLatin1String("all")) {
                o.frame.left = o.frame.top = o.frame.right = o.frame.bottom = true;
            } else if (s == QLatin1String("left")) {
                o.frame.left = true;
            } else if (s == QLatin1String("top")) {
                o.frame.top = true;
            } else if (s == QLatin1String("right")) {
                o.frame.right = true;
            } else if (s == QLatin1String("bottom")) {
                o.frame.bottom = true;
            } else if (s != QLatin1String("none")) {
                fail(ui("nepoznata ivica okvira \"%1\"").arg(s));
            }
        }
        o.frame.width = number(QLatin1String("frameWidth"), o.frame.width);
        // Reads the element's text and consumes its end tag; a child element inside <text> sets an
        // error, which the check below turns into an Error.
        o.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError()) {
            fail(xml_.errorString());
        }
        return o;
    }

    ReportTemplate::Object readLine() {
        ReportTemplate::Object o;
        o.kind = ReportTemplate::Object::Kind::Line;
        o.name = text(QLatin1String("name"));
        // A line is kept as its start plus an offset: x1=10 with x2=30 gives width 20, with x2=5
        // gives -15. Here the width attribute is the stroke thickness, not a box width.
        o.x = number(QLatin1String("x1"), 0);
        o.y = number(QLatin1String("y1"), 0);
        o.width = number(QLatin1String("x2"), 0) - o.x;
        o.height = number(QLatin1String("y2"), 0) - o.y;
        o.lineWidth = number(QLatin1String("width"), o.lineWidth);
        o.color = color(QLatin1String("color"), Qt::black);
        o.visible =
            text(QLatin1String("visible"), QStringLiteral("true")) != QLatin1String("false");
        xml_.skipCurrentElement();
        return o;
    }

    QXmlStreamReader xml_;
    QString source_;
};

}  // namespace

ReportTemplate ReportTemplate::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw Error(
            ui("Šablon izveštaja „%1“ nije moguće otvoriti: %2").arg(path, f.errorString()));
    }
    // A template is small; anything larger is not one of ours.
    if (f.size() > 4 * 1024 * 1024) {
        throw Error(ui("Šablon izveštaja „%1“ nije ispravan: datoteka je prevelika.").arg(path));
    }
    return parse(f.readAll(), path);
}

ReportTemplate ReportTemplate::parse(const QByteArray& xml, const QString& source) {
    return Reader(xml, source).read();
}

// The page always takes the paper's size, turned to the template's orientation (square paper
// counts as portrait); scaling happens only when the paper's printable width, using the unscaled
// margins, is smaller than the designed one. Example: a 210 mm portrait template with 10 mm
// margins has 190 mm; on paper 200 mm wide it gets 180 mm, so f = 180/190 ≈ 0.947 and an object at
// x = 100 moves to about 94.7. Margins stay as they are, and non-positive widths skip scaling.
void ReportTemplate::naPapir(const QSizeF& paper) {
    const bool landscape = pageSize.width() > pageSize.height();
    const QSizeF oriented =
        landscape == (paper.width() > paper.height()) ? paper : paper.transposed();
    const double designed = pageSize.width() - marginLeft - marginRight;
    const double printable = oriented.width() - marginLeft - marginRight;
    pageSize = oriented;
    if (printable >= designed || designed <= 0 || printable <= 0) {
        return;
    }
    const double f = printable / designed;
    for (Band& b : bands) {
        b.height *= f;
        for (Object& o : b.objects) {
            o.x *= f;
            o.y *= f;
            o.width *= f;
            o.height *= f;
            o.fontSize *= f;
            o.lineWidth *= f;
            o.frame.width *= f;
        }
    }
}

// Returns the first band of that type in file order; later bands of the same type are not reached
// here.
const ReportTemplate::Band* ReportTemplate::band(BandType type) const {
    for (const Band& b : bands) {
        if (b.type == type) {
            return &b;
        }
    }
    return nullptr;
}

// Searches every band's objects in order; the first whose name matches wins, and no match throws
// an Error naming the template's title.
ReportTemplate::Object& ReportTemplate::object(const QString& name) {
    for (Band& b : bands) {
        for (Object& o : b.objects) {
            if (o.name == name) {
                return o;
            }
        }
    }
    throw Error(ui("Šablon „%1“ nema objekat „%2“.").arg(title, name));
}

void ReportTemplate::setText(const QString& name, const QString& text) {
    object(name).text = text;
}

void ReportTemplate::setVisible(const QString& name, bool visible) {
    object(name).visible = visible;
}
