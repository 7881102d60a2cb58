#pragma once

#include <QWidget>
#include <vector>

#include "gui/app/Okruzenje.h"

class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
struct Ovlascenja;
class TotalsBar;
class QToolButton;
class RecordList;
namespace Specifikacije {
struct Filter;
}

// The "Specifikacije" tab: bank specifications and their cheques.
class TSpecifikacijeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TSpecifikacijeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);
    // What the user's role may do here, applied once the register is open.
    // The drop-down lists of the filter open wide enough for long names.
    void PodesiPadajuceListe();
    void PrimeniOvlascenja(const Ovlascenja& o);

    void PostaviPocetneDatume(const QDate& today);
    void PopuniFilterSpecifikacija();
    void UcitajSpecifikacije();
    void OsveziStatusSpec();
    void UcitajCekoveSpecifikacije(qint64 idSpec);
    Specifikacije::Filter filter() const;

    void ListaSpecifikacijaSelectItem();
    void BitBtn13Click();
    void BitBtn14Click();
    void BitBtn18Click();

    void cbBankeSpecChange();

    // Printing from the context menu: in each pair the first selects every
    // row and prints them all.
    void MenuItem5Click();
    void MenuItem6Click();
    void MenuItem7Click();
    void MenuItem8Click();
    void MenuItem20Click();
    void MenuItem21Click();
    void MenuItem4Click();
    void MenuItem9Click();
    void StampajVirmane();
    void MenuItem12Click();
    void StampajSpecifikacije();
    void StampajZbirnuSpecifikaciju();
    void StampajRekapitulacijuSpecifikacija();
    // The ids of the selected specifications, in list order.
    std::vector<qint64> izabraneSpecifikacije() const;
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton8Click();
    void SpeedButton9Click();

    QComboBox* cbFirmaSpec = nullptr;
    QComboBox* cbBankeSpec = nullptr;
    QComboBox* cbBankePM = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QDateEdit* dODSpec = nullptr;
    QDateEdit* dDOSpec = nullptr;
    QPushButton* SpeedButton5 = nullptr;
    RecordList* ListaSpecifikacija = nullptr;
    RecordList* ListaSpecifikacijaCekovi = nullptr;
    QPushButton* BitBtn13 = nullptr;
    QPushButton* BitBtn14 = nullptr;
    QPushButton* BitBtn18 = nullptr;
    TotalsBar* StatusSpec = nullptr;
    QMenu* PopupMenu1 = nullptr;

private:
    void izaberiSve(RecordList* list);
    void izaberiSveRedove();
    // Shows the warning when the condition is not met.
    bool trazi(bool uslov, const QString& poruka);
    // The ids of a list's selected rows once the user has confirmed the
    // deletion and the backup copy is made; empty otherwise.
    std::vector<qint64> potvrdiBrisanje(RecordList* list);

    Okruzenje& okruzenje_;
};
