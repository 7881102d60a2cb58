#pragma once

#include <QWidget>

#include "gui/app/Okruzenje.h"

namespace Izvoz {
struct Stavka;
}
class GrafikonDospeca;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

// The "Pregled" tab: a firm's cheque figures for a due-date period and the
// coming seven days, what falls due week by week, and the doors to the
// due-date calendar and the exports.
class TPregledStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TPregledStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

    // Refills the firm box (keeping the remembered firm) and refreshes.
    void UcitajFirmePregleda();
    // Computes and shows the figures; a failure is told in the status line.
    void OsveziPregled();
    // Report view, read-only, whole rows, grid lines, two columns.
    void PripremiDashListu();
    void PostaviPeriod(const QDate& from, const QDate& to);
    // The whole year of danas, the period a start shows.
    void PostaviGodinu(const QDate& danas);

    void DashFirmaChange();
    void DashRefreshClick();
    void DashApplyPeriodClick();
    void IzvozClick();
    void KalendarDospecaClick();
    void DashExportCSVClick();
    void DashExportXLSXClick();
    void DashExportPDFClick();
    // The firm's cheques returned by the bank in the period: printed
    // through the report engine, or exported.
    void DashVraceniStampaClick();
    void DashExportVraceniCSVClick();
    void DashExportVraceniXLSXClick();

    QLabel* DashHeader = nullptr;
    QComboBox* DashFirma = nullptr;
    QDateEdit* DashPeriodFrom = nullptr;
    QDateEdit* DashPeriodTo = nullptr;
    QPushButton* DashApplyPeriod = nullptr;
    QTreeWidget* DashLista = nullptr;
    GrafikonDospeca* Grafikon = nullptr;
    QLabel* DashVraceni = nullptr;
    // The firm's instalments of series still to come.
    QLabel* DashRate = nullptr;
    QPushButton* DashVraceniStampa = nullptr;
    QLabel* DashBaze = nullptr;
    QPushButton* DashRefresh = nullptr;
    QPushButton* KalendarDospeca = nullptr;
    QPushButton* Izvoz = nullptr;
    QMenu* IzvozMeni = nullptr;
    QPushButton* DashExportCSV = nullptr;
    QPushButton* DashExportPDF = nullptr;
    QPushButton* DashExportXLSX = nullptr;

private:
    // The id of the firm chosen in DashFirma; -1 when none.
    qint64 izabranaFirma() const;
    // The save dialog in the program's folder, the writer, and the box that
    // says where the file went or why it did not.
    void izvezi(const Izvoz::Stavka& stavka);

    Okruzenje& okruzenje_;
};
