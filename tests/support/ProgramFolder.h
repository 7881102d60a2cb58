#pragma once

#include "core/data/DemoData.h"
#include "support/TestDatabase.h"

// A program folder holding a sample database, as the program finds it
// beside itself.
class ProgramFolder {
public:
    explicit ProgramFolder(int cheques = 50) {
        DemoData::Options options;
        options.cheques = cheques;
        DemoData::napraviBazu(db(), options);
    }
    QString db() const { return folder.file(QStringLiteral("baza.db")); }
    QString file(const QString& name) const { return folder.file(name); }
    QString path() const { return folder.path(); }

    TempFolder folder;
};
