/*
 * Styles the label as a sunken, wrapping panel whose text the mouse can select.
 */
#include "gui/common/TotalsBar.h"

TotalsBar::TotalsBar(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setMargin(2);
}
