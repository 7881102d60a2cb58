#pragma once

#include <QString>

#include "app/Pokretanje.h"
#include "core/app/FolderPodataka.h"
#include "core/app/IniFile.h"
#include "core/app/Opcije.h"
#include "core/app/ZapamceniId.h"
#include "core/data/Connection.h"
#include "core/data/Transaction.h"
#include "core/print/CupsRawPrinter.h"
#include "gui/app/Okruzenje.h"
#include "gui/app/TPocetna.h"

class Prompts;

// The composition root: builds, once, the database connection and its
// transaction, the live options, the remembered ids and the settings file
// of the program's folder, and hands them to the main window and through it
// to every tab. Nothing else creates these objects.
class Program {
public:
    // folderPrograma: the folder of the program file, where the database,
    // the settings and the help file are found.
    Program(const QString& folderPrograma, Prompts& prompts);
    // The data folder and the templates' folder as FolderPodataka found them.
    Program(const FolderPodataka& folder, Prompts& prompts);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The register's connection: the file's or the server's, whatever the
    // historical name says.
    Connection SQLite3Konekcija;
    Transaction Transakcije{SQLite3Konekcija};
    Opcije opcije;
    ZapamceniId zapamceno;
    IniFile podesavanja;
    CupsRawPrinter sirovaStampa;
    Okruzenje okruzenje;
    // The start-up sequence the window's FormCreate runs.
    Pokretanje pokretanje;
    // Last, so it goes first: it writes the settings when it is destroyed
    // and its tabs use everything above.
    TPocetna Pocetna;
};
