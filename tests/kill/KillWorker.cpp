// One unit of work on a program folder, run by the kill tests in a process
// of its own so it can be killed at any moment. It prints "start" when the
// unit begins and "done" when it has finished.
//   orvaks_kill_worker UNIT FOLDER
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>

#include "KillUnits.h"
#include "core/app/IniFile.h"
#include "core/app/Podesavanja.h"
#include "core/cheques/Cekovi.h"
#include "core/common/Error.h"
#include "core/data/Connection.h"
#include "core/data/Indeksi.h"
#include "core/data/Migracije.h"
#include "core/data/Query.h"
#include "core/data/RezervnaKopija.h"
#include "core/data/Transaction.h"
#include "core/exchange/IzvozCekova.h"
#include "core/exchange/PdfIzvoz.h"
#include "core/exchange/UvozCekova.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "core/specifications/Specifikacije.h"

namespace {

// Runs the query and collects the first column of every row as an integer, in row order; a query
// with no rows gives an empty vector.
std::vector<qint64> ids(Connection& c, const QString& sql) {
    Query q(c);
    q.setSql(sql);
    std::vector<qint64> out;
    for (q.open(); !q.eof(); q.next()) {
        out.push_back(q.asInteger(0));
    }
    return out;
}

// The flush matters because stdout is usually a pipe to the test: without it the word could sit in
// the buffer and be lost when the process is killed.
void say(const char* word) {
    std::printf("%s\n", word);
    std::fflush(stdout);
}

// The unit is to be written; a refusal ends the worker as a failure does.
void upisano(const Odbijanje& odbijanje) {
    // Throwing lets the error leave main, so a refused write never reaches "done".
    if (odbijanje) {
        throw Error(odbijanje.tekst());
    }
}

}  // namespace

// Exit code 2 means wrong arguments or an unknown unit, 1 a failed migration, and 0 that the unit
// finished and "done" was printed.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        return 2;
    }
    const QString unit = args[1];
    const QDir folder(args[2]);
    const QString baza = folder.absoluteFilePath(QStringLiteral("baza.db"));
    Connection c;
    c.setDatabaseName(baza);
    // One connection and transaction, on baza.db in the folder, serve every unit that writes the
    // database; restore, first start and settings close the connection first.
    Transaction t(c);
    const Format::Separators s{QStringLiteral(","), QStringLiteral(".")};

    if (unit == KillUnits::unos) {
        say("start");
        // Each of the cheques is added by its own call, so a kill can land between two of them;
        // serials run NOVI-00000 to NOVI-00299 and amounts 1000 to 1299.
        for (int i = 0; i < KillUnits::novihCekova; ++i) {
            TCekovi cek;
            cek.id_firme = 1;
            cek.id_banke = 1;
            cek.id_radnje = 1;
            cek.iznos = 1000 + i;
            cek.d_prijema = cek.d_dospeca = 46000;
            cek.ser_br = KillUnits::serijskiNovog(i);
            cek.br_rn = QStringLiteral("160-0000000012345-95");
            Cekovi::dodajCek(c, t, cek);
        }
    } else if (unit == KillUnits::brisanje) {
        // The ids are read before "start", so the time in which the test may kill covers only the
        // backup and the delete.
        const std::vector<qint64> zaBrisanje = ids(c, KillUnits::sqlBrisanja());
        say("start");
        RezervnaKopija::napravi(baza, folder.absoluteFilePath(QStringLiteral("backups")), 50);
        upisano(Cekovi::obrisiCekove(c, t, zaBrisanje));
    } else if (unit == KillUnits::specifikacije) {
        say("start");
        KreiranjeSpecifikacija::kreiraj(c, t, KillUnits::ulaz());
    } else if (unit == KillUnits::izdvajanje) {
        // The newest specification is the target, and its cheques with even ids are the ones taken
        // out of it.
        const qint64 spec = ids(c, QStringLiteral("select max(id) from specifikacije")).front();
        const std::vector<qint64> cekovi = ids(
            c, QStringLiteral("select id from cekovi where id_spec=%1 and id % 2 = 0").arg(spec));
        say("start");
        double uklonjeno = 0;
        upisano(Specifikacije::ukloniCekove(c, t, spec, cekovi, uklonjeno));
    } else if (unit == KillUnits::obnova) {
        // The connection is closed before the restore so the database file is not held open while
        // the backup copy replaces it.
        c.close();
        say("start");
        RezervnaKopija::obnovi(folder.absoluteFilePath(KillUnits::kopija), baza);
    } else if (unit == KillUnits::obnovaWal) {
        c.close();
        say("start");
        RezervnaKopija::obnovi(folder.absoluteFilePath(KillUnits::kopijaWal), baza);
    } else if (unit == KillUnits::prviStart) {
        // What the program does on the first start of an older file.
        c.close();
        // The older register is opened on its own connection; indexes are created before the
        // migrations run, and a migration that fails returns 1 without "done".
        Connection stara;
        stara.setDatabaseName(folder.absoluteFilePath(KillUnits::stara));
        Transaction st(stara);
        say("start");
        KreirajIndekse(stara, st);
        if (!Migracije::PrimeniMigracije(stara, st)) {
            return 1;
        }
    } else if (unit == KillUnits::uvoz) {
        // All rows are built before "start"; serials run UVOZ-00000 to UVOZ-04999 and amounts 50
        // to 5049.
        TUvozRedovi redovi;
        for (int i = 0; i < KillUnits::uvezenih; ++i) {
            TUvozRed r;
            r.IdFirme = 1;
            r.IdBanke = 2;
            r.IdRadnje = 1;
            r.SerBr = KillUnits::serijskiUvezenog(i);
            r.DPrijema = r.DDospeca = 46100;
            r.Iznos = 50 + i;
            redovi.push_back(r);
        }
        say("start");
        UvozCekova::UveziRedove(c, t, redovi);
    } else if (unit == KillUnits::izvozCsv) {
        say("start");
        IzvozCekova::ExportCSV(c, -1, folder.absoluteFilePath(QStringLiteral("izvoz.csv")), s);
    } else if (unit == KillUnits::izvozXlsx) {
        say("start");
        IzvozCekova::ExportXLSX(c, -1, folder.absoluteFilePath(QStringLiteral("izvoz.xlsx")),
                                QDateTime(QDate(2026, 12, 16), QTime(9, 5)));
    } else if (unit == KillUnits::izvozPdf) {
        say("start");
        PdfIzvoz::ExportPDF(c, -1, {}, folder.absoluteFilePath(QStringLiteral("izvoz.pdf")), s);
    } else if (unit == KillUnits::podesavanja) {
        // The settings are read once, then rewritten and saved on each pass, with DaniUpozorenja
        // alternating 1, 2, 1, and so on, so every save changes the file.
        c.close();
        IniFile ini(folder.absoluteFilePath(QStringLiteral("Opcije.ini")));
        ini.load();
        Podesavanja p = Podesavanja::procitaj(ini, QStringLiteral(","));
        say("start");
        // The settings written at the end of many runs, each whole or not at all.
        for (int i = 0; i < KillUnits::upisaPodesavanja; ++i) {
            p.DaniUpozorenja = 1 + i % 2;
            p.upisi(ini, QStringLiteral(","));
            ini.save();
        }
    } else {
        return 2;
    }
    // Reached only when the chosen unit returned without throwing.
    say("done");
    return 0;
}
