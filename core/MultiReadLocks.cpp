/*
 * Implements a thread lock built on a mutex and a reader count, and a cross-process lock built on
 * two named markers. In both, a writer first shuts out new readers and then deals with those
 * inside: the first lock waits for its count to reach zero, the second retries until the read
 * marker can be created as new or its attempts run out.
 */
#include "core/MultiReadLocks.h"

#include <chrono>
#include <thread>

#include "runtime/Exceptions.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TSimpleMultiReadExclusiveWriteLock

TSimpleMultiReadExclusiveWriteLock::~TSimpleMultiReadExclusiveWriteLock() {
  // Taking the write lock waits out the readers; it is released again because a mutex must not be
  // destroyed while locked.
  AcquireWrite();
  ReleaseWrite();
}

void TSimpleMultiReadExclusiveWriteLock::AcquireRead() {
  std::lock_guard lock(FWriteLock);
  FNrActiveReaders.fetch_add(1);
}

// Does not touch FWriteLock: a waiting writer holds it, and a reader that needed it to leave would
// block for ever.
void TSimpleMultiReadExclusiveWriteLock::ReleaseRead() { FNrActiveReaders.fetch_sub(1); }

void TSimpleMultiReadExclusiveWriteLock::waitForReaders() {
  while (FNrActiveReaders.load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TSimpleMultiReadExclusiveWriteLock::AcquireWrite() {
  FWriteLock.lock();
  waitForReaders();
}

bool TSimpleMultiReadExclusiveWriteLock::TryAcquireWrite() {
  if (!FWriteLock.try_lock()) return false;
  waitForReaders();
  return true;
}

void TSimpleMultiReadExclusiveWriteLock::ReleaseWrite() { FWriteLock.unlock(); }

// ---------------------------------------------------------------------------
// TGlobalMultiReadExclusiveWriteLock

TGlobalMultiReadExclusiveWriteLock::TGlobalMultiReadExclusiveWriteLock(std::string AMutexName,
                                                                       std::int32_t ANumberOfTries,
                                                                       std::int32_t ASleepTimeBeforeNewTry)
    : FWriteMutexName(AMutexName + "_write"),
      FReadMutexName(AMutexName + "_read"),
      FMutexName(std::move(AMutexName)),
      FNumberOfTries(ANumberOfTries),
      FSleepTimeBeforeNewTry(ASleepTimeBeforeNewTry) {}

TGlobalMultiReadExclusiveWriteLock::~TGlobalMultiReadExclusiveWriteLock() = default;  // markers close themselves

void TGlobalMultiReadExclusiveWriteLock::CheckDestroy() const {
  // Tested first because a writer holds the read marker too and would otherwise be reported as a
  // reader.
  if (FWriteMutex.Held()) throw Exception("TGlobalMultiReadExclusiveWriteLock.Destroy with open WriteLock");
  if (FReadMutex.Held()) throw Exception("TGlobalMultiReadExclusiveWriteLock.Destroy with open ReadLock");
}

TNamedMarker TGlobalMultiReadExclusiveWriteLock::OpenMarker(const std::string& AName, bool AMustBeNew) {
  // With 10 tries and 200 ms there are 11 attempts and, as the last failure also sleeps, at least
  // 2.2 seconds pass before giving up.
  for (std::int32_t attempt = 0; attempt <= FNumberOfTries; ++attempt) {
    TNamedMarker marker = TNamedMarker::Open(AName, AMustBeNew);
    if (marker.Held()) return marker;
    if (FSleepTimeBeforeNewTry > 0) std::this_thread::sleep_for(std::chrono::milliseconds(FSleepTimeBeforeNewTry));
  }
  return {};
}

void TGlobalMultiReadExclusiveWriteLock::CloseMarker(TNamedMarker& AMarker) { AMarker.Close(); }

bool TGlobalMultiReadExclusiveWriteLock::AcquireRead() {
  // Nothing is counted here, so a single ReleaseRead ends the read however often it was acquired.
  if (FReadMutex.Held()) return true;  // this object already reads (or writes)
  // Holding the write marker briefly keeps writers out while the read marker is taken.
  TNamedMarker write = OpenMarker(FWriteMutexName, true);
  if (!write.Held()) return false;
  try {
    FReadMutex = OpenMarker(FReadMutexName, false);
  } catch (...) {
    CloseMarker(write);
    throw;
  }
  CloseMarker(write);
  return FReadMutex.Held();
}

bool TGlobalMultiReadExclusiveWriteLock::AcquireWrite() {
  if (FWriteMutex.Held()) return true;
  // A read marker of this object would keep its own write out for ever.
  if (FReadMutex.Held()) return false;
  TNamedMarker write = OpenMarker(FWriteMutexName, true);
  if (!write.Held()) return false;
  // Demanding a new marker fails while a reader has it open; the write marker held meanwhile stops
  // further readers from joining during the retries.
  TNamedMarker read = OpenMarker(FReadMutexName, true);
  if (!read.Held()) {
    CloseMarker(write);
    return false;
  }
  // Stored only once both are held, so a failed attempt leaves the object as it was.
  FWriteMutex = std::move(write);
  FReadMutex = std::move(read);
  return true;
}

void TGlobalMultiReadExclusiveWriteLock::ReleaseRead() { CloseMarker(FReadMutex); }

void TGlobalMultiReadExclusiveWriteLock::ReleaseWrite() {
  CloseMarker(FWriteMutex);
  CloseMarker(FReadMutex);
}

}  // namespace qvx
