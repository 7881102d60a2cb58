#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

#include "core/app/Podesavanja.h"

// The options while the program runs: read from "Opcije.ini" at start-up,
// edited on the Options tab, read by every other part, written back at the
// end. Also holds what the options' indexes point into: the installed
// printers, in the system's order, and the paper names of the report
// printer.
class Opcije final : public QObject {
    Q_OBJECT
public:
    explicit Opcije(QObject* parent = nullptr);

    const VrednostiOpcija& vrednosti() const { return v_; }
    // Takes values as read from the file: indexes outside their lists select
    // nothing, a warning horizon below one day becomes 7.
    void postavi(const VrednostiOpcija& v);
    // Changes values in place and tells the readers.
    void izmeni(const std::function<void(VrednostiOpcija&)>& change);

    const QStringList& stampaci() const { return stampaci_; }
    // The system's printers and its default printer (taken when nothing is
    // stored). A printer remembered by name is found again by its name.
    void postaviStampace(const QStringList& names, const QString& podrazumevani = {});
    // The remembered printers that are no longer installed, found when the
    // values were last taken; their boxes select nothing.
    const QStringList& nestaliStampaci() const { return nestali_; }
    const QStringList& papiri() const { return papiri_; }
    // The report printer's paper names; nothing is selected afterwards.
    void postaviPapire(const QStringList& names);
    // Selects a paper by its index in that list; outside it, none.
    void izaberiPapir(int index);

    // The printer at an index of the system's list; empty when none.
    QString stampac(int index) const;
    // The chosen printers by name: also one that is no longer installed, so
    // a command can say which printer is missing.
    QString stampacIzvestaja() const { return v_.PrinterNaziv; }
    QString stampacVirmana() const { return v_.PrinterVirNaziv; }
    // The chosen paper of the report printer; empty when none.
    QString papir() const;

Q_SIGNALS:
    void promenjeno();

private:
    void proveriIndekse();
    void nadjiStampac(int& index, QString& naziv);
    // A printer chosen by its index carries its name.
    void pratiNazive();

    VrednostiOpcija v_;
    QStringList stampaci_;
    QString podrazumevani_;
    QStringList nestali_;
    QStringList papiri_;
};
