#pragma once

#include <QWidget>
#include <functional>

#include "gui/app/Okruzenje.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct Podesavanja;

// The "Opcije" tab: the options every other tab reads, the printers, and the
// database's backup copies and check.
class TOpcijeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TOpcijeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

    // Installed printers in the system's order; the first is selected.
    void PopuniStampace(const QStringList& printers);
    // Where the paper names of a printer come from (the system by default).
    void setIzvorPapira(std::function<QStringList(const QString&)> source);

    // The "Opcije" values and the tab's part of "Program".
    void PrimeniPodesavanja(const Podesavanja& p);
    void PreuzmiPodesavanja(Podesavanja& p) const;

    void StampacChange();
    void PapirChange();

    QString NapraviRezervnuKopiju();
    void BackupNowClick();
    void RestoreBackupClick();
    void ProveriBazuClick();

    QString folderKopija() const;
    QString putanjaBaze() const;
    // The printer and paper reports print on.
    const QString& trenutniStampac() const { return trenutniStampac_; }
    const QString& trenutniPapir() const { return trenutniPapir_; }

    QCheckBox* BrSpecUPozivu = nullptr;
    QCheckBox* OznakaUPozivu = nullptr;
    QCheckBox* KorekcijaDRealizacije = nullptr;
    QCheckBox* ProveraBanke = nullptr;
    QCheckBox* GrupisanjeSpec = nullptr;
    QCheckBox* AutoFil = nullptr;
    QSpinBox* DaniUpozorenja = nullptr;
    QLineEdit* SvrhaPl = nullptr;
    QDoubleSpinBox* LimitCekaMax = nullptr;
    QDoubleSpinBox* LimitCekaMin = nullptr;
    QDoubleSpinBox* LevaMarigina = nullptr;
    QDoubleSpinBox* DesnaMarigina = nullptr;
    QPushButton* BackupNow = nullptr;
    QPushButton* RestoreBackup = nullptr;
    QPushButton* ProveriBazu = nullptr;
    QSpinBox* MaxBkpBaza = nullptr;
    QComboBox* Stampac = nullptr;
    QComboBox* Papir = nullptr;
    QComboBox* StampacVirTip = nullptr;
    QComboBox* StampacVir = nullptr;
    QSpinBox* BrKopijaVir = nullptr;

private:
    Okruzenje& okruzenje_;
    std::function<QStringList(const QString&)> izvorPapira_;
    QString trenutniStampac_;
    QString trenutniPapir_;
};
