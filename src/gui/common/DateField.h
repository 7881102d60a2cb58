#pragma once

#include <QDateEdit>

// A date picker in the program's form: date only, "dd.mm.yyyy.", with a
// calendar drop-down whose months and days are Serbian in Latin letters
// whatever the system's language. Tab leaves the field for the next control
// instead of walking its day, month and year.
//
// A date is typed whole, wherever the cursor stands: the first digit after
// the field gets the focus (a click, Tab, Ctrl+A) starts a new date, and
// leaving the field (Enter, Tab, a click elsewhere) takes it. "05.03.2026",
// "5.3.26", "5/3/2026", "050326" and "05032026" are all 5 March 2026; a
// missing month or year is the field's own. What cannot be a date puts the
// old date back. The arrows and the calendar work as before.
class DateField final : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The date a typed text names, or an invalid date; missing parts are
    // taken from `base`.
    static QDate procitaj(const QString& text, const QDate& base);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Takes the typed text as the date (or puts the old one back).
    void preuzmi();

    bool kuca_ = false;
    QString kucano_;
};

QDateEdit* makeDateField(QWidget* parent, const QString& name);
