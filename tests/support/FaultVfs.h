/*
 * Wraps SQLite's default VFS so a test can make file writes fail on demand. The constructor copies
 * the current default, swaps in its own xOpen and registers the copy as the new default. Each file
 * opened through it holds a File header followed by the real VFS's file object in one buffer, and
 * a single shared table of io methods forwards every call to that inner object. The switch is one
 * process-wide atomic, read on each write, truncate and sync, so any thread may flip it
 * mid-transaction.
 */
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

// A file system under SQLite that can start refusing writes at any moment,
// as a disk that turns read-only under a running program: while failWith is
// set, every write, truncate and sync of every database file the process
// opens returns that code. Installed as the default VFS for the lifetime of
// the object; connections opened before keep theirs.
class FaultVfs {
public:
    FaultVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        // The copy keeps every other member of the real VFS, so only opening a file is routed
        // here.
        vfs_ = *real_;
        vfs_.zName = "orvaks-fault";
        // Each buffer SQLite allocates holds the header and then the real file: on a 64-bit build
        // the header is 16 bytes, so with a real szOsFile of N the buffer is 16 + N.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // 0: writes go through.
    static std::atomic<int>& failWith() {
        static std::atomic<int> code{0};
        return code;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                    int* outFlags) {
        auto* self = static_cast<FaultVfs*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        // The inner file sits right after the header in the same buffer, so it needs no allocation
        // of its own.
        file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
        const int rc = self->real_->xOpen(self->real_, name, file->real, flags, outFlags);
        // A null pMethods tells SQLite nothing is open, so it will not call xClose on this file.
        if (rc != SQLITE_OK || !file->real->pMethods) {
            file->base.pMethods = nullptr;
            return rc;
        }
        static sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            m.iVersion = 1;
            m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return real(f)->pMethods->xRead(real(f), b, n, o);
            };
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                // Read once so the test and the returned code agree even if another thread changes
                // it in between.
                const int fail = failWith();
                return fail ? fail : real(f)->pMethods->xWrite(real(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                const int fail = failWith();
                return fail ? fail : real(f)->pMethods->xTruncate(real(f), size);
            };
            m.xSync = [](sqlite3_file* f, int flags) {
                const int fail = failWith();
                return fail ? fail : real(f)->pMethods->xSync(real(f), flags);
            };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return real(f)->pMethods->xFileSize(real(f), size);
            };
            m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) {
                return real(f)->pMethods->xUnlock(real(f), l);
            };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return real(f)->pMethods->xCheckReservedLock(real(f), out);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return real(f)->pMethods->xFileControl(real(f), op, arg);
            };
            m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return real(f)->pMethods->xDeviceCharacteristics(real(f));
            };
            return m;
        }();
        file->base.pMethods = &methods;
        return SQLITE_OK;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};
