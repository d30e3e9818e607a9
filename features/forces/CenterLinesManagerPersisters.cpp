/*
 * Maps the manager, its criteria objects and their plain lists to a tree of named children and
 * back. The persisters mostly name the parts to be stored, and the storage layer walks them: from
 * the manager to the centre lines, the criteria container and the infos, and from there to each
 * criterion's lists. Vectors that are no objects themselves are wrapped for the walk, so loading
 * writes straight into the criterion. Nothing of this works before
 * RegisterCenterLinesManagerPersisters has run.
 */
#include "features/forces/CenterLinesManagerPersisters.h"

#include <charconv>

#include "core/Translate.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLinesManager.h"
#include "features/sections/CenterLine.h"
#include "storage/UniqueIDListPersister.h"

namespace qvx {

namespace center_lines_manager_persisters {

// The whole text as a decimal integer of 32 bits (an optional sign, no blanks).
bool ParseInt32(const std::string& AText, std::int32_t& AValue) {
  const char* first = AText.data();
  const char* last = first + AText.size();
  // from_chars accepts a minus but no plus, so a leading plus is stepped over here.
  if (first != last && *first == '+') ++first;
  // Catches the empty text and a lone "+".
  if (first == last) return false;
  const auto [end, error] = std::from_chars(first, last, AValue);
  // Both tests are needed: "12a" converts to 12 without an error but stops before the end, and
  // "2147483648" is read to the end but is out of range. AValue counts only when the result is
  // true.
  return error == std::errc() && end == last;
}

}  // namespace center_lines_manager_persisters

namespace clmp = center_lines_manager_persisters;

// --- the criteria object's lists ---------------------------------------------------------------------

void THPClusterIDsList::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  // One child per ID, in list order, all under the same name; loading goes by position and does
  // not look at the name.
  for (const std::int32_t id : static_cast<TSVOClustersIDsList*>(AObject)->List())
    AStorage.AddChild("ClustersID")->SetValueAsString(std::to_string(id));
}

// Replaces the list. A child that is no integer is reported, if there is an error list, and left
// out, while the rest are still read: "3", "x", "7" gives 3 and 7 and one error.
void THPClusterIDsList::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) {
  std::vector<std::int32_t>& list = static_cast<TSVOClustersIDsList*>(AObject)->List();
  list.clear();
  list.reserve(static_cast<std::size_t>(AStorage.GetChildCount()));
  for (int i = 0; i < AStorage.GetChildCount(); ++i) {
    THierarchicStorage& child = *AStorage.GetChildByIndex(i);
    std::int32_t value = 0;
    if (clmp::ParseInt32(child.GetValueAsString(std::string()), value)) {
      list.push_back(value);
      continue;
    }
    if (AErrors)
      AErrors->AddError(hresError, TranslateText("Cannot convert string to integer"), child.GetName(), AObject,
                        nullptr);
  }
}

void THPMaterialsXNamesList::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  for (const std::string& name : static_cast<TSVOMaterialsXNamesList*>(AObject)->List())
    AStorage.AddChild("Name")->SetValueAsString(name);
}

// Any text is a valid name, so nothing is reported here, and an empty name keeps its place in the
// list.
void THPMaterialsXNamesList::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  std::vector<std::string>& list = static_cast<TSVOMaterialsXNamesList*>(AObject)->List();
  list.clear();
  for (int i = 0; i < AStorage.GetChildCount(); ++i)
    list.push_back(AStorage.GetChildByIndex(i)->GetValueAsString(std::string()));
}

// --- criteria objects ------------------------------------------------------------------------------------

const ClassInfo* THPCenterLineCriteriaObject::SupportedClass() const {
  return &TCenterLineCriteriaObject::StaticClassType();
}

void THPCenterLineCriteriaObject::AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) {
  THPQvxObservableObject::AddAdditionalPersistObjects(AObject, AList);
  auto* criteria = static_cast<TCenterLineCriteriaObject*>(AObject);
  // The wrapper only points to the criterion's own vector, so the list read from a store lands
  // there directly. The wrapper belongs to AList; the criterion must live as long as AList is in
  // use.
  AList.AddOwnedObject("ClustersIDsList", std::make_unique<TSVOClustersIDsList>(&criteria->ClustersIDs()),
                       &TSVOClustersIDsList::StaticClassType());
  AddUniqueIDList(AList, "MaterialsIDsList", criteria->MaterialsIDs());
  AList.AddOwnedObject("MaterialsXNamesList", std::make_unique<TSVOMaterialsXNamesList>(&criteria->MaterialsXNames()),
                       &TSVOMaterialsXNamesList::StaticClassType(), criteria->MaterialsXNames().empty());
}

const ClassInfo* THPCenterLineCriteriaObjects::SupportedClass() const {
  return &TCenterLineCriteriaObjects::StaticClassType();
}

// The list is passed by reference and stays with the container; its items are then stored by their
// own persisters.
void THPCenterLineCriteriaObjects::AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) {
  THPQvxObservableObject::AddAdditionalPersistObjects(AObject, AList);
  TQvxObservableObjectList& all = static_cast<TCenterLineCriteriaObjects*>(AObject)->CriteriaObjects();
  AList.Add("AllCriteriaObjects", &all);
}

// Plot assignments are not part of the store, so those from before the load are cleared. Each
// criterion read then gets the container's data model, which the store does not carry either.
// Items of another class are passed over here; the manager drops them after the load.
void THPCenterLineCriteriaObjects::AfterLoadObject(TObject* AObject, THPReadErrorList* AErrors) {
  THPQvxObservableObject::AfterLoadObject(AObject, AErrors);
  auto* container = static_cast<TCenterLineCriteriaObjects*>(AObject);
  container->ClearPlotAssignments();
  TQvxObservableObjectList& all = container->CriteriaObjects();
  for (int i = 0; i < all.Count(); ++i)
    if (auto* criteria = dynamic_cast<TCenterLineCriteriaObject*>(all.GetItem(i)))
      criteria->SetDataModel(container->DataModel());
}

// --- the manager -------------------------------------------------------------------------------------------

const ClassInfo* THPCenterLinesManager::SupportedClass() const { return &TCenterLinesManager::StaticClassType(); }

void THPCenterLinesManager::AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) {
  THPCustomObject::AddAdditionalPersistObjects(AObject, AList);
  auto* manager = static_cast<TCenterLinesManager*>(AObject);
  TObservableCenterLines& lines = manager->CenterLines();
  TCenterLineCriteriaObjects& criteria = manager->CriteriaObjects();
  // The current names serve as keys, so both objects must have the same names when saving and when
  // loading. The manager creates them with fixed names and sets these again after each load.
  AList.Add(lines.GetName(), &lines);
  AList.Add(criteria.GetName(), &criteria);
  // The infos are no child of the list of centre lines here but a third entry beside it, with the
  // class given explicitly.
  AList.AddObject("CenterLinesInfos", &lines.CenterLinesInfos(), &TCenterLinesInfos::StaticClassType());
}

// --- registration --------------------------------------------------------------------------------------------

void RegisterCenterLinesManagerPersisters() {
  // Makes a second call harmless. The manager's persister is registered last, so finding it means
  // that the other four are there too; the cast makes sure that it is this very class.
  if (dynamic_cast<THPCenterLinesManager*>(
          THierarchicPersisters::GetPersisterFor(&TCenterLinesManager::StaticClassType())))
    return;
  THierarchicPersisters::RegisterPersister(std::make_unique<THPClusterIDsList>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPMaterialsXNamesList>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPCenterLineCriteriaObject>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPCenterLineCriteriaObjects>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPCenterLinesManager>());
}

// Goes in the reverse order. The manager's persister leaves first, so the test in the registration
// sees at once that the set is no longer complete. The key here is the class of the persister, not
// the class it stores.
void UnregisterCenterLinesManagerPersisters() {
  THierarchicPersisters::UnregisterPersister(&THPCenterLinesManager::StaticClassType());
  THierarchicPersisters::UnregisterPersister(&THPCenterLineCriteriaObjects::StaticClassType());
  THierarchicPersisters::UnregisterPersister(&THPCenterLineCriteriaObject::StaticClassType());
  THierarchicPersisters::UnregisterPersister(&THPMaterialsXNamesList::StaticClassType());
  THierarchicPersisters::UnregisterPersister(&THPClusterIDsList::StaticClassType());
}

}  // namespace qvx
