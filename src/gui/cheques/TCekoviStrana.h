#pragma once

#include <optional>

#include <QWidget>

#include "core/cheques/Cekovi.h"
#include "core/cheques/TCekovi.h"
#include "core/data/Ovlascenja.h"
#include "gui/app/Okruzenje.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TotalsBar;
class QTableView;
class QToolButton;
class CekoviModel;
namespace Cekovi {
struct Filter;
}
namespace UvozCekova {
struct Obuhvat;
}

// The "Čekovi građana" tab: the cheque register with its filters, totals
// and the new / correct / delete commands.
class TCekoviStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TCekoviStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);
    ~TCekoviStrana() override;

    // The filter dates a new run starts with.
    void PostaviPocetneDatume(const QDate& today);
    void PopuniFilterCekova();
    void UcitajCekove();
    void UcitajCekove(const Cekovi::Filter& f);
    void OsveziStatusCekova();
    Cekovi::Filter filter() const;
    // After an import: the received and due periods widen to take in the
    // imported cheques (the list is reloaded by the caller); true when they
    // changed.
    bool ObuhvatiUvezene(const UvozCekova::Obuhvat& o);
    // "Uvoz Excel": the import, then this list by periods that take in what
    // was written (the other tabs' lists follow on uvezeniCekovi), and the
    // message of how many and what may still hide them.
    void UveziExcelClick();

    void cbFirmaChange();
    void RealizovaniChange();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void ListaCekoviClick();
    void ListaCekoviSelectItem();
    // Reads the rows of the filter still to come (the list reads a page at
    // a time as it is scrolled).
    void UcitajOstatak();
    void IzaberiSve();
    void BitBtn10Click();
    void BitBtn12Click();
    void BitBtn11Click();
    // The bank's returns, from the list's context menu, for the current
    // cheque: mark it returned, record the settlement, undo the return
    // (after a backup copy, like every deletion).
    void OznaciVracenClick();
    // The whole series of the current cheque, whatever the filter's dates
    // and state; the next reload brings the filter back.
    void PrikaziSerijuClick();
    void IzmiriVracenClick();
    void PonistiVracanjeClick();
    void SamoVraceniChange();
    // What the user's role allows here: a command it does not allow stays
    // disabled whatever is selected.
    // The drop-down lists of the filter open wide enough for long names.
    void PodesiPadajuceListe();
    void PrimeniOvlascenja(const Ovlascenja& o);

    // Printing from the context menu: 17 and 15 select every row first.
    void MenuItem17Click();
    void MenuItem16Click();
    void MenuItem15Click();
    void MenuItem14Click();
    void StampajListuCekova();
    void StampajRekapitulacijuCekova();
    // The ids of the selected cheques, in list order.
    std::vector<qint64> izabraniCekovi() const;

    // The "Pokreni ponovo" state, kept for the run of the program.
    bool pokreniPonovo() const { return pokreniPonovo_; }
    const std::optional<Cekovi::NepotvrdjenUnos>& nepotvrdjen() const { return nepotvrdjen_; }
    CekoviModel* model() const { return model_; }

    QGroupBox* GroupBox5 = nullptr;
    QComboBox* cbFirma = nullptr;
    QComboBox* cbJedinica = nullptr;
    QComboBox* cbBanke = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QDateEdit* dpOD = nullptr;
    QDateEdit* dpDO = nullptr;
    QDateEdit* ddOD = nullptr;
    QDateEdit* ddDO = nullptr;
    QLineEdit* ser_br = nullptr;
    QCheckBox* Realizovani = nullptr;
    QCheckBox* SamoVraceni = nullptr;
    // Says that the list shows one series, not what the filters ask for.
    QLabel* PrikazSerije = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* UveziExcel = nullptr;
    QPushButton* SacuvajSablon = nullptr;
    QTableView* ListaCekovi = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QPushButton* BitBtn12 = nullptr;
    QPushButton* BitBtn11 = nullptr;
    TotalsBar* StatusCekovi = nullptr;
    QMenu* PopupMenu2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Cheques were imported: every other list that shows them reloads.
    void uvezeniCekovi();

private:
    void sortiraj(int column);
    void prilagodiKolone();
    // The selected rows in list order.
    std::vector<int> izabraniRedovi() const;
    int brojIzabranih() const;
    // The current row when it is selected, else the first selected; -1: none.
    int tekuciRed() const;
    QString opisCeka(const TCekovi& c) const;

    Okruzenje& okruzenje_;
    CekoviModel* model_ = nullptr;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
    bool pokreniPonovo_ = false;
    // The last entry whose outcome was not told for certain; its retry
    // sends the same key.
    std::optional<Cekovi::NepotvrdjenUnos> nepotvrdjen_;
    Ovlascenja ovlascenja_;
};
