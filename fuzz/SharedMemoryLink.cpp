// Feeds arbitrary bytes, as the block of the shared-memory link that another
// process fills, to the record's readers: whatever the bytes, a read fills the
// record, answers nothing, or raises one of the program's exceptions; it never
// crashes, hangs or reads outside the block.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "project/IOCommunicationData.h"

namespace shared_memory_link_fuzz {
// The block's lock is the other side's business here: always had.
struct TFreeLock : qvx::TRecordLock {
  bool Lock() override { return true; }
  void Unlock() override {}
};
}  // namespace shared_memory_link_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy, so that the readers meet exactly `size` bytes.
  const std::vector<std::byte> block(reinterpret_cast<const std::byte*>(data),
                                     reinterpret_cast<const std::byte*>(data) + size);
  shared_memory_link_fuzz::TFreeLock lock;
  const auto read = [&](auto&& AReader) {
    try {
      qvx::TIOCommunicationData record;
      AReader(record);
    } catch (const std::exception&) {
    }
  };
  read([&](qvx::TIOCommunicationData& r) { r.ReadFromBlock(block, lock); });
  read([&](qvx::TIOCommunicationData& r) { r.ReadPortFromBlock(block, lock); });
  read([&](qvx::TIOCommunicationData& r) { r.ReadInputNameFromBlock(block, lock); });
  read([&](qvx::TIOCommunicationData&) { qvx::TIOCommunicationData::ReadInputPID(std::span<const std::byte>(block)); });
  return 0;
}
