// The block of the shared-memory link that the input program fills, as
// arbitrary bytes, read by the record's readers: whatever the bytes, a read fills
// the record, answers nothing, or raises one of the program's exceptions; it never
// crashes, hangs or reads outside the block.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "project/IOCommunicationData.h"

namespace shared_memory_link_fuzz {
// The block's lock is the other side's business here: always had.
struct TFreeLock : qvx::TRecordLock {
  bool Lock() override { return true; }
  void Unlock() override {}
};

template <class F>
void Read(F&& AReader) {
  try {
    qvx::TIOCommunicationData record;
    AReader(record);
  } catch (const qvx::Exception&) {}
}
}  // namespace shared_memory_link_fuzz

QVX_FUZZ_TARGET(SharedMemoryLink, AData, ASize) {
  using namespace qvx;
  using shared_memory_link_fuzz::Read;
  // A copy, so that the readers meet exactly ASize bytes.
  const std::vector<std::byte> block(reinterpret_cast<const std::byte*>(AData),
                                     reinterpret_cast<const std::byte*>(AData) + ASize);
  shared_memory_link_fuzz::TFreeLock lock;
  Read([&](TIOCommunicationData& r) { r.ReadFromBlock(block, lock); });
  Read([&](TIOCommunicationData& r) { r.ReadPortFromBlock(block, lock); });
  Read([&](TIOCommunicationData& r) { r.ReadInputNameFromBlock(block, lock); });
  Read([&](TIOCommunicationData&) { TIOCommunicationData::ReadInputPID(std::span<const std::byte>(block)); });
  return 0;
}
