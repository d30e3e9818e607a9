// Locks that let many readers in at once and one writer alone.
//
// TSimpleMultiReadExclusiveWriteLock works between the threads of the program: a
// re-entrant critical section, held by a writer for the whole write and by a
// reader only while it registers, and an atomic reader count. A writer waits, in
// 10 ms sleeps, until the readers are gone, and keeps new readers out meanwhile
// (writers are preferred). A writer may take the write lock again and read locks
// inside it; a reader must not ask for the write lock (it would wait for itself).
// There is no time-out.
//
// TGlobalMultiReadExclusiveWriteLock guards a named resource (a shared file)
// across processes. It never waits on anything: it uses two named markers per
// resource (the name followed by "_write" and "_read") that exist or not, and
// makes a bounded number of attempts with a pause after each. Two lock objects in
// one process exclude each other as two processes do. One object is used by one
// thread at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "runtime/Object.h"
#include "platform/os/NamedMarkers.h"

namespace qvx {

// The base of synchronisation objects: Acquire and Release.
class TSynchroObject : public TObject {
public:
  virtual void Acquire() = 0;
  virtual void Release() = 0;
};

class TSimpleMultiReadExclusiveWriteLock : public TSynchroObject {
public:
  TSimpleMultiReadExclusiveWriteLock() = default;
  // Waits until no reader is inside.
  ~TSimpleMultiReadExclusiveWriteLock() override;
  TSimpleMultiReadExclusiveWriteLock(const TSimpleMultiReadExclusiveWriteLock&) = delete;
  TSimpleMultiReadExclusiveWriteLock& operator=(const TSimpleMultiReadExclusiveWriteLock&) = delete;

  std::string ClassName() const override { return "TSimpleMultiReadExclusiveWriteLock"; }

  void AcquireRead();
  void ReleaseRead();
  void AcquireWrite();
  // False at once when another thread holds the critical section (a writer, or a
  // reader registering); otherwise waits for the readers and returns true.
  bool TryAcquireWrite();
  void ReleaseWrite();

  void Acquire() override { AcquireWrite(); }
  void Release() override { ReleaseWrite(); }

  int ActiveReaders() const { return FNrActiveReaders.load(); }

private:
  void waitForReaders();

  std::atomic<std::int32_t> FNrActiveReaders{0};
  std::recursive_mutex FWriteLock;
};

class TGlobalMultiReadExclusiveWriteLock : public TObject {
public:
  // `ANumberOfTries` extra attempts after the first, `ASleepTimeBeforeNewTry` ms
  // of pause after each failed one (the block files use 10 and 200).
  TGlobalMultiReadExclusiveWriteLock(std::string AMutexName, std::int32_t ANumberOfTries,
                                     std::int32_t ASleepTimeBeforeNewTry);
  // Releases a marker still held, silently (see CheckDestroy).
  ~TGlobalMultiReadExclusiveWriteLock() override;
  TGlobalMultiReadExclusiveWriteLock(const TGlobalMultiReadExclusiveWriteLock&) = delete;
  TGlobalMultiReadExclusiveWriteLock& operator=(const TGlobalMultiReadExclusiveWriteLock&) = delete;

  std::string ClassName() const override { return "TGlobalMultiReadExclusiveWriteLock"; }

  const std::string& MutexName() const { return FMutexName; }

  // True when the read marker is held (readers share it); false once the
  // attempts are used up.
  bool AcquireRead();
  // True when both markers are held; false once the attempts are used up.
  bool AcquireWrite();
  void ReleaseRead();
  void ReleaseWrite();

  bool HoldsReadLock() const { return FReadMutex.Held() && !FWriteMutex.Held(); }
  bool HoldsWriteLock() const { return FWriteMutex.Held(); }

  // The check to make before freeing the object: raises Exception
  // "TGlobalMultiReadExclusiveWriteLock.Destroy with open WriteLock" while the
  // write lock is held, else "... with open ReadLock" while a read lock is held.
  // (A destructor cannot raise: one that finds a marker held releases it.)
  void CheckDestroy() const;

private:
  TNamedMarker OpenMarker(const std::string& AName, bool AMustBeNew);
  static void CloseMarker(TNamedMarker& AMarker);

  TNamedMarker FWriteMutex;
  TNamedMarker FReadMutex;
  std::string FWriteMutexName;
  std::string FReadMutexName;
  std::string FMutexName;
  std::int32_t FNumberOfTries = 0;
  std::int32_t FSleepTimeBeforeNewTry = 0;
};

}  // namespace qvx
