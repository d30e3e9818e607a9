#include "project/IOCommunicationData.h"

#include <unistd.h>

#include <chrono>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "platform/os/SharedMemory.h"
#include "project/CSJSON.h"
#include "project/QASContentData.h"

namespace qvx {

namespace io_communication_data_detail {

constexpr std::size_t kHeaderSize = 5;
constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';

[[noreturn]] void RaiseNotShared() { throw Exception("Pointer does not refer to shared memory."); }

// Unlocks on the way out.
class THeld {
public:
  explicit THeld(TRecordLock& ALock) : FLock(ALock) {}
  ~THeld() { FLock.Unlock(); }
  THeld(const THeld&) = delete;
  THeld& operator=(const THeld&) = delete;

private:
  TRecordLock& FLock;
};

std::uint32_t ReadPID(std::span<const std::byte> ABlock) {
  if (ABlock.empty()) RaiseNotShared();
  if (ABlock.size() < kHeaderSize) throw Exception("The shared block is too small for a record");
  return static_cast<std::uint32_t>(ABlock[1]) | static_cast<std::uint32_t>(ABlock[2]) << 8 |
         static_cast<std::uint32_t>(ABlock[3]) << 16 | static_cast<std::uint32_t>(ABlock[4]) << 24;
}

std::unique_ptr<TQASContentData> ParsePayload(const std::string& APayload, TCDObject*& AObject) {
  std::unique_ptr<TQASContentData> content = TCSJSON::StaticClassType().CreateContentDataFromString(APayload);
  AObject = dynamic_cast<TCDObject*>(content.get());
  if (!AObject) throw Exception("The record of the shared block is no JSON object");
  return content;
}

std::span<std::byte> BlockAt(void* APointer) {
  return {static_cast<std::byte*>(APointer), APointer ? TSharedMemoryBlocks::UsableSize(APointer) : 0};
}

std::span<const std::byte> BlockAt(const void* APointer) {
  return {static_cast<const std::byte*>(APointer), APointer ? TSharedMemoryBlocks::UsableSize(APointer) : 0};
}

}  // namespace io_communication_data_detail

using namespace io_communication_data_detail;

// ---------------------------------------------------------------------------
// The named lock

TLocalMutex::TLocalMutex(const std::string& AName)
    : FMutex(std::make_unique<TProcessSharedMutex>("Local\\" + AName)), FName(AName) {}

TLocalMutex::~TLocalMutex() {
  std::lock_guard guard(FMonitor);
  if (FDepth > 0 && FOwner == std::this_thread::get_id()) FMutex->Unlock();
}

int TLocalMutex::Depth() const {
  std::lock_guard guard(FMonitor);
  return FDepth;
}

bool TLocalMutex::Lock() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMilliseconds);
  std::unique_lock guard(FMonitor);
  const std::thread::id self = std::this_thread::get_id();
  if (FDepth > 0 && FOwner == self) {
    ++FDepth;
    return true;
  }
  // Another thread of this process holds it: wait for it like another process.
  if (!FReleased.wait_until(guard, deadline, [&] { return FDepth == 0; })) return false;
  FDepth = 1;
  FOwner = self;
  guard.unlock();
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  const bool locked = FMutex->TryLockFor(static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
  guard.lock();
  if (!locked) {
    FDepth = 0;
    FOwner = {};
    FReleased.notify_one();
  }
  return locked;
}

void TLocalMutex::Unlock() {
  std::lock_guard guard(FMonitor);
  if (FDepth == 0 || FOwner != std::this_thread::get_id()) return;
  if (--FDepth > 0) return;
  FMutex->Unlock();
  FOwner = {};
  FReleased.notify_one();
}

// ---------------------------------------------------------------------------
// The record

TIOCommunicationData::TIOCommunicationData() : FInputPID(static_cast<std::uint32_t>(::getpid())) { Clear(); }

TWriteResult TIOCommunicationData::writeText(const std::string& APayload, std::span<std::byte> ABlock,
                                             TRecordLock& AMutex) {
  const std::u16string text = Utf8ToUtf16(std::to_string(Utf16Length(APayload)) + "\r\n" + APayload);
  if (!AMutex.Lock()) return wrLocked;
  THeld held(AMutex);
  if (ABlock.empty()) RaiseNotShared();
  FLastWrittenSize = static_cast<std::uint32_t>(2 * text.size());
  if (ABlock.size() < std::size_t{FLastWrittenSize} + kHeaderSize) {
    ABlock[0] = static_cast<std::byte>(cdtMoreMemoryNeeded);
    return wrNotEnoughMemory;
  }
  ABlock[0] = static_cast<std::byte>(CommDataType);
  for (int i = 0; i < 4; ++i) ABlock[1 + i] = static_cast<std::byte>(FInputPID >> (8 * i));
  for (std::size_t i = 0; i < text.size(); ++i) {
    ABlock[kHeaderSize + 2 * i] = static_cast<std::byte>(text[i] & 0xFF);
    ABlock[kHeaderSize + 2 * i + 1] = static_cast<std::byte>(text[i] >> 8);
  }
  return wrOK;
}

std::string TIOCommunicationData::readText(std::span<const std::byte> ABlock, TRecordLock& AMutex) {
  if (!AMutex.Lock()) return {};
  THeld held(AMutex);
  FInputPID = ReadPID(ABlock);
  CommDataType = static_cast<TCommDataType>(ABlock[0]);
  const std::size_t count = (ABlock.size() - kHeaderSize) / 2;
  const auto unit = [&](std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned>(ABlock[kHeaderSize + 2 * i]) |
                                 static_cast<unsigned>(ABlock[kHeaderSize + 2 * i + 1]) << 8);
  };
  // The first line holds the payload length.
  std::size_t i = 0;
  std::u16string line;
  while (i < count && unit(i) != kCR && unit(i) != kLF) line += unit(i++);
  const std::int32_t length = StrToInt(Utf16ToUtf8(line));
  if (i < count && unit(i) == kCR) ++i;
  if (i < count && unit(i) == kLF) ++i;
  // The following lines, joined with CR LF, cut to the length.
  std::u16string payload;
  const auto wanted = static_cast<std::size_t>(std::max(length, 0));
  while (payload.size() < wanted && i < count) {
    const char16_t c = unit(i++);
    if (c != kCR && c != kLF) {
      payload += c;
      continue;
    }
    if (c == kCR && i < count && unit(i) == kLF) ++i;
    payload += kCR;
    if (payload.size() < wanted) payload += kLF;
  }
  return Utf16ToUtf8(payload);
}

std::string TIOCommunicationData::RecordText() const {
  TCDObject record;
  record.AddInteger("CallType", CallType);
  record.AddInteger("SelectionMode", static_cast<std::int64_t>(SelectionMode));
  record.AddInteger("InputProductType", InputProductType);
  record.AddInteger("Step", Step);
  record.AddString("ProjectName", ProjectName);
  record.AddString("InputName", InputName);
  TCDArray* camera = record.AddCDArray("CameraValues");
  const auto addPoint = [camera](const TCommPoint& APoint) {
    camera->AddSimpleValue(APoint.X);
    camera->AddSimpleValue(APoint.Y);
    camera->AddSimpleValue(APoint.Z);
  };
  if (CommDataType == cdtWith2DViewport) {
    addPoint(ViewPort2D.TopLeft);
    addPoint(ViewPort2D.BottomRight);
  } else if (CommDataType == cdtWith3DView) {
    addPoint(Camera3D.CameraPos);
    addPoint(Camera3D.LookAtPoint);
    addPoint(Camera3D.ViewUpVector);
    camera->AddSimpleValue(Camera3D.FieldOfView);
  }
  record.AddInteger("InputCompatibilityVersion", InputCompatibilityVersion);
  record.AddInteger("InputCompatibilityUnitSystemVersion", InputCompatibilityUnitSystemVersion);
  record.AddString("Code", Code);
  record.AddInteger("ErrorPos", ErrorPos);
  record.AddString("ErrorMessage", ErrorMessage);
  record.AddString("AdditionalComments", AdditionalComments);
  record.AddBoolean("CommandResult", CommandResult);
  return TCSJSON::StaticClassType().ContentDataToString(&record);
}

void TIOCommunicationData::readRecord(const TCDObject& ARecord) {
  CallType = static_cast<std::int8_t>(ARecord.GetInteger("CallType", CallType));
  const std::int64_t mode = ARecord.GetInteger("SelectionMode", static_cast<std::int64_t>(SelectionMode));
  if (mode < 0 || mode >= static_cast<std::int64_t>(EnumTraits<TIOSelectionMode>::count))
    throw EConvertError(Format("Unexpected selection mode: %d", {mode}));
  SelectionMode = static_cast<TIOSelectionMode>(mode);
  InputProductType = static_cast<std::int8_t>(ARecord.GetInteger("InputProductType", InputProductType));
  Step = static_cast<std::int32_t>(ARecord.GetInteger("Step", Step));
  ProjectName = ARecord.GetString("ProjectName", ProjectName);
  InputName = ARecord.GetString("InputName", InputName);
  const TCDArray* camera = ARecord.GetCDArray("CameraValues");
  const std::size_t needed = CommDataType == cdtWith2DViewport ? 6 : CommDataType == cdtWith3DView ? 10 : 0;
  if (needed > 0) {
    const int count = camera ? camera->Count() : 0;
    if (count < static_cast<int>(needed))
      throw Exception(Format("The record holds %d camera values, %d expected", {count, static_cast<int>(needed)}));
    double values[10] = {};
    for (std::size_t k = 0; k < needed; ++k) {
      const auto* value = dynamic_cast<const TCDSimpleValue*>(camera->GetItem(static_cast<int>(k)));
      if (!value) throw Exception(Format("Camera value %d of the record is no number", {static_cast<int>(k)}));
      values[k] = value->GetDoubleValue();
    }
    if (needed == 6) {
      ViewPort2D = T2DViewPort{{values[0], values[1], values[2]}, {values[3], values[4], values[5]}};
    } else {
      Camera3D = T3DCamera{{values[0], values[1], values[2]},
                           {values[3], values[4], values[5]},
                           {values[6], values[7], values[8]},
                           values[9]};
    }
  }
  InputCompatibilityVersion =
      static_cast<std::int32_t>(ARecord.GetInteger("InputCompatibilityVersion", InputCompatibilityVersion));
  InputCompatibilityUnitSystemVersion =
      ARecord.HasKey("InputCompatibilityUnitSystemVersion")
          ? static_cast<std::int32_t>(ARecord.GetInteger("InputCompatibilityUnitSystemVersion", -1))
          : -1;
  Code = ARecord.GetString("Code", Code);
  ErrorPos = static_cast<std::int32_t>(ARecord.GetInteger("ErrorPos", ErrorPos));
  ErrorMessage = ARecord.GetString("ErrorMessage", ErrorMessage);
  AdditionalComments = ARecord.GetString("AdditionalComments", AdditionalComments);
  CommandResult = ARecord.GetBoolean("CommandResult", CommandResult);
}

TWriteResult TIOCommunicationData::WriteToBlock(std::span<std::byte> ABlock, TRecordLock& AMutex) {
  return writeText(RecordText(), ABlock, AMutex);
}

bool TIOCommunicationData::ReadFromBlock(std::span<const std::byte> ABlock, TRecordLock& AMutex) {
  const std::string payload = readText(ABlock, AMutex);
  if (payload.empty()) return false;
  TCDObject* record = nullptr;
  const std::unique_ptr<TQASContentData> content = ParsePayload(payload, record);
  readRecord(*record);
  return true;
}

TWriteResult TIOCommunicationData::WritePortToBlock(std::uint16_t APort, std::span<std::byte> ABlock,
                                                    TRecordLock& AMutex) {
  TCDObject payload;
  payload.AddInteger("Port", APort);
  return writeText(TCSJSON::StaticClassType().ContentDataToString(&payload), ABlock, AMutex);
}

std::uint16_t TIOCommunicationData::ReadPortFromBlock(std::span<const std::byte> ABlock, TRecordLock& AMutex) {
  const std::string payload = readText(ABlock, AMutex);
  if (payload.empty()) return 0;
  TCDObject* record = nullptr;
  const std::unique_ptr<TQASContentData> content = ParsePayload(payload, record);
  return static_cast<std::uint16_t>(record->GetInteger("Port", 0));
}

TWriteResult TIOCommunicationData::WriteInputNameToBlock(const std::string& AInputName, std::span<std::byte> ABlock,
                                                         TRecordLock& AMutex) {
  TCDObject payload;
  payload.AddString("InputName", AInputName);
  return writeText(TCSJSON::StaticClassType().ContentDataToString(&payload), ABlock, AMutex);
}

std::string TIOCommunicationData::ReadInputNameFromBlock(std::span<const std::byte> ABlock, TRecordLock& AMutex) {
  const std::string payload = readText(ABlock, AMutex);
  if (payload.empty()) return {};
  TCDObject* record = nullptr;
  const std::unique_ptr<TQASContentData> content = ParsePayload(payload, record);
  return record->GetString("InputName", "");
}

std::uint32_t TIOCommunicationData::ReadInputPID(std::span<const std::byte> ABlock) { return ReadPID(ABlock); }

TWriteResult TIOCommunicationData::WriteToPointer(void* APointer, TRecordLock& AMutex) {
  return WriteToBlock(BlockAt(APointer), AMutex);
}
bool TIOCommunicationData::ReadFromPointer(const void* APointer, TRecordLock& AMutex) {
  return ReadFromBlock(BlockAt(APointer), AMutex);
}
TWriteResult TIOCommunicationData::WritePort(std::uint16_t APort, void* APointer, TRecordLock& AMutex) {
  return WritePortToBlock(APort, BlockAt(APointer), AMutex);
}
std::uint16_t TIOCommunicationData::ReadPort(const void* APointer, TRecordLock& AMutex) {
  return ReadPortFromBlock(BlockAt(APointer), AMutex);
}
TWriteResult TIOCommunicationData::WriteInputName(const std::string& AInputName, void* APointer, TRecordLock& AMutex) {
  return WriteInputNameToBlock(AInputName, BlockAt(APointer), AMutex);
}
std::string TIOCommunicationData::ReadInputName(const void* APointer, TRecordLock& AMutex) {
  return ReadInputNameFromBlock(BlockAt(APointer), AMutex);
}
std::uint32_t TIOCommunicationData::ReadInputPID(const void* APointer) { return ReadPID(BlockAt(APointer)); }

}  // namespace qvx
