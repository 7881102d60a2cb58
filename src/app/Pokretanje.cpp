#include "app/Pokretanje.h"

#include <QDir>
#include <QFileInfo>

#include "core/app/DemoData.h"
#include "core/app/IniFile.h"
#include "core/app/Opcije.h"
#include "core/app/Podesavanja.h"
#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/DatotekaBaze.h"
#include "core/data/Ovlascenja.h"
#include "core/data/RezervnaKopija.h"
#include "core/data/Schema.h"
#include "gui/app/Okruzenje.h"
#include "gui/app/TPocetna.h"
#include "gui/common/ErrorBoundary.h"
#include "gui/common/Prompts.h"

Pokretanje::Pokretanje(Okruzenje& okruzenje, IniFile& podesavanja, TPocetna& prozor)
    : okruzenje_(okruzenje), podesavanja_(podesavanja), prozor_(prozor) {}

bool Pokretanje::pokreni() {
    prozor_.UcitajInfo();
    prozor_.PodesiPadajuceListe();
    prozor_.PopuniStampace();
    // An unreadable settings file is told; the defaults hold.
    guarded(okruzenje_.prompts, [this] { podesavanja_.load(); });
    prozor_.IzaberiPregled();
    UcitajPodesavanja();
    PrijaviNestaleStampace();
    // The copy holds the file as it was before this build's steps. Only a
    // sound register is copied: a broken file's copies would push the good
    // ones out of the backup folder (it is told once, at the opening). A
    // server's register is shared by every counter: a whole copy at each
    // one's start is not made (the Options tab and deletions make them).
    if (!okruzenje_.naServeru() && QFileInfo(okruzenje_.putanjaBaze()).isFile()) {
        const DatotekaBaze::Stanje pre = DatotekaBaze::proveri(okruzenje_.putanjaBaze());
        if (pre.vrsta == DatotekaBaze::Stanje::Vrsta::Ispravna ||
            pre.vrsta == DatotekaBaze::Stanje::Vrsta::SamoZaCitanje) {
            NapraviPocetnuKopiju();
        }
    }
    prozor_.PostaviDatumeFiltera();
    if (!OtvoriBazu()) {
        return false;
    }
    if (prozor_.PrikaziRegistar(registar_)) {
        // A clerk's role on a shared server decides which commands are
        // offered; the server refuses the rest anyway.
        if (okruzenje_.naServeru()) {
            guarded(okruzenje_.prompts, [this] {
                prozor_.PrimeniOvlascenja(Ovlascenja::procitaj(okruzenje_.SQLite3Konekcija));
            });
        }
        prozor_.AutomatskaProveraBaze(lozinka_);
        prozor_.UpozorenjeODospecu();
    }
    prozor_.PrikljuciStranice();
    return true;
}

void Pokretanje::UcitajPodesavanja() {
    const Podesavanja p = Podesavanja::procitaj(podesavanja_, Format::regionalSeparators().decimal);
    okruzenje_.zapamceno = p;
    PostaviServer(p.Server);
    prozor_.PrimeniPodesavanja(p);
}

void Pokretanje::PostaviServer(const QString& server) {
    okruzenje_.server = Connection::withoutPassword(server);
    if (okruzenje_.server != server) {
        // A password in the settings file is readable by anyone who can read
        // the file: it is not used.
        okruzenje_.prompts.warning(
            ui("Server baze"),
            ui("U Opcije.ini (Server=) stoji i lozinka; ona se ne koristi. Upišite "
               "lozinku u datoteku .pgpass ili je unesite kada je program zatraži."));
    }
    okruzenje_.lozinkaServera = [this](const QString& naziv) -> std::optional<QString> {
        if (!lozinka_) {
            lozinka_ = okruzenje_.prompts.password(ui("Server baze"),
                                                   ui("Lozinka za server „%1“:").arg(naziv));
        }
        return lozinka_;
    };
}

void Pokretanje::PrijaviNestaleStampace() {
    QStringList redovi;
    for (const QString& naziv : okruzenje_.opcije.nestaliStampaci()) {
        redovi << ui("Štampač „%1“ više nije instaliran na ovom računaru, pa nije "
                     "izabran.")
                      .arg(naziv);
    }
    if (!redovi.isEmpty()) {
        okruzenje_.prompts.warning(
            ui("Štampač"), redovi.join(QStringLiteral("\r\n")) +
                               ui("\r\n\r\nIzaberite drugi štampač: kartica „Opcije“, polje "
                                  "„Štampač“ u grupi „Specifikacija“ ili „Virmana“."));
    }
}

void Pokretanje::NapraviPocetnuKopiju() {
    // Start-up goes on without a copy when one cannot be made; the user is
    // told why.
    guarded(okruzenje_.prompts, [this] { okruzenje_.NapraviRezervnuKopiju(); });
}

bool Pokretanje::OtvoriBazu() {
    const QString path = okruzenje_.putanjaBaze();
    okruzenje_.SQLite3Konekcija.setPasswordPrompt(okruzenje_.lozinkaServera);
    // A chain's register on a primary and its standby: after a failover the
    // next command works on the promoted standby, and the clerk is told once.
    okruzenje_.SQLite3Konekcija.setServerChangedNotice([this] {
        okruzenje_.prompts.information(ui("Server baze"),
                                       ui("Server baze je zamenjen rezervnim; rad se nastavlja."));
    });
    if (!okruzenje_.naServeru() && !QFileInfo(path).isFile() && okruzenje_.instaliran &&
        !QFileInfo::exists(path)) {
        bool napravljen = false;
        if (const auto error = failureOf([&] { napravljen = NapraviPrviRegistar(path); })) {
            okruzenje_.prompts.error(ui("Nova baza"), ui("Baza nije napravljena:\r\n") + *error);
            okruzenje_.prompts.message(
                ui("Dogodila se greška prilikom otvaranja baze, program će biti ugašen!"));
            return false;
        }
        if (!napravljen) {
            // The user's own choice, no error.
            okruzenje_.prompts.information(
                ui("Nova evidencija čekova"),
                ui("Baza čekova nije napravljena; ništa nije promenjeno. Program se zatvara."));
            return false;
        }
    }
    if (!okruzenje_.naServeru() && !QFileInfo(path).isFile()) {
        okruzenje_.prompts.message(
            ui("Dogodila se greška prilikom otvaranja baze, program će biti ugašen!"));
        return false;
    }
    // A file that cannot be opened at all is as good as a missing one.
    if (const auto error = failureOf([this, &path] {
            registar_ = Registar::otvori(okruzenje_.SQLite3Konekcija, okruzenje_.Transakcije, path);
        })) {
        okruzenje_.prompts.message(
            ui("Dogodila se greška prilikom otvaranja baze, program će biti ugašen!") +
            QStringLiteral("\r\n") + *error);
        return false;
    }
    return true;
}

bool Pokretanje::NapraviPrviRegistar(const QString& path) {
    Prompts& prompts = okruzenje_.prompts;
    // A file dialog given up brings the choices back.
    QString izabrana;
    std::optional<int> izbor;
    while (true) {
        izbor = okruzenje_.prviRegistar
                    ? okruzenje_.prviRegistar
                    : prompts.choice(ui("Nova evidencija čekova"),
                                     ui("U folderu %1 još nema baze čekova. Šta želite?")
                                         .arg(QDir::toNativeSeparators(okruzenje_.folderPrograma)),
                                     {ui("Napravi praznu bazu"), ui("Napravi bazu sa primerom"),
                                      ui("Otvori postojeću bazu…")});
        if (!izbor) {
            return false;
        }
        if (*izbor != 2) {
            break;
        }
        izabrana = prompts.openFileName(ui("Izaberite postojeću bazu"), QDir::homePath(),
                                        ui("SQLite baza (*.db);;Svi fajlovi (*.*)"));
        if (!izabrana.isEmpty()) {
            break;
        }
        if (okruzenje_.prviRegistar) {
            return false;
        }
    }
    if (!QDir().mkpath(okruzenje_.folderPrograma)) {
        throw Error(ui("Folder %1 nije moguće napraviti.")
                        .arg(QDir::toNativeSeparators(okruzenje_.folderPrograma)));
    }
    switch (*izbor) {
        case 0:
            Schema::createDatabase(path, false);
            return true;
        case 1:
            DemoData::napraviBazu(path, DemoData::Options{});
            return true;
        default:
            // Copied in whole and checked like a restored copy; the chosen
            // file is only read.
            RezervnaKopija::obnovi(izabrana, path);
            return true;
    }
}
