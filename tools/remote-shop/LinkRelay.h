#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <thread>

// The link of a shop in another town, between the program and a PostgreSQL
// server's Unix socket: every byte either way is held for half the round
// trip before it goes on, and the round trips are counted (a request of the
// program answered by the server: however many messages the program sends
// before the server's first answer, they are one). No kernel facility is
// needed; connect through options().
class LinkRelay {
public:
    // serverSocket: the server's socket file (".../.s.PGSQL.5432").
    LinkRelay(const QString& serverSocket, int roundTripMs);
    ~LinkRelay();
    LinkRelay(const LinkRelay&) = delete;
    LinkRelay& operator=(const LinkRelay&) = delete;

    bool ok() const { return listen_ >= 0; }
    // libpq's keywords that point a connection string at the relay (later
    // keywords win over earlier ones).
    QString options() const;
    void setRoundTripMs(int ms) { halfUs_ = static_cast<qint64>(ms) * 500; }
    qint64 roundTrips() const { return roundTrips_; }
    // Runs the work and prints "action<TAB>round trips<TAB>ms" of it.
    void measure(const char* action, const std::function<void()>& work) const;

private:
    void loop();

    QTemporaryDir dir_;
    QString server_;
    int listen_ = -1;
    std::atomic<qint64> halfUs_;
    std::atomic<qint64> roundTrips_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
