#include "gui/common/Buttons.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include "gui/common/Hint.h"

namespace {

// The style's disabled icons of the grey commands (the bin) look like the
// enabled ones: a command the user's role does not allow must look off, so
// its icon is drawn faint.
QIcon withFaintDisabled(const QIcon& icon) {
    QIcon out;
    for (const int size : {16, 22, 24, 32}) {
        const QPixmap normal = icon.pixmap(size, size);
        QImage faint = normal.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < faint.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(faint.scanLine(y));
            for (int x = 0; x < faint.width(); ++x) {
                const int grey = qGray(line[x]);
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 4);
            }
        }
        out.addPixmap(normal, QIcon::Normal);
        out.addPixmap(QPixmap::fromImage(faint), QIcon::Disabled);
    }
    return out;
}

}  // namespace

QPushButton* makeCommandButton(QWidget* parent, QStyle::StandardPixmap icon, const char* name,
                               const QString& hint) {
    auto* b =
        new QPushButton(withFaintDisabled(parent->style()->standardIcon(icon)), QString(), parent);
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
