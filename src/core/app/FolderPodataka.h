#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its register, settings and backups, and where it
// finds its report templates and help.
//
// A portable folder (the program with its templates beside it) keeps
// everything beside the program file. An installed program (its templates
// in <prefix>/share/orvaks beside <prefix>/bin) cannot write its own
// folder, so the data go to the user's data folder: $XDG_DATA_HOME/orvaks,
// that is ~/.local/share/orvaks. "--folder DIR" or ORVAKS_FOLDER names
// another data folder (an office's shared drive) for either kind.
struct FolderPodataka {
    QString podaci;   // baza.db, Opcije.ini, backups/
    QString sabloni;  // the .lrf templates and help.pdf
    bool instaliran = false;
    // Named by --folder or ORVAKS_FOLDER.
    bool zadat = false;

    // args: the program's arguments (argv[0] first); folderPrograma: the
    // program file's folder; env: ORVAKS_FOLDER, XDG_DATA_HOME and HOME as
    // given (empty when unset).
    static FolderPodataka odredi(const QStringList& args, const QString& folderPrograma,
                                 const QString& orvaksFolder, const QString& xdgDataHome,
                                 const QString& home);
    // The same, from the process's own arguments and environment.
    static FolderPodataka zaOvajProgram(const QStringList& args, const QString& folderPrograma);
};
