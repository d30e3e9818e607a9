// The zlib streams of storage BLOBs and compressed block-file bodies: inflated
// into growing memory (bounded) and into a buffer of a claimed size (the first
// two bytes), as the two readers do; a stream that inflates must compress and
// inflate back to the same bytes.
#include <cstring>
#include <vector>

#include "core/Zlib.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

class TVectorTarget : public qvx::TInflateTarget {
public:
  void Reserve(std::size_t ACapacity) override {
    if (ACapacity > Bytes.size()) Bytes.resize(ACapacity);
  }
  std::uint8_t* Data() override { return Bytes.data(); }
  std::size_t Capacity() const override { return Bytes.size(); }
  std::vector<std::uint8_t> Bytes;
};

}  // namespace

QVX_FUZZ_TARGET(ZlibStream, AData, ASize) {
  using namespace qvx;
  constexpr std::size_t kLimit = std::size_t{1} << 22;
  TVectorTarget grown;
  const TInflateResult result = ZlibInflate(AData, ASize, grown, kLimit);
  if (result.Size > kLimit || (result.Ok() && result.Size > grown.Bytes.size())) __builtin_trap();
  if (result.Ok()) {
    const std::vector<std::uint8_t> packed = ZlibCompress(grown.Bytes.data(), result.Size, 1);
    std::vector<std::uint8_t> back(result.Size);
    if (!ZlibInflateExact(packed.data(), packed.size(), back.data(), back.size()).Ok()) __builtin_trap();
    if (result.Size > 0 && std::memcmp(back.data(), grown.Bytes.data(), result.Size) != 0) __builtin_trap();
  }
  if (ASize >= 2) {
    std::vector<std::uint8_t> exact(static_cast<std::size_t>(AData[0]) << 8 | AData[1]);
    const TInflateResult claimed = ZlibInflateExact(AData + 2, ASize - 2, exact.data(), exact.size());
    if (claimed.Ok() && claimed.Size != exact.size()) __builtin_trap();
    (void)claimed.Reason();
  }
  return 0;
}
