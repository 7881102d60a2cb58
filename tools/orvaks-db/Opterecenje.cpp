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
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/cheques/Cekovi.h"
#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/data/Transaction.h"
#include "core/exchange/IzvozCekova.h"
#include "core/specifications/KreiranjeSpecifikacija.h"

namespace Opterecenje {

namespace {

struct Radnik {
    qint64 firma = 0;
    qint64 banka = 0;
    int sekundi = 0;
    int broj = 0;  // the clerk's number
};

std::optional<Radnik> citajArgumente(QStringList args) {
    Radnik r;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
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

// A worker's connection: the server's address and the password its parent
// was given, if any, are the first two lines of standard input, never an
// argument (seen by anyone in the process list) or the environment.
void povezi(Connection& c) {
    std::string adresa;
    std::string lozinka;
    std::getline(std::cin, adresa);
    std::getline(std::cin, lozinka);
    c.setDatabaseName(QString::fromStdString(adresa));
    if (!lozinka.empty()) {
        const QString l = QString::fromStdString(lozinka);
        c.setPasswordPrompt([l](const QString&) { return std::optional<QString>(l); });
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
    povezi(p->c);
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

// The register against the clerks' logs: every cheque logged as written is
// there once with an amount its clerk may have left; one whose COMMIT went
// unanswered is there once or not at all; nothing else is there; no
// specification number is given twice and each specification is the sum of
// its cheques.
void proveri(Connection& c, qint64 firma,
             const std::map<QString, std::pair<qint64, qint64>>& dnevnik,
             const std::map<QString, qint64>& neizvesni,
             const std::map<QString, QString>& neupisani, QStringList& greske) {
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
    qint64 zbirDnevnika = 0;
    qint64 zbirRegistra = 0;
    for (const auto& [serijski, iznos] : dnevnik) {
        const auto it = uRegistru.find(serijski);
        if (it == uRegistru.end()) {
            ++nedostaje;
            continue;
        }
        if (it->second != iznos.first && it->second != iznos.second) {
            ++drugiIznos;
        }
        zbirDnevnika += it->second == iznos.second ? iznos.second : iznos.first;
        zbirRegistra += it->second;
    }
    QStringList tudji;
    for (const auto& [serijski, iznos] : uRegistru) {
        if (dnevnik.count(serijski) > 0) {
            continue;
        }
        const auto u = neizvesni.find(serijski);
        if (u == neizvesni.end() || u->second != iznos) {
            tudji << serijski;
        }
    }
    const auto tudjih = tudji.size();
    if (nedostaje > 0) {
        greske << QStringLiteral("%1 unetih čekova nema u registru").arg(nedostaje);
    }
    if (drugiIznos > 0) {
        greske << QStringLiteral("%1 čekova ima iznos različit od dnevnika službenika")
                      .arg(drugiIznos);
    }
    if (tudjih > 0) {
        greske << QStringLiteral("u registru je %1 čekova kojih nema u dnevnicima (%2)")
                      .arg(tudjih)
                      .arg(tudji.mid(0, 5).join(QStringLiteral(", ")));
        for (const QString& serijski : tudji.mid(0, 3)) {
            const auto n = neupisani.find(serijski);
            if (n != neupisani.end()) {
                greske << QStringLiteral("    %1 je prijavljen kao neupisan: %2")
                              .arg(serijski, n->second);
            }
        }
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
    if (zbirDnevnika != zbirRegistra) {
        greske << QStringLiteral("zbir registra %1 ≠ zbir dnevnika %2")
                      .arg(Format::iznos(static_cast<double>(zbirRegistra) / 100, {}))
                      .arg(Format::iznos(static_cast<double>(zbirDnevnika) / 100, {}));
    }
}

}  // namespace

int sluzbenik(const QStringList& args) {
    return kaoRadnik(args, [](const Radnik& r, Connection& c, Transaction& t) {
        std::mt19937 rng(static_cast<unsigned>(r.broj) * 7919U + 17U);
        const double danas = SqlDate::serialFromDate(QDate::currentDate());
        // What the clerk knows it wrote; `drugi`: the amount a correction whose
        // COMMIT went unanswered may have left instead (such a cheque is not
        // corrected again).
        struct Uneto {
            TCekovi cek;
            std::optional<double> drugi;
        };
        std::vector<Uneto> uneti;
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
            bool upisan = false;
            // An entry whose answer was lost and could not be asked for is
            // sent again with its key, as a clerk retries it, until the
            // register answers: written (now or before) or not.
            bool neizvesno = false;
            while (!upisan) {
                jedan.start();
                try {
                    Cekovi::dodajCek(c, t, cek);
                    upisan = true;
                } catch (const DatabaseError& e) {
                    // After an unanswered COMMIT, a retry that fails in the
                    // register (cannot reach it) says nothing of the first
                    // attempt; only the register's answer does.
                    if (dynamic_cast<const CommitUnknown*>(&e) || neizvesno) {
                        neizvesno = true;
                        if (sat.elapsed() < (static_cast<qint64>(r.sekundi) + 60) * 1000) {
                            QThread::msleep(200);
                            continue;
                        }
                        // Written or not, nobody could tell: it may be there,
                        // once.
                        std::printf("U %s %lld\n", cek.ser_br.toUtf8().constData(),
                                    static_cast<long long>(centi(cek.iznos)));
                        break;
                    }
                    std::printf("N %s %s\n", cek.ser_br.toUtf8().constData(),
                                e.fullText().simplified().toUtf8().constData());
                    std::fflush(stdout);
                    QThread::msleep(200);
                    break;
                } catch (const Error& e) {
                    // Told as not written (a dropped connection, a timeout):
                    // a clerk waits a moment before the next cheque.
                    std::printf("N %s %s\n", cek.ser_br.toUtf8().constData(),
                                e.fullText().simplified().toUtf8().constData());
                    std::fflush(stdout);
                    QThread::msleep(200);
                    break;
                }
            }
            if (!upisan) {
                continue;
            }
            std::printf("T %lld %lld\n", static_cast<long long>(jedan.nsecsElapsed() / 1000),
                        static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            uneti.push_back({cek, std::nullopt});
            // Every fifth entry a correction of an earlier one, which the office
            // may have taken into a specification meanwhile (then it is refused).
            if (n % 5 == 0) {
                Uneto& stari = uneti[rng() % uneti.size()];
                if (stari.drugi) {
                    continue;
                }
                TCekovi izmena = stari.cek;
                izmena.iznos = stari.cek.iznos + 1;
                try {
                    if (Cekovi::izmeniCek(c, t, stari.cek, izmena)) {
                        std::printf("O\n");
                    } else {
                        stari.cek.iznos = izmena.iznos;
                        std::printf("K\n");
                    }
                } catch (const CommitUnknown&) {
                    stari.drugi = izmena.iznos;
                    std::printf("O\n");
                } catch (const Error&) {
                    std::printf("O\n");
                }
            }
            std::fflush(stdout);
        }
        for (const Uneto& u : uneti) {
            std::printf("C %s %lld %lld\n", u.cek.ser_br.toUtf8().constData(),
                        static_cast<long long>(centi(u.cek.iznos)),
                        static_cast<long long>(centi(u.drugi.value_or(u.cek.iznos))));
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
                std::printf("N %s\n", e.fullText().simplified().toUtf8().constData());
            }
            std::fflush(stdout);
            QThread::msleep(200);
        }
    });
}

namespace {

// What a run is asked for.
struct Zadatak {
    QString server;
    int sluzbenika = 0;
    int sekundi = 0;
    bool zadrzi = false;  // --keep: the run's firm stays for a look
};

// nullopt: not the tool's arguments; an Error: arguments out of range.
std::optional<Zadatak> citajZadatak(QStringList args) {
    if (args.isEmpty()) {
        return std::nullopt;
    }
    Zadatak z;
    z.server = args.takeFirst();
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--keep")) {
            z.zadrzi = true;
        } else if (a == QLatin1String("--clerks") && !args.isEmpty()) {
            z.sluzbenika = args.takeFirst().toInt();
        } else if (a == QLatin1String("--seconds") && !args.isEmpty()) {
            z.sekundi = args.takeFirst().toInt();
        } else {
            return std::nullopt;
        }
    }
    if (!Connection::isServerAddress(z.server)) {
        throw Error(
            QStringLiteral("opterećenje se pušta samo na registru na serveru, ne na "
                           "datoteci."));
    }
    if (z.sluzbenika < 1 || z.sluzbenika > najviseSluzbenika || z.sekundi < 1 ||
        z.sekundi > najviseSekundi) {
        throw Error(QStringLiteral("--clerks od 1 do %1 i --seconds od 1 do %2.")
                        .arg(najviseSluzbenika)
                        .arg(najviseSekundi));
    }
    return z;
}

// The run's own firm and bank: nothing of the register is touched.
std::pair<qint64, qint64> napraviFirmuIBanku(Connection& c, Transaction& t) {
    const QString oznaka = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    Query q(c);
    q.setSql(QStringLiteral("insert into firme (naziv) values (:n)"));
    q.bindText(QStringLiteral("n"), QStringLiteral("Opterećenje ") + oznaka);
    q.exec();
    const qint64 firma = Query::lastInsertRowId(c);
    q.setSql(QStringLiteral("insert into banke (naziv) values (:n)"));
    q.bindText(QStringLiteral("n"), QStringLiteral("Opterećenje ") + oznaka);
    q.exec();
    const qint64 banka = Query::lastInsertRowId(c);
    t.commitRetaining();
    return {firma, banka};
}

// The clerks' processes and the office's, each started with its part.
std::vector<std::unique_ptr<QProcess>> pustiProcese(const Zadatak& z, qint64 firma, qint64 banka,
                                                    const std::optional<QString>& lozinka) {
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList zajedno{QStringLiteral("--firma"),   QString::number(firma),
                              QStringLiteral("--banka"),   QString::number(banka),
                              QStringLiteral("--seconds"), QString::number(z.sekundi)};
    std::vector<std::unique_ptr<QProcess>> procesi;
    const auto pusti = [&](const QString& komanda, const QStringList& vise) {
        auto p = std::make_unique<QProcess>();
        p->start(program, QStringList{komanda} + zajedno + vise);
        // The address (which may hold a password) and a typed password go
        // on standard input, never on the command line.
        p->write(z.server.toUtf8() + '\n' + lozinka.value_or(QString()).toUtf8() + '\n');
        // Now, not when its turn to be waited for comes: it starts its work
        // only once it has read them.
        p->waitForBytesWritten(-1);
        p->closeWriteChannel();
        procesi.push_back(std::move(p));
    };
    for (int k = 0; k < z.sluzbenika; ++k) {
        pusti(QStringLiteral("load-clerk"), {QStringLiteral("--clerk"), QString::number(k)});
    }
    pusti(QStringLiteral("load-office"), {});
    return procesi;
}

// What the processes' logs say.
struct Dnevnici {
    std::vector<qint64> vremena;
    // What the clerks and the office were told when told nothing was
    // written, and how often.
    std::map<QString, int> razlozi;
    // When each entry was written (ms since the epoch), all clerks together.
    std::vector<qint64> trenuci;
    // Serial → the amounts in paras the clerks may have left it with (two
    // after a correction whose COMMIT went unanswered).
    std::map<QString, std::pair<qint64, qint64>> dnevnik;
    // Entries whose COMMIT went unanswered: there once, or not at all.
    std::map<QString, qint64> neizvesni;
    // Serial → what its clerk was told when told it is not written.
    std::map<QString, QString> neupisani;
    QStringList greske;
    int neupisanih = 0;
    int korekcija = 0;
    int odbijenih = 0;
    int specifikacija = 0;
    int izvoza = 0;
};

Dnevnici citajDnevnike(std::vector<std::unique_ptr<QProcess>>& procesi, int sekundi) {
    Dnevnici d;
    for (std::size_t i = 0; i < procesi.size(); ++i) {
        QProcess& p = *procesi[i];
        if (!p.waitForFinished((sekundi + 120) * 1000) || p.exitCode() != 0) {
            p.kill();
            d.greske << QStringLiteral("proces %1 nije završio kako treba: %2")
                            .arg(i)
                            .arg(QString::fromUtf8(p.readAllStandardError()).simplified());
        }
        const QList<QByteArray> redovi = p.readAllStandardOutput().split('\n');
        for (const QByteArray& red : redovi) {
            const QList<QByteArray> delovi = red.split(' ');
            if (red.startsWith("T ")) {
                d.vremena.push_back(delovi.value(1).toLongLong());
                d.trenuci.push_back(delovi.value(2).toLongLong());
            } else if (red.startsWith("C ")) {
                const QString serijski = QString::fromUtf8(delovi.value(1));
                if (!d.dnevnik
                         .emplace(serijski, std::make_pair(delovi.value(2).toLongLong(),
                                                           delovi.value(3).toLongLong()))
                         .second) {
                    d.greske << QStringLiteral("serijski broj %1 je unet dvaput").arg(serijski);
                }
            } else if (red.startsWith("U ")) {
                d.neizvesni.emplace(QString::fromUtf8(delovi.value(1)),
                                    delovi.value(2).toLongLong());
            } else if (red.startsWith("N ")) {
                ++d.neupisanih;
                d.neupisani.emplace(QString::fromUtf8(delovi.value(1)),
                                    QString::fromUtf8(red.mid(2)));
                // A clerk's line names the cheque first; the office's does not.
                const QString razlog = QString::fromUtf8(
                    i + 1 < procesi.size() ? red.mid(red.indexOf(' ', 2) + 1) : red.mid(2));
                ++d.razlozi[razlog.left(160)];
            } else if (red == "K") {
                ++d.korekcija;
            } else if (red == "O") {
                ++d.odbijenih;
            } else if (red.startsWith("S ")) {
                d.specifikacija += delovi.value(1).toInt();
            } else if (red == "I") {
                ++d.izvoza;
            }
        }
    }
    return d;
}

// The run's figures and verdict on standard output; the exit code.
int stampajIshod(const Zadatak& z, const QString& server, Dnevnici& d, bool proveren) {
    std::vector<qint64>& vremena = d.vremena;
    std::sort(vremena.begin(), vremena.end());
    const auto percentil = [&vremena](double p) {
        if (vremena.empty()) {
            return 0.0;
        }
        const auto i = static_cast<std::size_t>(p * static_cast<double>(vremena.size() - 1));
        return static_cast<double>(vremena[i]) / 1000.0;
    };
    std::printf("Službenika: %d, trajanje: %d s, server: %s\n", z.sluzbenika, z.sekundi,
                server.toUtf8().constData());
    std::printf("Unetih čekova: %zu (%.1f u sekundi), korekcija: %d (odbijenih: %d)\n",
                vremena.size(), static_cast<double>(vremena.size()) / z.sekundi, d.korekcija,
                d.odbijenih);
    std::printf("Jedan unos: medijana %.2f ms, 99. percentil %.2f ms\n", percentil(0.5),
                percentil(0.99));
    // The longest time no clerk could write: across a failover, from the
    // primary's loss to the first entry on the new one.
    std::sort(d.trenuci.begin(), d.trenuci.end());
    qint64 prekid = 0;
    for (std::size_t i = 1; i < d.trenuci.size(); ++i) {
        prekid = std::max(prekid, d.trenuci[i] - d.trenuci[i - 1]);
    }
    std::printf("Najduži prekid upisa: %.1f s\n", static_cast<double>(prekid) / 1000.0);
    std::printf("Kancelarija: specifikacija %d, izvoza %d\n", d.specifikacija, d.izvoza);
    std::printf("Radnji prijavljenih kao neupisane: %d, unosa neizvesnog ishoda: %zu\n",
                d.neupisanih, d.neizvesni.size());
    std::vector<std::pair<int, QString>> cesti;
    for (const auto& [razlog, koliko] : d.razlozi) {
        cesti.emplace_back(koliko, razlog);
    }
    std::sort(cesti.rbegin(), cesti.rend());
    for (std::size_t i = 0; i < cesti.size() && i < 5; ++i) {
        std::printf("  %d× %s\n", cesti[i].first, cesti[i].second.toUtf8().constData());
    }
    if (!d.greske.isEmpty()) {
        for (const QString& g : d.greske) {
            std::printf("  %s\n", g.toUtf8().constData());
        }
        std::printf(proveren ? "Provera: NIJE u redu\n" : "Provera: nije moguća\n");
        return 1;
    }
    std::printf("Provera: u redu\n");
    return 0;
}

}  // namespace

int pokreni(const QStringList& argumenti, const Lozinka& lozinka) {
    const std::optional<Zadatak> z = citajZadatak(argumenti);
    if (!z) {
        return 2;
    }
    std::optional<QString> unetaLozinka;
    Connection c;
    c.setDatabaseName(z->server);
    c.setPasswordPrompt([&](const QString& s) {
        unetaLozinka = lozinka(s);
        return unetaLozinka;
    });
    Transaction t(c);
    const auto [firma, banka] = napraviFirmuIBanku(c, t);
    std::vector<std::unique_ptr<QProcess>> procesi = pustiProcese(*z, firma, banka, unetaLozinka);
    Dnevnici d = citajDnevnike(procesi, z->sekundi);

    // The register against the logs; a register the run cannot reach at its
    // end is a verdict too.
    bool proveren = false;
    try {
        proveri(c, firma, d.dnevnik, d.neizvesni, d.neupisani, d.greske);
        proveren = true;
    } catch (const Error& e) {
        d.greske
            << QStringLiteral("registar se ne može proveriti: %1").arg(e.fullText().simplified());
    }
    if (!z->zadrzi) {
        try {
            c.execDirect(QStringLiteral("delete from cekovi where id_firme=%1; delete from "
                                        "specifikacije where id_firme=%1; delete from firme where "
                                        "id=%1; delete from banke where id=%2")
                             .arg(firma)
                             .arg(banka));
            t.commitRetaining();
        } catch (const Error& e) {
            d.greske << QStringLiteral("firma opterećenja nije obrisana: %1")
                            .arg(e.fullText().simplified());
        }
    }
    return stampajIshod(*z, c.displayName(), d, proveren);
}

}  // namespace Opterecenje
