/*
 * A read-only table model over a TUvozRedovi it holds only by pointer, with eight columns, the
 * last being each row's error text. postavi resets the model onto a new list. Until then, or with
 * a null pointer, it has no rows and data returns an empty QVariant. The list must outlive the
 * model's use of it.
 */
#include "gui/exchange/UvozModel.h"

#include <QColor>
#include <cmath>

#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/data/SqlDate.h"

namespace {
constexpr int kolona = 8;
// The index of the last column, 7.
constexpr int status = kolona - 1;
}  // namespace

void UvozModel::postavi(const TUvozRedovi* redovi) {
    beginResetModel();
    redovi_ = redovi;
    endResetModel();
}

int UvozModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent never has children.
    return parent.isValid() || !redovi_ ? 0 : static_cast<int>(redovi_->size());
}

int UvozModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kolona;
}

QVariant UvozModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !redovi_) {
        return {};
    }
    const TUvozRed& r = (*redovi_)[static_cast<std::size_t>(index.row())];
    // Red text only in the status column, and only for rows with an error.
    if (role == Qt::ForegroundRole && index.column() == status && !r.Greska.isEmpty()) {
        return QColor(Qt::red);
    }
    // The status column starts past the grid's right edge at the window's
    // first size: every cell of a faulty row tells its error.
    if (role == Qt::ToolTipRole && !r.Greska.isEmpty()) {
        return r.Greska;
    }
    // The amount and count columns are right-aligned.
    if (role == Qt::TextAlignmentRole && (index.column() == 5 || index.column() == 6)) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case 0:
            return r.Firma;
        case 1:
            return r.Jedinica;
        case 2:
            return r.Banka;
        case 3:
            return r.SerBr;
        case 4:
            // What could not be read is left blank; the status says why.
            return std::isnan(r.DDospeca) ? QString()
                                          : Format::datum(SqlDate::dateFromSerial(r.DDospeca));
        case 5:
            return std::isnan(r.Iznos) ? QString() : Format::iznos(r.Iznos);
        case 6:
            // A series row shows how many cheques it writes.
            return r.BrojRata > 1 ? QString::number(r.BrojRata) : QString();
        case status:
            return r.Greska;
        default:
            return {};
    }
}

QVariant UvozModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kolona) {
        static const char* const naslovi[kolona] = {
            UI_TEKST("Firma"),         UI_TEKST("Jedinica"),      UI_TEKST("Banka"),
            UI_TEKST("Serijski broj"), UI_TEKST("Datum dospeća"), UI_TEKST("Iznos"),
            UI_TEKST("Broj rata"),     UI_TEKST("Status")};
        // TUvozForm::postaviSirine measures these header texts to size its columns.
        return uiIz(naslovi[section]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
