#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/Program.h"
#include "app/QuietPrompts.h"
#include "core/app/IniFile.h"
#include "core/app/Podesavanja.h"
#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "gui/app/OrvaksApplication.h"
#include "gui/app/PocetniEkran.h"
#include "gui/common/QtPrompts.h"

namespace {
// Without a display Qt would abort with a page of plugin errors.
bool imaEkrana() {
#if defined(Q_OS_LINUX)
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}
// The interface's script as "Opcije.ini" names it. A file that cannot be
// read is Latin here; the start-up proper reads it again and says why.
bool cirilica(const FolderPodataka& folder) {
    IniFile ini(QDir(folder.podaci).absoluteFilePath(QStringLiteral("Opcije.ini")));
    try {
        ini.load();
    } catch (const Error&) {
        return false;
    }
    return Podesavanja::cirilica(ini);
}
}  // namespace

int main(int argc, char** argv) {
    if (!imaEkrana()) {
        // Said before Qt, and so before any translation, is loaded.
        std::fputs(PODATAK("ORVAKS: nema ekrana (DISPLAY nije postavljen); pokrenite program u "
                           "grafičkom okruženju ili pod Xvfb.\n"),
                   stderr);
        return 2;
    }
    OrvaksApplication app(argc, argv);
    // --startup-benchmark: the whole start-up, boxes written to standard
    // error instead of shown, and the end as soon as the main window shows.
    // --close-after MS: the same boxes, and the window closed MS
    // milliseconds after it shows, the moment written to standard output
    // (CLOCK_MONOTONIC nanoseconds) so a benchmark can time the way out.
    const QStringList args = QCoreApplication::arguments();
    const bool startupBenchmark = args.contains(QStringLiteral("--startup-benchmark"));
    const qsizetype closeAt = args.indexOf(QStringLiteral("--close-after"));
    const int closeAfter = closeAt > 0 ? args.value(closeAt + 1).toInt() : -1;
    // Beside the program (a portable folder), or the user's data folder of
    // an installed one, or the folder named by --folder / ORVAKS_FOLDER.
    const FolderPodataka folder =
        FolderPodataka::zaOvajProgram(args, QCoreApplication::applicationDirPath());
    if (folder.instaliran || folder.zadat) {
        QDir().mkpath(folder.podaci);
    }
    // The script is chosen before anything shows a text.
    if (cirilica(folder)) {
        app.postaviCirilicu();
    }
    // On screen from the first moment; it gives way to the first box.
    PocetniEkran pocetni;
    pocetni.show();
    QCoreApplication::processEvents();
    QtPrompts qtPrompts;
    qtPrompts.setBeforeShowing([&pocetni] { pocetni.close(); });
    QuietPrompts quietPrompts;
    Prompts& prompts =
        startupBenchmark || closeAfter >= 0 ? static_cast<Prompts&>(quietPrompts) : qtPrompts;
    app.setErrorHandler([&prompts](const QString& text) { prompts.error(ui("Greška"), text); });

    Program program(folder, prompts);
    if (const qsizetype novi = args.indexOf(QStringLiteral("--new-register")); novi > 0) {
        const QString vrsta = args.value(novi + 1);
        if (vrsta == QLatin1String("empty")) {
            program.okruzenje.prviRegistar = 0;
        } else if (vrsta == QLatin1String("sample")) {
            program.okruzenje.prviRegistar = 1;
        }
    }
    qtPrompts.setParentWindow(&program.Pocetna);
    if (!program.Pocetna.FormCreate()) {
        return 1;
    }
    program.Pocetna.show();
    pocetni.finish(&program.Pocetna);
    if (startupBenchmark) {
        // The moment the window shows and the time from the last box's
        // answer (the due-date warning's OK) to it, CLOCK_MONOTONIC
        // nanoseconds on standard output.
        QMetaObject::invokeMethod(
            &app,
            [&quietPrompts] {
                const qint64 sada = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
                std::printf("prozor %lld\n", static_cast<long long>(sada));
                if (const qint64 ok = quietPrompts.lastAnsweredNs(); ok > 0) {
                    std::printf("posle-upozorenja %lld\n", static_cast<long long>(sada - ok));
                }
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    } else if (closeAfter >= 0) {
        QTimer::singleShot(closeAfter, &program.Pocetna, [&program] {
            std::printf("%lld\n", static_cast<long long>(
                                      QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs()));
            std::fflush(stdout);
            program.Pocetna.close();
        });
    }
    return app.exec();
}
