// Persisters of the centre lines in the centre-lines manager's store: a centre
// line is kept as an observable object (kind and visibility) with its points
// list in the child "ObservablePoints"; the table of where each centre line came
// from is kept as "CenterLinesInfos", one "CenterLineInfo" per centre line
// with "CenterLineUID", "PhaseID" and "CriteriaUID".
#pragma once

#include <string>

#include "storage/BaseObjectPersisters.h"

namespace qvx {

class THPCenterLine : public THPQvxObservableObject {
  QVX_ASSOCIATION_CLASS(THPCenterLine, THPQvxObservableObject)
public:
  const ClassInfo* SupportedClass() const override;
  // The observable object's, then the points list under its own name.
  void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) override;
  // The points are a child of their own, not a property value.
  bool IsIntrinsicPropertyPersisted(TQvxIntrinsicProperty* AProperty) override;

  // The storage name of a line's points, "ObservablePoints": the list's own
  // name is made up by its object manager and differs from run to run.
  static std::string PointsStorageName();
};

class THPCenterLinesInfos : public THPCustomObject {
  QVX_ASSOCIATION_CLASS(THPCenterLinesInfos, THPCustomObject)
public:
  std::string GetDefaultStorageName(TObject*) const override { return "CenterLinesInfos"; }
  const ClassInfo* SupportedClass() const override;
  // One "CenterLineInfo" per entry, in the table's order.
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override;
  // Every child, whatever its name; a child without "CenterLineUID" or
  // "CriteriaUID" is skipped (an information entry in the error list); an ID
  // text that is no GUID raises EConvertError.
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors) override;
};

// Unit start and end of the cross sections.
void RegisterCenterLinePersisters();
void UnregisterCenterLinePersisters();

}  // namespace qvx
