/*
 * Builds the composition root's members in their declaration order, whatever order the initializer
 * list shows. It then wires them together: the raw printer goes to the environment, the start-up
 * sequence goes to the window to run, and the backup folder is protected. The second constructor
 * delegates to the first, then sets the templates' folder and the installed flag.
 */
#include "app/Program.h"

#include <QDir>

#include "core/common/ZasticeneDatoteke.h"

Program::Program(const QString& folderPrograma, Prompts& prompts)
    : podesavanja(QDir(folderPrograma).absoluteFilePath(QStringLiteral("Opcije.ini"))),
      okruzenje(SQLite3Konekcija, Transakcije, prompts, opcije, zapamceno, folderPrograma),
      pokretanje(okruzenje, podesavanja, Pocetna),
      Pocetna(okruzenje, podesavanja) {
    okruzenje.sirovaStampa = &sirovaStampa;
    Pocetna.postaviPokretanje([this] { return pokretanje.pokreni(); });
    // Whatever holds the register, its copies are never written over.
    ZasticeneDatoteke::zastitiFolder(okruzenje.folderKopija());
}

Program::Program(const FolderPodataka& folder, Prompts& prompts) : Program(folder.podaci, prompts) {
    okruzenje.folderSablona = folder.sabloni;
    okruzenje.instaliran = folder.instaliran;
}
