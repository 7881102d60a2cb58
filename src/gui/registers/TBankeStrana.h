#pragma once

#include <QWidget>

#include "app/Okruzenje.h"

// The "Banke" tab: drawee and receiving banks.
class TBankeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TBankeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

    void UcitajBanke();

private:
    Okruzenje& okruzenje_;
};
