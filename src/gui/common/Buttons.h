#pragma once

#include <QString>
#include <QStyle>

class QAbstractItemView;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// A command button beside a list: a picture, no caption, the hint.
QPushButton* makeCommandButton(QWidget* parent, QStyle::StandardPixmap icon, const char* name,
                               const QString& hint);

// The OK (`BitBtn1`) and close (`BitBtn2`) buttons of a dialog, right-aligned
// in the returned row; the close button rejects the dialog.
QHBoxLayout* makeDialogButtons(QDialog* dialog, const QString& closeCaption, QPushButton** ok,
                               QPushButton** close);

// A list keeps showing its selection in the highlight colour without focus.
void keepHighlighted(QAbstractItemView* view);
