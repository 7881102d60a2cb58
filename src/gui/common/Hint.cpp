/*
 * Shows a control's hint as both tool tip and status tip, and turns role-bound commands on or off.
 */
#include "gui/common/Hint.h"

#include <QWidget>

#include "core/common/Natpis.h"

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

void dozvoliPoUlozi(QWidget* widget, bool dozvoljeno) {
    widget->setEnabled(dozvoljeno);
    // The hint is brought back from the status tip, so the right tool tip returns only if setHint
    // was called first.
    widget->setToolTip(dozvoljeno ? widget->statusTip()
                                  : ui("Vaša uloga na serveru ne dozvoljava ovu radnju."));
}
