#include "Opterecenje.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/cheques/Cekovi.h"
#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/data/Transaction.h"
#include "core/exchange/IzvozCekova.h"
#include "core/specifications/KreiranjeSpecifikacija.h"

namespace Opterecenje {

namespace {

struct Radnik {
    QString server;
    qint64 firma = 0;
    qint64 banka = 0;
    int sekundi = 0;
    int broj = 0;  // the clerk's number
    bool lozinkaSaUlaza = false;
};

std::optional<Radnik> citajArgumente(QStringList args) {
    if (args.isEmpty()) {
        return std::nullopt;
    }
    Radnik r;
    r.server = args.takeFirst();
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--password-stdin")) {
            r.lozinkaSaUlaza = true;
            continue;
        }
        if (args.isEmpty()) {
            return std::nullopt;
        }
        const qint64 v = args.takeFirst().toLongLong();
        if (a == QLatin1String("--firma")) {
            r.firma = v;
        } else if (a == QLatin1String("--banka")) {
            r.banka = v;
        } else if (a == QLatin1String("--seconds")) {
            r.sekundi = static_cast<int>(v);
        } else if (a == QLatin1String("--clerk")) {
            r.broj = static_cast<int>(v);
        } else {
            return std::nullopt;
        }
    }
    return r;
}

// A worker's connection; the password its parent was given, if any, is the
// first line of standard input (never an argument or the environment).
void povezi(Connection& c, const Radnik& r) {
    c.setDatabaseName(r.server);
    if (r.lozinkaSaUlaza) {
        std::string line;
        std::getline(std::cin, line);
        const QString lozinka = QString::fromStdString(line);
        c.setPasswordPrompt([lozinka](const QString&) { return std::optional<QString>(lozinka); });
    }
}

qint64 centi(double iznos) {
    return static_cast<qint64>(iznos * 100 + (iznos >= 0 ? 0.5 : -0.5));
}

// A worker's arguments and its connection; null for a usage error.
struct Pocetak {
    Radnik r;
    Connection c;
    std::optional<Transaction> t;
};

std::unique_ptr<Pocetak> pocni(const QStringList& args) {
    const std::optional<Radnik> r = citajArgumente(args);
    if (!r) {
        return nullptr;
    }
    auto p = std::make_unique<Pocetak>();
    p->r = *r;
    povezi(p->c, p->r);
    p->t.emplace(p->c);
    return p;
}

// Runs a worker's work on its connection: 0, or 2 for a usage error.
int kaoRadnik(const QStringList& args,
              const std::function<void(const Radnik&, Connection&, Transaction&)>& posao) {
    const std::unique_ptr<Pocetak> p = pocni(args);
    if (!p) {
        return 2;
    }
    posao(p->r, p->c, *p->t);
    return 0;
}

// Runs SQL that returns one number.
qint64 broj(Connection& c, const QString& sql, qint64 firma) {
    Query q(c);
    q.setSql(sql);
    q.bindInt(QStringLiteral("f"), firma);
    q.open();
    return q.eof() ? 0 : q.asInteger(0);
}

}  // namespace

int sluzbenik(const QStringList& args) {
    return kaoRadnik(args, [](const Radnik& r, Connection& c, Transaction& t) {
        std::mt19937 rng(static_cast<unsigned>(r.broj) * 7919U + 17U);
        const double danas = SqlDate::serialFromDate(QDate::currentDate());
        std::vector<TCekovi> uneti;
        QElapsedTimer sat;
        sat.start();
        int n = 0;
        while (sat.elapsed() < static_cast<qint64>(r.sekundi) * 1000) {
            TCekovi cek;
            cek.id_firme = r.firma;
            cek.id_banke = r.banka;
            cek.iznos = static_cast<double>(1000 + rng() % 900000) / 100.0;
            cek.d_prijema = danas;
            cek.d_dospeca = danas + static_cast<double>(rng() % 30);
            cek.ser_br = QStringLiteral("L%1-%2").arg(r.broj).arg(++n);
            QElapsedTimer jedan;
            jedan.start();
            try {
                Cekovi::dodajCek(c, t, cek);
            } catch (const Error& e) {
                std::printf("G %s\n", e.text().simplified().toUtf8().constData());
                continue;
            }
            std::printf("T %lld\n", static_cast<long long>(jedan.nsecsElapsed() / 1000));
            uneti.push_back(cek);
            // Every fifth entry a correction of an earlier one, which the office
            // may have taken into a specification meanwhile (then it is refused).
            if (n % 5 == 0) {
                TCekovi& stari = uneti[rng() % uneti.size()];
                TCekovi izmena = stari;
                izmena.iznos = stari.iznos + 1;
                try {
                    Cekovi::izmeniCek(c, t, stari, izmena);
                    stari.iznos = izmena.iznos;
                    std::printf("K\n");
                } catch (const Error&) {
                    std::printf("O\n");
                }
            }
        }
        for (const TCekovi& cek : uneti) {
            std::printf("C %s %lld\n", cek.ser_br.toUtf8().constData(),
                        static_cast<long long>(centi(cek.iznos)));
        }
    });
}

int kancelarija(const QStringList& args) {
    return kaoRadnik(args, [](const Radnik& r, Connection& c, Transaction& t) {
        QTemporaryDir folder;
        const QDate danas = QDate::currentDate();
        QElapsedTimer sat;
        sat.start();
        while (sat.elapsed() < static_cast<qint64>(r.sekundi) * 1000) {
            KreiranjeSpecifikacija::Ulaz u;
            u.idFirme = r.firma;
            u.idPrijemno = r.banka;
            u.dod = danas.addDays(-1);
            u.ddo = danas.addDays(40);
            u.datumKreiranja = danas;
            u.valutaNaloga = danas;
            u.korekcijaDatuma = false;
            try {
                std::printf("S %d\n", KreiranjeSpecifikacija::kreiraj(c, t, u));
                IzvozCekova::ExportCSV(c, r.firma, folder.filePath(QStringLiteral("izvoz.csv")),
                                       {QStringLiteral(","), QStringLiteral(".")});
                std::printf("I\n");
            } catch (const Error& e) {
                std::printf("G %s\n", e.text().simplified().toUtf8().constData());
            }
            std::fflush(stdout);
            QThread::msleep(200);
        }
    });
}

int pokreni(const QStringList& argumenti, const Lozinka& lozinka) {
    QStringList args = argumenti;
    if (args.isEmpty()) {
        return 2;
    }
    const QString server = args.takeFirst();
    int sluzbenika = 0;
    int sekundi = 0;
    bool zadrzi = false;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--keep")) {
            zadrzi = true;
        } else if (a == QLatin1String("--clerks") && !args.isEmpty()) {
            sluzbenika = args.takeFirst().toInt();
        } else if (a == QLatin1String("--seconds") && !args.isEmpty()) {
            sekundi = args.takeFirst().toInt();
        } else {
            return 2;
        }
    }
    if (!Connection::isServerAddress(server)) {
        throw Error(
            QStringLiteral("opterećenje se pušta samo na registru na serveru, ne na "
                           "datoteci."));
    }
    if (sluzbenika < 1 || sluzbenika > najviseSluzbenika || sekundi < 1 ||
        sekundi > najviseSekundi) {
        throw Error(QStringLiteral("--clerks od 1 do %1 i --seconds od 1 do %2.")
                        .arg(najviseSluzbenika)
                        .arg(najviseSekundi));
    }

    // The run's own firm and bank: nothing of the register is touched.
    std::optional<QString> unetaLozinka;
    Connection c;
    c.setDatabaseName(server);
    c.setPasswordPrompt([&](const QString& s) {
        unetaLozinka = lozinka(s);
        return unetaLozinka;
    });
    Transaction t(c);
    const QString oznaka = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    qint64 firma = 0;
    qint64 banka = 0;
    {
        Query q(c);
        q.setSql(QStringLiteral("insert into firme (naziv) values (:n)"));
        q.bindText(QStringLiteral("n"), QStringLiteral("Opterećenje ") + oznaka);
        q.exec();
        firma = Query::lastInsertRowId(c);
        q.setSql(QStringLiteral("insert into banke (naziv) values (:n)"));
        q.bindText(QStringLiteral("n"), QStringLiteral("Opterećenje ") + oznaka);
        q.exec();
        banka = Query::lastInsertRowId(c);
        t.commitRetaining();
    }
    const auto ocisti = [&] {
        if (zadrzi) {
            return;
        }
        c.execDirect(QStringLiteral("delete from cekovi where id_firme=%1; delete from "
                                    "specifikacije where id_firme=%1; delete from firme where "
                                    "id=%1; delete from banke where id=%2")
                         .arg(firma)
                         .arg(banka));
        t.commitRetaining();
    };

    const QString program = QCoreApplication::applicationFilePath();
    const QStringList zajedno{server,
                              QStringLiteral("--firma"),
                              QString::number(firma),
                              QStringLiteral("--banka"),
                              QString::number(banka),
                              QStringLiteral("--seconds"),
                              QString::number(sekundi)};
    std::vector<std::unique_ptr<QProcess>> procesi;
    const auto pusti = [&](const QString& komanda, const QStringList& vise) {
        auto p = std::make_unique<QProcess>();
        QStringList a = QStringList{komanda} + zajedno + vise;
        if (unetaLozinka) {
            a << QStringLiteral("--password-stdin");
        }
        p->start(program, a);
        if (unetaLozinka) {
            p->write(unetaLozinka->toUtf8() + '\n');
        }
        p->closeWriteChannel();
        procesi.push_back(std::move(p));
    };
    for (int k = 0; k < sluzbenika; ++k) {
        pusti(QStringLiteral("load-clerk"), {QStringLiteral("--clerk"), QString::number(k)});
    }
    pusti(QStringLiteral("load-office"), {});

    std::vector<qint64> vremena;
    std::map<QString, qint64> dnevnik;  // serial → amount in paras, as the clerks left it
    QStringList greske;
    int korekcija = 0;
    int odbijenih = 0;
    int specifikacija = 0;
    int izvoza = 0;
    for (std::size_t i = 0; i < procesi.size(); ++i) {
        QProcess& p = *procesi[i];
        if (!p.waitForFinished((sekundi + 120) * 1000) || p.exitCode() != 0) {
            p.kill();
            greske << QStringLiteral("proces %1 nije završio kako treba: %2")
                          .arg(i)
                          .arg(QString::fromUtf8(p.readAllStandardError()).simplified());
        }
        const QList<QByteArray> redovi = p.readAllStandardOutput().split('\n');
        for (const QByteArray& red : redovi) {
            const QList<QByteArray> delovi = red.split(' ');
            if (red.startsWith("T ")) {
                vremena.push_back(delovi.value(1).toLongLong());
            } else if (red.startsWith("C ")) {
                const QString serijski = QString::fromUtf8(delovi.value(1));
                if (!dnevnik.emplace(serijski, delovi.value(2).toLongLong()).second) {
                    greske << QStringLiteral("serijski broj %1 je unet dvaput").arg(serijski);
                }
            } else if (red == "K") {
                ++korekcija;
            } else if (red == "O") {
                ++odbijenih;
            } else if (red.startsWith("S ")) {
                specifikacija += delovi.value(1).toInt();
            } else if (red == "I") {
                ++izvoza;
            } else if (red.startsWith("G ")) {
                greske << QString::fromUtf8(red.mid(2));
            }
        }
    }

    // The register against the logs.
    std::map<QString, qint64> uRegistru;
    {
        Query q(c);
        q.setSql(QStringLiteral("select ser_br, iznos from cekovi where id_firme=:f"));
        q.bindInt(QStringLiteral("f"), firma);
        for (q.open(); !q.eof(); q.next()) {
            const QString serijski = q.asText(0);
            if (!uRegistru.emplace(serijski, centi(q.asDouble(1))).second) {
                greske << QStringLiteral("ček %1 je u registru dvaput").arg(serijski);
            }
        }
    }
    int nedostaje = 0;
    int drugiIznos = 0;
    for (const auto& [serijski, iznos] : dnevnik) {
        const auto it = uRegistru.find(serijski);
        if (it == uRegistru.end()) {
            ++nedostaje;
        } else if (it->second != iznos) {
            ++drugiIznos;
        }
    }
    if (nedostaje > 0) {
        greske << QStringLiteral("%1 unetih čekova nema u registru").arg(nedostaje);
    }
    if (drugiIznos > 0) {
        greske << QStringLiteral("%1 čekova ima iznos različit od dnevnika službenika")
                      .arg(drugiIznos);
    }
    if (uRegistru.size() > dnevnik.size()) {
        greske << QStringLiteral("u registru je %1 čekova kojih nema u dnevnicima")
                      .arg(uRegistru.size() - dnevnik.size());
    }
    if (const qint64 dupli = broj(c,
                                  QStringLiteral("select count(*) from (select br from "
                                                 "specifikacije where id_firme=:f group by br "
                                                 "having count(*)>1) d"),
                                  firma)) {
        greske << QStringLiteral("%1 brojeva specifikacija je dato dvaput").arg(dupli);
    }
    if (const qint64 losih = broj(c,
                                  QStringLiteral("select count(*) from specifikacije s where "
                                                 "s.id_firme=:f and abs(s.vrednost-(select "
                                                 "coalesce(sum(iznos),0) from cekovi where "
                                                 "id_spec=s.id))>0.005"),
                                  firma)) {
        greske << QStringLiteral(
                      "%1 specifikacija ne odgovara zbiru svojih čekova (ček u dve "
                      "specifikacije)")
                      .arg(losih);
    }
    qint64 zbirDnevnika = 0;
    for (const auto& [serijski, iznos] : dnevnik) {
        zbirDnevnika += iznos;
    }
    qint64 zbirRegistra = 0;
    for (const auto& [serijski, iznos] : uRegistru) {
        zbirRegistra += iznos;
    }
    if (zbirDnevnika != zbirRegistra) {
        greske << QStringLiteral("zbir registra %1 ≠ zbir dnevnika %2")
                      .arg(Format::iznos(static_cast<double>(zbirRegistra) / 100, {}))
                      .arg(Format::iznos(static_cast<double>(zbirDnevnika) / 100, {}));
    }
    ocisti();

    std::sort(vremena.begin(), vremena.end());
    const auto percentil = [&vremena](double p) {
        if (vremena.empty()) {
            return 0.0;
        }
        const auto i = static_cast<std::size_t>(p * static_cast<double>(vremena.size() - 1));
        return static_cast<double>(vremena[i]) / 1000.0;
    };
    std::printf("Službenika: %d, trajanje: %d s, server: %s\n", sluzbenika, sekundi,
                c.displayName().toUtf8().constData());
    std::printf("Unetih čekova: %zu (%.1f u sekundi), korekcija: %d (odbijenih: %d)\n",
                vremena.size(), static_cast<double>(vremena.size()) / sekundi, korekcija,
                odbijenih);
    std::printf("Jedan unos: medijana %.2f ms, 99. percentil %.2f ms\n", percentil(0.5),
                percentil(0.99));
    std::printf("Kancelarija: specifikacija %d, izvoza %d\n", specifikacija, izvoza);
    if (!greske.isEmpty()) {
        for (const QString& g : greske) {
            std::printf("  %s\n", g.toUtf8().constData());
        }
        std::printf("Provera: NIJE u redu\n");
        return 1;
    }
    std::printf("Provera: u redu\n");
    return 0;
}

}  // namespace Opterecenje
