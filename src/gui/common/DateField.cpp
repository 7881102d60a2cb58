#include "gui/common/DateField.h"

#include "gui/common/SrpskiLocale.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Two-digit years fall in the fifty years either side of today.
int punaGodina(int yy) {
    const int base = QDate::currentDate().year() - 50;
    int year = base - base % 100 + yy;
    if (year < base) {
        year += 100;
    }
    return year;
}

bool separator(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('/') ||
           c == QLatin1Char('-');
}

}  // namespace

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    calendarWidget()->setLocale(srpskiLocale());
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
}

QDate DateField::procitaj(const QString& text, const QDate& base) {
    QString t = text.trimmed();
    while (!t.isEmpty() && separator(t.back())) {
        t.chop(1);
    }
    int d = 0;
    int m = base.month();
    int y = base.year();
    bool ok = true;
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    if (digitsOnly.match(t).hasMatch()) {
        // ddmm, ddmmyy, ddmmyyyy (and d or dd alone)
        if (t.size() <= 2) {
            d = t.toInt();
        } else if (t.size() == 4 || t.size() == 6 || t.size() == 8) {
            d = t.left(2).toInt();
            m = t.mid(2, 2).toInt();
            if (t.size() == 6) {
                y = punaGodina(t.mid(4).toInt());
            } else if (t.size() == 8) {
                y = t.mid(4).toInt();
            }
        } else {
            return {};
        }
    } else {
        QStringList parts;
        QString part;
        for (const QChar c : t) {
            if (separator(c)) {
                parts << part;
                part.clear();
            } else if (c.isDigit()) {
                part += c;
            } else {
                return {};
            }
        }
        parts << part;
        if (parts.size() > 3 || parts.contains(QString())) {
            return {};
        }
        d = parts[0].toInt(&ok);
        if (parts.size() > 1) {
            m = parts[1].toInt(&ok);
        }
        if (parts.size() > 2) {
            const QString& yy = parts[2];
            if (yy.size() <= 2) {
                y = punaGodina(yy.toInt());
            } else if (yy.size() == 4) {
                y = yy.toInt();
            } else {
                return {};
            }
        }
    }
    const QDate date(y, m, d);
    return ok && date.isValid() ? date : QDate();
}

bool DateField::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}

void DateField::preuzmi() {
    if (!kuca_) {
        return;
    }
    kuca_ = false;
    const QDate typed = procitaj(kucano_, date());
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate()) {
        setDate(typed);
    }
    // The field shows its date in its own form again.
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void DateField::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && text.size() == 1 && (text[0].isDigit() || (kuca_ && separator(text[0])))) {
        if (!kuca_) {
            kuca_ = true;
            kucano_.clear();
        }
        if (kucano_.size() < 12) {
            kucano_ += separator(text[0]) ? QStringLiteral(".") : text;
        }
        lineEdit()->setText(kucano_);
        event->accept();
        return;
    }
    if (kuca_ && event->key() == Qt::Key_Backspace) {
        kucano_.chop(1);
        lineEdit()->setText(kucano_);
        event->accept();
        return;
    }
    if (kuca_ && event->key() == Qt::Key_Escape) {
        kuca_ = false;
        lineEdit()->setText(textFromDateTime(dateTime()));
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        // What is typed next replaces the whole date.
        preuzmi();
        lineEdit()->selectAll();
        event->accept();
        return;
    }
    preuzmi();
    QDateEdit::keyPressEvent(event);
}

void DateField::focusInEvent(QFocusEvent* event) {
    kuca_ = false;
    QDateEdit::focusInEvent(event);
    // Shown selected: the next digit starts a new date.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && !kuca_) {
            lineEdit()->selectAll();
        }
    });
}

void DateField::focusOutEvent(QFocusEvent* event) {
    preuzmi();
    QDateEdit::focusOutEvent(event);
}

QDateEdit* makeDateField(QWidget* parent, const QString& name) {
    auto* edit = new DateField(parent);
    edit->setObjectName(name);
    return edit;
}
