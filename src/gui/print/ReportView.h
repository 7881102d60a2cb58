#pragma once

#include <QScrollArea>

#include "core/report/PreparedReport.h"

// All pages of a prepared report in a scrolling column at a zoom; only the
// pages in sight are drawn, so a report of hundreds of pages shows at once.
class ReportView final : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

    void setReport(const PreparedReport* report);
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // The size of one page on screen at the current zoom.
    QSize pageSize() const;

protected:
    // Ctrl+Home and Ctrl+End: the first and the last page.
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Pages;
    Pages* pages_;
    const PreparedReport* report_ = nullptr;
    int zoom_ = 100;
};
