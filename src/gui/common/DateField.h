#pragma once

#include <QDateEdit>

// A date picker in the program's form: date only, "dd.mm.yyyy.", with a
// calendar drop-down whose months and days are Serbian in Latin letters
// whatever the system's language. Tab leaves the field for the next control
// instead of walking its day, month and year.
class DateField final : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

QDateEdit* makeDateField(QWidget* parent, const QString& name);
