// Walking block files whole, for the tests and the fuzz target of the block-file
// readers: every block, value and string is read, nested blocks too.
#pragma once

#include <cstdint>

#include "runtime/Exceptions.h"
#include "loaders/BlockFile.h"

namespace qvx::test {

inline void WalkBlocks(TBlocksContainer& AContainer) {
  for (std::int32_t i = 0; i < AContainer.Count(); ++i) {
    TVirtualBlock* block = AContainer.Get(i);
    if (auto* container = dynamic_cast<TContainerBlock*>(block)) {
      WalkBlocks(container->Blocks());
    } else if (auto* data = dynamic_cast<TDataBlock*>(block)) {
      for (std::int32_t k = 0; k < data->Count(); ++k) data->GetAccurateStringValue(k);
    }
    if (auto* bytes = dynamic_cast<TByteBlock*>(block); bytes && bytes->Count() > 0) {
      try {
        bytes->GetStringFromValues(0);
      } catch (const Exception&) {  // values that hold no strings
      }
    }
  }
}

// Whether two containers hold equal blocks in the same order.
inline bool SameBlocks(TBlocksContainer& A, TBlocksContainer& B) {
  if (A.Count() != B.Count()) return false;
  for (std::int32_t i = 0; i < A.Count(); ++i)
    if (!A.Get(i)->Equals(*B.Get(i))) return false;
  return true;
}

}  // namespace qvx::test
