/*
 * A spin box for money amounts with two decimals and no arrows, whose text is written by
 * Format::iznos and read by Format::procitajIznos; validate lets half-typed amounts through, and
 * fixup rewrites a readable one in the display form.
 */
#include "gui/common/AmountField.h"

#include <QLineEdit>

#include "core/common/Format.h"

AmountField::AmountField(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(2);
    setRange(-999999999999.99, 999999999999.99);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    // Text that cannot be taken when editing ends puts the previous value back.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(this, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { setStyleSheet(v < 0 ? QStringLiteral("color: red;") : QString()); });
}

QString AmountField::textFromValue(double value) const {
    return Format::iznos(value);
}

double AmountField::valueFromText(const QString& text) const {
    // Unreadable text keeps the current value instead of becoming zero.
    return Format::procitajIznos(text).value_or(value());
}

QValidator::State AmountField::validate(QString& input, int&) const {
    if (input.isEmpty() || input == QLatin1String("-")) {
        return QValidator::Intermediate;
    }
    const auto v = Format::procitajIznos(input);
    if (!v) {
        // A separator just typed at the end is still on its way to a number.
        const QString head = input.left(input.size() - 1);
        return (input.endsWith(QLatin1Char(',')) || input.endsWith(QLatin1Char('.'))) &&
                       Format::procitajIznos(head)
                   ? QValidator::Intermediate
                   : QValidator::Invalid;
    }
    // A readable amount beyond ±999999999999.99 is refused outright rather than kept for
    // correction.
    return *v >= minimum() && *v <= maximum() ? QValidator::Acceptable : QValidator::Invalid;
}

void AmountField::fixup(QString& input) const {
    if (const auto v = Format::procitajIznos(input)) {
        input = textFromValue(*v);
    }
}
