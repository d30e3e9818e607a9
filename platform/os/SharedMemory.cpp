/*
 * Maps named POSIX shared memory objects into the process and builds a lock between processes
 * inside one such object. Blocks and locks both take their object name from SharedObjectName and
 * their mapping from OpenAndMap. Blocks are then recorded in one table, guarded by its mutex, and
 * callers refer to them by index; a lock holds its own mapping outside that table, so CloseAll
 * leaves it alone. Unlinking removes just the name: mappings already made stay usable until they
 * are unmapped.
 */
#include "platform/os/SharedMemory.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "platform/os/NamedMarkers.h"

namespace qvx {

namespace shared_memory_detail {

// One mapping; a null Address marks a closed block whose index stays taken.
struct TEntry {
  std::byte* Address = nullptr;
  std::size_t Size = 0;
};

struct TTable {
  std::mutex Lock;
  std::vector<TEntry> Entries;
};

TTable& Table() {
  static TTable table;
  return table;
}

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// Opens (creating when missing) the object with at least ASize bytes and maps it
// whole; the mapping and its size.
TEntry OpenAndMap(const std::string& AObjectName, std::size_t ASize) {
  const int fd = ::shm_open(AObjectName.c_str(), O_RDWR | O_CREAT, 0600);
  if (fd < 0) RaiseLastOSError();
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    RaiseLastOSError(error);
  }
  std::size_t size = static_cast<std::size_t>(st.st_size);
  // Rounded up to whole pages, and at least one, since mmap refuses a zero length: with 4096-byte
  // pages, 5000 becomes 8192 and 0 becomes 4096.
  const std::size_t wanted = (std::max<std::size_t>(ASize, 1) + PageSize() - 1) / PageSize() * PageSize();
  // A larger existing object is mapped at its full size. Bytes added here read as zero, which the
  // lock's State relies on.
  if (size < wanted) {
    if (::ftruncate(fd, static_cast<off_t>(wanted)) != 0) {
      const int error = errno;
      ::close(fd);
      RaiseLastOSError(error);
    }
    size = wanted;
  }
  void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  const int error = errno;
  // The mapping keeps the object alive; the descriptor is not needed any more.
  ::close(fd);
  if (address == MAP_FAILED) RaiseLastOSError(error);
  return {static_cast<std::byte*>(address), size};
}

}  // namespace shared_memory_detail

using namespace shared_memory_detail;

std::string SharedObjectName(std::string_view AName) {
  constexpr std::string_view local = "Local\\";
  if (AName.size() >= local.size() && AName.substr(0, local.size()) == local)
    return "/qvx_local_" + SafeObjectName(AName.substr(local.size()));
  return "/qvx_" + SafeObjectName(AName);
}

// ---------------------------------------------------------------------------
// Blocks

int TSharedMemoryBlocks::Map(std::string_view AName, std::size_t ASize) {
  // Mapped before the table is locked, so a failure throws with the table unchanged. Mapping a
  // name twice gives two entries with their own indices.
  const TEntry entry = OpenAndMap(SharedObjectName(AName), ASize);
  std::lock_guard guard(Table().Lock);
  Table().Entries.push_back(entry);
  return static_cast<int>(Table().Entries.size()) - 1;
}

// A closed index gives an empty span, not an error. The table's lock does not cover later use of
// the span, which dangles once the block is closed.
std::span<std::byte> TSharedMemoryBlocks::Block(int AIndex) {
  std::lock_guard guard(Table().Lock);
  if (AIndex < 0 || AIndex >= static_cast<int>(Table().Entries.size()))
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  const TEntry& entry = Table().Entries[static_cast<std::size_t>(AIndex)];
  return {entry.Address, entry.Size};
}

// Closed blocks count too, so this is the bound for indices, not the number of live mappings.
int TSharedMemoryBlocks::Count() {
  std::lock_guard guard(Table().Lock);
  return static_cast<int>(Table().Entries.size());
}

// Bytes from the address to the end of its block: 100 bytes into a block of 8192 leaves 8092. Zero
// outside the open blocks.
std::size_t TSharedMemoryBlocks::UsableSize(const void* AAddress) {
  const auto* address = static_cast<const std::byte*>(AAddress);
  std::lock_guard guard(Table().Lock);
  for (const TEntry& entry : Table().Entries)
    if (entry.Address && address >= entry.Address && address < entry.Address + entry.Size)
      return static_cast<std::size_t>(entry.Address + entry.Size - address);
  return 0;
}

void TSharedMemoryBlocks::Close(int AIndex) {
  std::lock_guard guard(Table().Lock);
  if (AIndex < 0 || AIndex >= static_cast<int>(Table().Entries.size()))
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  TEntry& entry = Table().Entries[static_cast<std::size_t>(AIndex)];
  if (!entry.Address) return;
  ::munmap(entry.Address, entry.Size);
  // Emptied rather than erased, so the indices of later blocks stay valid and a second Close does
  // nothing.
  entry = TEntry{};
}

void TSharedMemoryBlocks::CloseAll() {
  std::lock_guard guard(Table().Lock);
  for (TEntry& entry : Table().Entries)
    if (entry.Address) ::munmap(entry.Address, entry.Size);
  Table().Entries.clear();
}

void TSharedMemoryBlocks::Unlink(std::string_view AName) { ::shm_unlink(SharedObjectName(AName).c_str()); }

// ---------------------------------------------------------------------------
// The process-shared lock

struct TProcessSharedMutex::TShared {
  // 0: never initialised, 1: being initialised, 2: ready.
  std::atomic<std::uint32_t> State;
  pthread_mutex_t Mutex;
};

TProcessSharedMutex::TProcessSharedMutex(std::string_view AName) {
  const TEntry entry = OpenAndMap(SharedObjectName(AName) + ".mutex", sizeof(TShared));
  FShared = reinterpret_cast<TShared*>(entry.Address);
  static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
  std::uint32_t expected = 0;
  // A new object is zero-filled, so State starts at 0 and exactly one opener moves it to 1 and
  // initialises the mutex.
  if (FShared->State.compare_exchange_strong(expected, 1)) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    // Robust, so that a holder's death is reported to the next locker as EOWNERDEAD instead of
    // blocking it.
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
    const int error = pthread_mutex_init(&FShared->Mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (error != 0) {
      // Lets a later constructor try again; those already waiting do not take over the
      // initialisation.
      FShared->State.store(0);
      ::munmap(FShared, entry.Size);
      FShared = nullptr;
      RaiseLastOSError(error);
    }
    // Set last, because others use the mutex as soon as they see 2.
    FShared->State.store(2);
    return;
  }
  // Another process initialises it: wait a moment for it to finish.
  for (int i = 0; i < 2000 && FShared->State.load() != 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (FShared->State.load() != 2) {
    ::munmap(FShared, entry.Size);
    FShared = nullptr;
    throw EOSError(Format("The shared lock %s was never initialised", {std::string(AName)}));
  }
}

TProcessSharedMutex::~TProcessSharedMutex() {
  if (FShared) ::munmap(FShared, (sizeof(TShared) + PageSize() - 1) / PageSize() * PageSize());
}

bool TProcessSharedMutex::TryLockFor(int AMilliseconds) {
  timespec deadline{};
  ::clock_gettime(CLOCK_REALTIME, &deadline);
  // The timed lock takes an absolute time with tv_nsec below one second, so the excess is carried:
  // 1500 ms from 0.7 s gives 1.2 s of nanoseconds, hence two seconds more and 0.2 s left.
  const long long nanoseconds = static_cast<long long>(deadline.tv_nsec) + (AMilliseconds % 1000) * 1000000LL;
  deadline.tv_sec += AMilliseconds / 1000 + static_cast<time_t>(nanoseconds / 1000000000LL);
  deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000LL);
  const int result = pthread_mutex_timedlock(&FShared->Mutex, &deadline);
  if (result == 0) return true;
  if (result == EOWNERDEAD) {
    // Abandoned by a holder that died: repaired for the next locker, but no success.
    pthread_mutex_consistent(&FShared->Mutex);
    // Unlocked without being marked consistent first, the mutex would become permanently unusable.
    pthread_mutex_unlock(&FShared->Mutex);
  }
  return false;
}

void TProcessSharedMutex::Unlock() { pthread_mutex_unlock(&FShared->Mutex); }

void TProcessSharedMutex::Unlink(std::string_view AName) { ::shm_unlink((SharedObjectName(AName) + ".mutex").c_str()); }

}  // namespace qvx
