#include "gui/overview/TPregledStrana.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/common/DateField.h"
#include "gui/common/Hint.h"

TPregledStrana::TPregledStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet7"));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QLabel(QStringLiteral("PREGLED STANJA"), this);
    header->setObjectName(QStringLiteral("DashHeader"));
    header->setStyleSheet(QStringLiteral(
        "background-color: rgb(0, 82, 164); color: white; font-weight: bold; padding: 4px;"));
    layout->addWidget(header);

    auto* podaci = new QGroupBox(QStringLiteral("Pregled podataka izabrane firme"), this);
    podaci->setObjectName(QStringLiteral("GroupBox13"));
    auto* grid = new QGridLayout(podaci);
    DashFirma = new QComboBox(podaci);
    DashFirma->setObjectName(QStringLiteral("DashFirma"));
    DashFirma->setMinimumWidth(300);
    DashPeriodFrom = makeDateField(podaci, QStringLiteral("DashPeriodFrom"));
    DashPeriodTo = makeDateField(podaci, QStringLiteral("DashPeriodTo"));
    DashApplyPeriod = new QPushButton(QStringLiteral("Primeni period"), podaci);
    DashApplyPeriod->setObjectName(QStringLiteral("DashApplyPeriod"));
    DashLista = new QTreeWidget(podaci);
    DashLista->setObjectName(QStringLiteral("DashLista"));
    grid->addWidget(new QLabel(QStringLiteral("Izaberite firmu:"), podaci), 0, 0);
    grid->addWidget(DashFirma, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Period dospeća:"), podaci), 1, 0);
    grid->addWidget(DashPeriodFrom, 1, 1);
    grid->addWidget(DashPeriodTo, 1, 2);
    grid->addWidget(DashApplyPeriod, 1, 3);
    grid->setColumnStretch(4, 1);
    grid->addWidget(DashLista, 2, 0, 1, 5);
    layout->addWidget(podaci, 1);

    auto* status = new QGroupBox(QStringLiteral("Status baze"), this);
    status->setObjectName(QStringLiteral("GroupBox14"));
    auto* row = new QHBoxLayout(status);
    DashBaze = new QLabel(QStringLiteral("Podaci će biti učitani pri otvaranju pregleda."), status);
    DashBaze->setObjectName(QStringLiteral("DashBaze"));
    DashBaze->setFixedWidth(245);
    DashBaze->setWordWrap(true);
    DashRefresh = new QPushButton(QStringLiteral("Osveži podatke"), status);
    DashRefresh->setObjectName(QStringLiteral("DashRefresh"));
    KalendarDospeca = new QPushButton(QStringLiteral("Kalendar dospeća"), status);
    KalendarDospeca->setObjectName(QStringLiteral("KalendarDospeca"));
    KalendarDospeca->setFixedSize(125, 25);
    setHint(KalendarDospeca, QStringLiteral("Pregled čekova po datumima dospeća"));
    IzvozMeni = new QMenu(this);
    IzvozMeni->setObjectName(QStringLiteral("IzvozMeni"));
    IzvozMeni->addAction(QStringLiteral("Izvoz u Excel"));
    IzvozMeni->addAction(QStringLiteral("Izvoz u CSV"));
    IzvozMeni->addAction(QStringLiteral("Izvoz u PDF"));
    Izvoz = new QPushButton(QStringLiteral("Izvoz podataka"), status);
    Izvoz->setObjectName(QStringLiteral("Izvoz"));
    Izvoz->setFixedSize(140, 25);
    Izvoz->setContextMenuPolicy(Qt::CustomContextMenu);
    DashExportCSV = new QPushButton(QStringLiteral("Izvoz u CSV"), status);
    DashExportCSV->setObjectName(QStringLiteral("DashExportCSV"));
    DashExportPDF = new QPushButton(QStringLiteral("Izvoz u PDF"), status);
    DashExportPDF->setObjectName(QStringLiteral("DashExportPDF"));
    DashExportXLSX = new QPushButton(QStringLiteral("Izvoz u Excel"), status);
    DashExportXLSX->setObjectName(QStringLiteral("DashExportXLSX"));
    for (QPushButton* hidden : {DashExportCSV, DashExportPDF, DashExportXLSX}) {
        hidden->hide();
    }
    // The calendar, the exports and the figures arrive with their own work;
    // until then their buttons are present but do nothing.
    for (QPushButton* later : {DashApplyPeriod, DashRefresh, KalendarDospeca, Izvoz}) {
        later->setEnabled(false);
    }
    row->addWidget(DashBaze);
    row->addWidget(DashRefresh);
    row->addStretch(1);
    row->addWidget(KalendarDospeca);
    row->addWidget(Izvoz);
    layout->addWidget(status);
}

void TPregledStrana::PripremiDashListu() {
    DashLista->setRootIsDecorated(false);
    DashLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DashLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    DashLista->setHeaderLabels({QStringLiteral("Pokazatelj"), QStringLiteral("Vrednost")});
    DashLista->setColumnWidth(0, 300);
    DashLista->setColumnWidth(1, 430);
    DashLista->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
}

void TPregledStrana::PostaviPeriod(const QDate& from, const QDate& to) {
    DashPeriodFrom->setDate(from);
    DashPeriodTo->setDate(to);
}

void TPregledStrana::UcitajFirmePregleda() {}
