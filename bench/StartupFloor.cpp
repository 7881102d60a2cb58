// The floor under the program's start-up, as a whole process: what no start
// can skip. Qt and the main window with its tabs as the program builds
// them, one backup copy of the database, the register opened, and each
// figure the start shows read once: the dashboard for this year, the period
// the start sets (filled when the window first shows), and the due-date
// warning. Then the end. What the program does beyond this is work a start
// could leave out.
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QMetaObject>
#include <cstdio>

#include "app/Program.h"
#include "app/QuietPrompts.h"
#include "core/app/IniFile.h"
#include "core/app/Podesavanja.h"
#include "core/common/Format.h"
#include "core/data/ProveraBaze.h"
#include "core/data/Registar.h"
#include "core/data/RezervnaKopija.h"
#include "gui/app/OrvaksApplication.h"
#include "gui/app/TPocetna.h"
#include "gui/overview/TPregledStrana.h"

int main(int argc, char** argv) {
    OrvaksApplication app(argc, argv);
    QuietPrompts prompts;
    const QString folder = QCoreApplication::applicationDirPath();
    Program program(folder, prompts);
    // A register on a server (Opcije.ini's Server) gets no start-up copy.
    IniFile ini(QDir(folder).absoluteFilePath(QStringLiteral("Opcije.ini")));
    ini.load();
    const QString server = Podesavanja::procitaj(ini, QStringLiteral(",")).Server;
    const QString baza =
        server.isEmpty() ? QDir(folder).absoluteFilePath(QStringLiteral("baza.db")) : server;
    if (server.isEmpty()) {
        RezervnaKopija::napravi(baza, QDir(folder).absoluteFilePath(QStringLiteral("backups")), 10);
    }
    if (!Registar::otvori(program.SQLite3Konekcija, program.Transakcije, baza).upotrebljiv()) {
        return 1;
    }
    const QString upozorenje = ProveraBaze::upozorenjeODospecu(
        program.SQLite3Konekcija, QDate::currentDate(), 7, Format::regionalSeparators());
    if (!upozorenje.isEmpty()) {
        prompts.warning(QStringLiteral("Upozorenje o dospeću"), upozorenje);
    }
    // The dashboard's period as the start sets it: this year.
    program.Pocetna.pregled->PostaviGodinu(QDate::currentDate());
    program.Pocetna.show();
    // The moment the window shows, as the program prints it.
    QMetaObject::invokeMethod(
        &app,
        [] {
            std::printf(
                "prozor %lld\n",
                static_cast<long long>(QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs()));
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return app.exec();
}
