#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>

#include "core/common/Format.h"
#include "core/overview/Kalendar.h"

// The calendar's grid: due date, firm, serial number, amount and status of
// each cheque. Texts are made when shown; the row colours of the status
// come as the background, foreground and font roles.
class KalendarModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kolona { Datum, Firma, SerBr, Iznos, Status, BrojKolona };

    explicit KalendarModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void postavi(Kalendar::Redovi redovi, const QDate& danas);
    Kalendar::Status status(int row) const;
    // The text colour of a status's rows, for the legend too.
    static QColor bojaStatusa(Kalendar::Status s);

private:
    Kalendar::Redovi redovi_;
    QDate danas_;
    Format::Separators separators_;
};
