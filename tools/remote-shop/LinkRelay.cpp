/*
 * Sits between a PostgreSQL client and the server's Unix socket, adding latency and counting round
 * trips. The constructor binds a listening socket in a private temporary folder and starts a
 * thread running `loop`; the destructor sets `stop_` and joins that thread. For every connection
 * accepted there, `loop` opens one to the real server. It queues the bytes read from either side
 * with a due time half a round trip ahead, and sends each queue's due bytes in arrival order.
 * `halfUs_` and `roundTrips_` are atomics because the loop thread and callers of `setRoundTripMs`,
 * `roundTrips` and `measure` share them.
 */
#include "LinkRelay.h"

#include <QElapsedTimer>
#include <cstdio>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The path is copied with room left for the terminating zero that `a{}` already set; a longer path
// is cut to fit `sun_path`.
sockaddr_un address(const QString& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = path.toLocal8Bit();
    std::strncpy(a.sun_path, p.constData(), sizeof a.sun_path - 1);
    return a;
}

// Loops over partial sends until every byte has gone. `MSG_NOSIGNAL` makes a closed peer an error
// return rather than a SIGPIPE. On an error or a zero-byte send, the rest of the data is dropped.
void sendAll(int fd, const char* data, qsizetype n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, data, static_cast<size_t>(n), MSG_NOSIGNAL);
        if (w <= 0) {
            return;
        }
        data += w;
        n -= w;
    }
}

// Bytes on their way, sent once their time has come.
struct Held {
    Clock::time_point due;
    QByteArray bytes;
};

// One relayed connection: the socket accepted from the program and the socket connected to the
// real server, with the bytes held for each.
struct Pair {
    int client = -1;
    int server = -1;
    std::deque<Held> toServer;
    std::deque<Held> toClient;
    // The program has asked since the server last answered.
    bool asked = false;
    // Set when either side closes or fails a read. From then on neither socket is polled, and the
    // pair is closed once both queues are empty.
    bool closing = false;
};

}  // namespace

LinkRelay::LinkRelay(const QString& serverSocket, int roundTripMs)
    : server_(serverSocket), halfUs_(static_cast<qint64>(roundTripMs) * 500) {
    listen_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Naming the socket ".s.PGSQL.5432" in `dir_` lets libpq find it from `host=<dir_> port=5432`,
    // which is what `options()` returns. If bind or listen fails, `listen_` stays -1, `ok()` is
    // false and no thread starts.
    sockaddr_un a = address(dir_.path() + QStringLiteral("/.s.PGSQL.5432"));
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_, 64) != 0) {
        ::close(listen_);
        listen_ = -1;
        return;
    }
    thread_ = std::thread([this] { loop(); });
}

LinkRelay::~LinkRelay() {
    // The loop checks `stop_` once per pass, and a pass waits at most about 50 ms, so the join
    // returns soon after.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listen_ >= 0) {
        ::close(listen_);
    }
}

QString LinkRelay::options() const {
    return QStringLiteral(" host=%1 port=5432 sslmode=disable gssencmode=disable").arg(dir_.path());
}

void LinkRelay::loop() {
    std::vector<Pair> pairs;
    const auto close = [](Pair& p) {
        if (p.client >= 0) {
            ::close(p.client);
        }
        if (p.server >= 0) {
            ::close(p.server);
        }
        p.client = p.server = -1;
    };
    while (!stop_) {
        // Wait for bytes, or for the next held bytes' time.
        Clock::time_point next = Clock::now() + std::chrono::milliseconds(50);
        std::vector<pollfd> fds{{listen_, POLLIN, 0}};
        for (const Pair& p : pairs) {
            // A closing pair keeps its two slots but with fd -1, which poll ignores, so pair i
            // still sits at `fds[1 + 2*i]` and `fds[2 + 2*i]`.
            fds.push_back({p.closing ? -1 : p.client, POLLIN, 0});
            fds.push_back({p.closing ? -1 : p.server, POLLIN, 0});
            for (const auto* q : {&p.toServer, &p.toClient}) {
                if (!q->empty()) {
                    next = std::min(next, q->front().due);
                }
            }
        }
        // Adding 999 µs rounds the remaining time up to whole milliseconds, so poll does not wake
        // just before the due time and spin. With 12.3 ms left, 13.299 truncates to 13.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                              next - Clock::now() + std::chrono::microseconds(999))
                              .count();
        ::poll(fds.data(), fds.size(), static_cast<int>(std::max<qint64>(0, wait)));
        // Pairs accepted below are appended after the ones polled, and have no slots in `fds`
        // until the next pass.
        const std::size_t polled = pairs.size();
        // One due time for everything read in this pass, taken after poll returns.
        const auto due = Clock::now() + std::chrono::microseconds(halfUs_.load());
        if (fds[0].revents & POLLIN) {
            Pair p;
            p.client = ::accept(listen_, nullptr, nullptr);
            p.server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a = address(server_);
            // If the real server refuses, the accepted client is closed at once and no pair is
            // kept.
            if (::connect(p.server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                close(p);
            } else {
                pairs.push_back(std::move(p));
            }
        }
        char buf[65536];
        // Bytes from one side, held for the other; false when that side closed.
        const auto receive = [&buf, due](int fd, std::deque<Held>& to) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                return false;
            }
            to.push_back({due, QByteArray(buf, n)});
            return true;
        };
        for (std::size_t i = 0; i < polled; ++i) {
            Pair& p = pairs[i];
            // POLLHUP and POLLERR also lead to a `recv`, whose 0 or -1 return marks the pair
            // closing.
            if (fds[1 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                if (receive(p.client, p.toServer)) {
                    // Any number of client sends before the server's next reply leave `asked` true
                    // once. The first server read after them counts one round trip and clears it.
                    p.asked = true;
                } else {
                    p.closing = true;
                }
            }
            if (fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                if (!receive(p.server, p.toClient)) {
                    p.closing = true;
                } else if (p.asked) {
                    ++roundTrips_;
                    p.asked = false;
                }
            }
        }
        const auto now = Clock::now();
        // What is due goes on, in the order it came.
        const auto flush = [now](int fd, std::deque<Held>& held) {
            // Stops at the first entry not yet due, so later bytes never overtake earlier ones.
            while (!held.empty() && held.front().due <= now) {
                sendAll(fd, held.front().bytes.constData(), held.front().bytes.size());
                held.pop_front();
            }
        };
        for (Pair& p : pairs) {
            flush(p.server, p.toServer);
            flush(p.client, p.toClient);
            // A side that closed ends the pair once what it sent has gone.
            if (p.closing && p.toServer.empty() && p.toClient.empty()) {
                close(p);
            }
        }
        // Pairs closed in this pass, with both descriptors set to -1, are removed.
        std::erase_if(pairs, [](const Pair& p) { return p.client < 0 && p.server < 0; });
    }
    // On stop, every remaining pair is closed and any bytes still held are dropped.
    for (Pair& p : pairs) {
        close(p);
    }
}

void LinkRelay::measure(const char* action, const std::function<void()>& work) const {
    // The count is the relay's total, so round trips from any other connection through this relay
    // during `work` are included.
    const qint64 before = roundTrips();
    QElapsedTimer timer;
    timer.start();
    work();
    // Tab-separated so scripts can split the line; the flush gets it out at once when standard
    // output is a pipe.
    std::printf("%s\t%lld\t%lld\n", action, static_cast<long long>(roundTrips() - before),
                static_cast<long long>(timer.elapsed()));
    std::fflush(stdout);
}
