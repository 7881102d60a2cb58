#pragma once

#include <QWidget>

#include "gui/app/Okruzenje.h"

class QPushButton;
struct Ovlascenja;
class RecordList;

// The "Firme/poslovne jedinice" tab: firms and the business units of the
// selected firm.
class TFirmeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TFirmeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);
    // What the user's role may do here, applied once the register is open.
    void PrimeniOvlascenja(const Ovlascenja& o);

    void UcitajFirme();
    void UcitajJedinice(qint64 idFirme);

    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn5Click();
    void ListaFirmeSelectItem();

    RecordList* ListaFirme = nullptr;
    RecordList* ListaJedinice = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn5 = nullptr;

private:
    Okruzenje& okruzenje_;
};
