// Persisters of the centre-lines manager's store (a binary-XML file in the
// project's data folder): the root "CenterLinesManager" holds the manager's
// centre lines (under the list's name), its criteria container (under its
// name) and "CenterLinesInfos", the table of each centre line's phase and
// criteria object. A criteria object keeps its properties, "ClustersIDsList"
// (one "ClustersID" per cluster number, decimal text), "MaterialsIDsList" (one
// "ID" per classic material) and, when it names framework materials,
// "MaterialsXNamesList" (one "Name" per material name).
//
//   THierarchicPersisters::PersistObject(&manager, file, &THSQvxBinaryXML::StaticClassType());
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/BaseObjectPersisters.h"
#include "storage/SimpleValuePersisters.h"

namespace qvx {

// Wrappers of the criteria object's plain lists (not owned).
class TSVOClustersIDsList : public TBaseSimpleValueObject {
  QVX_SIMPLE_VALUE_CLASS(TSVOClustersIDsList)
public:
  explicit TSVOClustersIDsList(std::vector<std::int32_t>* AP) : TBaseSimpleValueObject(AP) {}
  std::vector<std::int32_t>& List() const { return *static_cast<std::vector<std::int32_t>*>(FPValue); }
};

class TSVOMaterialsXNamesList : public TBaseSimpleValueObject {
  QVX_SIMPLE_VALUE_CLASS(TSVOMaterialsXNamesList)
public:
  explicit TSVOMaterialsXNamesList(std::vector<std::string>* AP) : TBaseSimpleValueObject(AP) {}
  std::vector<std::string>& List() const { return *static_cast<std::vector<std::string>*>(FPValue); }
};

class THPClusterIDsList : public THPCustomObject {
  QVX_ASSOCIATION_CLASS(THPClusterIDsList, THPCustomObject)
public:
  std::string GetDefaultStorageName(TObject*) const override { return "ClustersIDsList"; }
  const ClassInfo* SupportedClass() const override { return &TSVOClustersIDsList::StaticClassType(); }
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;
  // Clears the list and adds each child's number in order; a text that is no
  // integer is skipped, with the error "Cannot convert string to integer" in
  // the list when one is given.
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
};

class THPMaterialsXNamesList : public THPCustomObject {
  QVX_ASSOCIATION_CLASS(THPMaterialsXNamesList, THPCustomObject)
public:
  std::string GetDefaultStorageName(TObject*) const override { return "MaterialsXNamesList"; }
  const ClassInfo* SupportedClass() const override { return &TSVOMaterialsXNamesList::StaticClassType(); }
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
};

class THPCenterLineCriteriaObject : public THPQvxObservableObject {
  QVX_ASSOCIATION_CLASS(THPCenterLineCriteriaObject, THPQvxObservableObject)
public:
  const ClassInfo* SupportedClass() const override;
  void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) override;
};

class THPCenterLineCriteriaObjects : public THPQvxObservableObject {
  QVX_ASSOCIATION_CLASS(THPCenterLineCriteriaObjects, THPQvxObservableObject)
public:
  const ClassInfo* SupportedClass() const override;
  // The observable object's, then the list of all criteria objects as
  // "AllCriteriaObjects" (the list's own name is made up by its object manager
  // and differs from run to run).
  void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) override;
  // Every criteria object gets the container's data model; which plot maps to
  // which object is forgotten (it is not stored).
  void AfterLoadObject(TObject* AObject, THPReadErrorList* AErrors) override;
};

class THPCenterLinesManager : public THPCustomObject {
  QVX_ASSOCIATION_CLASS(THPCenterLinesManager, THPCustomObject)
public:
  std::string GetDefaultStorageName(TObject*) const override { return "CenterLinesManager"; }
  const ClassInfo* SupportedClass() const override;
  void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) override;
};

// Unit start and end of structural forces (each registered once).
void RegisterCenterLinesManagerPersisters();
void UnregisterCenterLinesManagerPersisters();

}  // namespace qvx
