#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A relay between the program and the test server's Unix socket that can cut
// a connection at an exact step of the protocol, as a network or a server
// stopping at that moment would: before a message of the program reaches
// the server, or right after it (the server then does it, and its answer is
// lost). Connect through address(); the relay decides per message of the
// program (its type byte and body) what happens to it.
class PgRelay {
public:
    enum class Action { Forward, CutBefore, CutAfter };
    using Policy = std::function<Action(char type, const QByteArray& body)>;

    // server: the real server's socket folder and port.
    PgRelay(const QString& serverFolder, int serverPort = 5432)
        : server_(serverFolder + QStringLiteral("/.s.PGSQL.") + QString::number(serverPort)) {
        listen_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a = address(dir_.path() + QStringLiteral("/.s.PGSQL.5432"));
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listen_, 16) != 0) {
            ::close(listen_);
            listen_ = -1;
            return;
        }
        thread_ = std::thread([this] { loop(); });
    }
    ~PgRelay() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        for (Pair& p : pairs_) {
            closePair(p);
        }
        if (listen_ >= 0) {
            ::close(listen_);
        }
    }
    PgRelay(const PgRelay&) = delete;
    PgRelay& operator=(const PgRelay&) = delete;

    bool ok() const { return listen_ >= 0; }
    // libpq's keywords that point a connection string at the relay (later
    // keywords win over earlier ones).
    QString options() const {
        return QStringLiteral(" host=%1 port=5432 sslmode=disable gssencmode=disable")
            .arg(dir_.path());
    }
    void setPolicy(Policy policy) {
        const std::lock_guard lock(mutex_);
        policy_ = std::move(policy);
    }
    // Connections the relay has cut.
    int cuts() const { return cuts_; }

private:
    struct Pair {
        int client = -1;
        int server = -1;
        bool started = false;  // the startup message has gone by
        QByteArray pending;    // the program's bytes not yet read as whole messages
    };

    static sockaddr_un address(const QString& path) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray p = path.toLocal8Bit();
        std::strncpy(a.sun_path, p.constData(), sizeof a.sun_path - 1);
        return a;
    }
    static void sendAll(int fd, const char* data, qsizetype n) {
        while (n > 0) {
            const ssize_t w = ::send(fd, data, static_cast<size_t>(n), MSG_NOSIGNAL);
            if (w <= 0) {
                return;
            }
            data += w;
            n -= w;
        }
    }
    void closePair(Pair& p) {
        if (p.client >= 0) {
            ::close(p.client);
        }
        if (p.server >= 0) {
            ::close(p.server);
        }
        p.client = p.server = -1;
    }
    // The program's whole messages from pending, each passed on or cut.
    void fromClient(Pair& p) {
        for (;;) {
            if (!p.started) {
                if (p.pending.size() < 4) {
                    return;
                }
                const quint32 len = qFromBigEndian<quint32>(p.pending.constData());
                if (p.pending.size() < static_cast<qsizetype>(len)) {
                    return;
                }
                sendAll(p.server, p.pending.constData(), len);
                p.pending.remove(0, len);
                p.started = true;
                continue;
            }
            if (p.pending.size() < 5) {
                return;
            }
            const quint32 len = qFromBigEndian<quint32>(p.pending.constData() + 1);
            if (p.pending.size() < static_cast<qsizetype>(len) + 1) {
                return;
            }
            const char type = p.pending[0];
            const QByteArray body = p.pending.mid(5, len - 4);
            Action a = Action::Forward;
            {
                const std::lock_guard lock(mutex_);
                if (policy_) {
                    a = policy_(type, body);
                }
            }
            if (a == Action::CutBefore) {
                ++cuts_;
                closePair(p);
                return;
            }
            sendAll(p.server, p.pending.constData(), len + 1);
            p.pending.remove(0, len + 1);
            if (a == Action::CutAfter) {
                ++cuts_;
                // The server has the message and will act on it; its answer
                // never reaches the program.
                ::shutdown(p.server, SHUT_WR);
                ::close(p.client);
                p.client = -1;
                return;
            }
        }
    }
    void loop() {
        while (!stop_) {
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            for (const Pair& p : pairs_) {
                fds.push_back({p.client, POLLIN, 0});
                fds.push_back({p.server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 50) <= 0) {
                continue;
            }
            const std::size_t polled = pairs_.size();
            if (fds[0].revents & POLLIN) {
                Pair p;
                p.client = ::accept(listen_, nullptr, nullptr);
                p.server = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un a = address(server_);
                if (::connect(p.server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                    closePair(p);
                } else {
                    pairs_.push_back(p);
                }
            }
            for (std::size_t i = 0; i < polled; ++i) {
                Pair& p = pairs_[i];
                const short cr = fds[1 + 2 * i].revents;
                const short sr = fds[2 + 2 * i].revents;
                char buf[65536];
                if (p.client >= 0 && (cr & (POLLIN | POLLHUP | POLLERR))) {
                    const ssize_t n = ::recv(p.client, buf, sizeof buf, 0);
                    if (n <= 0) {
                        closePair(p);
                        continue;
                    }
                    p.pending.append(buf, n);
                    fromClient(p);
                }
                if (p.server >= 0 && (sr & (POLLIN | POLLHUP | POLLERR))) {
                    const ssize_t n = ::recv(p.server, buf, sizeof buf, 0);
                    if (n <= 0) {
                        closePair(p);
                        continue;
                    }
                    if (p.client >= 0) {
                        sendAll(p.client, buf, n);
                    }
                }
            }
            std::erase_if(pairs_, [](const Pair& p) { return p.client < 0 && p.server < 0; });
        }
    }

    QTemporaryDir dir_;
    QString server_;
    int listen_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> cuts_{0};
    std::mutex mutex_;
    Policy policy_;
    std::vector<Pair> pairs_;
};
