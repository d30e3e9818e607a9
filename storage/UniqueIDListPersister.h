// A list of identifiers as a persisted object: a small wrapper that points at
// the caller's TUniqueIDList, and its persister, which keeps one child "ID" per
// identifier (GUID text with braces) in list order.
//
//   AddUniqueIDList(AList, "MaterialsIDsList", object->MaterialsIDs());
#pragma once

#include <string>

#include "core/UniqueID.h"
#include "storage/SimpleValuePersisters.h"

namespace qvx {

class TSVOUniqueIDList : public TBaseSimpleValueObject {
  QVX_SIMPLE_VALUE_CLASS(TSVOUniqueIDList)
public:
  explicit TSVOUniqueIDList(TUniqueIDList* AP) : TBaseSimpleValueObject(AP) {}
  TUniqueIDList& List() const { return *static_cast<TUniqueIDList*>(FPValue); }
};

class THPUniqueIDList : public THPCustomObject {
  QVX_ASSOCIATION_CLASS(THPUniqueIDList, THPCustomObject)
public:
  std::string GetDefaultStorageName(TObject*) const override { return "UniqueIDList"; }
  const ClassInfo* SupportedClass() const override { return &TSVOUniqueIDList::StaticClassType(); }
  // The list is cleared, then every child's value is read (EConvertError for a
  // text that is no GUID); on that error the list keeps what it had before.
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;
};

// The list as an additional object named AStorageName (never flagged empty).
TAdditionalPersister& AddUniqueIDList(TAdditionalPersistObjects& AList, const std::string& AStorageName,
                                      TUniqueIDList& AIDs);

// Unit start and end of the storage layer.
void RegisterUniqueIDListPersister();
void UnregisterUniqueIDListPersister();

}  // namespace qvx
