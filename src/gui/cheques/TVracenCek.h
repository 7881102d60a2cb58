#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Records a cheque returned unpaid by the bank (date, reason, note), or the
// settlement of such a return (how and when). The rules are checked by the
// command that takes the values; the dialog only asks.
class TVracenCek final : public QDialog {
    Q_OBJECT
public:
    enum class Vrsta { Vracanje, Izmirenje };
    // opis: which cheque, shown on top.
    TVracenCek(Vrsta vrsta, const QString& opis, const QDate& datum, QWidget* parent = nullptr);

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
    Vrsta vrsta_;
};
