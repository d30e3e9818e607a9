#include "materials/framework/bindings/MaterialXConverterPolicyGroupCollection.h"

#include <utility>
#include <vector>

#include "materials/framework/core/QvxMaterialX.h"
#include "runtime/Format.h"

namespace qvx {

const TMaterialXConverterPolicyGroupCollection& TMaterialXConverterPolicyGroupCollection::StaticClassType() {
  static const TMaterialXConverterPolicyGroupCollection info("TMaterialXConverterPolicyGroupCollection", nullptr);
  return info;
}

void TMaterialXConverterPolicyGroupCollection::DoEnumeratePolicyGroups(const TMaterialXPolicyGroupEnumProc&) const {
  throw EAbstractError("Abstract Error");
}

void TMaterialXConverterPolicyGroupCollection::EnumerateConversionRules(
    const TConversionRuleEnumProc& AEnumProc) const {
  EnumeratePolicyGroups(
      [&AEnumProc](TMaterialXConverterPolicyGroupClass AGroup) { AGroup->EnumerateConversionRules(AEnumProc); });
}

TFeedbackExceptionRule TMaterialXConverterPolicyGroupCollection::GetFeedbackRule(TMX_DataProviderDataType ADataType,
                                                                                 TMX_DataProviderIndex AIndex) const {
  TFeedbackExceptionRule result;
  EnumeratePolicyGroups([&](TMaterialXConverterPolicyGroupClass AGroup) {
    if (!result) result = AGroup->GetFeedbackRule(ADataType, AIndex);
  });
  if (!result)
    result = [](const TMaterialXConverterMaterialBinaryState&, const TMaterialXConverterMaterialBinaryState&) {
      return false;
    };
  return result;
}

TRangeCheckExceptionRule TMaterialXConverterPolicyGroupCollection::GetRangeCheckRule(
    const std::string& APropertyName) const {
  TRangeCheckExceptionRule result;
  EnumeratePolicyGroups([&](TMaterialXConverterPolicyGroupClass AGroup) {
    if (!result) result = AGroup->GetRangeCheckRule(APropertyName);
  });
  if (!result) result = [](TQvxObject*) { return false; };
  return result;
}

// ---------------------------------------------------------------------------

namespace {

using TRegistration = std::pair<TMaterialXConverterPolicyRegistry::TMaterialXConverterPolicyRegistryFunc,
                                TMaterialXConverterPolicyGroupCollectionClass>;

std::vector<TRegistration>& Registrations() {
  static std::vector<TRegistration> registry;
  return registry;
}

[[noreturn]] void RaiseRegistry(const std::string& AMessage) {
  throw EMaterialXConverterPolicyRegistryException(AMessage);
}

}  // namespace

void TMaterialXConverterPolicyRegistry::RegisterPolicyGroupCollection(
    const TMaterialXConverterPolicyRegistryFunc& ARegistrationFunction,
    TMaterialXConverterPolicyGroupCollectionClass ACollectionClass) {
  Registrations().emplace_back(ARegistrationFunction, ACollectionClass);
}

void TMaterialXConverterPolicyRegistry::ClearRegistry() { Registrations().clear(); }

TMaterialXConverterPolicyGroupCollectionClass TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(
    const TQvxMaterialXClass* AMaterialClass, const TMaterialXSubIdentifier& ASubIdentifier) {
  TMaterialXConverterPolicyGroupCollectionClass found = nullptr;
  for (const auto& [accepts, collection] : Registrations()) {
    if (!accepts(AMaterialClass, ASubIdentifier)) continue;
    if (found)
      RaiseRegistry(Format("Multiple collection matches were found for material of class %s and type %s!",
                           {AMaterialClass->ClassName(), ASubIdentifier.Identifier()}));
    found = collection;
  }
  if (!found)
    RaiseRegistry(Format("No matching converter policy collection was found for material of class %s!",
                         {AMaterialClass->ClassName()}));
  return found;
}

TMaterialXConverterPolicyGroupCollectionClass TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(
    TQvxMaterialX* AMaterial) {
  const TQvxMaterialXClass* materialClass = GetConversionMaterialXClassOf(AMaterial, RaiseRegistry);
  return GetPolicyGroupCollectionClassFor(materialClass,
                                          GetConversionMaterialXSubIdentifierOf(AMaterial, RaiseRegistry));
}

}  // namespace qvx
