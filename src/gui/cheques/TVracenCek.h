#pragma once

#include "core/common/Odbijanje.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Prompts;

// Records a cheque returned unpaid by the bank (date, reason, note), or the
// settlement of such a return (how and when). The rules are checked by the
// command that takes the values: "Sačuvaj" runs it, and a refusal is shown
// with the dialog still open and the focus on the date, so nothing typed is
// lost.
class TVracenCek final : public QDialog {
    Q_OBJECT
public:
    enum class Vrsta { Vracanje, Izmirenje };
    // Saves the dialog's values; returns why it refuses, or no refusal once
    // saved.
    using Sacuvaj = std::function<Odbijanje(const TVracenCek&)>;
    // opis: which cheque, shown on top.
    TVracenCek(Vrsta vrsta, const QString& opis, const QDate& datum, Prompts& prompts,
               Sacuvaj sacuvaj, QWidget* parent = nullptr);

    Vrsta vrsta() const { return vrsta_; }
    // The chosen reason (1..5) or settlement (1..3); 0 when none is chosen.
    int izbor() const;

    QLabel* Opis = nullptr;
    QDateEdit* Datum = nullptr;
    QComboBox* Izbor = nullptr;
    QLineEdit* Napomena = nullptr;  // only for a return
    QPushButton* BtnPotvrdi = nullptr;
    QPushButton* BtnOdustani = nullptr;

private:
    void BtnPotvrdiClick();

    Vrsta vrsta_;
    Prompts& prompts_;
    Sacuvaj sacuvaj_;
};
