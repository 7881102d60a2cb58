#include "app/Program.h"

#include <QDir>

#include "core/common/ZasticeneDatoteke.h"

Program::Program(const QString& folderPrograma, Prompts& prompts)
    : podesavanja(QDir(folderPrograma).absoluteFilePath(QStringLiteral("Opcije.ini"))),
      okruzenje(SQLite3Konekcija, Transakcije, prompts, opcije, zapamceno, folderPrograma),
      Pocetna(okruzenje, podesavanja) {
    okruzenje.sirovaStampa = &sirovaStampa;
    // Whatever holds the register, its copies are never written over.
    ZasticeneDatoteke::zastitiFolder(okruzenje.folderKopija());
}

Program::Program(const FolderPodataka& folder, Prompts& prompts) : Program(folder.podaci, prompts) {
    okruzenje.folderSablona = folder.sabloni;
    okruzenje.instaliran = folder.instaliran;
}
