#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "core/CachedCast.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/HiddenSettings.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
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

bool TIPConfigurationFunctor::ReadsAnyOf(const std::vector<std::uint64_t>& AWrittenKeys) const {
  const std::lock_guard lock(FReadsLock);
  if (!FSeenRun || FAsksOutside) return true;
  for (const std::uint64_t key : AWrittenKeys)
    if (std::binary_search(FReads.begin(), FReads.end(), key)) return true;
  return false;
}

void TIPConfigurationFunctor::NoteReads(std::span<const std::uint64_t> AKeys, bool AAskedOutside) {
  const std::lock_guard lock(FReadsLock);
  FSeenRun = true;
  FAsksOutside = FAsksOutside || AAskedOutside;
  // Mostly every key is known already: the new ones are few.
  const std::size_t knownCount = FReads.size();
  for (const std::uint64_t key : AKeys) {
    const auto knownEnd = FReads.begin() + static_cast<std::ptrdiff_t>(knownCount);
    if (std::binary_search(FReads.begin(), knownEnd, key) || std::find(knownEnd, FReads.end(), key) != FReads.end())
      continue;
    FReads.push_back(key);
  }
  if (FReads.size() == knownCount) return;
  const auto knownEnd = FReads.begin() + static_cast<std::ptrdiff_t>(knownCount);
  std::sort(knownEnd, FReads.end());
  std::inplace_merge(FReads.begin(), knownEnd, FReads.end());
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

// What the rules of one functor read while they run (one trace for the whole
// update, its keys from AFrom on), added to the functor's table when they ended
// without raising.
class TRuleReads {
public:
  TRuleReads(TIPConfigurationFunctor* AFunctor, TMaterialXReadTrace& ATrace)
      : FFunctor(AFunctor), FTrace(ATrace), FFrom(ATrace.Keys().size()) {
    FTrace.Rewind(FFrom);
  }
  TRuleReads(const TRuleReads&) = delete;
  TRuleReads& operator=(const TRuleReads&) = delete;
  ~TRuleReads() { FTrace.Rewind(FFrom); }
  // The configured property's value is no input of the rules that set its
  // settings, but for an enumeration's valid values, which move a value no
  // longer offered.
  // AConfigured: the configured property's declaration.
  void Done(const TQvxIntrinsicPropertyDeclaration* AConfigured) {
    const std::vector<std::uint64_t>& keys = FTrace.Keys();
    TMXRuleInputs::Add(std::span<const std::uint64_t>(keys.data() + FFrom, keys.size() - FFrom));
    const auto configured = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(AConfigured));
    if (FFunctor->ValidEnumsGetter()) TMXRuleInputs::Add(std::span<const std::uint64_t>(&configured, 1));
    FTrace.NoteDeclaration(AConfigured);
    FFunctor->NoteReads(std::span<const std::uint64_t>(keys.data() + FFrom, keys.size() - FFrom),
                        FTrace.AskedOutside());
  }

private:
  TIPConfigurationFunctor* FFunctor;
  TMaterialXReadTrace& FTrace;
  std::size_t FFrom;
};

// The property a rule configures: made, or a parameter not made yet at its
// place, whose flags are set without making it (a rule that offers choices
// makes it).
class TConfigured {
public:
  TConfigured(TQvxIntrinsicProperty* AProperty) : FProperty(AProperty) {}
  TConfigured(TMXPropertyCollection* ACollection, int APlace) : FCollection(ACollection), FPlace(APlace) {}
  const TQvxIntrinsicPropertyDeclaration* Declaration() const {
    return FProperty ? FProperty->Declaration() : FCollection->UnmadeParameterDeclarationAt(FPlace);
  }
  bool IsPublished() const { return FProperty ? FProperty->IsPublished() : FCollection->PlaceIsPublished(FPlace); }
  bool ReadOnly() const { return FProperty ? FProperty->ReadOnly_Internal() : FCollection->PlaceIsReadOnly(FPlace); }
  void SetIsPublished(bool AValue) {
    if (FProperty) FProperty->SetIsPublished(AValue);
    else FCollection->SetPlacePublished(FPlace, AValue);
  }
  void SetReadOnly(bool AValue) {
    if (FProperty) FProperty->SetReadOnly(AValue);
    else FCollection->SetPlaceReadOnly(FPlace, AValue);
  }
  TQvxIntrinsicProperty* Made() {
    if (!FProperty) FProperty = FCollection->MakePlace(FPlace);
    return FProperty;
  }

private:
  TQvxIntrinsicProperty* FProperty = nullptr;
  TMXPropertyCollection* FCollection = nullptr;
  int FPlace = -1;
};

// The property of that name as GetUserPropertyFrom finds it, a parameter not
// made yet left so; false when there is none.
bool findConfigured(TQvxMaterialX* AMaterialX, const std::string& APropertyName, std::optional<TConfigured>& AFound) {
  TMXPropertyCollection* collection = nullptr;
  int place = -1;
  TQvxIntrinsicProperty* made = nullptr;
  if (TMaterialXIPCache::TryGetUnmadePlace(AMaterialX, APropertyName, TGetPropertyFilterRec::User(), collection, place,
                                           &made)) {
    // As the lookup notes the property it found.
    if (made) {
      TMaterialXReadTrace::NoteProperty(made);
      AFound.emplace(made);
      return true;
    }
    TMaterialXReadTrace::NoteDeclaration(collection->UnmadeParameterDeclarationAt(place));
    AFound.emplace(collection, place);
    return true;
  }
  TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AMaterialX, APropertyName);
  if (!property) return false;
  AFound.emplace(property);
  return true;
}

void configure(TQvxMaterialX* AMaterialX, const std::string& APropertyName, TIPConfigurationFunctor* AFunctor,
               TConfigurationSnapshot& ASnapshot, TMaterialXReadTrace& ATrace) {
  std::optional<TConfigured> found;
  if (!findConfigured(AMaterialX, APropertyName, found)) return;
  TConfigured& property = *found;
  // Every read of the rules traced, the property's own settings among them.
  TRuleReads reads(AFunctor, ATrace);
  if (const auto& visibility = AFunctor->VisibilityGetter()) {
    bool published = false;
    switch (visibility(AMaterialX)) {
      case mxvVisible: published = true; break;
      case mxvHidden: published = false; break;
      default: throw EConfiguratorException("Unknown visibility type received");
    }
    if (property.IsPublished() != published) {
      ASnapshot.EnsureOpen();
      property.SetIsPublished(published);
    }
  }
  if (const auto& mutability = AFunctor->MutabilityGetter()) {
    bool readOnly = false;
    switch (mutability(AMaterialX)) {
      case mxmMutable: readOnly = false; break;
      case mxmReadOnly: readOnly = true; break;
      default: throw EConfiguratorException("Unknown mutability type received");
    }
    if (property.ReadOnly() != readOnly) {
      ASnapshot.EnsureOpen();
      property.SetReadOnly(readOnly);
    }
  }
  if (const auto& validEnums = AFunctor->ValidEnumsGetter()) {
    auto* enumeration = CachedDynamicCast<TIPEnumeration>(property.Made());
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
  reads.Done(property.Declaration());
}

void updateConfigurations(TQvxMaterialX* AMaterialX, bool AMayNarrow);

}  // namespace

void TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(TQvxMaterialX* AMaterialX) {
  updateConfigurations(AMaterialX, false);
}

void TMaterialXIPConfigurator::UpdateMaterialXIPConfigurationsAfterWrites(TQvxMaterialX* AMaterialX) {
  updateConfigurations(AMaterialX, true);
}

namespace {

void updateConfigurations(TQvxMaterialX* AMaterialX, bool AMayNarrow) {
  if (!AMaterialX) return;
  AMaterialX->ForgetSettledConfiguration();
  static const TCachedHiddenSetting wholeReconfiguration(TMaterialXIPConfigurator::WholeReconfigurationSetting);
  // The client's answers are read by many rules: they are compared as a whole.
  const std::uint64_t client = TMaterialXClient_Abstract::AnswersKey();
  std::vector<std::uint64_t> written;
  const bool narrowed = AMaterialX->TakeWrittenKeys(client, written) && AMayNarrow && !wholeReconfiguration.Get();
  const std::uint64_t noticed = AMaterialX->TreeChanges();
  bool changed = false;
  {
    TConfigurationSnapshot snapshot(AMaterialX);
    TMaterialXReadTrace trace;
    AMaterialX->BeginUpdate();
    TMaterialXIPCache::EnableCaching();
    try {
      TMaterialXRegistries::EnumerateMXIPConfigurationFunctionsFor(
          AMaterialX, [&](const std::string& APropertyName, TIPConfigurationFunctor* AFunctor) {
            if (narrowed && !AFunctor->ReadsAnyOf(written)) return;
            configure(AMaterialX, APropertyName, AFunctor, snapshot, trace);
          });
    } catch (...) {
      TMaterialXIPCache::DisableCaching();
      AMaterialX->EndUpdate();
      throw;
    }
    TMaterialXIPCache::DisableCaching();
    AMaterialX->EndUpdate();
    changed = snapshot.ValueWritten();
  }
  // No value written, nothing noticed on the way: the rules, which read values
  // and not the flags they set, give the same answers until something changes.
  // A narrowed run leaves the derived writes' own notices to run their rules.
  const bool unnoticed = AMaterialX->TreeChanges() == noticed;
  if (!changed && unnoticed && !narrowed) AMaterialX->NoteSettledConfiguration();
  else AMaterialX->ForgetSettledConfiguration();
  // No rule reads what the rules set (visibility, read-only flags, the choices
  // offered): when they wrote no value, every rule's answer stands as set, and
  // the next write need only run the rules that read it.
  if (unnoticed) AMaterialX->NoteNarrowableConfiguration(client);
  else AMaterialX->ForgetNarrowableConfiguration();
}

}  // namespace

}  // namespace qvx
