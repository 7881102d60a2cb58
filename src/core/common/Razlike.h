#pragma once

#include <QString>
#include <QStringList>

// What another clerk changed in a record since a dialog read it, as the
// user reads it: a sentence for each value that differs, with the value read
// and the value now, both as shown.
class Razlike {
public:
    // `recenica` is an interface text with %1 for the value read and %2 for
    // the value now.
    void uporedi(const QString& recenica, const QString& procitano, const QString& sada);
    bool prazne() const { return recenice_.isEmpty(); }
    QString tekst() const { return recenice_.join(QLatin1Char(' ')); }

private:
    QStringList recenice_;
};
