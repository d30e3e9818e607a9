/*
 * Saves and restores a list of identifiers through a wrapper that points at the caller's list, so
 * a load changes that list directly.
 */
#include "storage/UniqueIDListPersister.h"

#include <vector>

namespace qvx {

void THPUniqueIDList::DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) {
  for (const TUniqueID& id : static_cast<TSVOUniqueIDList*>(AObject)->List())
    AStorage.AddChild("ID")->SetValueAsString(id.AsText());
}

// The error list is left unused: a text that fails to parse ends the load with its exception.
void THPUniqueIDList::DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) {
  TUniqueIDList& list = static_cast<TSVOUniqueIDList*>(AObject)->List();
  // Parsed before the list changes: a damaged entry leaves the list as it was.
  std::vector<TUniqueID> ids;
  ids.reserve(static_cast<std::size_t>(AStorage.GetChildCount()));
  // Children are read by position; their names are not checked.
  for (int i = 0; i < AStorage.GetChildCount(); ++i)
    ids.push_back(TUniqueID::FromText(AStorage.GetChildByIndex(i)->GetValueAsString(std::string())));
  list.Clear();
  for (const TUniqueID& id : ids) list.Add(id);
}

// AList owns the wrapper but not AIDs, which must outlive every save or load made through it.
TAdditionalPersister& AddUniqueIDList(TAdditionalPersistObjects& AList, const std::string& AStorageName,
                                      TUniqueIDList& AIDs) {
  return AList.AddOwnedObject(AStorageName, std::make_unique<TSVOUniqueIDList>(&AIDs),
                              &TSVOUniqueIDList::StaticClassType());
}

void RegisterUniqueIDListPersister() { THierarchicPersisters::RegisterPersister(std::make_unique<THPUniqueIDList>()); }

void UnregisterUniqueIDListPersister() {
  THierarchicPersisters::UnregisterPersister(&THPUniqueIDList::StaticClassType());
}

}  // namespace qvx
