// orvaks-remote-shop SOCKET_FOLDER DATABASE ROUND_TRIP_MS: each clerk action
// once, through the program's own routines, over a link of the given round
// trip (LinkRelay) to the server whose Unix socket is in SOCKET_FOLDER; one
// line per action: action, round trips, milliseconds.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "LinkRelay.h"
#include "core/cheques/Cekovi.h"
#include "core/cheques/StraneCekova.h"
#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Registar.h"
#include "core/data/SqlDate.h"
#include "core/data/Transaction.h"
#include "core/exchange/IzvozCekova.h"
#include "core/exchange/UvozCekova.h"
#include "core/overview/Kalendar.h"
#include "core/overview/Pregled.h"
#include "core/returns/VraceniCekovi.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "core/spreadsheet/Sheet.h"

namespace {

qint64 broj(Connection& c, const QString& sql) {
    Query q(c);
    q.setSql(sql);
    q.open();
    return q.eof() ? 0 : q.asInteger(0);
}

// A new firm with one cheque due on `dospece` at each of 20 banks (made if
// the register has fewer); its id.
qint64 dvadesetBanaka(Connection& c, Transaction& t, const QDate& dospece) {
    c.execDirect(
        QStringLiteral("insert into banke (naziv) select 'Banka '||g from "
                       "generate_series((select count(*) from banke)+1, 20) g"));
    Query f(c);
    f.setSql(QStringLiteral("insert into firme (naziv) values (:n) returning id"));
    f.bindText(QStringLiteral("n"),
               QStringLiteral("Daleka firma %1").arg(QDateTime::currentMSecsSinceEpoch()));
    f.open();
    const qint64 firma = f.asInteger(0);
    f.close();
    Query q(c);
    q.setSql(
        QStringLiteral("insert into cekovi (id_firme,id_banke,iznos,d_prijema,d_dospeca,"
                       "ser_br,realizovano) select :f,id,100,:dp,:dd,'SPEC-'||:f||'-'||id,0 "
                       "from banke order by id limit 20"));
    q.bindInt(QStringLiteral("f"), firma);
    q.bindDate(QStringLiteral("dp"), dospece.addDays(-2));
    q.bindDate(QStringLiteral("dd"), dospece);
    q.exec();
    t.commitRetaining();
    return firma;
}

// A sheet of `rows` cheques as a clerk's import file has them.
Sheet sheetForImport(Connection& c, int rows) {
    Query q(c);
    q.setSql(
        QStringLiteral("select (select naziv from firme order by id limit 1), (select naziv "
                       "from banke order by id limit 1)"));
    q.open();
    const QString firma = q.asText(0);
    const QString banka = q.asText(1);
    Sheet s;
    const char* headers[] = {"Firma", "Banka", "Serijski broj", "Datum dospeća", "Iznos"};
    for (int col = 0; col < 5; ++col) {
        s.addText(0, col, s.addString(QString::fromUtf8(headers[col])));
    }
    const double due = SqlDate::serialFromDate(QDate::currentDate().addDays(20));
    const QString run = QString::number(QDateTime::currentMSecsSinceEpoch());
    for (int r = 1; r <= rows; ++r) {
        s.addText(r, 0, s.addString(firma));
        s.addText(r, 1, s.addString(banka));
        s.addText(r, 2, s.addString(QStringLiteral("UVOZ-%1-%2").arg(run).arg(r)));
        s.addDate(r, 3, due);
        s.addNumber(r, 4, 100 + r);
    }
    s.finish();
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("orvaks-remote-shop SOCKET_FOLDER DATABASE ROUND_TRIP_MS\n", stderr);
        return 2;
    }
    LinkRelay link(args[1] + QStringLiteral("/.s.PGSQL.5432"), args[3].toInt());
    if (!link.ok()) {
        std::fputs("orvaks-remote-shop: the link could not be made\n", stderr);
        return 1;
    }
    const QString address = QStringLiteral("dbname=%1 user=postgres").arg(args[2]) + link.options();
    try {
        QTemporaryDir folder;
        const QDate danas = QDate::currentDate();
        // The program itself, started on the register to its window.
        link.measure("start", [&] {
            QFile ini(folder.filePath(QStringLiteral("Opcije.ini")));
            if (!ini.open(QIODevice::WriteOnly) ||
                ini.write(QStringLiteral("[Program]\r\nServer=%1\r\n").arg(address).toUtf8()) < 0) {
                throw Error(QStringLiteral("Opcije.ini"));
            }
            ini.close();
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(ORVAKS_PROGRAM), {QStringLiteral("--startup-benchmark"),
                                                     QStringLiteral("--folder"), folder.path()});
            p.waitForFinished(-1);
            if (p.exitCode() != 0) {
                throw Error(QStringLiteral("the program did not start: ") +
                            QString::fromUtf8(p.readAllStandardError()));
            }
        });
        Connection c;
        Transaction t(c);
        const Registar::Stanje s = Registar::otvori(c, t, address);
        if (!s.upotrebljiv()) {
            throw Error(s.datoteka.opis);
        }
        const qint64 firma = broj(c, QStringLiteral("select min(id) from firme"));
        const qint64 banka = broj(c, QStringLiteral("select min(id) from banke"));
        // The cheque tab's filter as it opens: unrealised cheques received
        // since 2018 and due this year until today.
        Cekovi::Filter pocetni;
        pocetni.dpOD = QDate(2018, 1, 1);
        pocetni.dpDO = QDate(danas.year(), 12, 31);
        pocetni.ddOD = QDate(danas.year(), 1, 1);
        pocetni.ddDO = danas;
        // As the tab fills its list: the first screens and the filter's
        // count and total; the rest would come as the clerk scrolls.
        const auto prvaStrana = [&c](const Cekovi::Filter& f) {
            StraneCekova strane(f);
            ListaCekova lista;
            StraneCekova::Oznake oznake;
            strane.ucitaj(c, lista, 250, 1, {}, oznake);
            (void)StraneCekova::saberi(c, f);
        };
        link.measure("cheque-tab", [&] { prvaStrana(pocetni); });
        // The same for a filter of every cheque of the register.
        Cekovi::Filter sve = pocetni;
        sve.samoNerealizovani = false;
        sve.dpOD = sve.ddOD = QDate(1900, 1, 1);
        sve.dpDO = sve.ddDO = QDate(9999, 12, 31);
        link.measure("cheque-tab-all", [&] { prvaStrana(sve); });
        TCekovi cek;
        link.measure("enter", [&] {
            cek.id_firme = firma;
            cek.id_banke = banka;
            cek.iznos = 1234.5;
            cek.d_prijema = SqlDate::serialFromDate(danas);
            cek.d_dospeca = SqlDate::serialFromDate(danas.addDays(15));
            cek.ser_br = QStringLiteral("DALEKO-%1").arg(QDateTime::currentMSecsSinceEpoch());
            cek.br_rn = QStringLiteral("160-0000000012345-95");
            (void)VraceniCekovi::istorijaRacuna(c, cek.br_rn);
            Cekovi::dodajCek(c, t, cek);
        });
        link.measure("correct", [&] {
            TCekovi novi = cek;
            novi.iznos += 1;
            (void)Cekovi::izmeniCek(c, t, cek, novi);
        });
        // On a server the register keeps the deleted cheque itself; no copy
        // of the whole register goes over the link first.
        link.measure("delete", [&] { (void)Cekovi::obrisiCekove(c, t, {cek.id}); });
        link.measure("dashboard", [&] {
            (void)Pregled::OsveziPregled(c, firma, danas.addMonths(-1), danas.addMonths(1), danas);
        });
        link.measure("calendar", [&] {
            (void)Kalendar::OsveziKalendar(
                c, firma, Kalendar::period(Kalendar::Prikaz::Narednih30, danas, danas), true);
        });
        // A firm of its own with one cheque due the day after tomorrow at each
        // of 20 banks, so that every run makes 20 specifications.
        const qint64 firmaSpec = dvadesetBanaka(c, t, danas.addDays(2));
        link.measure("spec-run", [&] {
            KreiranjeSpecifikacija::Ulaz u;
            u.idFirme = firmaSpec;
            u.idPrijemno = banka;
            u.dod = danas;
            u.ddo = danas.addDays(3);
            u.datumKreiranja = danas;
            u.valutaNaloga = danas;
            u.korekcijaDatuma = false;
            if (KreiranjeSpecifikacija::kreiraj(c, t, u) != 20) {
                throw Error(QStringLiteral("the run did not make 20 specifications"));
            }
        });
        link.measure("csv", [&] {
            IzvozCekova::ExportCSV(c, firma, folder.filePath(QStringLiteral("izvoz.csv")),
                                   {QStringLiteral(","), QStringLiteral(".")});
        });
        link.measure("refresh", [&] {
            (void)Pregled::OsveziPregled(c, firma, danas.addMonths(-1), danas.addMonths(1), danas);
            prvaStrana(pocetni);
        });
        const Sheet sheet = sheetForImport(c, 100);
        link.measure("import-100", [&] {
            const TUvozRedovi redovi = UvozCekova::UcitajList(c, sheet);
            if (UvozCekova::brojGresaka(redovi) > 0) {
                throw Error(UvozCekova::statusLinija(redovi));
            }
            UvozCekova::UveziRedove(c, t, redovi);
        });
    } catch (const Error& e) {
        std::fprintf(stderr, "orvaks-remote-shop: %s\n", e.fullText().toUtf8().constData());
        return 1;
    }
    return 0;
}
