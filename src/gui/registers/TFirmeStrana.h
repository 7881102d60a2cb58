#pragma once

#include <QWidget>

#include "app/Okruzenje.h"

// The "Firme/poslovne jedinice" tab: firms and their business units.
class TFirmeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TFirmeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

    void UcitajFirme();

private:
    Okruzenje& okruzenje_;
};
