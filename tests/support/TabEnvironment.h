#pragma once

#include "core/app/Opcije.h"
#include "core/app/ZapamceniId.h"
#include "core/common/Error.h"
#include "core/data/Connection.h"
#include "core/data/Registar.h"
#include "core/data/Transaction.h"
#include "core/print/RawPrinter.h"
#include "gui/app/Okruzenje.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedPrompts.h"

// Raw print jobs recorded instead of sent.
class RecordingRawPrinter final : public RawPrinter {
public:
    struct Job {
        QString printer;
        QByteArray bytes;
        QString title;
    };
    std::vector<Job> jobs;
    void print(const QString& printer, const QByteArray& bytes, const QString& title) override {
        jobs.push_back({printer, bytes, title});
    }
};

// What the composition root hands a tab, over a program folder with a sample
// database, so that a tab is built and tested alone, without the main window.
class TabEnvironment {
public:
    explicit TabEnvironment(int cheques = 50)
        : program(cheques),
          okruzenje(connection, transaction, prompts, opcije, zapamceno, program.path()) {
        okruzenje.statusPoruka = [this](const QString& text) { status = text; };
        okruzenje.sirovaStampa = &rawPrinter;
        if (testOnServer()) {
            okruzenje.server = program.db();
        }
        // As the program opens its file; a sample that does not open whole
        // would make every test of the tab fail for the wrong reason.
        const Registar::Stanje s = Registar::otvori(connection, transaction, program.db());
        if (!s.vraceni) {
            throw Error(s.datoteka.opis + s.bezVracenih);
        }
    }

    ProgramFolder program;
    Connection connection;
    Transaction transaction{connection};
    ScriptedPrompts prompts;
    Opcije opcije;
    ZapamceniId zapamceno;
    RecordingRawPrinter rawPrinter;
    Okruzenje okruzenje;
    // The last text for the main window's status bar.
    QString status;
};
