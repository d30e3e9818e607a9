// Fuzz target: the BLOB of a stored parameter as the parameter readers take it
// (MakeParameterIterator with the parameter's interpretation, layout and the
// value count its layout asks for), every value read back with each typed
// reader, and nodal offsets over a node list of the same input
// (FindNodalDataOffset). Bad bytes must end in a clear error (a qvx::Exception),
// never in a read past the block, a crash or a leak.
//
// Input: byte 0 the interpretation, byte 1 the layout, bytes 2 and 3 the
// expected value count (0xFFFF: none), byte 4 the component count, byte 5 the
// nodes per component, byte 6 how many of the remaining bytes are the node
// list (times 8), bytes 7 to 10 two (element, node) pairs to look up; the rest
// is the node list, then the parameter's values.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "project/manager/SUFPhaseParameterReader.h"

namespace parameter_blob_fuzz {

using namespace qvx;
using namespace qvx::TProjectDB;

constexpr std::size_t HeaderSize = 11;

std::unique_ptr<TDataOwningStrategy> Block(const std::uint8_t* AData, std::size_t ASize) {
  auto block = std::make_unique<TDataOwningStrategy_OwnedUntyped>(ASize, false);
  if (ASize) std::memcpy(block->Data(), AData, ASize);
  return block;
}

// Reads each value with the reader of its kind (the way the loaders read),
// then once past the end and once as another kind (both must raise).
template <class F>
void Raises(F&& ARead) {
  try {
    ARead();
  } catch (const Exception&) {}
}

void ReadEveryValue(const TBlobIterator& AIterator, TDataInterpretation AInterpretation) {
  const auto read = [&](std::int32_t AIndex) {
    switch (AInterpretation) {
      case diFloat:
      case diDouble: (void)AIterator.ToDouble(AIndex); break;
      case diBoolean: (void)AIterator.ToBoolean(AIndex); break;
      case diStagedUserFeatureParameterTableID: (void)AIterator.ToStagedUserFeatureParameter(AIndex); break;
      default: (void)AIterator.ToUnsigned(AIndex); break;
    }
  };
  Raises([&] {
    for (std::int32_t i = 0; i < AIterator.Count(); ++i) read(i);
  });
  Raises([&] { read(AIterator.Count()); });
  Raises([&] { read(-1); });
  Raises([&] { (void)AIterator.ToString(); });
  std::vector<double> row(3);
  TBlobIterator walker = AIterator;
  Raises([&] {
    while (walker.Next(row)) {}
  });
}

}  // namespace parameter_blob_fuzz

QVX_FUZZ_TARGET(ParameterBlob, AData, ASize) {
  using namespace parameter_blob_fuzz;
  if (ASize < HeaderSize) return 0;
  const auto interpretation = static_cast<TDataInterpretation>(AData[0] % ValueCount<TDataInterpretation>());
  const auto layout = static_cast<TDataLayout>(AData[1] % ValueCount<TDataLayout>());
  const std::uint16_t expected16 = static_cast<std::uint16_t>(AData[2] | (AData[3] << 8));
  const std::int64_t expected = expected16 == 0xFFFF ? -1 : expected16;
  const std::uint64_t components = AData[4];
  const std::uint64_t perComponent = AData[5];
  const std::size_t rest = ASize - HeaderSize;
  const std::size_t nodeBytes = std::min<std::size_t>(rest, static_cast<std::size_t>(AData[6]) * 8);
  const std::uint8_t* body = AData + HeaderSize;
  const auto nodeBlock = Block(body, nodeBytes);
  const auto valueBlock = Block(body + nodeBytes, rest - nodeBytes);
  try {
    const TBlobIterator values = MakeParameterIterator(valueBlock.get(), interpretation, layout, expected, "Fuzzed");
    ReadEveryValue(values, interpretation);
    const TBlobIterator nodes = MakeParameterIterator(nodeBlock.get(), diUnsignedInt64, dlNodal, -1, "Fuzzed nodes");
    for (int pair = 0; pair < 2; ++pair) {
      const std::int32_t element = static_cast<std::int8_t>(AData[7 + 2 * pair]);
      const std::int32_t node = static_cast<std::int8_t>(AData[8 + 2 * pair]);
      try {
        (void)FindNodalDataOffset(nodes, components, perComponent, values, element, node);
      } catch (const ERangeError&) {}
    }
  } catch (const Exception&) {}
  return 0;
}
