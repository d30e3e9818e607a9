#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "core/CachedCast.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

// The material's undo snapshot, opened before the first change only: most
// updates (one after every edit of a value) change no flag, and opening the
// snapshot backs up the whole material.
class TConfigurationSnapshot {
public:
  explicit TConfigurationSnapshot(TQvxMaterialX* AMaterialX) : FMaterialX(AMaterialX) {}
  TConfigurationSnapshot(const TConfigurationSnapshot&) = delete;
  TConfigurationSnapshot& operator=(const TConfigurationSnapshot&) = delete;
  ~TConfigurationSnapshot() {
    if (FOpen) FMaterialX->EndUndoSnapshot();
  }
  bool IsOpen() const { return FOpen; }
  // Whether a value was written (an enumeration moved off a value no longer
  // offered), not only flags: the rules read values, never flags.
  bool ValueWritten() const { return FValueWritten; }
  void NoteValueWritten() { FValueWritten = true; }
  void EnsureOpen() {
    if (FOpen) return;
    FMaterialX->BeginUndoSnapshot(std::string());
    FOpen = true;
  }

private:
  TQvxMaterialX* FMaterialX;
  bool FOpen = false;
  bool FValueWritten = false;
};

// Whether enabling exactly these choices changes the enumeration's disabled ones.
bool changesEnabledValues(const TIPEnumeration* AEnumeration, const std::vector<std::int32_t>& AValues) {
  const std::int32_t count = AEnumeration->EnumerationCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const bool enabled = std::find(AValues.begin(), AValues.end(), i) != AValues.end();
    if (AEnumeration->IsDisabledIntValue(i) == enabled) return true;
  }
  return false;
}

void configure(TQvxMaterialX* AMaterialX, const std::string& APropertyName, TIPConfigurationFunctor* AFunctor,
               TConfigurationSnapshot& ASnapshot) {
  TQvxIntrinsicProperty* property = nullptr;
  {
    // The configured property's value is no input of its rules, but for an
    // enumeration's valid values, which move a value no longer offered.
    const TMXRuleInputs::TPause target;
    property = TMaterialXTools::GetUserPropertyFrom(AMaterialX, APropertyName);
  }
  if (!property) return;
  if (AFunctor->ValidEnumsGetter()) TMXRuleInputs::NoteRead(property);
  if (const auto& visibility = AFunctor->VisibilityGetter()) {
    bool published = false;
    switch (visibility(AMaterialX)) {
      case mxvVisible: published = true; break;
      case mxvHidden: published = false; break;
      default: throw EConfiguratorException("Unknown visibility type received");
    }
    if (property->IsPublished() != published) {
      ASnapshot.EnsureOpen();
      property->SetIsPublished(published);
    }
  }
  if (const auto& mutability = AFunctor->MutabilityGetter()) {
    bool readOnly = false;
    switch (mutability(AMaterialX)) {
      case mxmMutable: readOnly = false; break;
      case mxmReadOnly: readOnly = true; break;
      default: throw EConfiguratorException("Unknown mutability type received");
    }
    if (property->ReadOnly_Internal() != readOnly) {
      ASnapshot.EnsureOpen();
      property->SetReadOnly(readOnly);
    }
  }
  if (const auto& validEnums = AFunctor->ValidEnumsGetter()) {
    auto* enumeration = CachedDynamicCast<TIPEnumeration>(property);
    if (!enumeration)
      throw EConfiguratorException(Format(
          "Cannot retrieve valid enumeration values for %s, because it is not a TIPEnumeration.", {APropertyName}));
    const TEnumValuesInfo info = validEnums(AMaterialX);
    if (changesEnabledValues(enumeration, info.ValidEnumValues)) {
      ASnapshot.EnsureOpen();
      enumeration->EnableValuesExclusively(info.ValidEnumValues);
    }
    if (!info.ValidEnumValues.empty() && enumeration->IsDisabledIntValue(enumeration->GetIntValue())) {
      ASnapshot.EnsureOpen();
      ASnapshot.NoteValueWritten();
      enumeration->SetIntValue(info.ValidEnumValues.front());
    }
  }
}

}  // namespace

void TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(TQvxMaterialX* AMaterialX) {
  if (!AMaterialX) return;
  AMaterialX->ForgetSettledConfiguration();
  const std::uint64_t noticed = AMaterialX->TreeChanges();
  bool changed = false;
  {
    TConfigurationSnapshot snapshot(AMaterialX);
    AMaterialX->BeginUpdate();
    TMaterialXIPCache::EnableCaching();
    TMXRuleInputs::BeginRecording();
    try {
      TMaterialXRegistries::EnumerateMXIPConfigurationFunctionsFor(
          AMaterialX, [&](const std::string& APropertyName, TIPConfigurationFunctor* AFunctor) {
            configure(AMaterialX, APropertyName, AFunctor, snapshot);
          });
    } catch (...) {
      TMXRuleInputs::EndRecording();
      TMaterialXIPCache::DisableCaching();
      AMaterialX->EndUpdate();
      throw;
    }
    TMXRuleInputs::EndRecording();
    TMaterialXIPCache::DisableCaching();
    AMaterialX->EndUpdate();
    changed = snapshot.ValueWritten();
  }
  // No value written, nothing noticed on the way: the rules, which read values
  // and not the flags they set, give the same answers until something changes.
  if (!changed && AMaterialX->TreeChanges() == noticed) AMaterialX->NoteSettledConfiguration();
  else AMaterialX->ForgetSettledConfiguration();
}

}  // namespace qvx
