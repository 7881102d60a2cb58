#pragma once

#include <QWidget>

#include "gui/app/Okruzenje.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

// The "Pregled" tab: a firm's cheque figures for a due-date period.
class TPregledStrana final : public QWidget {
    Q_OBJECT
public:
    explicit TPregledStrana(Okruzenje& okruzenje, QWidget* parent = nullptr);

    // Refills the firm box and refreshes the figures.
    void UcitajFirmePregleda();
    // Report view, read-only, whole rows, grid lines, two columns.
    void PripremiDashListu();
    void PostaviPeriod(const QDate& from, const QDate& to);

    QComboBox* DashFirma = nullptr;
    QDateEdit* DashPeriodFrom = nullptr;
    QDateEdit* DashPeriodTo = nullptr;
    QPushButton* DashApplyPeriod = nullptr;
    QTreeWidget* DashLista = nullptr;
    QLabel* DashBaze = nullptr;
    QPushButton* DashRefresh = nullptr;
    QPushButton* KalendarDospeca = nullptr;
    QPushButton* Izvoz = nullptr;
    QMenu* IzvozMeni = nullptr;
    QPushButton* DashExportCSV = nullptr;
    QPushButton* DashExportPDF = nullptr;
    QPushButton* DashExportXLSX = nullptr;

private:
    Okruzenje& okruzenje_;
};
