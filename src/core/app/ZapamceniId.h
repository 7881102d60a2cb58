#pragma once

#include <QtGlobal>

// Ids the main window remembers between runs (kept in the settings file).
struct ZapamceniId {
    qint32 IdFirmeDef = -1;
    qint32 IdJediniceDef = 1;
    qint32 idBankaPMDef = 0;
    qint32 DashboardFirmaId = -1;
};
