#pragma once

#include <QDialog>
#include <vector>

#include "core/registers/Pretraga.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class Prompts;

// The search picker: a filter field over a list of texts with ids.
class TFindObj final : public QDialog {
    Q_OBJECT
public:
    explicit TFindObj(QWidget* parent = nullptr);

    // The entries the filter works on (its own copy).
    void postaviStavke(std::vector<StavkaPretrage> stavke);
    // The id of the selected entry; 0 when none is selected.
    qint64 izabraniId() const;

    void BitBtn1Click();

    QLineEdit* FilterText = nullptr;
    QListWidget* Lista = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FilterTextChange();

    std::vector<StavkaPretrage> sve_;
};

// Opens the picker over the entries of a box (without "<sve>" when asked)
// and selects the picked entry in the box, as a selection from code: the
// box's change handling does not run. True when the user picked an entry.
bool IzaberiPretragom(Prompts& prompts, QWidget* parent, QComboBox* box, const QString& caption,
                      bool bezSve);
