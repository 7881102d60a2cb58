#pragma once

#include "core/app/Opcije.h"
#include "core/app/ZapamceniId.h"
#include "core/data/Connection.h"
#include "core/data/Transaction.h"
#include "gui/app/Okruzenje.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedPrompts.h"

// What the composition root hands a tab, over a program folder with a sample
// database, so that a tab is built and tested alone, without the main window.
class TabEnvironment {
public:
    explicit TabEnvironment(int cheques = 50)
        : program(cheques),
          okruzenje(connection, transaction, prompts, opcije, zapamceno, program.path()) {
        connection.setDatabaseName(program.db());
        okruzenje.statusPoruka = [this](const QString& text) { status = text; };
    }

    ProgramFolder program;
    Connection connection;
    Transaction transaction{connection};
    ScriptedPrompts prompts;
    Opcije opcije;
    ZapamceniId zapamceno;
    Okruzenje okruzenje;
    // The last text for the main window's status bar.
    QString status;
};
