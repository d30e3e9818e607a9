// Property aliases: further names under which a property is known within a
// context. A context is an observable class and covers that class and its
// descendants; the material framework, for instance, registers for its material
// class which parameter names stand for which master names, so that commands
// and tables accept either.
//
// TIPAliasRegistry holds the aliases per context. TIPAliases answers questions
// about a property or an object by walking from it up through its owners
// (property to owning object) and parents (parentable object to parent) and
// asking every context met on the way, nearest first.
//
// Alias texts are exact: "Phi" and "phi" are different names.
//
// When two registered contexts both cover a class (a class and one of its
// ancestors), a lookup uses the nearest one: the context whose class is the
// fewest inheritance steps above the class asked for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Dictionary.h"

namespace qvx {

class TQvxObject;
class TQvxIntrinsicProperty;
class TQvxObservableObjectClass;

class TIPAliasRegistry {
public:
  // The aliases of one context.
  class TAliasesForContext {
  public:
    // FMasterOf[AAlias] := AMaster (a later registration of an alias replaces its
    // master); AAlias is appended to AMaster's list (duplicates stay, and an alias
    // moved to another master stays in the earlier master's list too).
    void Add(const std::string& AMaster, const std::string& AAlias);
    // In registration order; empty for a master without aliases.
    std::vector<std::string> GetAliases(const std::string& AMaster) const;
    // EListError "Item not found" when AAlias is not a registered alias.
    std::string GetMaster(const std::string& AAlias) const;
    bool HasAliases(const std::string& AMaster) const;
    bool HasMaster(const std::string& AAlias) const;

  private:
    TDictionary<std::string, std::string> FMasterOf;
    TDictionary<std::string, std::vector<std::string>> FAliasesOf;
  };

  // Called (once) before the next lookup that passes its context; it typically
  // unregisters the context and registers the current aliases again.
  using TContextRevalidationProc = std::function<void()>;

  // Creates the context's entry on first use. EArgumentNilException without a context.
  static void RegisterAlias(const TQvxObservableObjectClass* AContext, const std::string& AMaster,
                            const std::string& AAlias);
  // Forgets every alias of the context (its pending revalidation stays).
  static void UnregisterAliases(const TQvxObservableObjectClass* AContext);
  // Stores (or replaces) the context's pending revalidation. A context that has
  // no aliases yet is still visited by lookups, so that its revalidation runs.
  static void InvalidateContext(const TQvxObservableObjectClass* AContext, TContextRevalidationProc ARevalidationProc);

  // Queries for a class, through the context that applies to it (see the top of
  // this file); without context they answer empty texts, empty arrays or false.
  static std::vector<std::string> GetAliasesInContext(const TQvxObservableObjectClass* AClass,
                                                      const std::string& AMaster);
  static std::string GetMasterInContext(const TQvxObservableObjectClass* AClass, const std::string& AAlias);
  static bool HasAliasesInContext(const TQvxObservableObjectClass* AClass, const std::string& AMaster);
  static bool HasMasterInContext(const TQvxObservableObjectClass* AClass, const std::string& AAlias);
  static bool HasContext(const TQvxObservableObjectClass* AClass);

  // Unit finalisation: forgets every context and pending revalidation.
  static void Clear();

private:
  friend class TIPAliases;
  // Runs AQuestion with the context that applies to AClass (null when none),
  // under the registry's lock.
  static void WithContext(const TQvxObservableObjectClass* AClass,
                          const std::function<void(const TAliasesForContext*)>& AQuestion);
};

// Questions about the aliases of a property or of a name seen from an object.
class TIPAliases {
public:
  // The aliases of the property's name in every context met, nearest first.
  static std::vector<std::string> GetAliases(TQvxIntrinsicProperty* AIntrinsicProperty);
  // The master of AName in the nearest context that knows it as an alias; empty
  // when AName is nobody's alias.
  static std::string GetMaster(TQvxObject* AObject, const std::string& AName);
  static std::string GetMaster(TQvxIntrinsicProperty* AIntrinsicProperty);
  static bool HasMaster(TQvxObject* AObject, const std::string& AName);
  static bool HasMaster(TQvxIntrinsicProperty* AIntrinsicProperty);
  static bool HasAliases(TQvxIntrinsicProperty* AIntrinsicProperty);
  // The master when the name is an alias, else the name itself.
  static std::string GetMasterNameOf(TQvxObject* AObject, const std::string& AName);
  static std::string GetMasterNameOf(TQvxIntrinsicProperty* AIntrinsicProperty);

private:
  // Walks from AObject up through owners and parents; AQuestion answers whether
  // to go on. A parent chain that comes back to an object already visited ends
  // the walk (such a chain can come from damaged files).
  static void Walk(TQvxObject* AObject, const std::function<bool(const TIPAliasRegistry::TAliasesForContext*,
                                                                 const TQvxObservableObjectClass*)>& AQuestion);
};

// Unit start and end.
void InitializeIPAliases();
void FinalizeIPAliases();

}  // namespace qvx
