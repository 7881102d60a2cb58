#pragma once

#include <QWidget>

#include "gui/app/Okruzenje.h"

class QPushButton;
class RecordList;

// The "Banke" tab: drawee and receiving banks.
class TBankeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TBankeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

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
