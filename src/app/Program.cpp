#include "app/Program.h"

#include <QDir>

Program::Program(const QString& folderPrograma, Prompts& prompts)
    : podesavanja(QDir(folderPrograma).absoluteFilePath(QStringLiteral("Opcije.ini"))),
      okruzenje(SQLite3Konekcija, Transakcije, prompts, opcije, zapamceno, folderPrograma),
      Pocetna(okruzenje, podesavanja) {
    okruzenje.sirovaStampa = &sirovaStampa;
}

Program::Program(const FolderPodataka& folder, Prompts& prompts) : Program(folder.podaci, prompts) {
    okruzenje.folderSablona = folder.sabloni;
    okruzenje.instaliran = folder.instaliran;
}
