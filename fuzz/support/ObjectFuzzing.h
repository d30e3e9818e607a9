// What the fuzz targets whose readers make model objects share.
#pragma once

#include <cstdint>

#include "core/UniqueID.h"

namespace qvx::fuzz {

// Model objects register under their identifiers in the process's register,
// which allocates a block of buckets the first time an identifier falls into
// it and keeps the block for the rest of the run. Every new object takes the
// next identifier of its thread, so until every block exists each input keeps
// a few blocks more than it frees, and libFuzzer then checks the whole heap for
// leaks after every input. Made once at start-up (2^20 buckets, 32 MB), they
// keep an input's allocations and frees balanced, so that the check runs only
// after an input that really keeps memory. Run it inside InitializeOnce.
inline void AllocateIdentifierBlocks() {
  TUniqueIDRegister* identifiers = GlobalUIDRegister();
  TUniqueID id;
  id.Guid.D2 = 0xF022;  // not the empty identifier
  for (std::uint32_t bucket = 0; bucket < TUniqueIDRegister::kBucketCount; ++bucket) {
    id.Guid.D1 = bucket;
    identifiers->Add(identifiers, id);
    identifiers->Delete(id);
  }
}

}  // namespace qvx::fuzz
