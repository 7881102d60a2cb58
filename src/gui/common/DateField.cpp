/*
 * Extends QDateEdit so a date is typed whole: while kuca_ is set, digits and separators collect in
 * kucano_ and the line edit shows them raw. preuzmi turns them into the date through UnosDatuma
 * when another key, Select All or leaving the field ends the typing. Focus in resets the typing
 * state and selects the text, so the first digit starts afresh.
 */
#include "gui/common/DateField.h"

#include "core/common/UnosDatuma.h"
#include "gui/common/SrpskiLocale.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    calendarWidget()->setLocale(srpskiLocale());
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
}

QDate DateField::procitaj(const QString& text, const QDate& base) {
    return UnosDatuma::procitaj(text, base);
}

bool DateField::focusNextPrevChild(bool next) {
    // Calls QWidget's version and skips the spin box's own Tab handling, which steps through day,
    // month and year, so Tab moves to the next control.
    return QWidget::focusNextPrevChild(next);
}

void DateField::preuzmi() {
    if (!kuca_) {
        return;
    }
    kuca_ = false;
    const QDate typed = procitaj(kucano_, date());
    // A text that does not parse, or a date outside the field's range, is dropped and the old date
    // stays.
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate()) {
        setDate(typed);
    }
    // The field shows its date in its own form again.
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void DateField::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A separator counts only once a digit has started the typing; Ctrl or Alt combinations go on
    // to the spin box.
    if (plain && text.size() == 1 &&
        (text[0].isDigit() || (kuca_ && UnosDatuma::razdvaja(text[0])))) {
        if (!kuca_) {
            kuca_ = true;
            kucano_.clear();
        }
        // At most 12 characters are kept; further ones are consumed but ignored. Every separator
        // is stored as '.', so "5/3" is kept as "5.3".
        if (kucano_.size() < 12) {
            kucano_ += UnosDatuma::razdvaja(text[0]) ? QStringLiteral(".") : text;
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
    // Any other key, such as an arrow, first takes the typed date, so the spin box steps from it.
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
