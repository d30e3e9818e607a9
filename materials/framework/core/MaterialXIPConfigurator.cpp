#include "materials/framework/core/MaterialXIPConfigurator.h"

#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/QvxIPEnumerations.h"
#include "runtime/Format.h"

namespace qvx {

namespace materialx_ip_configurator {
[[noreturn]] void raiseDuplicate(const char* AKind, const std::string& AIPName) {
  throw EConfiguratorException(Format(
      "Cannot register %s function for %s. Duplicate entries are not allowed in MaterialX IP Configuration Registry",
      {AKind, AIPName}));
}
}  // namespace materialx_ip_configurator

void TIPConfigurationFunctor::SetVisibilityGetter(TVisibilityFunction AValue) {
  if (FVisibilityGetter) materialx_ip_configurator::raiseDuplicate("visibility", FIPName);
  FVisibilityGetter = std::move(AValue);
}

void TIPConfigurationFunctor::SetMutabilityGetter(TMutabilityFunction AValue) {
  if (FMutabilityGetter) materialx_ip_configurator::raiseDuplicate("mutability", FIPName);
  FMutabilityGetter = std::move(AValue);
}

void TIPConfigurationFunctor::SetValidEnumsGetter(TValidEnumsFunction AValue) {
  if (FValidEnumsGetter) materialx_ip_configurator::raiseDuplicate("valid enumeration", FIPName);
  FValidEnumsGetter = std::move(AValue);
}

namespace {

void configure(TQvxMaterialX* AMaterialX, const std::string& APropertyName, TIPConfigurationFunctor* AFunctor) {
  TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AMaterialX, APropertyName);
  if (!property) return;
  if (const auto& visibility = AFunctor->VisibilityGetter()) {
    switch (visibility(AMaterialX)) {
      case mxvVisible: property->SetIsPublished(true); break;
      case mxvHidden: property->SetIsPublished(false); break;
      default: throw EConfiguratorException("Unknown visibility type received");
    }
  }
  if (const auto& mutability = AFunctor->MutabilityGetter()) {
    switch (mutability(AMaterialX)) {
      case mxmMutable: property->SetReadOnly(false); break;
      case mxmReadOnly: property->SetReadOnly(true); break;
      default: throw EConfiguratorException("Unknown mutability type received");
    }
  }
  if (const auto& validEnums = AFunctor->ValidEnumsGetter()) {
    auto* enumeration = dynamic_cast<TIPEnumeration*>(property);
    if (!enumeration)
      throw EConfiguratorException(Format(
          "Cannot retrieve valid enumeration values for %s, because it is not a TIPEnumeration.", {APropertyName}));
    const TEnumValuesInfo info = validEnums(AMaterialX);
    enumeration->EnableValuesExclusively(info.ValidEnumValues);
    if (!info.ValidEnumValues.empty() && enumeration->IsDisabledIntValue(enumeration->GetIntValue()))
      enumeration->SetIntValue(info.ValidEnumValues.front());
  }
}

}  // namespace

void TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(TQvxMaterialX* AMaterialX) {
  if (!AMaterialX) return;
  AMaterialX->BeginUndoSnapshot(std::string());
  AMaterialX->BeginUpdate();
  TMaterialXIPCache::EnableCaching();
  try {
    TMaterialXRegistries::EnumerateMXIPConfigurationFunctionsFor(
        AMaterialX, [&](const std::string& APropertyName, TIPConfigurationFunctor* AFunctor) {
          configure(AMaterialX, APropertyName, AFunctor);
        });
  } catch (...) {
    TMaterialXIPCache::DisableCaching();
    AMaterialX->EndUpdate();
    AMaterialX->EndUndoSnapshot();
    throw;
  }
  TMaterialXIPCache::DisableCaching();
  AMaterialX->EndUpdate();
  AMaterialX->EndUndoSnapshot();
}

}  // namespace qvx
