#include "projectdb/FacadeManagedDataOwningStrategies.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/Exceptions.h"
#include "platform/os/LargePages.h"

namespace qvx {

TDataOwningStrategy_OwnedUntyped::TDataOwningStrategy_OwnedUntyped(std::uint64_t ASize, bool AInitAsZero)
    : FSize(ASize) {
  if (ASize == 0) return;
  if (ASize >= LargePageBlockThreshold) {
    // A block of its own on huge pages: filling it takes one page fault per
    // 2 MiB, and a fresh mapping is zero already.
    try {
      FData = MapAlignedBlock(ASize, LargePageSize);
    } catch (const std::bad_alloc&) {
      throw EOutOfMemory("Out of memory");
    }
    FMapped = true;
    return;
  }
  FData = AInitAsZero ? std::calloc(ASize, 1) : std::malloc(ASize);
  if (!FData) throw EOutOfMemory("Out of memory");
}

TDataOwningStrategy_OwnedUntyped::~TDataOwningStrategy_OwnedUntyped() {
  if (FMapped) UnmapBlock(FData, FSize);
  else std::free(FData);
  FData = nullptr;
  FSize = 0;
}

std::unique_ptr<TDataOwningStrategy_OwnedUntyped> TDataOwningStrategy_OwnedUntyped::CreateFilled(std::uint64_t ACount,
                                                                                                 char AChar) {
  auto strategy = std::make_unique<TDataOwningStrategy_OwnedUntyped>(ACount, false);
  if (ACount != 0) std::memset(strategy->Data(), static_cast<unsigned char>(AChar), ACount);
  return strategy;
}

TDataOwningStrategy_SimpleReferencer::~TDataOwningStrategy_SimpleReferencer() {
  FData = nullptr;
  FSize = 0;
  if (FOnDestruct) {
    // A release action must not take the program down from a destructor.
    try {
      FOnDestruct();
    } catch (...) {}
  }
}

}  // namespace qvx
