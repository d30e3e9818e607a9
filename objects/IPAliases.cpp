#include "objects/IPAliases.h"
#include "core/CachedCast.h"

#include <climits>
#include <memory>
#include <mutex>

#include "runtime/Exceptions.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

namespace ip_aliases_detail {

using TContextClass = const TQvxObservableObjectClass*;

struct RegistryState {
  // Guards both dictionaries. Recursive: a revalidation runs under it and
  // registers the context's aliases again.
  std::recursive_mutex Lock;
  TDictionary<TContextClass, std::unique_ptr<TIPAliasRegistry::TAliasesForContext>> Contexts;
  TDictionary<TContextClass, TIPAliasRegistry::TContextRevalidationProc> PendingRevalidations;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

// Runs the pending revalidation of every context a lookup passes (each once:
// it is removed before it runs, so a lookup made by the revalidation itself
// does not run it again), then answers the nearest context that covers AClass.
// The keys are copied first, since a revalidation changes the dictionaries.
const TIPAliasRegistry::TAliasesForContext* FindContext(RegistryState& AState, TContextClass AClass) {
  if (!AClass) return nullptr;
  if (!AState.PendingRevalidations.IsEmpty()) {
    std::vector<TContextClass> keys = AState.Contexts.Keys();
    for (TContextClass pending : AState.PendingRevalidations.Keys())
      if (!AState.Contexts.ContainsKey(pending)) keys.push_back(pending);
    for (TContextClass key : keys) {
      TIPAliasRegistry::TContextRevalidationProc proc;
      if (!AState.PendingRevalidations.TryGetValue(key, proc)) continue;
      AState.PendingRevalidations.Remove(key);
      if (proc) proc();
    }
  }
  const TIPAliasRegistry::TAliasesForContext* best = nullptr;
  int bestDistance = INT_MAX;
  for (const auto& pair : AState.Contexts) {
    const int distance = AClass->InheritanceDistance(*pair.Key);
    if (distance >= 0 && distance < bestDistance) {
      best = pair.Value.get();
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace ip_aliases_detail

// ---------------------------------------------------------------------------
// TAliasesForContext

void TIPAliasRegistry::TAliasesForContext::Add(const std::string& AMaster, const std::string& AAlias) {
  FMasterOf.AddOrSetValue(AAlias, AMaster);
  if (std::vector<std::string>* aliases = FAliasesOf.Find(AMaster)) aliases->push_back(AAlias);
  else FAliasesOf.Add(AMaster, std::vector<std::string>{AAlias});
}

std::vector<std::string> TIPAliasRegistry::TAliasesForContext::GetAliases(const std::string& AMaster) const {
  const std::vector<std::string>* aliases = FAliasesOf.Find(AMaster);
  return aliases ? *aliases : std::vector<std::string>{};
}

std::string TIPAliasRegistry::TAliasesForContext::GetMaster(const std::string& AAlias) const {
  return FMasterOf.Items(AAlias);
}

bool TIPAliasRegistry::TAliasesForContext::HasAliases(const std::string& AMaster) const {
  const std::vector<std::string>* aliases = FAliasesOf.Find(AMaster);
  return aliases && !aliases->empty();
}

bool TIPAliasRegistry::TAliasesForContext::HasMaster(const std::string& AAlias) const {
  return FMasterOf.ContainsKey(AAlias);
}

// ---------------------------------------------------------------------------
// TIPAliasRegistry

void TIPAliasRegistry::RegisterAlias(const TQvxObservableObjectClass* AContext, const std::string& AMaster,
                                     const std::string& AAlias) {
  if (!AContext) throw EArgumentNilException("Cannot register the alias " + AAlias + " without a context");
  ip_aliases_detail::RegistryState& state = ip_aliases_detail::State();
  std::lock_guard lock(state.Lock);
  std::unique_ptr<TAliasesForContext>* entry = state.Contexts.Find(AContext);
  if (!entry) {
    state.Contexts.Add(AContext, std::make_unique<TAliasesForContext>());
    entry = state.Contexts.Find(AContext);
  }
  (*entry)->Add(AMaster, AAlias);
}

void TIPAliasRegistry::UnregisterAliases(const TQvxObservableObjectClass* AContext) {
  ip_aliases_detail::RegistryState& state = ip_aliases_detail::State();
  std::lock_guard lock(state.Lock);
  state.Contexts.Remove(AContext);
}

void TIPAliasRegistry::InvalidateContext(const TQvxObservableObjectClass* AContext,
                                         TContextRevalidationProc ARevalidationProc) {
  if (!AContext) throw EArgumentNilException("Cannot invalidate aliases without a context");
  ip_aliases_detail::RegistryState& state = ip_aliases_detail::State();
  std::lock_guard lock(state.Lock);
  state.PendingRevalidations.AddOrSetValue(AContext, std::move(ARevalidationProc));
}

void TIPAliasRegistry::WithContext(const TQvxObservableObjectClass* AClass,
                                   const std::function<void(const TAliasesForContext*)>& AQuestion) {
  ip_aliases_detail::RegistryState& state = ip_aliases_detail::State();
  std::lock_guard lock(state.Lock);
  AQuestion(ip_aliases_detail::FindContext(state, AClass));
}

std::vector<std::string> TIPAliasRegistry::GetAliasesInContext(const TQvxObservableObjectClass* AClass,
                                                               const std::string& AMaster) {
  std::vector<std::string> result;
  WithContext(AClass, [&](const TAliasesForContext* AContext) {
    if (AContext) result = AContext->GetAliases(AMaster);
  });
  return result;
}

std::string TIPAliasRegistry::GetMasterInContext(const TQvxObservableObjectClass* AClass, const std::string& AAlias) {
  std::string result;
  WithContext(AClass, [&](const TAliasesForContext* AContext) {
    if (AContext && AContext->HasMaster(AAlias)) result = AContext->GetMaster(AAlias);
  });
  return result;
}

bool TIPAliasRegistry::HasAliasesInContext(const TQvxObservableObjectClass* AClass, const std::string& AMaster) {
  bool result = false;
  WithContext(AClass, [&](const TAliasesForContext* AContext) { result = AContext && AContext->HasAliases(AMaster); });
  return result;
}

bool TIPAliasRegistry::HasMasterInContext(const TQvxObservableObjectClass* AClass, const std::string& AAlias) {
  bool result = false;
  WithContext(AClass, [&](const TAliasesForContext* AContext) { result = AContext && AContext->HasMaster(AAlias); });
  return result;
}

bool TIPAliasRegistry::HasContext(const TQvxObservableObjectClass* AClass) {
  bool result = false;
  WithContext(AClass, [&](const TAliasesForContext* AContext) { result = AContext != nullptr; });
  return result;
}

void TIPAliasRegistry::Clear() {
  ip_aliases_detail::RegistryState& state = ip_aliases_detail::State();
  std::lock_guard lock(state.Lock);
  state.Contexts.Clear();
  state.PendingRevalidations.Clear();
}

// ---------------------------------------------------------------------------
// TIPAliases

void TIPAliases::Walk(TQvxObject* AObject, const std::function<bool(const TIPAliasRegistry::TAliasesForContext*,
                                                                    const TQvxObservableObjectClass*)>& AQuestion) {
  std::vector<const TQvxObject*> visited;
  TQvxObject* current = AObject;
  while (current) {
    for (const TQvxObject* seen : visited)
      if (seen == current) return;
    visited.push_back(current);
    if (auto* observable = CachedDynamicCast<TQvxObservableObject>(current)) {
      const TQvxObservableObjectClass* cls = &observable->ObservableClassType();
      bool goOn = true;
      TIPAliasRegistry::WithContext(cls, [&](const TIPAliasRegistry::TAliasesForContext* AContext) {
        if (AContext) goOn = AQuestion(AContext, cls);
      });
      if (!goOn) return;
    }
    if (auto* parentable = CachedDynamicCast<TQvxParentableObject>(current)) current = parentable->GetParent();
    else if (auto* property = CachedDynamicCast<TQvxIntrinsicProperty>(current)) current = property->Owner();
    else current = nullptr;
  }
}

std::vector<std::string> TIPAliases::GetAliases(TQvxIntrinsicProperty* AIntrinsicProperty) {
  std::vector<std::string> result;
  if (!AIntrinsicProperty) return result;
  const std::string name = AIntrinsicProperty->GetName();
  Walk(AIntrinsicProperty, [&](const TIPAliasRegistry::TAliasesForContext* AContext, const TQvxObservableObjectClass*) {
    for (std::string& alias : AContext->GetAliases(name)) result.push_back(std::move(alias));
    return true;
  });
  return result;
}

std::string TIPAliases::GetMaster(TQvxObject* AObject, const std::string& AName) {
  std::string result;
  Walk(AObject, [&](const TIPAliasRegistry::TAliasesForContext* AContext, const TQvxObservableObjectClass*) {
    if (!AContext->HasMaster(AName)) return true;
    result = AContext->GetMaster(AName);
    return false;
  });
  return result;
}

std::string TIPAliases::GetMaster(TQvxIntrinsicProperty* AIntrinsicProperty) {
  if (!AIntrinsicProperty) return std::string();
  return GetMaster(AIntrinsicProperty, AIntrinsicProperty->GetName());
}

bool TIPAliases::HasMaster(TQvxObject* AObject, const std::string& AName) {
  bool result = false;
  Walk(AObject, [&](const TIPAliasRegistry::TAliasesForContext* AContext, const TQvxObservableObjectClass*) {
    result = AContext->HasMaster(AName);
    return !result;
  });
  return result;
}

bool TIPAliases::HasMaster(TQvxIntrinsicProperty* AIntrinsicProperty) {
  if (!AIntrinsicProperty) return false;
  return HasMaster(AIntrinsicProperty, AIntrinsicProperty->GetName());
}

bool TIPAliases::HasAliases(TQvxIntrinsicProperty* AIntrinsicProperty) {
  if (!AIntrinsicProperty) return false;
  const std::string name = AIntrinsicProperty->GetName();
  bool result = false;
  Walk(AIntrinsicProperty, [&](const TIPAliasRegistry::TAliasesForContext* AContext, const TQvxObservableObjectClass*) {
    result = AContext->HasAliases(name);
    return !result;
  });
  return result;
}

std::string TIPAliases::GetMasterNameOf(TQvxObject* AObject, const std::string& AName) {
  std::string master;
  bool found = false;
  Walk(AObject, [&](const TIPAliasRegistry::TAliasesForContext* AContext, const TQvxObservableObjectClass*) {
    if (!AContext->HasMaster(AName)) return true;
    master = AContext->GetMaster(AName);
    found = true;
    return false;
  });
  return found ? master : AName;
}

std::string TIPAliases::GetMasterNameOf(TQvxIntrinsicProperty* AIntrinsicProperty) {
  if (!AIntrinsicProperty) return std::string();
  return GetMasterNameOf(AIntrinsicProperty, AIntrinsicProperty->GetName());
}

// ---------------------------------------------------------------------------

void InitializeIPAliases() { TIPAliasRegistry::Clear(); }

void FinalizeIPAliases() { TIPAliasRegistry::Clear(); }

}  // namespace qvx
