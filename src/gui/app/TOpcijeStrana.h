#pragma once

#include <QWidget>

#include "app/Okruzenje.h"

class QComboBox;

// The "Opcije" tab: options and the database's backup copies.
class TOpcijeStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TOpcijeStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

    // Installed printers in the system's order; the first is selected.
    void PopuniStampace(const QStringList& printers);

    QComboBox* Stampac = nullptr;
    QComboBox* StampacVir = nullptr;

private:
    Okruzenje& okruzenje_;
};
