#include "core/data/ProveraUPozadini.h"

#include <chrono>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"

ProveraUPozadini::ProveraUPozadini(QObject* parent) : QObject(parent) {}

ProveraUPozadini::~ProveraUPozadini() {
    prekini();
    if (nit_.joinable()) {
        nit_.join();
    }
}

void ProveraUPozadini::zakazi(const QString& putanjaBaze) {
    zakazano_ = putanjaBaze;
}

void ProveraUPozadini::pokreniZakazanu() {
    if (!zakazano_.isEmpty()) {
        pokreni(zakazano_);
    }
}

void ProveraUPozadini::pokreni(QString putanjaBaze) {
    zakazano_.clear();
    if (nit_.joinable()) {
        return;
    }
    nit_ = std::thread([this, putanjaBaze] {
        std::vector<ProveraBaze::Poruka> poruke;
        try {
            Connection c;
            c.setDatabaseName(putanjaBaze);
            c.setReadOnly(true);
            c.setPasswordPrompt(lozinka_);
            // A commit of the program's connection in progress is waited for,
            // unless the check is to stop.
            c.setBusyHandler([this](int count) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return count < 500 && !prekid_.load();
            });
            c.open();
            // A stop that comes before a statement starts or between two of
            // them is kept, not lost: the engine asks the flag as it works.
            c.setStopFlag(&prekid_, &cita_);
            if (!prekid_.load()) {
                poruke = ProveraBaze::automatska(c);
            }
            c.setStopFlag(nullptr, nullptr);
        } catch (const Error& e) {
            poruke.push_back({ProveraBaze::Poruka::Vrsta::Greska,
                              ui("Automatska provera baze nije uspela:\r\n") + e.text()});
        }
        {
            const std::lock_guard lock(m_);
            // Stopped on request, not failed: its messages are not the
            // user's.
            poruke_ = std::move(poruke);
            prekinuta_ = prekid_.load();
            gotova_ = true;
        }
        QMetaObject::invokeMethod(this, &ProveraUPozadini::isporuci, Qt::QueuedConnection);
    });
}

bool ProveraUPozadini::prekini() {
    const std::lock_guard lock(m_);
    if (gotova_) {
        return false;
    }
    prekid_.store(true);
    return true;
}

bool ProveraUPozadini::radi() const {
    const std::lock_guard lock(m_);
    return nit_.joinable() && !gotova_;
}

void ProveraUPozadini::sacekaj() {
    pokreniZakazanu();
    if (nit_.joinable()) {
        nit_.join();
    }
    isporuci();
}

void ProveraUPozadini::isporuci() {
    std::vector<ProveraBaze::Poruka> poruke;
    bool prekinuta = false;
    {
        const std::lock_guard lock(m_);
        if (!gotova_ || isporucena_) {
            return;
        }
        isporucena_ = true;
        prekinuta = prekinuta_;
        if (!prekinuta) {
            poruke = std::move(poruke_);
        }
    }
    Q_EMIT gotovo(poruke, prekinuta);
}
