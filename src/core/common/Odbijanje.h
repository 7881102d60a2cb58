#pragma once

#include <QString>

// Why a command wrote nothing when it refused rather than failed: a rule of
// the register forbids it, the record changed since the clerk read it, or
// the clerk's role may not do it. Every command that can refuse returns
// one; an empty one means the command went through and was committed.
class [[nodiscard]] Odbijanje {
public:
    enum class Vrsta { Nema, Pravilo, Promenjeno, BezPrava };

    Odbijanje() = default;
    static Odbijanje pravilo(const QString& tekst) { return {Vrsta::Pravilo, tekst}; }
    static Odbijanje promenjeno(const QString& tekst) { return {Vrsta::Promenjeno, tekst}; }
    static Odbijanje bezPrava(const QString& tekst) { return {Vrsta::BezPrava, tekst}; }

    explicit operator bool() const { return vrsta_ != Vrsta::Nema; }
    Vrsta vrsta() const { return vrsta_; }
    const QString& tekst() const { return tekst_; }

private:
    Odbijanje(Vrsta vrsta, const QString& tekst) : vrsta_(vrsta), tekst_(tekst) {}

    Vrsta vrsta_ = Vrsta::Nema;
    QString tekst_;
};
