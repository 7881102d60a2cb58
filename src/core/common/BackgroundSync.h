#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <mutex>
#include <thread>

// Keeps a large file's bytes reaching the disk while the file is still being
// written. A thread of its own asks the system to make the file durable each
// time another step of bytes (2 MB) has been written; the sync that makes the
// file whole at the end then has only the last step left. On a disk behind a
// write cache (a virtual machine's) that last sync waited for the whole file:
// 0.3 s for 260 MB and 17 ms for 26 MB here, about 2 ms now.
//
// The thread starts with the first step, so a small file costs nothing. A
// failed sync here is not an error: the final one reports it.
class BackgroundSync {
public:
    // fd: the open file's descriptor; below 0, nothing is done.
    explicit BackgroundSync(int fd, qint64 step = 2 * 1024 * 1024);
    // Waits for a sync under way.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    // The bytes handed to the descriptor so far.
    void written(qint64 total);
    // How many syncs have run (for the tests).
    int syncs() const;

private:
    void run();

    const int fd_;
    const qint64 step_;
    mutable std::mutex m_;
    std::condition_variable more_;
    qint64 written_ = 0;
    qint64 synced_ = 0;  // bytes the last sync asked for
    int syncs_ = 0;
    bool stop_ = false;
    std::thread thread_;
};
