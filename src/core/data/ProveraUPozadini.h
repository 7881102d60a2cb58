#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/data/ProveraBaze.h"

// The start-up check of the database file (ProveraBaze::automatska) on a
// thread and a read-only connection of its own, so the main window does not
// wait for a full integrity check of a large file. The result comes back
// on the owner's thread through `gotovo`, once.
class ProveraUPozadini final : public QObject {
    Q_OBJECT
public:
    explicit ProveraUPozadini(QObject* parent = nullptr);
    // Stops a running check and waits for its thread.
    ~ProveraUPozadini() override;

    // The password for a server's register; called on the check's thread,
    // so it only hands over what is known.
    void setLozinka(std::function<std::optional<QString>(const QString&)> lozinka) {
        lozinka_ = std::move(lozinka);
    }
    // The path is taken by value: it may be the scheduled one, cleared here.
    void pokreni(QString putanjaBaze);
    // Remembers the check to make; pokreniZakazanu() or sacekaj() starts it,
    // whichever comes first.
    void zakazi(const QString& putanjaBaze);
    void pokreniZakazanu();
    // Stops a running or scheduled check, e.g. when the program's own
    // connection must write and the check's read lock is in the way, or the
    // program ends. It reports as stopped. False when it had already
    // finished.
    bool prekini();
    bool radi() const;
    // True once the check is reading the file (and so holds its read lock).
    bool cita() const { return cita_.load(); }
    // Waits for the check and delivers its result now, if not yet delivered.
    void sacekaj();

Q_SIGNALS:
    // prekinuta: the check was stopped before it finished; poruke are then
    // empty.
    void gotovo(const std::vector<ProveraBaze::Poruka>& poruke, bool prekinuta);

private:
    void isporuci();

    std::thread nit_;
    std::function<std::optional<QString>(const QString&)> lozinka_;
    QString zakazano_;
    mutable std::mutex m_;
    std::atomic<bool> prekid_{false};
    std::atomic<bool> cita_{false};
    bool gotova_ = false;
    bool isporucena_ = false;
    bool prekinuta_ = false;
    std::vector<ProveraBaze::Poruka> poruke_;
};
