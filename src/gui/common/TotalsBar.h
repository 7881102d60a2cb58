#pragma once

#include <QLabel>

// The one-panel status line under a list that shows its totals. Large sums
// make the text long; it wraps onto a second line instead of being cut.
class TotalsBar final : public QLabel {
    Q_OBJECT
public:
    TotalsBar(const QString& name, QWidget* parent);
};
