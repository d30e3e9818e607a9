/*
 * Holds the vocabulary of autocompletion: the objects offered by name, the commands with the
 * objects they can act on, and a text of parameter forms for each command name. AddObject and
 * RemoveObject keep the first two in step with the model and empty the candidate cache, since a
 * cached table would otherwise go on showing the old vocabulary. CreateCandidates asks that cache
 * first and builds a table from the vocabulary only when no prefix of the input is cached.
 * Parameter texts depend on the registered accessors instead, and are built on demand.
 */
#include "ui/commandline/AutoCompleteThesaurus.h"

#include <algorithm>
#include <vector>

#include "commands/OAQvxObservable.h"
#include "objects/IPAliases.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxCommands.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxObservableObjectList.h"
#include "objects/QvxUserFeatures.h"
#include "ui/commandline/AutoCompleteInterpreter.h"

namespace qvx {

namespace auto_complete_thesaurus {

bool IsDiagnostic(const std::string& AName) { return AName.size() >= 2 && AName[0] == '_' && AName[1] == '_'; }

}  // namespace auto_complete_thesaurus

TAutoCompleteThesaurus::TAutoCompleteThesaurus(TAutoCompleteObjectRegistry_VirtualClass ARegistry,
                                               TAutoCompleteTypeNameGenerator_VirtualClass ATypeNameGenerator)
    : FAutoCompleteObjectRegistry_VirtualClass(ARegistry),
      FAutoCompleteTypeNameGenerator_VirtualClass(ATypeNameGenerator) {}

TAutoCompleteThesaurus::~TAutoCompleteThesaurus() = default;

// Being offered by name and contributing commands are independent: an object the registry declines
// still becomes a target of its accessor's commands.
void TAutoCompleteThesaurus::AddObject(TQvxObject* AObject) {
  if (!AObject) return;
  if (TAutoCompleteObjectRegistry_Virtual::IsObjectAutoCompleted(AObject)) {
    // Lists are tested first, so an object that is both a list and an observable is entered only
    // as a list.
    if (auto* list = dynamic_cast<TQvxObservableObjectList*>(AObject)) FObservableLists.AddOrSetValue(list, 0);
    else if (auto* observable = dynamic_cast<TQvxObservableObject*>(AObject)) FObservables.AddOrSetValue(observable, 0);
  }
  if (const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(AObject)) {
    for (int i = 0; i < accessor->CommandCount(); ++i) {
      const TQvxCommand* command = accessor->GetCommand(i);
      if (!command || auto_complete_thesaurus::IsDiagnostic(command->Name())) continue;
      // The lookup creates an empty entry for a new command, which the next line fills; later
      // objects with the same command join its targets.
      auto& data = FCommands[command];
      if (!data) data = std::make_unique<TCommandData>();
      data->AddTarget(AObject);
    }
  }
  FCacheCandidates.Clear();
}

// Must run while the object is still fully alive, because the casts and the accessor lookup need
// its dynamic type. The registry is not asked, so an object goes out whatever the registry would
// answer now.
void TAutoCompleteThesaurus::RemoveObject(TQvxObject* AObject) {
  if (!AObject) return;
  if (auto* list = dynamic_cast<TQvxObservableObjectList*>(AObject)) FObservableLists.Remove(list);
  if (auto* observable = dynamic_cast<TQvxObservableObject*>(AObject)) FObservables.Remove(observable);
  if (const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(AObject)) {
    for (int i = 0; i < accessor->CommandCount(); ++i) {
      // Diagnostic commands were never entered, so they are not found here and are passed over.
      const auto found = FCommands.find(accessor->GetCommand(i));
      if (found == FCommands.end()) continue;
      found->second->RemoveTarget(AObject);
      // A command without targets leaves the vocabulary, so its name is no longer offered unless
      // the catalogue is on.
      if (found->second->Targets().empty()) FCommands.erase(found);
    }
  }
  FCacheCandidates.Clear();
}

// The parameter texts stay, since they come from the accessors and not from the objects.
void TAutoCompleteThesaurus::Clear() {
  FCommands.clear();
  FObservables.Clear();
  FObservableLists.Clear();
  FCacheCandidates.Clear();
}

// On a cache hit the cached entries are added to what ACandidates holds; otherwise it is emptied
// first. Storing the matches in the cache is left to the caller.
void TAutoCompleteThesaurus::CreateCandidates(const TAutoCompleteSearchData& ASearchData,
                                              TAutoCompleteCandidates& ACandidates) {
  if (FCacheCandidates.GetCachedCandidates(ASearchData, ACandidates)) return;
  ACandidates.Clear();
  // Member searches have no cache, so their table is built from the parent object each time.
  if (dynamic_cast<const TAutoCompleteCommandSearchData*>(&ASearchData)) AddCommandCandidates(ACandidates);
  else if (dynamic_cast<const TAutoCompleteObjectSearchData*>(&ASearchData)) AddObjectCandidates(ACandidates);
  else if (const auto* members = dynamic_cast<const TAutoCompleteSubObjectSearchData*>(&ASearchData))
    AddMemberCandidates(members->ParentObject, ACandidates);
}

void TAutoCompleteThesaurus::AddCommandCandidates(TAutoCompleteCandidates& ACandidates) const {
  // Different commands can share a name; they fall together into one candidate, and no information
  // is lost because the text is empty for all of them.
  for (const auto& entry : FCommands) ACandidates.AddOrSetValue(entry.first->Name(), std::string());
  // The catalogue adds the commands of every registered accessor, including those that have no
  // target at present.
  if (!FOffersCommandCatalogue) return;
  for (int i = 0; i < TObjectAccessors::Count(); ++i) {
    const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessor(i);
    for (int j = 0; j < accessor->CommandCount(); ++j)
      if (const TQvxCommand* command = accessor->GetCommand(j);
          command && !auto_complete_thesaurus::IsDiagnostic(command->Name()))
        ACandidates.AddOrSetValue(command->Name(), std::string());
  }
}

void TAutoCompleteThesaurus::RefreshCommandParameters() {
  // Accessors register while the program's units start; a changed count builds the table again.
  if (FParameterAccessorCount == TObjectAccessors::Count()) return;
  FCommandParameters.clear();
  FParameterAccessorCount = TObjectAccessors::Count();
  // Forms are gathered by name across all accessors first, because commands of several classes can
  // share a name and must end up in one text.
  std::unordered_map<std::string, std::vector<std::string>> forms;
  for (int i = 0; i < FParameterAccessorCount; ++i) {
    const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessor(i);
    for (int j = 0; j < accessor->CommandCount(); ++j) {
      const TQvxCommand* command = accessor->GetCommand(j);
      if (!command) continue;
      std::vector<std::string>& list = forms[command->Name()];
      for (int k = 0; k < command->GetSupportedPatternCount(); ++k) {
        std::string form = command->GetSupportedPattern(k)->AsUserText();
        // Keeps the first occurrence of each form, in the order met: forms A, B, A give "A | B".
        if (std::find(list.begin(), list.end(), form) == list.end()) list.push_back(std::move(form));
      }
    }
  }
  for (const auto& [name, list] : forms) {
    std::string text;
    for (const std::string& form : list) text += (text.empty() ? "" : " | ") + form;
    FCommandParameters.emplace(name, std::move(text));
  }
}

// The result is empty for an unknown name as well as for a command without patterns.
std::string TAutoCompleteThesaurus::CommandParameters(const std::string& ACommandName) {
  RefreshCommandParameters();
  const auto found = FCommandParameters.find(ACommandName);
  return found == FCommandParameters.end() ? std::string() : found->second;
}

void TAutoCompleteThesaurus::AddObjectCandidates(TAutoCompleteCandidates& ACandidates) const {
  const TAutoCompleteTypeNameGenerator_Virtual& generator = *FAutoCompleteTypeNameGenerator_VirtualClass;
  // Makes room for all names at once, but only in an empty table, since the assignment would drop
  // existing entries.
  if (ACandidates.IsEmpty()) ACandidates = TAutoCompleteCandidates(FObservables.Count() + FObservableLists.Count());
  for (const auto& entry : FObservables)
    ACandidates.AddOrSetValue(entry.Key->GetName(), generator.GetObjectTypeName(entry.Key));
  for (const auto& entry : FObservableLists)
    ACandidates.AddOrSetValue(entry.Key->GetName(), generator.GetObjectTypeName(entry.Key));
}

// Offers the published properties and the user features of one object, plus whatever the object
// itself names through IAutoCompleteCustomBehaviour.
void TAutoCompleteThesaurus::AddMemberCandidates(TQvxObservableObject* AParent,
                                                 TAutoCompleteCandidates& ACandidates) const {
  if (!AParent) return;
  std::vector<TQvxIntrinsicProperty*> properties;
  for (int i = 0; i < AParent->GetIntrinsicPropertiesCount(); ++i)
    if (TQvxIntrinsicProperty* property = AParent->GetIntrinsicProperty(i); property && !property->GetNotPublished())
      properties.push_back(property);
  const auto* accessor = dynamic_cast<const TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(AParent));
  // Without an accessor of this kind nothing is offered, not even the properties collected above.
  if (!accessor) return;
  std::vector<TQvxUserFeature*> features;
  for (int i = 0; i < accessor->SubgroupCount(AParent); ++i)
    if (auto* feature = dynamic_cast<TQvxUserFeature*>(accessor->Subgroup(AParent, i))) features.push_back(feature);
  if (auto* behaviour = dynamic_cast<IAutoCompleteCustomBehaviour*>(AParent)) {
    // Objects named here are taken without the GetNotPublished test, so an object can show a
    // property that is otherwise left out. Those that are neither property nor feature are
    // ignored.
    for (TQvxObject* extra : behaviour->AdditionalObjectsToShow()) {
      if (auto* property = dynamic_cast<TQvxIntrinsicProperty*>(extra)) properties.push_back(property);
      else if (auto* feature = dynamic_cast<TQvxUserFeature*>(extra)) features.push_back(feature);
    }
  }
  for (TQvxIntrinsicProperty* property : properties) {
    std::string name = property->GetName();
    // An aliased property is offered under its master name instead of its own.
    if (TIPAliases::HasMaster(property)) name = TIPAliases::GetMaster(property);
    ACandidates.AddOrSetValue(std::move(name), property->ClassType().GetObjectTypeName());
  }
  for (TQvxUserFeature* feature : features) {
    auto* alias = dynamic_cast<IAlias*>(feature);
    // With a short name, that name is the candidate and the type name its information. Without
    // one, the type name becomes the candidate and the feature's own name the information.
    if (alias && alias->HasShortName())
      ACandidates.AddOrSetValue(alias->ShortName(), feature->ClassType().GetObjectTypeName());
    else ACandidates.AddOrSetValue(feature->ClassType().GetObjectTypeName(), feature->GetName());
  }
}

}  // namespace qvx
