/*
 * Holds one selection of contour type and state index, and funnels every write of that pair
 * through Store. Store returns early when the pair is unchanged, writes the fields directly when
 * silent, and otherwise hands the write to StoreChangedValue.
 */
#include "visualization/scene/ResultTypeValue.h"

#include "runtime/VarRec.h"

namespace qvx {

void TIPResultTypeValue::Store(TContourType AContourType, std::int32_t AStateIndex, bool ANotify) {
  // Runs before the equality test, so a notifying write checks the owner even when nothing would
  // change.
  if (ANotify) CheckOwnerNotReadOnly();
  FInitialized = true;
  if (AContourType == FContourType && AStateIndex == FStateIndex) return;
  if (!ANotify) {
    FContourType = AContourType;
    FStateIndex = AStateIndex;
    return;
  }
  StoreChangedValue([&] { return std::string(ContourTypeIdentifiers()[AContourType]); },
                    [&] {
                      FContourType = AContourType;
                      FStateIndex = AStateIndex;
                    });
}

void TIPResultTypeValue::SetContourType(TContourType AContourType) { Store(AContourType, 0, true); }

void TIPResultTypeValue::SetContourTypeSilently(TContourType AContourType) { Store(AContourType, 0, false); }

// An index left under another contour type reads as 0, which also keeps it out of HasSameValueAs.
std::int32_t TIPResultTypeValue::StateIndex() const {
  return FContourType == TContourType::ctStateParameter ? FStateIndex : 0;
}

void TIPResultTypeValue::SetStateIndex(std::int32_t AStateIndex) {
  Store(TContourType::ctStateParameter, AStateIndex, true);
}

bool TIPResultTypeValue::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(GetName());
  return true;
}

bool TIPResultTypeValue::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = dynamic_cast<const TIPResultTypeValue*>(AOther);
  return other && other->FContourType == FContourType && other->StateIndex() == StateIndex() &&
         other->FStructureType == FStructureType;
}

void TIPResultTypeValue::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  const auto* source = dynamic_cast<const TIPResultTypeValue*>(ASource);
  if (!source) return;
  // Set before Store, so an owner told of the change already reads the new structure type.
  FStructureType = source->FStructureType;
  Store(source->FContourType, source->FStateIndex, true);
}

}  // namespace qvx
