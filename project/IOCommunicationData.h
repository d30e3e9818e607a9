// The record exchanged with the suite's input program through a block of
// shared memory: which project and step to show, how results are requested,
// the 2D view port or 3D camera to start from, the versions for the
// compatibility check, a command with its outcome, the scripting server's port.
//
// Block layout (little-endian): byte 0 the record type, bytes 1 to 4 the
// writer's process id, then UTF-16LE text without terminator: the payload
// length L (UTF-16 units) in decimal digits, CR LF, and L characters of JSON.
// Bytes after the payload are left as they were and ignored by readers. Both
// sides hold the lock "Local\" + name while they read or write.
//
// The record logic works on a span of bytes (the block as this process maps
// it); the forms with a bare address look the block up among the blocks this
// process mapped (SharedMemory.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TProcessSharedMutex;
class TCDObject;

struct TCommPoint {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  bool operator==(const TCommPoint&) const = default;
};

struct T2DViewPort {
  TCommPoint TopLeft;
  TCommPoint BottomRight;
  bool operator==(const T2DViewPort&) const = default;
};

struct T3DCamera {
  TCommPoint CameraPos;
  TCommPoint LookAtPoint;
  TCommPoint ViewUpVector;
  double FieldOfView = 0.0;
  bool operator==(const T3DCamera&) const = default;
};

#define QVX_COMM_DATA_TYPE(X) \
  X(cdtDoNothing)             \
  X(cdtBare) X(cdtWith2DViewport) X(cdtWith3DView) X(cdtReadCommand) X(cdtMoreMemoryNeeded) X(cdtGetPort)
QVX_ENUM(TCommDataType, std::uint8_t, QVX_COMM_DATA_TYPE)
#undef QVX_COMM_DATA_TYPE
using enum TCommDataType;

#define QVX_WRITE_RESULT(X) X(wrOK) X(wrLocked) X(wrNotEnoughMemory)
QVX_ENUM(TWriteResult, std::uint8_t, QVX_WRITE_RESULT)
#undef QVX_WRITE_RESULT
using enum TWriteResult;

#define QVX_IO_SELECTION_MODE(X) X(iosmNone) X(iosmPreCalc) X(iosmPostCalc) X(iosmPostCalcStructures)
QVX_ENUM(TIOSelectionMode, std::uint8_t, QVX_IO_SELECTION_MODE)
#undef QVX_IO_SELECTION_MODE
using enum TIOSelectionMode;

// The lock around every access to a block.
class TRecordLock {
public:
  virtual ~TRecordLock() = default;
  virtual bool Lock() = 0;
  virtual void Unlock() = 0;
};

// The named lock "Local\" + name, shared with the other process. Lock waits at
// most 2000 ms. The thread that holds it may take it again (nested calls count
// down in Unlock); another thread of this process waits like another process.
class TLocalMutex : public TRecordLock {
public:
  static constexpr int kTimeoutMilliseconds = 2000;

  explicit TLocalMutex(const std::string& AName);
  ~TLocalMutex() override;
  TLocalMutex(const TLocalMutex&) = delete;
  TLocalMutex& operator=(const TLocalMutex&) = delete;

  const std::string& Name() const { return FName; }
  int Depth() const;
  // True when the calling thread holds the lock now; false after the time-out
  // (also when the last holder died holding it).
  bool Lock() override;
  // Ends one Lock of the holding thread; the last releases the named lock. A
  // thread that does not hold it changes nothing.
  void Unlock() override;

private:
  std::unique_ptr<TProcessSharedMutex> FMutex;
  std::string FName;
  mutable std::mutex FMonitor;
  std::condition_variable FReleased;
  std::int32_t FDepth = 0;
  std::thread::id FOwner;
};

class TIOCommunicationData : public TObject {
public:
  // Type cdtBare; the process id is this process's.
  TIOCommunicationData();
  std::string ClassName() const override { return "TIOCommunicationData"; }

  void Clear() { CommDataType = cdtBare; }

  // Writes the full record. wrLocked without touching the block when the lock
  // is not had in time; wrNotEnoughMemory, with byte 0 set to
  // cdtMoreMemoryNeeded and the rest unchanged, when the text does not fit
  // (LastWrittenSize tells the bytes it needs, plus 5 for the header).
  // Exception "Pointer does not refer to shared memory." for an empty block.
  TWriteResult WriteToBlock(std::span<std::byte> ABlock, TRecordLock& AMutex);
  // Fills the record; false when nothing was read (the lock not had, or an
  // empty payload). Bad content raises and leaves the record partly filled:
  // a length line that is no number (EConvertError), a payload that is no
  // JSON object, a missing key ("Key named %s is not present in object %s."
  // — InputCompatibilityUnitSystemVersion may be missing: -1), too few camera
  // values for the record's type.
  bool ReadFromBlock(std::span<const std::byte> ABlock, TRecordLock& AMutex);
  TWriteResult WritePortToBlock(std::uint16_t APort, std::span<std::byte> ABlock, TRecordLock& AMutex);
  // 0 when nothing was read; a payload without "Port" raises the missing-key error.
  std::uint16_t ReadPortFromBlock(std::span<const std::byte> ABlock, TRecordLock& AMutex);
  TWriteResult WriteInputNameToBlock(const std::string& AInputName, std::span<std::byte> ABlock, TRecordLock& AMutex);
  std::string ReadInputNameFromBlock(std::span<const std::byte> ABlock, TRecordLock& AMutex);
  // Bytes 1 to 4, without the lock.
  static std::uint32_t ReadInputPID(std::span<const std::byte> ABlock);

  // The same at an address inside a block this process mapped (the rest of
  // that block); an address outside them raises "Pointer does not refer to
  // shared memory.".
  TWriteResult WriteToPointer(void* APointer, TRecordLock& AMutex);
  bool ReadFromPointer(const void* APointer, TRecordLock& AMutex);
  TWriteResult WritePort(std::uint16_t APort, void* APointer, TRecordLock& AMutex);
  std::uint16_t ReadPort(const void* APointer, TRecordLock& AMutex);
  TWriteResult WriteInputName(const std::string& AInputName, void* APointer, TRecordLock& AMutex);
  std::string ReadInputName(const void* APointer, TRecordLock& AMutex);
  static std::uint32_t ReadInputPID(const void* APointer);

  bool Has2DViewPort() const { return CommDataType == cdtWith2DViewport; }
  bool Has3DCamera() const { return CommDataType == cdtWith3DView; }

  // The full record's JSON text, as written.
  std::string RecordText() const;

  TCommDataType CommDataType = cdtBare;
  std::int8_t CallType = 0;
  TIOSelectionMode SelectionMode = iosmNone;
  std::int32_t Step = 0;
  std::int32_t InputCompatibilityVersion = 0;
  std::int32_t InputCompatibilityUnitSystemVersion = -1;
  std::int8_t InputProductType = 0;
  std::string ProjectName;
  std::string InputName;
  T2DViewPort ViewPort2D;
  T3DCamera Camera3D;
  std::string Code;
  std::int32_t ErrorPos = 0;
  std::string ErrorMessage;
  std::string AdditionalComments;
  bool CommandResult = false;

  std::uint32_t InputPID() const { return FInputPID; }
  std::uint32_t LastWrittenSize() const { return FLastWrittenSize; }

private:
  TWriteResult writeText(const std::string& APayload, std::span<std::byte> ABlock, TRecordLock& AMutex);
  // The payload (empty when the lock was not had).
  std::string readText(std::span<const std::byte> ABlock, TRecordLock& AMutex);
  void readRecord(const TCDObject& ARecord);

  std::uint32_t FInputPID = 0;
  std::uint32_t FLastWrittenSize = 0;
};

}  // namespace qvx
