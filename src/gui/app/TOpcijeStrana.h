#pragma once

#include <QWidget>
#include <functional>

#include "gui/app/Okruzenje.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QLabel;
class QPushButton;
struct Ovlascenja;
class QSpinBox;
struct VrednostiOpcija;

// The "Opcije" tab: edits the live options (Opcije) that every other part
// reads, and runs the database's backup copies, restore and check. The
// controls follow the options object both ways.
class TOpcijeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TOpcijeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);
    // What the user's role may do here, applied once the register is open.
    void PrimeniOvlascenja(const Ovlascenja& o);

    // Where the paper names of a printer come from (the system by default).
    void setIzvorPapira(std::function<QStringList(const QString&)> source);

    // Takes the options read from the settings file, in the order of the
    // reading: the values, the paper list of the chosen printer, the paper.
    void PrimeniPodesavanja(const VrednostiOpcija& v);

    void StampacChange();
    void PapirChange();

    void BackupNowClick();
    void PrikaziRegistar();
    void RestoreBackupClick();
    void ProveriBazuClick();
    // An empty register in place of the file's (after a sample one was
    // made at the first start): the usual copy first, then the program
    // ends to start over it.
    void NovaPraznaBazaClick();

    QCheckBox* BrSpecUPozivu = nullptr;
    QCheckBox* OznakaUPozivu = nullptr;
    QCheckBox* KorekcijaDRealizacije = nullptr;
    QCheckBox* ProveraBanke = nullptr;
    QCheckBox* GrupisanjeSpec = nullptr;
    QCheckBox* AutoFil = nullptr;
    QSpinBox* DaniUpozorenja = nullptr;
    QComboBox* PismoInterfejsa = nullptr;
    QLineEdit* SvrhaPl = nullptr;
    QDoubleSpinBox* LimitCekaMax = nullptr;
    QDoubleSpinBox* LimitCekaMin = nullptr;
    QDoubleSpinBox* LevaMarigina = nullptr;
    QDoubleSpinBox* DesnaMarigina = nullptr;
    QPushButton* BackupNow = nullptr;
    QPushButton* RestoreBackup = nullptr;
    QPushButton* ProveriBazu = nullptr;
    QPushButton* NovaPraznaBaza = nullptr;
    // Which register is open: the file beside the program or a server.
    QLabel* RegistarBaze = nullptr;
    QSpinBox* MaxBkpBaza = nullptr;
    QComboBox* Stampac = nullptr;
    QComboBox* Papir = nullptr;
    QComboBox* StampacVirTip = nullptr;
    QComboBox* StampacVir = nullptr;
    QSpinBox* BrKopijaVir = nullptr;

private:
    // Replaces the register with the file `chosen` after a copy of its state;
    // true when replaced (a failure is told in a box).
    bool zameniBazu(const QString& chosen, const QString& neuspeh);

    // Shows the live options in the controls.
    void prikazi();
    void povezi();

    Okruzenje& okruzenje_;
    std::function<QStringList(const QString&)> izvorPapira_;
};
