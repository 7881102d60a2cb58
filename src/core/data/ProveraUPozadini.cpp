#include "core/data/ProveraUPozadini.h"

#include <sqlite3.h>

#include <chrono>

#include "core/common/Error.h"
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
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!zakazano_.isEmpty()) {
                pokreni(zakazano_);
            }
        },
        Qt::QueuedConnection);
}

void ProveraUPozadini::pokreni(QString putanjaBaze) {
    zakazano_.clear();
    if (nit_.joinable()) {
        return;
    }
    nit_ = std::thread([this, putanjaBaze] {
        std::vector<ProveraBaze::Poruka> poruke;
        bool prekinuta = false;
        try {
            Connection c;
            c.setDatabaseName(putanjaBaze);
            c.setReadOnly(true);
            // A commit of the program's connection in progress is waited for.
            c.setBusyHandler([](int count) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return count < 500;
            });
            c.open();
            {
                const std::lock_guard lock(m_);
                handle_ = c.rawHandle();
                sqlite3_progress_handler(
                    handle_, 1000,
                    [](void* self) {
                        static_cast<ProveraUPozadini*>(self)->cita_.store(true);
                        return 0;
                    },
                    this);
                if (prekid_) {
                    sqlite3_interrupt(handle_);
                }
            }
            poruke = ProveraBaze::automatska(c);
            // Stopped on request, not failed: its message is not the user's.
            prekinuta = (sqlite3_errcode(c.rawHandle()) & 0xFF) == SQLITE_INTERRUPT;
            const std::lock_guard lock(m_);
            handle_ = nullptr;
        } catch (const Error& e) {
            poruke.push_back(
                {ProveraBaze::Poruka::Vrsta::Greska,
                 QStringLiteral("Automatska provera baze nije uspela:\r\n") + e.text()});
        }
        {
            const std::lock_guard lock(m_);
            poruke_ = std::move(poruke);
            prekinuta_ = prekinuta;
            gotova_ = true;
        }
        QMetaObject::invokeMethod(this, &ProveraUPozadini::isporuci, Qt::QueuedConnection);
    });
}

void ProveraUPozadini::prekini() {
    const std::lock_guard lock(m_);
    if (gotova_) {
        return;
    }
    prekid_ = true;
    if (handle_) {
        sqlite3_interrupt(handle_);
    }
}

bool ProveraUPozadini::radi() const {
    const std::lock_guard lock(m_);
    return nit_.joinable() && !gotova_;
}

void ProveraUPozadini::sacekaj() {
    if (!zakazano_.isEmpty()) {
        pokreni(zakazano_);
    }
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
