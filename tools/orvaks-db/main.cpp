// orvaks-db: makes database files for new installations, trials and benchmarks.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "core/common/Error.h"
#include "core/data/DemoData.h"
#include "core/data/Schema.h"

namespace {

void usage() {
    std::fputs(
        "Upotreba:\n"
        "  orvaks-db init DATOTEKA [--force]\n"
        "      prazna baza (pet tabela)\n"
        "  orvaks-db demo DATOTEKA [--cheques N] [--force]\n"
        "      baza sa primerom podataka (podrazumevano 400 čekova)\n"
        "--force zamenjuje postojeću datoteku.\n",
        stderr);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || (args[0] != QLatin1String("init") && args[0] != QLatin1String("demo"))) {
        usage();
        return 2;
    }
    const QString command = args.takeFirst();
    const QString path = args.takeFirst();
    bool force = false;
    int cheques = 400;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--force")) {
            force = true;
        } else if (arg == QLatin1String("--cheques") && command == QLatin1String("demo") &&
                   !args.isEmpty()) {
            bool ok = false;
            cheques = args.takeFirst().toInt(&ok);
            if (!ok || cheques < 0) {
                std::fputs("orvaks-db: broj čekova mora biti nenegativan ceo broj.\n", stderr);
                return 2;
            }
        } else {
            usage();
            return 2;
        }
    }
    try {
        if (command == QLatin1String("init")) {
            Schema::createDatabase(path, force);
        } else {
            DemoData::Options options;
            options.cheques = cheques;
            DemoData::napraviBazu(path, options, force);
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "orvaks-db: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", path.toLocal8Bit().constData());
    return 0;
}
