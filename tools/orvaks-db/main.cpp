// orvaks-db: makes database files for new installations, trials and
// benchmarks, and runs the exports and the import for scripts and scheduled
// jobs.
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include <termios.h>

#include "BuildInfo.h"
#include "Opterecenje.h"
#include "core/app/DemoData.h"
#include "core/app/InfoPrograma.h"
#include "core/cheques/Cekovi.h"
#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/data/Connection.h"
#include "core/data/KopijaRegistra.h"
#include "core/data/Query.h"
#include "core/data/Registar.h"
#include "core/data/Schema.h"
#include "core/data/SqlDate.h"
#include "core/data/Transaction.h"
#include "core/exchange/Izvoz.h"
#include "core/exchange/UvozCekova.h"
#include "core/exchange/Wings.h"

namespace {

// The commands as --help and the manual page (made from --man at build
// time) tell them: one list, so the two cannot drift apart. A description's
// lines are joined with spaces in the manual page.
struct Komanda {
    // The command's arguments as `--help` prints them after "orvaks-db " and as the manual's bold
    // `.TP` tag; unlike `opis`, it is expected on one line, because `usage` does not indent
    // continuation lines of it.
    const char* sinopsis;
    const char* opis;
};
// The order here is the order of both `--help` and the manual page. Listing a command does not
// dispatch it: `main`'s chain of comparisons does that. `main` also accepts `--help`, `--man`,
// `load-clerk` and `load-office`, which are absent here and so appear in neither text.
const Komanda komande[] = {
    {"--version", "verzija alata"},
    {"init DATOTEKA [--force]", "prazna baza (pet tabela)"},
    {"demo DATOTEKA|SERVER [--cheques N] [--force]",
     "baza sa primerom podataka (podrazumevano 400 čekova); na serveru u praznoj\n"
     "bazi, bez --force"},
    {"export csv|xlsx|pdf BAZA DATOTEKA [--firma ID]",
     "izvoz čekova firme (bez --firma: svih firmi), isto kao iz programa; baza\n"
     "ostaje kakva je"},
    {"returns csv|xlsx BAZA DATOTEKA [--firma ID] [--od D.M.GGGG] [--do D.M.GGGG]",
     "vraćeni čekovi po datumu vraćanja (bez perioda: svi), isto kao iz programa"},
    {"wings BAZA --spec ID[,ID...]", "Wings transfer čekova specifikacija na standardni izlaz"},
    {"import BAZA DATOTEKA [--check]",
     "uvoz čekova iz Excel fajla (XLSX ili XLS): red po red ishod provere,\n"
     "upis samo kad nijedan red nema grešku; --check samo proverava (baza ostaje\n"
     "kakva je). Izlaz 0: upisano; 1: greške ili nečitljiv fajl; 3: --check bez\n"
     "grešaka."},
    {"series BAZA [--firma ID]", "serije čekova (rate jednog kupca), red po seriju"},
    {"deleted BAZA",
     "obrisani čekovi kakvi su bili pre brisanja (registar ih čuva), red po ček:\n"
     "broj zapisa, kada, ko, firma, serijski broj, račun, dospeće, iznos, serija"},
    {"undelete BAZA BROJ",
     "vraća obrisani ček (BROJ iz \"deleted\") u registar kakav je bio, i u njegovu\n"
     "seriju; odbija ako je ček tog serijskog broja u međuvremenu ponovo unet"},
    {"server-init SERVER",
     "pravi tabele registra i njegove uloge u praznoj bazi na serveru (tekstovi\n"
     "se porede i ređaju po bajtovima, kao u datoteci, za svaku lokalizaciju baze)"},
    {"server-upgrade SERVER",
     "dopunjuje registar na serveru do ove verzije programa, kao njegov vlasnik\n"
     "(uloga <baza>_vlasnik), u jednoj transakciji: koraci šeme, uloge i njihova\n"
     "prava; programi prethodne verzije rade i posle toga"},
    {"server-roles SERVER",
     "pravi uloge registra (<baza>_blagajna, <baza>_kancelarija, <baza>_vlasnik)\n"
     "u bazi na novom serveru, pre pg_restore kopije registra"},
    {"load SERVER --clerks N --seconds S [--keep]",
     "N službenika (do 32) S sekundi (do 600) unosi i koriguje čekove dok\n"
     "kancelarija pravi specifikacije i izvoze, na firmi napravljenoj za to;\n"
     "zatim provera registra (izlaz 0: \"Provera: u redu\", 1: nešto izgubljeno\n"
     "ili dvaput); bez --keep firma se na kraju briše"},
    {"copy IZVOR CILJ [--force]",
     "prepisuje ceo registar iz datoteke na server ili obrnuto (CILJ-datoteka se\n"
     "pravi ako ne postoji); --force zamenjuje registar koji već ima čekove"},
};
// Follows the command list in `usage`; in the manual it ends the OPIS paragraph instead, with its
// line breaks turned into spaces by `roff`.
const char* const napomena =
    "BAZA, IZVOR i CILJ su datoteka ili server (\"postgresql://računar/baza\" ili\n"
    "\"host=... dbname=...\"); lozinka servera se čita iz ~/.pgpass ili se pita.\n"
    "--force zamenjuje postojeću datoteku.";

// Writes to standard error. It is called both for `--help` (exit 0) and for every wrong use caught
// in `main` (exit 2). Each line of a description after the first is indented six spaces so it
// stays under its synopsis.
void usage() {
    QString text = QStringLiteral("Upotreba:\n");
    for (const Komanda& k : komande) {
        text += QStringLiteral("  orvaks-db ") + QString::fromUtf8(k.sinopsis) +
                QStringLiteral("\n      ") +
                QString::fromUtf8(k.opis).replace(QLatin1Char('\n'), QStringLiteral("\n      ")) +
                QLatin1Char('\n');
    }
    // The note comes once, after all commands.
    text += QString::fromUtf8(napomena) + QLatin1Char('\n');
    std::fputs(text.toUtf8().constData(), stderr);
}

// The manual page, in roff, from the same list.
void manual() {
    // Backslashes must be escaped before dashes. Otherwise the backslash added to each dash would
    // itself become `\e`. Traced in the right order, "--force" becomes "\-\-force", which roff
    // prints as two literal minus signs. Newlines become spaces, which is how a multi-line
    // description joins into one paragraph.
    const auto roff = [](QString t) {
        return t.replace(QLatin1Char('\\'), QStringLiteral("\\e"))
            .replace(QLatin1Char('-'), QStringLiteral("\\-"))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    // The two-argument `arg` fills %1 and %2 in a single pass, so a `%` inside the first value
    // cannot be taken for a placeholder.
    QString out =
        QStringLiteral(".TH ORVAKS-DB 1 \"%1\" \"ORVAKS %2\" \"Korisničke komande\"\n")
            .arg(QLatin1String(buildinfo::releaseDate), QLatin1String(buildinfo::fileVersion));
    out += QStringLiteral(
        ".SH IME\norvaks-db \\- baza čekova programa ORVAKS iz komandne linije\n.SH SINOPSIS\n"
        ".B orvaks-db\n.I komanda\n[\\fIargumenti\\fR]\n.SH OPIS\nAlat za instalacije i zakazane "
        "poslove. ");
    // The shared note continues the OPIS sentence on the same line, then the KOMANDE section
    // opens.
    out += roff(QString::fromUtf8(napomena)) + QStringLiteral("\n.SH KOMANDE\n");
    // One `.TP` entry per command: the synopsis as a bold tag, the description as the indented
    // paragraph below it.
    for (const Komanda& k : komande) {
        out += QStringLiteral(".TP\n.B ") + roff(QString::fromUtf8(k.sinopsis)) +
               QLatin1Char('\n') + roff(QString::fromUtf8(k.opis)) + QLatin1Char('\n');
    }
    out += QStringLiteral(
        ".SH IZLAZ\n0 uspeh, 1 greška (jedan red na standardnoj grešci), 2 pogrešna upotreba.\n"
        ".SH VIDI I\n.BR orvaks (1)\n");
    // Goes to standard output, unlike `usage`, so the page can be redirected into a file.
    std::fputs(out.toUtf8().constData(), stdout);
}

// A failure on one line, for logs of scheduled jobs.
int fail(const QString& message) {
    // "\r\n" is replaced before '\n', so a CRLF pair becomes one space; in the other order it
    // would leave a '\r' followed by a space. A lone '\r' is left as it is. The returned 1 is the
    // exit status `main` gives for errors.
    QString line = message;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "orvaks-db: %s\n", line.toUtf8().constData());
    return 1;
}

// Thrown by every argument parser below on wrong use. `main` catches it, prints `usage` and exits
// with 2, so no parser needs to print or return its own usage error.
struct Usage {};

// The whole text must be a decimal `int`: "12" gives 12, while "12a" or an empty piece throws
// `Usage`.
int number(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok) {
        throw Usage{};
    }
    return n;
}

// A server's password typed at the terminal, not shown; none without one.
std::optional<QString> lozinka(const QString& server) {
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) {
        return std::nullopt;
    }
    std::fprintf(tty, "Lozinka za server %s: ", server.toUtf8().constData());
    std::fflush(tty);
    termios before{};
    // Echo is switched off only when the stream really is a terminal; `before` keeps the original
    // settings so they can be put back right after the read.
    const bool terminal = tcgetattr(fileno(tty), &before) == 0;
    if (terminal) {
        termios quiet = before;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed before the prompt appeared, so stray keystrokes do
        // not become part of the password.
        tcsetattr(fileno(tty), TCSAFLUSH, &quiet);
    }
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, tty) != nullptr;
    if (terminal) {
        tcsetattr(fileno(tty), TCSAFLUSH, &before);
    }
    // With echo off, the user's Enter was not shown, so a newline is written to move the terminal
    // past the prompt.
    std::fputc('\n', tty);
    std::fclose(tty);
    if (!read) {
        return std::nullopt;
    }
    QString text = QString::fromUtf8(line);
    // Strips both "\n" and a preceding "\r", so a password typed on a terminal that sends CRLF
    // carries no trailing control characters.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) {
        text.chop(1);
    }
    return text;
}

// Opens an existing register as the program does (Registar::otvori: an
// older file gets this build's indexes and tables); a missing file is an
// error, never a new one, and so is a file or server that is no sound
// register.
Registar::Stanje open(Connection& c, const QString& path, bool zaCitanje = false) {
    c.setPasswordPrompt(&lozinka);
    Transaction t(c);
    const Registar::Stanje s =
        zaCitanje ? Registar::otvoriZaCitanje(c, t, path) : Registar::otvori(c, t, path);
    if (!s.upotrebljiv()) {
        throw Error(QStringLiteral("baza „%1“ nije upotrebljiva: %2")
                        .arg(c.displayName(), s.datoteka.opis));
    }
    return s;
}

// A command that only reads leaves the register as it was: an older file
// is read as it is, without this build's indexes and steps.
Registar::Stanje openForReading(Connection& c, const QString& path) {
    // Read-only commands (`export`, `returns`, `wings`, `series`, `deleted`) come through here;
    // writing commands call `open` directly.
    return open(c, path, true);
}

// The first argument is always the file or server; options may follow in any order. `--cheques` is
// accepted only for `demo` and only with a following value; anything else throws `Usage`. A bad
// count gets its own message but the same exit 2 as wrong use.
int makeDatabase(const QString& command, QStringList args) {
    if (args.isEmpty()) {
        throw Usage{};
    }
    const QString path = args.takeFirst();
    bool force = false;
    // The default sample size, matching the 400 named in the command list.
    int cheques = 400;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--force")) {
            force = true;
        } else if (arg == QLatin1String("--cheques") && command == QLatin1String("demo") &&
                   !args.isEmpty()) {
            bool ok = false;
            cheques = args.takeFirst().toInt(&ok);
            // Zero passes, so `demo FILE --cheques 0` makes the sample database with no cheques;
            // "-5" or "many" exit 2 with the message below.
            if (!ok || cheques < 0) {
                std::fputs("orvaks-db: broj čekova mora biti nenegativan ceo broj.\n", stderr);
                return 2;
            }
        } else {
            throw Usage{};
        }
    }
    DemoData::Options options;
    options.cheques = cheques;
    // The server branch takes neither `init` nor `--force`: per the command list, a server's
    // sample goes into an empty database, so there is nothing to replace.
    if (Connection::isServerAddress(path)) {
        // A server's sample goes into an empty database only.
        if (command == QLatin1String("init") || force) {
            throw Usage{};
        }
        Connection c;
        c.setPasswordPrompt(&lozinka);
        Transaction t(c);
        // The register is prepared on the server before `DemoData::fill` writes the sample into
        // it, inside the same `Transaction`.
        Registar::pripremiServer(c, t, path);
        DemoData::fill(c, t, options);
        // On success only the connection's display name, or below the file path, is printed, so a
        // script can capture where the database went.
        std::printf("%s\n", c.displayName().toLocal8Bit().constData());
        return 0;
    }
    if (command == QLatin1String("init")) {
        // `init` on a file makes the empty schema; `force` is passed through, which per the note
        // replaces an existing file.
        Schema::createDatabase(path, force);
    } else {
        DemoData::napraviBazu(path, options, force);
    }
    std::printf("%s\n", path.toLocal8Bit().constData());
    return 0;
}

int serverInit(const QStringList& args) {
    // Exactly one argument, and it must be a server address; a file path is wrong use here.
    if (args.size() != 1 || !Connection::isServerAddress(args[0])) {
        throw Usage{};
    }
    Connection c;
    c.setPasswordPrompt(&lozinka);
    Transaction t(c);
    // Order matters: the register's tables are prepared first, then its roles, then
    // `Registar::uloge` reads back the role names that are printed.
    Registar::pripremiServer(c, t, args[0]);
    Registar::napraviUloge(c, t);
    const UlogeRegistra::Nazivi u = Registar::uloge(c);
    std::printf("%s\n", c.displayName().toLocal8Bit().constData());
    std::printf("uloge: %s (blagajna), %s (kancelarija), %s (vlasnik tabela)\n",
                u.blagajna.toUtf8().constData(), u.kancelarija.toUtf8().constData(),
                u.vlasnik.toUtf8().constData());
    // What the register takes from the server's database, said once to the
    // administrator who made it.
    std::fputs(
        "Tekstovi registra se porede i ređaju po bajtovima (collation \"C\"), kao u datoteci,\n"
        "bez obzira na lokalizaciju baze na serveru.\n",
        stdout);
    return 0;
}

int serverUpgrade(const QStringList& args) {
    if (args.size() != 1 || !Connection::isServerAddress(args[0])) {
        throw Usage{};
    }
    Connection c;
    c.setPasswordPrompt(&lozinka);
    Transaction t(c);
    // `nadogradiServer` returns the register version before (`bio`) and after (`sada`); each entry
    // of `prenete` is printed on its own "preneto:" line.
    const Registar::Nadogradnja n = Registar::nadogradiServer(c, t, args[0]);
    const UlogeRegistra::Nazivi u = Registar::uloge(c);
    std::printf("%s\n", c.displayName().toLocal8Bit().constData());
    std::printf("verzija registra: %d -> %d\n", n.bio, n.sada);
    std::printf("uloge: %s, %s (vlasnik %s)\n", u.blagajna.toUtf8().constData(),
                u.kancelarija.toUtf8().constData(), u.vlasnik.toUtf8().constData());
    for (const QString& p : n.prenete) {
        std::printf("preneto: %s\n", p.toUtf8().constData());
    }
    return 0;
}

int serverRoles(const QStringList& args) {
    if (args.size() != 1 || !Connection::isServerAddress(args[0])) {
        throw Usage{};
    }
    // Unlike `server-init`, this opens the database directly and creates only the roles, without
    // `pripremiServer`. It prints the three role names one per line, blagajna, kancelarija, then
    // vlasnik.
    Connection c;
    c.setPasswordPrompt(&lozinka);
    Transaction t(c);
    c.setDatabaseName(args[0]);
    c.open();
    Registar::pripremiUloge(c, t);
    const UlogeRegistra::Nazivi u = Registar::uloge(c);
    std::printf("%s\n%s\n%s\n", u.blagajna.toUtf8().constData(), u.kancelarija.toUtf8().constData(),
                u.vlasnik.toUtf8().constData());
    return 0;
}

int copyRegister(QStringList args) {
    // `--force` may appear anywhere and every copy of it is removed before counting, so "copy A B
    // --force" and "copy --force A B" are the same call.
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    if (args.size() != 2) {
        throw Usage{};
    }
    const QString from = args[0];
    const QString to = args[1];
    Connection izvor;
    // The source goes through `open`, not `openForReading`, so per `open`'s rule an older source
    // file is brought up to this build before copying.
    open(izvor, from);
    // `open` refuses a missing file, so a file target that does not exist yet is created empty
    // first; a server target must already exist.
    if (!Connection::isServerAddress(to) && !QFileInfo::exists(to)) {
        Schema::createDatabase(to, false);
    }
    Connection cilj;
    open(cilj, to);
    KopijaRegistra::Opcije o;
    o.zameni = force;
    // Progress for each table goes to standard error, keeping standard output for the final
    // summary alone.
    o.napredak = [](const QString& tabela, qint64 redova) {
        std::fprintf(stderr, "%s: %lld\n", tabela.toUtf8().constData(),
                     static_cast<long long>(redova));
    };
    // One summary line per table from `KopijaRegistra::kopiraj`: name, row count and `otisak`,
    // separated by tabs.
    for (const KopijaRegistra::Tabela& t : KopijaRegistra::kopiraj(izvor, cilj, o)) {
        std::printf("%s\t%lld\t%s\n", t.naziv.toUtf8().constData(),
                    static_cast<long long>(t.redova), t.otisak.constData());
    }
    return 0;
}

// FORMAT DATABASE FILE, taken from the front of an export's arguments.
struct Export {
    // The first three positional arguments of `export` and `returns`; the options that follow stay
    // in the caller's list.
    QString format;
    QString database;
    QString file;
};

// Takes the three values off the front of `args` (passed by reference), so the caller's loop then
// sees only the options. Fewer than three arguments throws `Usage`.
Export exportArguments(QStringList& args) {
    if (args.size() < 3) {
        throw Usage{};
    }
    Export e;
    e.format = args.takeFirst();
    e.database = args.takeFirst();
    e.file = args.takeFirst();
    return e;
}

QDate date(const QString& text) {
    // Day, month and four-digit year separated by dots, with one- or two-digit day and month;
    // anything `QDate` cannot parse throws `Usage`.
    const QDate d = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (!d.isValid()) {
        throw Usage{};
    }
    return d;
}

// The export of a list ("cekovi", "vraceni") in the format the first
// argument names, by the same table the dashboard's menu is built from.
int exportList(const QString& lista, QStringList args) {
    const auto [format, database, file] = exportArguments(args);
    const Izvoz::Stavka* stavka = Izvoz::nadji(lista, format);
    if (!stavka) {
        throw Usage{};
    }
    const bool period = lista == QLatin1String("vraceni");
    Izvoz::Parametri p;
    p.od = QDate(1900, 1, 1);
    p.do_ = QDate(9999, 12, 30);
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        // Every option needs a value; a trailing option with none is wrong use.
        if (args.isEmpty()) {
            throw Usage{};
        }
        const QString value = args.takeFirst();
        if (option == QLatin1String("--firma")) {
            p.idFirme = number(value);
        } else if (period && option == QLatin1String("--od")) {
            p.od = date(value);
        } else if (period && option == QLatin1String("--do")) {
            p.do_ = date(value);
        } else {
            throw Usage{};
        }
    }
    Connection c;
    const Registar::Stanje stanje = openForReading(c, database);
    // When the register has no returned cheques (`stanje.vraceni` is false), its `bezVracenih`
    // text is reported and the command exits 1 without writing a file.
    if (period && !stanje.vraceni) {
        return fail(stanje.bezVracenih);
    }
    // The timestamp and the number separators come from the running system at export time, as the
    // program's own export takes them.
    p.vreme = QDateTime::currentDateTime();
    p.separatori = Format::regionalSeparators();
    if (p.idFirme > 0) {
        // The firm's name as the dashboard's box shows it.
        Query q(c);
        q.setSql(QStringLiteral("select naziv from firme where id=:id"));
        q.bindInt(QStringLiteral("id"), p.idFirme);
        q.open();
        // An id with no firm row leaves the name empty, and the export still runs.
        p.nazivFirme = q.eof() ? QString() : q.asText(0);
    }
    stavka->oblik->pisi(c, *stavka->lista, p, file);
    // Only the output path is printed on success.
    std::printf("%s\n", file.toLocal8Bit().constData());
    return 0;
}

int wings(QStringList args) {
    // Exactly "BAZA --spec IDS". The ids are split on commas and each must parse, so a trailing
    // comma leaves an empty piece and throws `Usage`.
    if (args.size() != 3 || args[1] != QLatin1String("--spec")) {
        throw Usage{};
    }
    std::vector<qint64> ids;
    for (const QString& id : args[2].split(QLatin1Char(','))) {
        ids.push_back(number(id));
    }
    Connection c;
    openForReading(c, args[0]);
    // The transfer text goes to standard output as UTF-8 through `fwrite`, with no newline added.
    const QByteArray text = Wings::tekstTransfera(c, ids).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    return 0;
}

// The series of cheques, one line each, tab-separated, for a script.
int listSeries(QStringList args) {
    // Zero is passed to `Cekovi::serije` when no `--firma` is given; with `--firma` exactly three
    // arguments are required.
    qint64 firma = 0;
    if (args.size() == 3 && args[1] == QLatin1String("--firma")) {
        firma = number(args[2]);
    } else if (args.size() != 1) {
        throw Usage{};
    }
    Connection c;
    openForReading(c, args[0]);
    // A header row naming the ten columns, then one tab-separated row per series, with dates and
    // amounts in `Format`'s style.
    std::printf(
        "serija\tfirma\tčekova\tprvi ser.broj\tračun\tod\tdo\tukupno\tpreostalo "
        "čekova\tpreostalo RSD\n");
    for (const Cekovi::Serija& s : Cekovi::serije(c, firma)) {
        const QStringList polja{QString::number(s.id),
                                s.firma,
                                QString::number(s.broj),
                                s.prviSerijski,
                                s.racun,
                                Format::datum(s.od),
                                Format::datum(s.do_),
                                Format::iznos(s.ukupno),
                                QString::number(s.preostalo),
                                Format::iznos(s.preostaloIznos)};
        std::printf("%s\n", polja.join(QLatin1Char('\t')).toUtf8().constData());
    }
    return 0;
}

// The first column, `o.id`, is the number `undelete` takes.
int listDeleted(const QStringList& args) {
    if (args.size() != 1) {
        throw Usage{};
    }
    Connection c;
    openForReading(c, args[0]);
    std::printf("broj\tkada\tko\tfirma\tserijski broj\tračun\tdospeće\tiznos\tserija\n");
    for (const Cekovi::ObrisanCek& o : Cekovi::obrisaniCekovi(c)) {
        // `o.kada` is a serial date-time, shown as the date in `Format::datum` style plus
        // "HH:mm:ss".
        const QDateTime kada = SqlDate::dateTimeFromSerial(o.kada);
        const QStringList polja{
            QString::number(o.id),
            Format::datum(kada.date()) + QLatin1Char(' ') +
                kada.time().toString(QStringLiteral("HH:mm:ss")),
            o.ko,
            o.cek.firma,
            o.cek.ser_br,
            o.cek.br_rn,
            Format::datum(SqlDate::dateFromSerial(o.cek.d_dospeca)),
            Format::iznos(o.cek.iznos),
            o.idSerije > 0 ? QStringLiteral("%1. u seriji %2").arg(o.redniBroj).arg(o.idSerije)
                           : QString()};
        std::printf("%s\n", polja.join(QLatin1Char('\t')).toUtf8().constData());
    }
    return 0;
}

int undelete(const QStringList& args) {
    if (args.size() != 2) {
        throw Usage{};
    }
    Connection c;
    // Opened for writing, since the cheque is put back into the register inside the `Transaction`
    // below.
    open(c, args[0]);
    Transaction t(c);
    const qint64 id = Cekovi::vratiObrisan(c, t, number(args[1]));
    // `vratiObrisan` returns the id the restored cheque has now, which is what gets printed.
    std::printf("vraćen kao ček %lld\n", static_cast<long long>(id));
    return 0;
}

int importCheques(QStringList args) {
    // Either "BAZA FILE" or "BAZA FILE --check" with `--check` last; anything else throws `Usage`.
    if (args.size() < 2 || args.size() > 3 ||
        (args.size() == 3 && args[2] != QLatin1String("--check"))) {
        throw Usage{};
    }
    const bool samoProvera = args.size() == 3;
    Connection c;
    // With `--check` the register is opened for reading, so checking never upgrades or changes it.
    open(c, args[0], samoProvera);
    const TUvozRedovi redovi = UvozCekova::UcitajExcel(c, args[1]);
    if (redovi.empty()) {
        return fail(QStringLiteral("Excel fajl nema podatke za uvoz."));
    }
    for (const TUvozRed& r : redovi) {
        // `RedUListu` is zero-based, so the first row is printed as "1:". Each row shows "OK" or
        // its error text.
        std::printf("%d: %s\n", r.RedUListu + 1,
                    (r.Greska.isEmpty() ? QStringLiteral("OK") : r.Greska).toUtf8().constData());
    }
    std::printf("%s\n", UvozCekova::statusLinija(redovi).toUtf8().constData());
    // One erroneous row blocks the whole import (exit 1); a clean `--check` exits 3, so a script
    // can tell "checked" from "written" (0).
    if (UvozCekova::brojGresaka(redovi) > 0) {
        return 1;
    }
    if (samoProvera) {
        return 3;
    }
    // The transaction begins only after every row has passed, so nothing is written when there is
    // any error or with `--check`.
    Transaction t(c);
    UvozCekova::UveziRedove(c, t, redovi);
    std::printf("%s\n", QStringLiteral("Čekovi su uspešno uvezeni. Upisano čekova: %1.")
                            .arg(Format::broj(UvozCekova::brojCekova(redovi)))
                            .toUtf8()
                            .constData());
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Arguments without the program's own name; the first one is the command.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        usage();
        return 2;
    }
    const QString command = args.takeFirst();
    // `--version`, `--help` and `--man` are handled before the `try`, so they never reach the
    // `Usage` or `Error` handlers and always exit 0.
    if (command == QLatin1String("--version")) {
        std::printf("orvaks-db %s\n", qPrintable(InfoPrograma::izBuilda().fileVersion));
        return 0;
    }
    if (command == QLatin1String("--help")) {
        usage();
        return 0;
    }
    if (command == QLatin1String("--man")) {
        manual();
        return 0;
    }
    try {
        if (command == QLatin1String("init") || command == QLatin1String("demo")) {
            return makeDatabase(command, args);
        }
        if (command == QLatin1String("export")) {
            return exportList(QStringLiteral("cekovi"), args);
        }
        if (command == QLatin1String("returns")) {
            return exportList(QStringLiteral("vraceni"), args);
        }
        if (command == QLatin1String("wings")) {
            return wings(args);
        }
        if (command == QLatin1String("series")) {
            return listSeries(args);
        }
        if (command == QLatin1String("deleted")) {
            return listDeleted(args);
        }
        if (command == QLatin1String("undelete")) {
            return undelete(args);
        }
        if (command == QLatin1String("import")) {
            return importCheques(args);
        }
        if (command == QLatin1String("server-init")) {
            return serverInit(args);
        }
        if (command == QLatin1String("server-upgrade")) {
            return serverUpgrade(args);
        }
        if (command == QLatin1String("server-roles")) {
            return serverRoles(args);
        }
        if (command == QLatin1String("copy")) {
            return copyRegister(args);
        }
        if (command == QLatin1String("load")) {
            // The password prompt is handed to `Opterecenje`. A returned 2 is turned into `Usage`,
            // so a wrong `load` call also prints the help text.
            const int code = Opterecenje::pokreni(args, &lozinka);
            if (code == 2) {
                throw Usage{};
            }
            return code;
        }
        if (command == QLatin1String("load-clerk")) {
            return Opterecenje::sluzbenik(args);
        }
        if (command == QLatin1String("load-office")) {
            return Opterecenje::kancelarija(args);
        }
        throw Usage{};
    } catch (const Usage&) {
        usage();
        return 2;
    } catch (const Error& e) {
        return fail(e.fullText());
    }
}
