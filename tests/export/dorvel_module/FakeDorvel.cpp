// A stand-in writer library with the 20 entry points, for the binding's tests:
// it records what it was handed and fails on request (fakeDorvelFailCreatePiece:
// 1 with a message, 2 with an empty message, 3 with a failing error query).
// It counts the threads that called its writing entry points.
// Built without setPieceNrCells (FAKE_DORVEL_WITHOUT_NR_CELLS) it is a library
// that lacks an entry point.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "features/export/DorvelDefinitions.h"

namespace {
int FailMode = 0;
std::string LastError;
std::string LastName;
std::string LastFilename;
// Starts as a non-null pointer, and the size as 99, so that a write that hands over null and 0 can
// be told from no write at all.
const void* LastFieldData = reinterpret_cast<const void*>(1);
std::uint64_t LastFieldDataSize = 99;
// Each handle given out is the address of this one integer: not null, but the same for arrays,
// pieces and items. The delete functions therefore have nothing to free.
int Dummy = 0;
std::mutex WritersLock;
// A set, so a thread that writes several times counts once: two threads with three writes each
// give 2 here and 6 in Writes. An id may be reused once its thread has ended.
std::set<std::thread::id> Writers;
std::uint64_t Writes = 0;

void CountWrite() {
  const std::lock_guard lock(WritersLock);
  Writers.insert(std::this_thread::get_id());
  ++Writes;
}

// The library's own array type, so that each entry point has exactly the type the loader calls it by.
using TRaw = qvx::TNativeRawArray;
}  // namespace

extern "C" {
// C linkage keeps the plain name for a lookup by name, and the visibility attribute exports it
// even from a build that hides symbols. The mode holds until the next call.
__attribute__((visibility("default"))) void fakeDorvelFailCreatePiece(int AMode) { FailMode = AMode; }
// The pointer goes into the recorded string, so it is valid only until the next array is created.
__attribute__((visibility("default"))) const char* fakeDorvelLastName() { return LastName.c_str(); }
__attribute__((visibility("default"))) const char* fakeDorvelLastFilename() { return LastFilename.c_str(); }
__attribute__((visibility("default"))) const void* fakeDorvelLastFieldData() { return LastFieldData; }
__attribute__((visibility("default"))) std::uint64_t fakeDorvelLastFieldDataSize() { return LastFieldDataSize; }

__attribute__((visibility("default"))) std::uint64_t fakeDorvelWriteCount() {
  const std::lock_guard lock(WritersLock);
  return Writes;
}
__attribute__((visibility("default"))) std::uint64_t fakeDorvelWritingThreadCount() {
  const std::lock_guard lock(WritersLock);
  return Writers.size();
}

// Judged by the text alone: after a failure in mode 2 or 3 the message is empty, so this answers 0
// although createPiece has failed.
__attribute__((visibility("default"))) std::uint8_t hasErrorOccurred() { return LastError.empty() ? 0 : 1; }
__attribute__((visibility("default"))) std::uint8_t getLastErrorMessage(const char** AMessage) {
  // In this mode the caller's pointer is left untouched, so it must not be read after the 0.
  if (FailMode == 3) return 0;
  *AMessage = LastError.c_str();
  return 1;
}
// The three ways to create an array share one signature. Only the name is recorded; type, data and
// size are ignored.
#define FAKE_CREATE(name)                                                                                 \
  __attribute__((visibility("default"))) std::uint8_t name(std::uint8_t, const void*, std::uint64_t,      \
                                                           const char* AName, std::uint8_t, std::uint8_t, \
                                                           std::int32_t, void** AOut) {                   \
    LastName = AName;                                                                                     \
    *AOut = &Dummy;                                                                                       \
    return 1;                                                                                             \
  }
FAKE_CREATE(createTextDataArray)
FAKE_CREATE(createAppendedDataArray)
FAKE_CREATE(createAppendedDataArrayWithCopy)
__attribute__((visibility("default"))) std::uint8_t deleteDataArray(void*) { return 1; }
// On failure the output handle is not set, and the message is stored before returning, for the
// error query that follows.
__attribute__((visibility("default"))) std::uint8_t createPiece(void** AOut) {
  if (FailMode != 0) {
    LastError = FailMode == 1 ? "piece refused" : "";
    return 0;
  }
  *AOut = &Dummy;
  return 1;
}
__attribute__((visibility("default"))) std::uint8_t deletePiece(void*) { return 1; }
__attribute__((visibility("default"))) std::uint8_t setPieceNrPoints(void*, std::uint64_t) { return 1; }
#ifndef FAKE_DORVEL_WITHOUT_NR_CELLS
__attribute__((visibility("default"))) std::uint8_t setPieceNrCells(void*, std::uint64_t) { return 1; }
#endif
// The setters accept whatever handles they get and keep nothing, so they cannot fail.
#define FAKE_SET(name) \
  __attribute__((visibility("default"))) std::uint8_t name(void*, void*) { return 1; }
FAKE_SET(setPiecePointDataArray)
FAKE_SET(setPieceCellsConnectivityDataArray)
FAKE_SET(setPieceCellsOffsetDataArray)
FAKE_SET(setPieceCellsTypesDataArray)
FAKE_SET(addPiecePointResultDataArray)
FAKE_SET(addPieceCellResultDataArray)
__attribute__((visibility("default"))) std::uint8_t writeVtuFile(const TRaw* AFieldData, const TRaw*, std::uint8_t,
                                                                 const char* AFilename) {
  CountWrite();
  // The field data array itself must not be null, as it is read here, though its data pointer may
  // be.
  LastFieldData = AFieldData->Data;
  LastFieldDataSize = AFieldData->Size;
  // Copied into a string, because the caller's text need not outlive the call.
  LastFilename = AFilename;
  return 1;
}
__attribute__((visibility("default"))) std::uint8_t createPvdItem(float, std::int32_t, const char* AFilename,
                                                                  void** AOut) {
  // Shares its record with writeVtuFile, so the last file name is that of whichever was called
  // later.
  LastFilename = AFilename;
  *AOut = &Dummy;
  return 1;
}
__attribute__((visibility("default"))) std::uint8_t deletePvdItem(void*) { return 1; }
// Counts as a write but records no file name, so the name of the last item or vtu file stays
// readable.
__attribute__((visibility("default"))) std::uint8_t writePvdFile(const TRaw*, std::uint8_t, const char*) {
  CountWrite();
  return 1;
}
}
