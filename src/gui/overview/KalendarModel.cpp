/*
 * Presents Kalendar::Redovi as a five-column table. Each cell's status is recomputed from its row
 * and the date given to postavi whenever the cell is asked for, and that status drives the cell's
 * colours. postavi replaces all rows in a single model reset and also refreshes the number
 * separators used for amounts.
 */
#include "gui/overview/KalendarModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "core/common/Natpis.h"
#include "core/data/SqlDate.h"

namespace {

// Background and text of a row's cells, the status cell inverted.
struct Boje {
    QColor pozadina;
    QColor tekst;
};

// Predstoji, and any status not listed, falls through to the default cream background with teal
// text.
Boje boje(Kalendar::Status s) {
    switch (s) {
        case Kalendar::Status::Kasni:
            return {QColor(255, 232, 232), QColor(255, 0, 0)};
        case Kalendar::Status::Danas:
            return {QColor(255, 255, 229), QColor(0, 0, 255)};
        case Kalendar::Status::Realizovan:
            return {QColor(233, 245, 232), QColor(0, 128, 0)};
        case Kalendar::Status::Vracen:
            return {QColor(255, 214, 214), QColor(160, 0, 0)};
        case Kalendar::Status::Predstoji:
            break;
    }
    return {QColor(252, 248, 238), QColor(0, 128, 128)};
}

}  // namespace

QColor KalendarModel::bojaStatusa(Kalendar::Status s) {
    // Only the text colour is exposed; it is also the status cell's background, so the legend and
    // the grid match.
    return boje(s).tekst;
}

// Separators are read once here and again in each postavi, never per cell.
KalendarModel::KalendarModel(QObject* parent)
    : QAbstractTableModel(parent), separators_(Format::regionalSeparators()) {}

int KalendarModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(redovi_.size());
}

int KalendarModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : BrojKolona;
}

Kalendar::Status KalendarModel::status(int row) const {
    // Status depends on danas_ from the last postavi, not on the clock, so a grid left open past
    // midnight keeps the day it was filled with.
    return Kalendar::status(redovi_[row], danas_);
}

QVariant KalendarModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // The row is indexed without a check, so index must lie within rowCount.
    const Kalendar::Red& r = redovi_[index.row()];
    const bool statusCell = index.column() == Status;
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case Datum:
                    return Format::datum(SqlDate::dateFromSerial(r.dDospeca));
                case Firma:
                    return redovi_.firma(r);
                case SerBr:
                    return redovi_.serBr(r);
                case Iznos:
                    return Format::iznos(r.iznos, separators_);
                case Status:
                    return Kalendar::tekstStatusa(status(index.row()));
                default:
                    return {};
            }
        case Qt::TextAlignmentRole:
            // Amounts align right so their digits line up; all other columns align left.
            return index.column() == Iznos ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter)
                                           : QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole: {
            const Boje b = boje(status(index.row()));
            // The status cell swaps the pair: the status colour becomes its background, with white
            // text on it in the next case.
            return QBrush(statusCell ? b.tekst : b.pozadina);
        }
        case Qt::ForegroundRole: {
            const Boje b = boje(status(index.row()));
            return QBrush(statusCell ? QColor(Qt::white) : b.tekst);
        }
        case Qt::FontRole:
            if (statusCell) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            // An empty variant lets the view use its default font.
            return {};
        default:
            return {};
    }
}

QVariant KalendarModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        // Vertical headers and other roles go to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Listed in the order of the Kolona enum, so section indexes the array directly.
    static const char* const naslovi[] = {UI_TEKST("Datum"), UI_TEKST("Firma"),
                                          UI_TEKST("Serijski broj"), UI_TEKST("Iznos"),
                                          UI_TEKST("Status")};
    // Sections out of range give no text.
    return section >= 0 && section < BrojKolona ? uiIz(naslovi[section]) : QVariant();
}

void KalendarModel::postavi(Kalendar::Redovi redovi, const QDate& danas) {
    // Everything between begin and end counts as one reset, so views re-read the whole model once.
    beginResetModel();
    redovi_ = std::move(redovi);
    danas_ = danas;
    separators_ = Format::regionalSeparators();
    endResetModel();
}
