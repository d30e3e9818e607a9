// The vocabulary of autocompletion: the commands of every object added (with
// the objects that offer each), the observable objects and object lists that
// may be offered by their global names, and, on demand, the members of one
// object. A search's candidates come from the cache when a shorter typed
// input was searched before; every change of the vocabulary empties it.
//
//   TAutoCompleteThesaurus thesaurus(&TAutoCompleteObjectRegistryVistar::Class(),
//                                    &TAutoCompleteTypeNameGenerator::Class());
//   thesaurus.AddObject(plate);
//   TAutoCompleteCandidates candidates;
//   thesaurus.CreateCandidates(TAutoCompleteObjectSearchData("Pl"), candidates);   // Plate_1 -> "Plate"
//
// Objects are not owned: whoever adds an object removes it before freeing it.
// Commands whose names begin with "__" are never offered.
//
// The program's completer also offers every command of the registered object
// accessors (the interpreter's whole catalogue), whatever objects are there:
// a command reaches its target through its parameters, so it is known before
// the object that answers it is typed. Each offered command can say its
// parameters (CommandParameters), which the pop-up shows beside it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Dictionary.h"
#include "ui/commandline/AutoCompleteObjectRegistry_Virtual.h"
#include "ui/commandline/AutoCompleteResultCache.h"
#include "ui/commandline/AutoCompleteResults.h"
#include "ui/commandline/AutoCompleteTypeNameGenerator.h"

namespace qvx {

class TQvxCommand;
class TQvxObject;
class TQvxObservableObject;
class TQvxObservableObjectList;
class TAutoCompleteSearchData;

// The objects of the thesaurus that offer one command.
class TCommandData {
public:
  void AddTarget(TQvxObject* AObject) { FTargets.insert(AObject); }
  void RemoveTarget(TQvxObject* AObject) { FTargets.erase(AObject); }
  const std::unordered_set<TQvxObject*>& Targets() const { return FTargets; }

private:
  std::unordered_set<TQvxObject*> FTargets;
};

class TAutoCompleteThesaurus {
public:
  TAutoCompleteThesaurus(TAutoCompleteObjectRegistry_VirtualClass ARegistry,
                         TAutoCompleteTypeNameGenerator_VirtualClass ATypeNameGenerator);
  TAutoCompleteThesaurus(const TAutoCompleteThesaurus&) = delete;
  TAutoCompleteThesaurus& operator=(const TAutoCompleteThesaurus&) = delete;
  ~TAutoCompleteThesaurus();

  void AddObject(TQvxObject* AObject);
  void RemoveObject(TQvxObject* AObject);
  void Clear();
  // Fills the caller's empty dictionary for the search.
  void CreateCandidates(const TAutoCompleteSearchData& ASearchData, TAutoCompleteCandidates& ACandidates);
  void CacheResults(const TAutoCompleteSearchData& ASearchData, const TAutoCompleteCandidates& ACandidates) {
    FCacheCandidates.AddToCache(ASearchData, TAutoCompleteCandidates(ACandidates));
  }
  void CacheResults(const TAutoCompleteSearchData& ASearchData, TAutoCompleteCandidates&& ACandidates) {
    FCacheCandidates.AddToCache(ASearchData, std::move(ACandidates));
  }
  bool IsObjectAutoCompleted(TQvxObject* AObject) const {
    return TAutoCompleteObjectRegistry_Virtual::IsObjectAutoCompleted(AObject);
  }

  // With it on, command searches also offer every command of the registered
  // accessors (off: only the commands of the objects added).
  bool OffersCommandCatalogue() const { return FOffersCommandCatalogue; }
  void SetOffersCommandCatalogue(bool AValue) {
    FOffersCommandCatalogue = AValue;
    FCacheCandidates.Clear();
  }
  // The parameter forms of the command of that name over all registered
  // accessors, each in the user's words (the pattern's AsUserText, as the
  // interpreter's "Expected:" message names it), joined by " | "; empty for an
  // unknown name.
  std::string CommandParameters(const std::string& ACommandName);

  int CommandCount() const { return static_cast<int>(FCommands.size()); }
  int ObservableCount() const { return FObservables.Count(); }
  int ObservableListCount() const { return FObservableLists.Count(); }
  const TCacheCandidates& Cache() const { return FCacheCandidates; }
  // Forgets the cached candidates (the vocabulary stays).
  void ClearCache() { FCacheCandidates.Clear(); }
  // Forgets the matches cached under one input; a later search of it starts again from its prefixes.
  void ForgetCachedResults(const TAutoCompleteSearchData& ASearchData) { FCacheCandidates.Remove(ASearchData); }

private:
  void AddCommandCandidates(TAutoCompleteCandidates& ACandidates) const;
  void AddObjectCandidates(TAutoCompleteCandidates& ACandidates) const;
  void AddMemberCandidates(TQvxObservableObject* AParent, TAutoCompleteCandidates& ACandidates) const;

  void RefreshCommandParameters();

  TCacheCandidates FCacheCandidates;
  bool FOffersCommandCatalogue = false;
  // Command name -> its parameter forms, for the accessors counted.
  std::unordered_map<std::string, std::string> FCommandParameters;
  int FParameterAccessorCount = -1;
  std::unordered_map<const TQvxCommand*, std::unique_ptr<TCommandData>> FCommands;
  // Sets in the order the objects came.
  TDictionary<TQvxObservableObject*, char> FObservables;
  TDictionary<TQvxObservableObjectList*, char> FObservableLists;
  TAutoCompleteObjectRegistry_VirtualClass FAutoCompleteObjectRegistry_VirtualClass = nullptr;
  TAutoCompleteTypeNameGenerator_VirtualClass FAutoCompleteTypeNameGenerator_VirtualClass = nullptr;
};

}  // namespace qvx
