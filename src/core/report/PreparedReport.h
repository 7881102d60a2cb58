#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "core/report/ReportTemplate.h"

// A prepared report: its pages as display lists of positioned texts and
// lines in millimetres from the page's top left, ready to be drawn on any
// painter (preview, printer, PDF).
struct PreparedItem {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    QRectF rect;  // text: its box; line: from topLeft to bottomRight
    QString text;
    QString fontFamily;
    double fontSize = 9;  // points
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    ReportTemplate::Frame frame;
    double lineWidth = 0.2;  // mm
    QColor color = Qt::black;
    QColor fill;
};

struct PreparedPage {
    std::vector<PreparedItem> items;
};

struct PreparedReport {
    QString title;
    QSizeF pageSize;  // mm
    std::vector<PreparedPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // All texts of a page, in drawing order (for tests and searches).
    QStringList texts(int page) const;
};
