// The floor under the program's start-up, as a whole process: the program's
// main window with its tabs built as the program builds them, the backup
// copy of the database and the dashboard filled for the firm it opens on,
// then the end. What the program does beyond this is work start-up could
// leave for later.
#include <QDir>
#include <QMetaObject>

#include "app/Program.h"
#include "app/QuietPrompts.h"
#include "core/data/RezervnaKopija.h"
#include "gui/app/OrvaksApplication.h"
#include "gui/overview/TPregledStrana.h"

int main(int argc, char** argv) {
    OrvaksApplication app(argc, argv);
    QuietPrompts prompts;
    const QString folder = QCoreApplication::applicationDirPath();
    Program program(folder, prompts);
    const QString baza = QDir(folder).absoluteFilePath(QStringLiteral("baza.db"));
    RezervnaKopija::napravi(baza, QDir(folder).absoluteFilePath(QStringLiteral("backups")), 10);
    program.SQLite3Konekcija.setDatabaseName(baza);
    program.Pocetna.pregled->UcitajFirmePregleda();
    program.Pocetna.show();
    QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
