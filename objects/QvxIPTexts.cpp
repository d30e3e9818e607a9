#include "objects/QvxIPTexts.h"

#include "core/VarRecUtils.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

void TIPText::SetValue(const std::string& AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (AValue == FValue) return;
  StoreChangedValue([&] { return AValue; }, [&] { FValue = AValue; });
}

bool TIPText::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(GetValue());
  return true;
}

bool TIPText::LoadValue(const TVarRec& AVarRec) {
  CheckOwnerNotReadOnly();
  if (!AVarRec.IsStringKind()) return false;
  SetValue(AVarRec.VString());
  return true;
}

int TIPText::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  return CompareVarRecValues(ALeftValue, ARightValue, TVarRecKind::vkUnicodeString);
}

bool TIPText::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = dynamic_cast<const TIPText*>(AOther);
  return other && other->GetValue() == GetValue();
}

void TIPText::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  if (GetIsDerived()) return;
  if (const auto* source = dynamic_cast<const TIPText*>(ASource)) SetValue(source->GetValue());
}

std::string TIPName::GetValue() const { return FOwner ? FOwner->Name() : std::string(); }

void TIPName::SetValue(const std::string& AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (FOwner) FOwner->SetName(AValue);
}

std::string TIPObjectTypeName::GetValue() const {
  return FOwner ? FOwner->ClassType().GetObjectTypeName() : std::string();
}

}  // namespace qvx
