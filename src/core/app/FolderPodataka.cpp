/*
 * Works out the data folder and the template folder from the arguments, the program's folder and
 * three environment values. odredi does this from the strings it is given alone, and zaOvajProgram
 * passes it the process's own environment.
 */
#include "core/app/FolderPodataka.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A template every build ships marks where the templates are.
bool imaSablone(const QString& folder) {
    return QFileInfo(QDir(folder).absoluteFilePath(QStringLiteral("spec.lrf"))).isFile();
}

}  // namespace

FolderPodataka FolderPodataka::odredi(const QStringList& args, const QString& folderPrograma,
                                      const QString& orvaksFolder, const QString& xdgDataHome,
                                      const QString& home) {
    FolderPodataka f;
    const QString deljeni =
        QDir(folderPrograma).absoluteFilePath(QStringLiteral("../share/orvaks"));
    // The program counts as installed only when its own folder lacks the templates and
    // ../share/orvaks has them: /usr/bin gives /usr/share/orvaks, and a portable folder holding
    // both wins.
    f.instaliran = !imaSablone(folderPrograma) && imaSablone(deljeni);
    f.sabloni = QDir::cleanPath(f.instaliran ? deljeni : folderPrograma);
    QString zadat;
    const qsizetype at = args.indexOf(QStringLiteral("--folder"));
    // at > 0 skips argv[0]. A --folder given last, with no value, falls through to ORVAKS_FOLDER.
    if (at > 0 && at + 1 < args.size()) {
        zadat = args[at + 1];
    } else if (!orvaksFolder.isEmpty()) {
        zadat = orvaksFolder;
    }
    if (!zadat.isEmpty()) {
        f.zadat = true;
        // A relative folder is resolved against the current working directory.
        f.podaci = QDir::cleanPath(QDir(zadat).absolutePath());
    } else if (f.instaliran) {
        // The XDG rule: a relative XDG_DATA_HOME is to be ignored.
        const QString base = !xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome)
                                 ? xdgDataHome
                                 : QDir(home).absoluteFilePath(QStringLiteral(".local/share"));
        f.podaci = QDir::cleanPath(QDir(base).absoluteFilePath(QStringLiteral("orvaks")));
    } else {
        f.podaci = QDir::cleanPath(folderPrograma);
    }
    return f;
}

FolderPodataka FolderPodataka::zaOvajProgram(const QStringList& args,
                                             const QString& folderPrograma) {
    return odredi(args, folderPrograma, qEnvironmentVariable("ORVAKS_FOLDER"),
                  qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}
