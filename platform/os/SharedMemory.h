// Memory shared between processes by name, and a lock shared by name.
//
// Blocks are POSIX shared-memory objects (shm_open, mmap MAP_SHARED); the
// process keeps a table of the blocks it mapped, with the size beside each
// mapping, since no call tells the size of a mapping from a bare address. A
// name "Local\X" (the session-local names of the other side) becomes the object
// "/qvx_local_X", any other name "/qvx_<name>", with the characters that a name
// cannot hold escaped.
//
// The process-shared lock is a robust mutex (PTHREAD_PROCESS_SHARED) in a small
// shared object of its own ("<object name>.mutex"); the first process to open it
// initialises it. A holder that dies leaves the mutex "abandoned": the next
// locker repairs it but the attempt counts as failed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace qvx {

// "/qvx_local_<X>" for "Local\X", "/qvx_<name>" otherwise.
std::string SharedObjectName(std::string_view AName);

// The blocks this process mapped.
class TSharedMemoryBlocks {
public:
  // Opens the block of that name, creating it when missing, with at least
  // ASize bytes (whole pages); an existing larger block keeps its size. The
  // index of its entry. Raises EOSError when the system refuses.
  static int Map(std::string_view AName, std::size_t ASize);
  static std::span<std::byte> Block(int AIndex);
  static int Count();
  // The bytes from AAddress to the end of the mapped block holding it; 0 when
  // no block this process mapped holds it.
  static std::size_t UsableSize(const void* AAddress);
  // Unmaps entry AIndex (nothing when closed already); EListError "List index
  // out of bounds (%d)" outside the table.
  static void Close(int AIndex);
  // Unmaps every block and empties the table.
  static void CloseAll();
  // Removes the named object from the system (its mappings stay valid).
  static void Unlink(std::string_view AName);
};

// A lock that processes share by name.
class TProcessSharedMutex {
public:
  // Opens or creates the lock "<SharedObjectName(AName)>.mutex". Raises
  // EOSError when the system refuses.
  explicit TProcessSharedMutex(std::string_view AName);
  ~TProcessSharedMutex();
  TProcessSharedMutex(const TProcessSharedMutex&) = delete;
  TProcessSharedMutex& operator=(const TProcessSharedMutex&) = delete;

  // True when the calling thread got the lock within the time. False when the
  // time ran out, and also when the last holder died holding it (the lock is
  // repaired for the next attempt).
  bool TryLockFor(int AMilliseconds);
  void Unlock();
  // Removes the named lock from the system (open holders keep using it).
  static void Unlink(std::string_view AName);

private:
  struct TShared;
  TShared* FShared = nullptr;
};

}  // namespace qvx
