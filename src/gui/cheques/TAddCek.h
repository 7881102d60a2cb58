#pragma once

#include <QDialog>
#include <functional>

#include "core/cheques/SerijaCekova.h"
#include "core/cheques/TCekovi.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class AmountField;
struct Okruzenje;

// Enters or corrects one cheque.
class TAddCek final : public QDialog {
    Q_OBJECT
public:
    TAddCek(Okruzenje& okruzenje, QWidget* parent = nullptr);

    // Copies the entries (texts and ids) of the tab's filter boxes.
    void kopirajStavke(const QComboBox* firme, const QComboBox* banke);
    // The id of the box's chosen entry: the one whose text is typed (in any
    // letter case), or -1 ("<sve>" or nothing chosen).
    static qint64 izabraniId(const QComboBox* box);
    // Fills the fields from a cheque; ids not listed leave their box unchosen.
    void postaviCek(const TCekovi& c);
    // Writes the fields into the cheque (ids, amount, dates, texts).
    void preuzmiCek(TCekovi& c) const;

    void BitBtn1Click();
    void cbFirmaChange();
    void br_rnExit();
    [[nodiscard]] QString ProveriRacunBanke(const QString& typed);
    // Once an account number is accepted: its unsettled returns and open
    // cheques, shown on a line under the number. Unsettled returns also ask
    // whether to go on; "Ne" keeps everything typed and puts the focus back
    // on the number. False while the clerk has not agreed to go on.
    bool UpozoriNaIstorijuRacuna();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    // The series as the fields make it, into the preview (corrections typed
    // in the preview last until a field changes).
    void PopuniSeriju();
    // The preview's rows as instalments; a row that does not read is
    // refused with its number.
    std::vector<SerijaCekova::Rata> rateSerije() const;
    bool serija() const;

    QComboBox* cbFirma = nullptr;
    QComboBox* cbJedinica = nullptr;
    QComboBox* cbBanke = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    AmountField* iznos = nullptr;
    QDateEdit* dPrijema = nullptr;
    QDateEdit* dDospeca = nullptr;
    QLineEdit* ser_br = nullptr;
    QLineEdit* br_rn = nullptr;
    QLabel* IstorijaRacuna = nullptr;
    QCheckBox* pPonovo = nullptr;
    // A customer's instalments entered at once.
    QCheckBox* SerijaCekova = nullptr;
    QWidget* PanelSerije = nullptr;
    QSpinBox* BrojRata = nullptr;
    QComboBox* RazmakRata = nullptr;
    QSpinBox* DanaRazmaka = nullptr;
    QComboBox* NacinIznosa = nullptr;
    QTableWidget* PregledSerije = nullptr;
    QLabel* ZbirSerije = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The entry the typed text names: exactly, else in another letter case.
    static int indeksUnosa(const QComboBox* box);
    // Shows a typed entry as the entry itself ("beta" becomes "Beta").
    static void potvrdiUnos(QComboBox* box);
    // Rebuilds the unit box when typing has named another firm.
    void pratiFirmu();
    void upozori(const QString& text, QWidget* focus);
    static void izaberi(QComboBox* box, qint64 id);
    // The preview's rows checked as single cheques are: the first failing
    // row is selected and told; false then.
    bool proveriSeriju();
    void saberiSeriju();
    void urediCeliju(QTableWidgetItem* item);
    // Sized to its contents and wholly on its screen: the series' panel
    // grows it, and a dialog centred low on a small screen moves up (the
    // preview gives up height when even that is not enough).
    void prilagodiVelicinu();

    Okruzenje& okruzenje_;
    // The firm whose units the unit box holds.
    qint64 firmaJedinica_ = -1;
    // The cheque being corrected (0 for a new one), the account last looked
    // up with its history, and whether the clerk went on with it, so the
    // same number is not asked about again once agreed.
    qint64 idCeka_ = 0;
    QString proverenRacun_;
    bool racunPrihvacen_ = true;
};
