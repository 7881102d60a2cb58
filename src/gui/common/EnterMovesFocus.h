#pragma once

class QWidget;

// Enter in a dialog field moves the focus to the next control in tab order
// and is consumed, instead of pressing the dialog's default button.
void enterMovesFocus(QWidget* field);
