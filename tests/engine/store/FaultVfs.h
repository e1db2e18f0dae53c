// A stand-in for a failing disk: an SQLite VFS over the default one that a test arms with one
// fault, so the store meets a full disk, a journal that cannot be opened or a page that reads
// back damaged without needing such a disk. It is the default VFS while it lives.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace tf::test {

class FaultVfs {
 public:
  enum class Fault {
    None,
    ShmFull,      // the shared-memory index cannot grow (a full disk at open): SQLITE_IOERR_SHMSIZE
    CantOpenWal,  // the journal cannot be opened: SQLITE_CANTOPEN
    WriteFull,    // every write to the database or its journal: SQLITE_FULL
    GarbleRead,   // the next page read past the first page comes back as 0xFF bytes
  };

  FaultVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "tf-fault";
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  void Arm(Fault f) { fault_ = f; }
  Fault armed() const { return fault_; }
  int hits() const { return hits_; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    FaultVfs* vfs;
    int flags;
  };

  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static bool IsData(const File* f) { return (f->flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0; }
  bool Hit(Fault f) {
    if (fault_ != f) return false;
    ++hits_;
    if (f == Fault::GarbleRead) fault_ = Fault::None;  // one damaged page is enough
    return true;
  }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FaultVfs*>(vfs->pAppData);
    File* f = Of(file);
    std::memset(f, 0, sizeof(File));
    if ((flags & SQLITE_OPEN_WAL) && self->Hit(Fault::CantOpenWal)) return SQLITE_CANTOPEN;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->vfs = self;
    f->flags = flags;
    const int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) {
      f->base.pMethods = nullptr;
      return rc;
    }
    self->methods_ = *f->real->pMethods;
    Methods(self->methods_);
    f->base.pMethods = &self->methods_;
    return rc;
  }

  static void Methods(sqlite3_io_methods& m) {
    m.xClose = [](sqlite3_file* f) { return Of(f)->real->pMethods->xClose(Of(f)->real); };
    m.xRead = [](sqlite3_file* file, void* buf, int amount, sqlite3_int64 offset) {
      File* f = Of(file);
      const int rc = f->real->pMethods->xRead(f->real, buf, amount, offset);
      const bool page = amount >= 512 && !((f->flags & SQLITE_OPEN_MAIN_DB) && offset == 0);
      if (rc == SQLITE_OK && IsData(f) && page && f->vfs->Hit(Fault::GarbleRead)) {
        std::memset(buf, 0xFF, static_cast<std::size_t>(amount));
      }
      return rc;
    };
    m.xWrite = [](sqlite3_file* file, const void* buf, int amount, sqlite3_int64 offset) {
      File* f = Of(file);
      if (IsData(f) && f->vfs->Hit(Fault::WriteFull)) return SQLITE_FULL;
      return f->real->pMethods->xWrite(f->real, buf, amount, offset);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return Of(f)->real->pMethods->xTruncate(Of(f)->real, size); };
    m.xSync = [](sqlite3_file* f, int flags) { return Of(f)->real->pMethods->xSync(Of(f)->real, flags); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return Of(f)->real->pMethods->xFileSize(Of(f)->real, size);
    };
    m.xLock = [](sqlite3_file* f, int lock) { return Of(f)->real->pMethods->xLock(Of(f)->real, lock); };
    m.xUnlock = [](sqlite3_file* f, int lock) { return Of(f)->real->pMethods->xUnlock(Of(f)->real, lock); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Of(f)->real->pMethods->xCheckReservedLock(Of(f)->real, out);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Of(f)->real->pMethods->xFileControl(Of(f)->real, op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) { return Of(f)->real->pMethods->xSectorSize(Of(f)->real); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Of(f)->real->pMethods->xDeviceCharacteristics(Of(f)->real);
    };
    m.xShmMap = [](sqlite3_file* file, int region, int size, int extend, void volatile** out) {
      File* f = Of(file);
      if (f->vfs->Hit(Fault::ShmFull)) return SQLITE_IOERR_SHMSIZE;
      return f->real->pMethods->xShmMap(f->real, region, size, extend, out);
    };
    m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return Of(f)->real->pMethods->xShmLock(Of(f)->real, offset, n, flags);
    };
    m.xShmBarrier = [](sqlite3_file* f) { Of(f)->real->pMethods->xShmBarrier(Of(f)->real); };
    m.xShmUnmap = [](sqlite3_file* f, int del) { return Of(f)->real->pMethods->xShmUnmap(Of(f)->real, del); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
      return Of(f)->real->pMethods->xFetch(Of(f)->real, offset, amount, out);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* p) {
      return Of(f)->real->pMethods->xUnfetch(Of(f)->real, offset, p);
    };
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  std::atomic<Fault> fault_{Fault::None};
  std::atomic<int> hits_{0};
};

}  // namespace tf::test
