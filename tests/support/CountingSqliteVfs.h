// Counts what SQLite reads of one database file: a file system of SQLite's
// (VFS) over the default one, made the default while the counter lives, that
// passes every call on and adds up the bytes read from the main database file
// of that name. SQLite is linked as a shared library, so the project-database
// library, loaded into the test process, opens its files through it as well.
// Memory-mapped reads are declined, so that every page read goes through the
// count.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace qvx::test {

class TCountingSqliteVfs {
public:
  explicit TCountingSqliteVfs(std::string AFileName) : FFileName(std::move(AFileName)) {
    FBase = sqlite3_vfs_find(nullptr);
    if (!FBase) throw std::runtime_error("SQLite has no file system");
    FVfs = *FBase;
    FVfs.zName = "qvx-counting";
    FVfs.pAppData = this;
    FVfs.szOsFile = static_cast<int>(sizeof(TFile)) + FBase->szOsFile;
    FVfs.xOpen = &Open;
    FVfs.pNext = nullptr;
    if (sqlite3_vfs_register(&FVfs, 1) != SQLITE_OK) throw std::runtime_error("cannot register the counting VFS");
  }
  TCountingSqliteVfs(const TCountingSqliteVfs&) = delete;
  TCountingSqliteVfs& operator=(const TCountingSqliteVfs&) = delete;
  ~TCountingSqliteVfs() {
    sqlite3_vfs_unregister(&FVfs);
    sqlite3_vfs_register(FBase, 1);
  }

  // Bytes read from the file since the counter was made or last reset.
  std::uint64_t BytesRead() const { return FBytes.load(); }
  void Reset() { FBytes = 0; }

private:
  struct TFile {
    sqlite3_file Base;
    TCountingSqliteVfs* Owner;
    bool Counted;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static TFile* Of(sqlite3_file* AFile) { return reinterpret_cast<TFile*>(AFile); }
  static sqlite3_file* Real(sqlite3_file* AFile) { return Of(AFile)->Real(); }

  static int Open(sqlite3_vfs* AVfs, const char* AName, sqlite3_file* AFile, int AFlags, int* AOutFlags) {
    auto* owner = static_cast<TCountingSqliteVfs*>(AVfs->pAppData);
    TFile* file = Of(AFile);
    std::memset(file, 0, sizeof(TFile));
    const int rc = owner->FBase->xOpen(owner->FBase, AName, file->Real(), AFlags, AOutFlags);
    if (rc != SQLITE_OK) {
      // SQLite closes a file whose methods are set even when its open failed.
      file->Base.pMethods = file->Real()->pMethods ? &Methods : nullptr;
      return rc;
    }
    file->Owner = owner;
    file->Counted = (AFlags & SQLITE_OPEN_MAIN_DB) != 0 && AName && owner->FFileName == AName;
    file->Base.pMethods = &Methods;
    return rc;
  }

  static int Close(sqlite3_file* AFile) {
    sqlite3_file* real = Real(AFile);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  }
  static int Read(sqlite3_file* AFile, void* AOut, int AAmount, sqlite3_int64 AOffset) {
    TFile* file = Of(AFile);
    if (file->Counted) file->Owner->FBytes += static_cast<std::uint64_t>(AAmount);
    return file->Real()->pMethods->xRead(file->Real(), AOut, AAmount, AOffset);
  }
  static int Write(sqlite3_file* AFile, const void* AData, int AAmount, sqlite3_int64 AOffset) {
    return Real(AFile)->pMethods->xWrite(Real(AFile), AData, AAmount, AOffset);
  }
  static int Truncate(sqlite3_file* AFile, sqlite3_int64 ASize) {
    return Real(AFile)->pMethods->xTruncate(Real(AFile), ASize);
  }
  static int Sync(sqlite3_file* AFile, int AFlags) { return Real(AFile)->pMethods->xSync(Real(AFile), AFlags); }
  static int FileSize(sqlite3_file* AFile, sqlite3_int64* ASize) {
    return Real(AFile)->pMethods->xFileSize(Real(AFile), ASize);
  }
  static int Lock(sqlite3_file* AFile, int ALevel) { return Real(AFile)->pMethods->xLock(Real(AFile), ALevel); }
  static int Unlock(sqlite3_file* AFile, int ALevel) { return Real(AFile)->pMethods->xUnlock(Real(AFile), ALevel); }
  static int CheckReservedLock(sqlite3_file* AFile, int* AOut) {
    return Real(AFile)->pMethods->xCheckReservedLock(Real(AFile), AOut);
  }
  static int FileControl(sqlite3_file* AFile, int AOperation, void* AArgument) {
    return Real(AFile)->pMethods->xFileControl(Real(AFile), AOperation, AArgument);
  }
  static int SectorSize(sqlite3_file* AFile) { return Real(AFile)->pMethods->xSectorSize(Real(AFile)); }
  static int DeviceCharacteristics(sqlite3_file* AFile) {
    return Real(AFile)->pMethods->xDeviceCharacteristics(Real(AFile));
  }
  static int ShmMap(sqlite3_file* AFile, int ARegion, int ASize, int AExtend, void volatile** AOut) {
    return Real(AFile)->pMethods->xShmMap(Real(AFile), ARegion, ASize, AExtend, AOut);
  }
  static int ShmLock(sqlite3_file* AFile, int AOffset, int ACount, int AFlags) {
    return Real(AFile)->pMethods->xShmLock(Real(AFile), AOffset, ACount, AFlags);
  }
  static void ShmBarrier(sqlite3_file* AFile) { Real(AFile)->pMethods->xShmBarrier(Real(AFile)); }
  static int ShmUnmap(sqlite3_file* AFile, int ADelete) {
    return Real(AFile)->pMethods->xShmUnmap(Real(AFile), ADelete);
  }
  // Declined: SQLite then reads the page through Read.
  static int Fetch(sqlite3_file*, sqlite3_int64, int, void** AOut) {
    *AOut = nullptr;
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

  static constexpr sqlite3_io_methods Methods = {3,
                                                 &Close,
                                                 &Read,
                                                 &Write,
                                                 &Truncate,
                                                 &Sync,
                                                 &FileSize,
                                                 &Lock,
                                                 &Unlock,
                                                 &CheckReservedLock,
                                                 &FileControl,
                                                 &SectorSize,
                                                 &DeviceCharacteristics,
                                                 &ShmMap,
                                                 &ShmLock,
                                                 &ShmBarrier,
                                                 &ShmUnmap,
                                                 &Fetch,
                                                 &Unfetch};

  std::string FFileName;
  sqlite3_vfs* FBase = nullptr;
  sqlite3_vfs FVfs{};
  std::atomic<std::uint64_t> FBytes{0};
};

}  // namespace qvx::test
