#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// A customer's instalments taken at once: consecutive serials from one
// cheque book, the same account, due at a fixed interval.
namespace SerijaCekova {

inline constexpr int najmanje = 2;
inline constexpr int najvise = 36;

enum class Razmak { Mesecno, Svakih15Dana, BrojDana };

struct Zahtev {
    int broj = najmanje;
    Razmak razmak = Razmak::Mesecno;
    int dana = 30;  // with Razmak::BrojDana
    // The amount is the total to split (equal parts to the cent, the
    // remainder on the first cheque) rather than each cheque's.
    bool ukupanIznos = false;
    double iznos = 0;
    QDate prvoDospece;
    QString prviSerijski;
};

struct Rata {
    QString serBr;
    QDate dospece;
    double iznos = 0;
};

// The serial after this one: its last run of digits counts up keeping the
// letters around it and its width ("AB0098" → "AB0099", "9" → "10"); none
// when it has no digits.
std::optional<QString> sledeciSerijski(const QString& serijski);
// The due date of instalment `redni` (0 for the first). Monthly dates keep
// the first one's day, or the month's last day when the month is shorter.
QDate dospece(const QDate& prvo, Razmak razmak, int dana, int redni);
// The instalments of a request; throws an Error (a Serbian sentence) for a
// count out of range or a first serial without digits.
std::vector<Rata> rate(const Zahtev& z);

}  // namespace SerijaCekova
