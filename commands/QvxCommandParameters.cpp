#include "commands/QvxCommandParameters.h"

#include <cstdint>

#include "core/NumberFormat.h"
#include "core/VarRecUtils.h"
#include "runtime/Format.h"

namespace qvx {

TVarRec TComParBoolean::AsVarRec() const { return VarRecFromBoolean(FValue); }

std::string TComParNumber::AsText() const { return FloatToStrInvariant(FValue); }

TVarRec TComParNumber::AsVarRec() const { return VarRecFromDouble(FValue); }

std::string TComParInteger::AsText() const { return IntToStr(FValueInt); }

TVarRec TComParInteger::AsVarRec() const { return VarRecFromInteger(FValueInt); }

TVarRec TComParText::AsVarRec() const { return VarRecFromString(FValue); }

std::string TComParObject::AsText() const {
  if (!FValue) return "nil @ 0";
  return Format("%s @ %d", {FValue->ClassName(), static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(FValue))});
}

TVarRec TComParObject::AsVarRec() const { return VarRecFromObject(FValue); }

const TQvxObjectClass* ClassOfReferencedObject(const TCommandParameter* AValue) {
  const TComParObject* value = AsObjectValue(AValue);
  const TQvxObject* object = value ? value->QvxObject() : nullptr;
  return object ? &object->ClassType() : nullptr;
}

// ---------------------------------------------------------------------------

std::string TComParObjectOfClass::GetRequiredClassName(const TComParObjectOfClassClass& Self) {
  const TQvxObjectClass* required = Self.GetRequiredClass();
  return required ? required->ClassName() : std::string();
}

std::string TComParObjectOfClass::GetObjectTypeName(const TComParObjectOfClassClass& Self) {
  std::string name = Self.GetRequiredClassName();
  if (Self.AcceptsDescendants()) name += "*";
  return name;
}

bool TComParObjectOfClass::Matches(const TComParObjectOfClassClass& Self, const TCommandParameterList* AParameters,
                                   int& APosition) {
  if (!AParameters || APosition < 0 || APosition >= AParameters->Count()) return false;
  if (!Self.Matches(AParameters->GetItem(APosition))) return false;
  ++APosition;
  return true;
}

bool TComParObjectOfClass::Matches(const TComParObjectOfClassClass& Self, const TCommandParameter* AValue) {
  const TComParObject* value = AsObjectValue(AValue);
  if (!value) return false;
  if (!value->Value()) return true;
  return Self.CanContainObjectOfClass(ClassOfReferencedObject(value));
}

bool TComParObjectOfClass::CanContainObjectOfClass(const TComParObjectOfClassClass& Self,
                                                   const TQvxObjectClass* AClass) {
  const TQvxObjectClass* required = Self.GetRequiredClass();
  if (!required || !AClass) return false;
  return Self.AcceptsDescendants() ? AClass->InheritsFrom(required) : AClass == required;
}

// ---------------------------------------------------------------------------

void TComParSetOfParameters_Input::ConvertToList(TCommandParameterList& ATarget) const {
  for (int i = 0; i < FParameters->Count(); ++i) ATarget.Add(FParameters->GetItem(i), false);
}

std::string TComParSetOfParameters_Input::AsText() const {
  std::string text;
  for (int i = 0; i < FParameters->Count(); ++i) {
    if (i > 0) text += ", ";
    if (const TCommandParameter* item = FParameters->GetItem(i)) text += item->AsText();
  }
  return text;
}

TVarRec TComParSetOfParameters_Input::AsVarRec() const { return VarRecFromObject(FParameters.get()); }

}  // namespace qvx
