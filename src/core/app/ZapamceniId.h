#pragma once

#include <QtGlobal>

// Ids the main window remembers between runs (kept in the settings file).
struct ZapamceniId {
    qint64 IdFirmeDef = -1;
    qint64 IdJediniceDef = 1;
    qint64 idBankaPMDef = 0;
    qint64 DashboardFirmaId = -1;
};
