#include "gui/common/Buttons.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "gui/common/Hint.h"

QPushButton* makeCommandButton(QWidget* parent, QStyle::StandardPixmap icon, const char* name,
                               const QString& hint) {
    auto* b = new QPushButton(parent->style()->standardIcon(icon), QString(), parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(40, 36);
    setHint(b, hint);
    return b;
}

QHBoxLayout* makeDialogButtons(QDialog* dialog, const QString& closeCaption, QPushButton** ok,
                               QPushButton** close) {
    *ok = new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogOkButton),
                          QStringLiteral("OK"), dialog);
    (*ok)->setObjectName(QStringLiteral("BitBtn1"));
    *close = new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogCloseButton),
                             closeCaption, dialog);
    (*close)->setObjectName(QStringLiteral("BitBtn2"));
    // Enter on a focused button presses it; the fields pass Enter on to the
    // next control themselves.
    (*ok)->setAutoDefault(true);
    (*close)->setAutoDefault(true);
    QObject::connect(*close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(*ok);
    row->addWidget(*close);
    return row;
}

void keepHighlighted(QAbstractItemView* view) {
    QPalette pal = view->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(pal);
}
