#pragma once
// Storage that fails on demand, for the save tests: an SQLite file layer
// over the default one, made the default for its life, so the game's store
// and the tests' own connections all go through it.
//  - full: a write that would make a file longer fails with SQLITE_FULL,
//    as on a disk with no room left (a write within the file still works);
//  - read-only: a database is opened for reading only, as SQLite opens a
//    file the system does not let it write (the tests run as root, where a
//    file's mode would not stop a write).
#include <gtest/gtest.h>

#include <cstring>

#include "save/sqlcipher.h"

namespace save_test {

class FailingVfs {
public:
    FailingVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = sqlite3_vfs{};
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.mxPathname = base_->mxPathname;
        vfs_.zName = "zib-failing";
        vfs_.pAppData = this;
        vfs_.xOpen = &FailingVfs::open;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int sync) {
            return base(v)->xDelete(base(v), name, sync);
        };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return base(v)->xAccess(base(v), name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return base(v)->xFullPathname(base(v), name, n, out);
        };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
            return base(v)->xRandomness(base(v), n, out);
        };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return base(v)->xSleep(base(v), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* t) {
            return base(v)->xCurrentTime(base(v), t);
        };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
            return base(v)->xGetLastError(base(v), n, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
            return base(v)->xCurrentTimeInt64(base(v), t);
        };
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    ~FailingVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    // Takes effect at once for writes, and for read-only at the next opening.
    void setFull(bool full) { full_ = full; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Writes refused since the layer was made.
    int refusedWrites() const { return refused_; }

private:
    // Our part of an open file; the default layer's part follows it.
    struct File {
        sqlite3_file head;
        FailingVfs* owner;
        sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static sqlite3_vfs* base(sqlite3_vfs* v) {
        return static_cast<FailingVfs*>(v->pAppData)->base_;
    }
    static File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* inner(sqlite3_file* f) { return file(f)->inner(); }

    static int open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<FailingVfs*>(v->pAppData);
        File* ours = file(f);
        ours->head.pMethods = nullptr;
        ours->owner = self;
        if (self->readOnly_ && (flags & SQLITE_OPEN_MAIN_DB)) {
            flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            flags |= SQLITE_OPEN_READONLY;
        }
        std::memset(ours->inner(), 0, static_cast<size_t>(self->base_->szOsFile));
        int rc = self->base_->xOpen(self->base_, name, ours->inner(), flags, outFlags);
        // SQLite closes a file whose methods are set, even after a failed open.
        if (ours->inner()->pMethods) ours->head.pMethods = &methods();
        return rc;
    }

    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods io{};
            // Version 1: no shared memory and no memory mapping, which the
            // rollback journal the store uses never needs.
            io.iVersion = 1;
            io.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
            io.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
                return inner(f)->pMethods->xRead(inner(f), out, n, at);
            };
            io.xWrite = [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
                FailingVfs* self = file(f)->owner;
                if (self->full_) {
                    sqlite3_int64 size = 0;
                    inner(f)->pMethods->xFileSize(inner(f), &size);
                    if (at + n > size) {
                        ++self->refused_;
                        return SQLITE_FULL;
                    }
                }
                return inner(f)->pMethods->xWrite(inner(f), data, n, at);
            };
            io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return inner(f)->pMethods->xTruncate(inner(f), size);
            };
            io.xSync = [](sqlite3_file* f, int flags) {
                return inner(f)->pMethods->xSync(inner(f), flags);
            };
            io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return inner(f)->pMethods->xFileSize(inner(f), size);
            };
            io.xLock = [](sqlite3_file* f, int level) {
                return inner(f)->pMethods->xLock(inner(f), level);
            };
            io.xUnlock = [](sqlite3_file* f, int level) {
                return inner(f)->pMethods->xUnlock(inner(f), level);
            };
            io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
            };
            io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return inner(f)->pMethods->xFileControl(inner(f), op, arg);
            };
            io.xSectorSize = [](sqlite3_file* f) {
                return inner(f)->pMethods->xSectorSize(inner(f));
            };
            io.xDeviceCharacteristics = [](sqlite3_file* f) {
                return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
            };
            return io;
        }();
        return m;
    }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    bool full_ = false;
    bool readOnly_ = false;
    int refused_ = 0;
};

}  // namespace save_test
