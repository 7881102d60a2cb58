#pragma once

#include <QString>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QToolButton;
class QWidget;

// A filter box of the cheque and specification tabs: a drop-down list with
// ids (no typed text) and its search button.
// Backspace in the box selects "<sve>" as a selection from code and then
// runs `afterBackspace` when given.
struct FilterBox {
    QComboBox* box;
    QToolButton* search;
    QHBoxLayout* row;
};
FilterBox makeFilterBox(QWidget* parent, const QString& boxName, const QString& buttonName,
                        std::function<void()> afterBackspace = {});
