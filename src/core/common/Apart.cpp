/*
 * Runs a job in a forked child and brings its bytes back through a pipe. The child runs the work,
 * writes the result and exits with a code. The parent reads until end of file, a timeout or an
 * error, then reaps the child. A nonzero code, a signal or a timeout gives no result; without
 * POSIX the work runs in place.
 */
#include "core/common/Apart.h"

#include "core/common/Error.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

std::optional<QByteArray> runApart(const std::function<QByteArray()>& work, int timeoutMs) {
#ifdef Q_OS_UNIX
    int fds[2];
    if (pipe(fds) != 0) {
        throw Error(QString::fromLocal8Bit(strerror(errno)));
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        throw Error(QString::fromLocal8Bit(strerror(errno)));
    }
    if (pid == 0) {
        close(fds[0]);
        // The library's own complaints (and a sanitizer's) are not the user's.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDERR_FILENO);
        }
        int code = 0;
        try {
            const QByteArray out = work();
            for (qsizetype done = 0; done < out.size();) {
                const ssize_t n =
                    write(fds[1], out.constData() + done, static_cast<size_t>(out.size() - done));
                // A failed write other than an interrupted one exits with code 3, so a cut result
                // is never returned; code 2 marks a thrown exception.
                if (n <= 0 && errno != EINTR) {
                    code = 3;
                    break;
                }
                done += n > 0 ? n : 0;
            }
        } catch (...) {
            code = 2;
        }
        _exit(code);
    }
    // Closing the parent's write end lets read() return 0 once the child's copy closes at exit;
    // otherwise the loop waits out the timeout.
    close(fds[1]);
    QByteArray out;
    char buffer[65536];
    bool hung = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // timeoutMs bounds each wait for data, not the whole run.
        const int ready = poll(&p, 1, timeoutMs);
        if (ready == 0) {
            hung = true;
            break;
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            hung = true;
            break;
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        out.append(buffer, n);
    }
    close(fds[0]);
    if (hung) {
        // The hung child is killed first so waitpid does not block on it.
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (hung || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return out;
#else
    try {
        return work();
    } catch (...) {
        return std::nullopt;
    }
#endif
}
