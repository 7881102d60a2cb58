#pragma once

#include <QFile>

#include "core/app/DemoData.h"
#include "support/TestDatabase.h"

// A program folder holding a sample register, as the program finds it
// beside itself: baza.db, or on the test server a schema that the
// folder's Opcije.ini names.
class ProgramFolder {
public:
    explicit ProgramFolder(int cheques = 50) {
        DemoData::Options options;
        options.cheques = cheques;
        if (testOnServer()) {
            server_.emplace();
            Connection c;
            Transaction t(c);
            Registar::pripremiServer(c, t, db());
            ServerSchema::numberLikeTheFile(c);
            t.commitRetaining();
            DemoData::fill(c, t, options);
            QFile ini(file(QStringLiteral("Opcije.ini")));
            if (!ini.open(QIODevice::WriteOnly) ||
                ini.write(QStringLiteral("[Program]\r\nServer=%1\r\n").arg(db()).toUtf8()) < 0) {
                throw std::runtime_error("Opcije.ini of the test folder was not written");
            }
        } else {
            DemoData::napraviBazu(db(), options);
        }
    }
    // The register's file or server address.
    QString db() const {
        return server_ ? server_->address() : folder.file(QStringLiteral("baza.db"));
    }
    QString file(const QString& name) const { return folder.file(name); }
    QString path() const { return folder.path(); }

    TempFolder folder;

private:
    std::optional<ServerSchema> server_;
};
