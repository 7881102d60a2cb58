#pragma once

#include <QWidget>

#include "gui/app/Okruzenje.h"

class QPushButton;
struct Ovlascenja;
class RecordList;

// The "Banke" tab: drawee and receiving banks.
class TBankeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TBankeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);
    // What the user's role may do here, applied once the register is open.
    void PrimeniOvlascenja(const Ovlascenja& o);

    void UcitajBanke();
    void BitBtn7Click();
    void BitBtn9Click();
    void BitBtn8Click();

    RecordList* ListaBanke = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn9 = nullptr;
    QPushButton* BitBtn8 = nullptr;

private:
    Okruzenje& okruzenje_;
};
