/*
 * Turns a template and its data into a PreparedReport through a one-use Layout. run prints the
 * bands in order while y_ moves down to bottom_, the line above the page footer; print starts a
 * new page through closePage and newPage when a band would cross that line, and place turns the
 * band into items. Fields read context_, which run and printMasterRow set to the current rows and
 * aggregate scope before each band is measured or placed.
 */
#include "core/report/ReportEngine.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/report/ReportExpression.h"
#include "core/report/ReportFonts.h"

// The index is zero-based; at throws past the last page.
QStringList PreparedReport::texts(int page) const {
    QStringList out;
    for (const PreparedItem& item : pages.at(page).items) {
        if (item.kind == PreparedItem::Kind::Text) {
            out << item.text;
        }
    }
    return out;
}

namespace {

using Band = ReportTemplate::Band;
using BandType = ReportTemplate::BandType;
using Object = ReportTemplate::Object;

// One run of the layout.
class Layout {
public:
    // For a 297 mm page with a 10 mm bottom margin and a 15 mm page footer, bottom_ is 272; less
    // than 5 mm between the top margin and that line throws.
    Layout(const ReportTemplate& t, const ReportData& data, const Format::Separators& s,
           const QDate& today)
        : t_(t), data_(data) {
        context_.separators = s;
        context_.date = today;
        context_.source = t.title;
        report_.title = t.title;
        report_.pageSize = t.pageSize;
        const Band* footer = t.band(BandType::PageFooter);
        bottom_ = t.pageSize.height() - t.marginBottom - (footer ? footer->height : 0);
        if (bottom_ - t.marginTop < 5) {
            throw Error(
                ui("Šablon „%1“: margine i podnožje ne ostavljaju mesta na strani.").arg(t.title));
        }
    }

    PreparedReport run() {
        const Band* masterBand = t_.band(BandType::MasterData);
        const ReportDataset* master = masterBand ? dataset(masterBand->dataset) : nullptr;
        // Every one-row dataset but the master becomes a fallback for field lookup.
        for (const auto& [name, d] : data_.datasets) {
            if (&d != master && d.size() == 1) {
                context_.singles.push_back(&d);
            }
        }
        context_.master = master;
        // The title and master header read the first master row, or nulls when there is none.
        context_.masterRow = master && master->size() > 0 ? 0 : -1;
        newPage();
        print(t_.band(BandType::ReportTitle));
        print(t_.band(BandType::MasterHeader));
        // Pushed after it prints, so only later page breaks may reprint it.
        repeating_.push_back(t_.band(BandType::MasterHeader));
        // Kept alive for the closing scope, which points at every master row's details at once.
        std::vector<ReportDataset> allDetails;
        if (master) {
            allDetails.reserve(master->size());
            for (int row = 0; row < master->size(); ++row) {
                context_.masterRow = row;
                context_.line = row + 1;
                allDetails.push_back(details(*master, row));
                printMasterRow(*masterBand, row, allDetails.back());
            }
        }
        // No header repeats when the master footer or summary breaks onto a new page.
        repeating_.clear();
        // Footers and summary total every master row and every detail row.
        context_.detail = nullptr;
        context_.detailRow = -1;
        context_.scope.clear();
        if (master) {
            context_.scope.push_back(master);
        }
        for (const ReportDataset& d : allDetails) {
            context_.scope.push_back(&d);
        }
        print(t_.band(BandType::MasterFooter));
        print(t_.band(BandType::Summary));
        closePage();
        // Only now is the page count final.
        const QString pages = QString::number(report_.pageCount());
        for (PreparedPage& page : report_.pages) {
            for (PreparedItem& item : page.items) {
                item.text.replace(ReportExpression::pagesMarker, pages);
            }
        }
        return std::move(report_);
    }

private:
    const ReportDataset* dataset(const QString& name) const {
        const auto it = data_.datasets.find(name);
        if (it == data_.datasets.end()) {
            throw Error(ui("Šablon „%1“: skup podataka „%2“ nije zadat.").arg(t_.title, name));
        }
        return &it->second;
    }

    ReportDataset details(const ReportDataset& master, int row) const {
        const Band* band = t_.band(BandType::DetailData);
        // Without a detail band or a details callback each master row gets an empty dataset and
        // the callback is not called.
        if (!band || !data_.details) {
            return {};
        }
        return data_.details(master, row);
    }

    void printMasterRow(const Band& band, int row, const ReportDataset& rows) {
        const Band* header = t_.band(BandType::DetailHeader);
        const Band* data = t_.band(BandType::DetailData);
        const Band* footer = t_.band(BandType::DetailFooter);
        if (band.newPage && row > 0) {
            closePage();
            newPage();
            printRepeated();
        } else if (band.keepTogether) {
            // The row with all its details, when it fits on a fresh page and
            // not on the rest of this one, starts that page.
            double group = height(&band) + height(header) + height(footer);
            // Each detail row is made current in turn so stretched heights are measured with its
            // own values.
            for (int d = 0; data && d < rows.size(); ++d) {
                setDetail(&rows, d);
                group += height(data);
            }
            setDetail(nullptr, -1);
            // Example: an 80 mm group at y_ 230, with bottom_ 272 and top 25, moves to a new page;
            // a group taller than a whole page stays and breaks band by band.
            if (y_ + group > bottom_ && top() + group <= bottom_) {
                closePage();
                newPage();
                printRepeated();
            }
        }
        setDetail(nullptr, -1);
        print(&band);
        if (!data) {
            return;
        }
        setDetail(&rows, rows.size() > 0 ? 0 : -1);
        print(header);
        // A non-repeating header is still pushed, as nullptr, so the pop_back below removes this
        // master row's entry and not an outer one.
        repeating_.push_back(header && header->repeat ? header : nullptr);
        for (int d = 0; d < rows.size(); ++d) {
            setDetail(&rows, d);
            context_.line = d + 1;
            print(data);
        }
        repeating_.pop_back();
        context_.detail = nullptr;
        context_.detailRow = -1;
        // The detail footer's aggregates run over this master row's details only, and its fields
        // fall back to the master row.
        context_.scope = {&rows};
        print(footer);
        // LINE returns to the master row's number for whatever prints next.
        context_.line = row + 1;
    }

    void setDetail(const ReportDataset* d, int row) {
        context_.detail = d;
        context_.detailRow = row;
        context_.scope =
            d ? std::vector<const ReportDataset*>{d} : std::vector<const ReportDataset*>{};
    }

    // Where band content starts on a page; print never breaks a page whose cursor is still here.
    double top() const {
        const Band* header = t_.band(BandType::PageHeader);
        return t_.marginTop + (header ? header->height : 0);
    }

    // The height the band takes with the current values.
    double height(const Band* band) const {
        if (!band) {
            return 0;
        }
        // A 6 mm stretching band with a wrapping text at y 1 that needs 9.2 mm comes out 10.2 mm;
        // texts evaluate with context_ as it stands.
        double h = band->height;
        if (band->stretch) {
            for (const Object& o : band->objects) {
                if (o.kind == Object::Kind::Text && o.visible && o.wrap) {
                    h = std::max(h, o.y + ReportEngine::textHeight(
                                              ReportExpression::evaluate(o.text, context_), o));
                }
            }
        }
        return h;
    }

    void print(const Band* band) {
        if (!band) {
            return;
        }
        double h = height(band);
        // On an empty page an oversized band is placed as is; after a break its height is measured
        // again, as a PAGE field now reads differently.
        if (y_ + h > bottom_ && y_ > top() + 0.001) {
            closePage();
            newPage();
            printRepeated();
            h = height(band);
        }
        place(*band, y_, h);
        y_ += h;
    }

    // Puts a band's objects on the page at a height; objects reaching the
    // band's bottom grow with a stretched band, so frames stay in line.
    void place(const Band& band, double top, double h) {
        // newPage must have run first, as items go on the last page.
        PreparedPage& page = report_.pages.back();
        const double grow = h - band.height;
        for (const Object& o : band.objects) {
            if (!o.visible) {
                continue;
            }
            PreparedItem item;
            item.color = o.color;
            // A tolerance of 0.01 mm applies and a negative height counts as zero. A band drawn 8
            // mm tall and printed 12 grows by 4, so a text at y 2 and 6 mm tall becomes 10 mm.
            const bool reachesBottom = o.y + std::max(0.0, o.height) >= band.height - 0.01;
            if (o.kind == Object::Kind::Line) {
                item.kind = PreparedItem::Kind::Line;
                // Only lines with a positive height lengthen with the band.
                const double dy = reachesBottom && o.height > 0 ? grow : 0;
                item.rect =
                    QRectF(QPointF(t_.marginLeft + o.x, top + o.y),
                           QPointF(t_.marginLeft + o.x + o.width, top + o.y + o.height + dy));
                item.lineWidth = o.lineWidth;
            } else {
                item.kind = PreparedItem::Kind::Text;
                item.text = ReportExpression::evaluate(o.text, context_);
                double textHeight = o.height;
                if (band.stretch && o.wrap) {
                    textHeight = std::max(textHeight, ReportEngine::textHeight(item.text, o));
                }
                if (reachesBottom) {
                    textHeight = std::max(textHeight, o.height + grow);
                }
                item.rect = QRectF(t_.marginLeft + o.x, top + o.y, o.width, textHeight);
                item.fontFamily = o.fontFamily;
                item.fontSize = o.fontSize;
                item.bold = o.bold;
                item.italic = o.italic;
                item.align = o.align;
                item.wrap = o.wrap;
                item.frame = o.frame;
                item.fill = o.fill;
            }
            page.items.push_back(std::move(item));
        }
    }

    void newPage() {
        report_.pages.emplace_back();
        // Pages are numbered from 1 in the order they are made.
        context_.page = report_.pageCount();
        y_ = t_.marginTop;
        const Band* header = t_.band(BandType::PageHeader);
        if (header) {
            place(*header, y_, header->height);
            y_ += header->height;
        }
    }

    void closePage() {
        const Band* footer = t_.band(BandType::PageFooter);
        if (footer) {
            // The footer sits at the fixed spot bottom_ left room for, at its drawn height.
            place(*footer, t_.pageSize.height() - t_.marginBottom - footer->height, footer->height);
        }
    }

    void printRepeated() {
        for (const Band* b : repeating_) {
            if (b && b->repeat) {
                // The header of the rows still running, with their values.
                place(*b, y_, height(b));
                y_ += height(b);
            }
        }
    }

    const ReportTemplate& t_;
    const ReportData& data_;
    ReportContext context_;
    PreparedReport report_;
    // The headers open above the rows now printing, used as a stack.
    std::vector<const Band*> repeating_;
    double y_ = 0;
    double bottom_ = 0;
};

}  // namespace

ReportEngine::ReportEngine(Format::Separators separators, QDate today)
    : separators_(std::move(separators)), today_(today) {}

// A fresh Layout per call leaves no state shared between reports.
PreparedReport ReportEngine::prepare(const ReportTemplate& t, const ReportData& data) const {
    return Layout(t, data, separators_, today_).run();
}

double ReportEngine::textHeight(const QString& text, const ReportTemplate::Object& object) {
    const QFontMetricsF metrics(ReportFonts::font(object.fontFamily, object.fontSize, object.bold,
                                                  object.italic, ReportFonts::measuringDpi()),
                                &ReportFonts::measuringDevice());
    const double u = ReportFonts::unitsPerMm;
    // A 50 mm box gives 4880 units across; a text needing 830 units returns 8.3 + 1.2 = 9.5 mm.
    // The box height is practically unbounded.
    const QRectF box(0, 0, std::max(0.1, object.width - 2 * ReportFonts::inset) * u, 1e9);
    const double needed =
        metrics.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text).height();
    return needed / u + 2 * ReportFonts::inset;
}
