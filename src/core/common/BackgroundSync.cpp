/*
 * Syncs a file from a worker thread once another step of bytes has been written since the last
 * sync. written() records the total and wakes the thread, starting it on the first full step. The
 * destructor sets stop_ and joins it; every counter is shared under m_.
 */
#include "core/common/BackgroundSync.h"

#if defined(Q_OS_LINUX)
#include <unistd.h>
#endif

BackgroundSync::BackgroundSync(int fd, qint64 step) : fd_(fd), step_(step) {}

BackgroundSync::~BackgroundSync() {
    {
        const std::lock_guard lock(m_);
        stop_ = true;
    }
    more_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundSync::written(qint64 total) {
#if defined(Q_OS_LINUX)
    if (fd_ < 0) {
        return;
    }
    bool wake = false;
    {
        const std::lock_guard lock(m_);
        written_ = total;
        wake = written_ - synced_ >= step_;
    }
    if (!wake) {
        return;
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
    }
    more_.notify_one();
#else
    (void)total;
#endif
}

int BackgroundSync::syncs() const {
    const std::lock_guard lock(m_);
    return syncs_;
}

void BackgroundSync::run() {
#if defined(Q_OS_LINUX)
    std::unique_lock lock(m_);
    for (;;) {
        more_.wait(lock, [this] { return stop_ || written_ - synced_ >= step_; });
        if (stop_) {
            return;
        }
        synced_ = written_;
        // The lock is released during fdatasync so written() is never held up by the disk.
        lock.unlock();
        ::fdatasync(fd_);
        lock.lock();
        ++syncs_;
    }
#endif
}
