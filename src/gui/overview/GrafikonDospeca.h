#pragma once

#include <QDate>
#include <QWidget>

#include "core/overview/Pregled.h"

// The dashboard's picture: the chosen firm's unrealised amounts, the overdue
// total in red, then what falls due in each of the next eight weeks.
class GrafikonDospeca final : public QWidget {
    Q_OBJECT
public:
    explicit GrafikonDospeca(QWidget* parent = nullptr);

    void postavi(const Pregled::Nedelje& nedelje, const QDate& danas);
    const Pregled::Nedelje& nedelje() const { return nedelje_; }
    // The caption under a bar (0 the overdue one, 1 to 8 the weeks) and the
    // text its tool tip shows.
    QString natpis(int stub) const;
    QString opis(int stub) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    double vrednost(int stub) const;
    // Where a bar's column lies across the widget.
    QRect kolona(int stub) const;

    Pregled::Nedelje nedelje_;
    QDate danas_;
};
