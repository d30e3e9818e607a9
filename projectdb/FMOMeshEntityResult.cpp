/*
 * Manages the memory of mesh entity results and the late completion of derived ones. A derived
 * result is pending while its component size is 0; UpdateAfterDerivedCreation ends that for
 * in-memory results by storing a nonzero size.
 */
#include "projectdb/FMOMeshEntityResult.h"

#include "core/HiddenSettings.h"
#include "projectdb/ObjectStoreMemory.h"

namespace qvx {

namespace fmo_mesh_entity_result {

// Never destroyed: results may be freed by static owners at exit.
TFixedSizePool& ResultPool() {
  // Created on first use, with slots sized for this class.
  static TFixedSizePool* const pool = new TFixedSizePool(sizeof(TFMOMeshEntityResult));
  return *pool;
}

}  // namespace fmo_mesh_entity_result

void* TFMOMeshEntityResult::operator new(std::size_t ASize) {
  // A larger derived class does not fit a slot and goes to the global heap.
  if (ASize > fmo_mesh_entity_result::ResultPool().SlotSize()) return ::operator new(ASize);
  return fmo_mesh_entity_result::ResultPool().Allocate();
}

void TFMOMeshEntityResult::operator delete(void* AObject, std::size_t ASize) noexcept {
  // Must mirror the test in operator new, so that a block returns to where it came from.
  if (ASize > fmo_mesh_entity_result::ResultPool().SlotSize()) ::operator delete(AObject);
  else fmo_mesh_entity_result::ResultPool().Free(AObject);
}

bool TFMOMeshEntityResult::UpdateAfterDerivedCreation(std::uint64_t AComponentSize,
                                                      TProjectDB::TDataInterpretation ADataInterpretation) {
  if (FID >= FirstInMemoryDBId) {
    FComponentSize = AComponentSize;
    FDataInterpretation = ADataInterpretation;
    return true;
  }
  return AComponentSize == FComponentSize && ADataInterpretation == FDataInterpretation;
}

bool TFMOMeshEntityResult::IsPendingDerivedResult() const {
  return FCreator == TProjectDB::crDerivedResultsGenerator && FComponentSize == 0 && GetHiddenSetting("ENABLE_NDM");
}

}  // namespace qvx
