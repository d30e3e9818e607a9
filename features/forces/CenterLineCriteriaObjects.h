// What makes up the volume-modelled structure of one structural-forces view:
// the chosen materials and soil clusters, whether the structure lies on
// symmetry planes of the model, and whether it is taken only where a
// cross-section plane cuts it. From these the criteria object computes the
// matching soil elements, splits them into side-connected regions and makes
// the soil-element filters that keep the cuts of a centre line on its own
// structure.
//
// TCenterLineCriteriaObjects holds one criteria object per plot (several plots
// may share one); the centre-lines manager registers it with the interpreter
// as "CenterLineCriteriaObjects". TOLCCriteriaObjects lists its objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "commands/QvxObjectToListConverters.h"
#include "core/UniqueID.h"
#include "features/forces/ElementsFilters.h"
#include "objects/QvxObservableObjectList.h"

namespace qvx {

class TBaseCrossSection;
class TClassTypeInfo;
class TCenterLine;
class TDataModel;
class TQvxMaterial_Virtual;
class TQvxMaterialX_Virtual;

class TCenterLineCriteriaObject : public TQvxObservableObject {
  QVX_METACLASS(TCenterLineCriteriaObject, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "CenterLineCriteriaObject"; }
  static const TClassTypeInfo& ClassTypeInfo();
  // The inherited declarations, then the flags "xmin_symmetry", "xmax_symmetry",
  // "ymin_symmetry" and "ymax_symmetry".
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static QvxPtr<TCenterLineCriteriaObject> CreateWith(TQvxObjectManager* AObjectManager, TDataModel* ADataModel);

  TDataModel* DataModel() const { return FDataModel; }
  void SetDataModel(TDataModel* AValue) { FDataModel = AValue; }

  // The choices; changing them recomputes nothing until UpdateCriteriaResultElements.
  TUniqueIDList& MaterialsIDs() { return FMaterialsIDs; }
  std::vector<std::string>& MaterialsXNames() { return FMaterialsXNames; }
  std::vector<std::int32_t>& ClustersIDs() { return FClustersIDs; }

  // The classic materials of MaterialsIDs in order, looked up by identity in
  // the data model's list (null for an identifier none has).
  const std::vector<const TQvxMaterial_Virtual*>& GetMaterials();
  // The framework materials of MaterialsXNames in order: the first of that
  // exact name, or null.
  const std::vector<const TQvxMaterialX_Virtual*>& GetMaterialXList();

  // Setting a flag on ends cross-section mode.
  bool XMinSymmetry() const { return FXMinSymmetry; }
  void SetXMinSymmetry(bool AValue) { setSymmetry(FXMinSymmetry, AValue); }
  bool XMaxSymmetry() const { return FXMaxSymmetry; }
  void SetXMaxSymmetry(bool AValue) { setSymmetry(FXMaxSymmetry, AValue); }
  bool YMinSymmetry() const { return FYMinSymmetry; }
  void SetYMinSymmetry(bool AValue) { setSymmetry(FYMinSymmetry, AValue); }
  bool YMaxSymmetry() const { return FYMaxSymmetry; }
  void SetYMaxSymmetry(bool AValue) { setSymmetry(FYMaxSymmetry, AValue); }
  bool IsSymmetryConditionSet() const { return FXMinSymmetry || FXMaxSymmetry || FYMinSymmetry || FYMaxSymmetry; }

  bool IsCrossSectionPlaneUsed() const { return FIsCrossSectionPlaneUsed; }
  const TBaseCrossSection* CrossSection() const { return FCrossSection; }
  // Cross-section mode over the section (not owned; its cut elements must be
  // built); the symmetry flags are cleared.
  void ForceUseOfCrossSectionPlane(const TBaseCrossSection* ACrossSection);

  // The matching elements, and in cross-section mode every matching element
  // of the model, and the regions, computed again.
  void UpdateCriteriaResultElements();
  // Computed on first use when empty.
  const TElementDictionary& GetResultElements();
  // Rebuilt from the result elements when there are none.
  const TElementRegions& GetConnectedRegions();
  // The region of the first point of the line that lies in a result element
  // (undeformed mesh); among result elements that share the point, the first
  // by element number. Null when no point lies in one. Owned by this object.
  const TElementDictionary* GetRegionIntersectsWithCenterLine(const TCenterLine& ACenterLine);

  // A filter (the caller's) over every matching element in cross-section
  // mode, else over the region the line runs through; with no such region it
  // lets nothing through. It stays valid until the next update.
  std::unique_ptr<TCriteriaSoilElemFilter> CreateCenterLineFilter(const TCenterLine& ACenterLine);

  // A composite over the dictionary, removing rejected elements: the materials
  // (classic with USE_LEGACY_MATERIALS on, else the framework's), then, when
  // clusters are chosen, the clusters.
  std::unique_ptr<TCompositeElementsFilter> CreateCriteriaFilter(TElementDictionary& AElements);

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void _Destroy() override;

private:
  void setSymmetry(bool& AFlag, bool AValue);
  void rebuildRegions();
  // Widens the list by the side neighbours of its matching elements (one layer).
  void addNeighboursOfMatchingElements(std::vector<TSoilElem*>& AList);

  TDataModel* FDataModel = nullptr;
  TUniqueIDList FMaterialsIDs;
  std::vector<std::string> FMaterialsXNames;
  std::vector<std::int32_t> FClustersIDs;
  std::vector<const TQvxMaterial_Virtual*> FMaterials;
  std::vector<const TQvxMaterialX_Virtual*> FMaterialXList;
  std::unique_ptr<TElementDictionary> FResultElements;
  std::unique_ptr<TElementDictionary> FCrossSectionCenterLineFilterElements;
  // What a filter of a line through no region sees: nothing.
  std::unique_ptr<TElementDictionary> FNoElements;
  std::unique_ptr<TElementRegions> FConnectedRegions;
  std::unordered_map<TSoilElemGlobalID, std::size_t, TSoilElemGlobalIDHash> FRegionOfElement;
  const TBaseCrossSection* FCrossSection = nullptr;
  bool FXMinSymmetry = false;
  bool FXMaxSymmetry = false;
  bool FYMinSymmetry = false;
  bool FYMaxSymmetry = false;
  bool FIsCrossSectionPlaneUsed = false;
};

class TCenterLineCriteriaObjects : public TQvxObservableObject {
  QVX_METACLASS(TCenterLineCriteriaObjects, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "CenterLineCriteriaObjects"; }
  static QvxPtr<TCenterLineCriteriaObjects> CreateWith(TQvxObjectManager* AObjectManager, TDataModel* ADataModel);

  TDataModel* DataModel() const { return FDataModel; }
  // Every criteria object once, owned.
  TQvxObservableObjectList& CriteriaObjects() const { return *FAllCriteriaObjects; }

  // The object joins the list unless it is in it already (the list takes it);
  // the plot maps to it, replacing what it mapped to.
  void AddCriteriaObject(TCenterLineCriteriaObject* ACriteriaObject, const TUniqueID& APlotID);
  // The plot's object, a new one on the first request.
  TCenterLineCriteriaObject* GetCriteriaObjectByPlotID(const TUniqueID& APlotID);
  // The object of that identity; the list's index error when none has it.
  TCenterLineCriteriaObject* GetCriteriaObject(const TUniqueID& ACriteriaID);
  // Forgets which plot maps to which object (the list is read anew from a store).
  void ClearPlotAssignments() { FPlotsCriteriaObjects->Clear(); }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void _Destroy() override;

private:
  TDataModel* FDataModel = nullptr;
  std::unique_ptr<TDictionaryUniqueIDKey<int>> FPlotsCriteriaObjects;
  QvxPtr<TQvxObservableObjectList> FAllCriteriaObjects;
};

// A collection of criteria objects as the list of its objects.
class TOLCCriteriaObjects : public TObjectToListConverter {
  QVX_ASSOCIATION_CLASS(TOLCCriteriaObjects, TObjectToListConverter)

public:
  const ClassInfo& SupportedClass() const override;
  void ConvertTo(TQvxObject* AObject, TQvxObjectList* ATargetList) const override;
  std::int32_t GetCount(TQvxObject* AObject) const override;
};

// Unit start and end: the converter and the two classes.
void RegisterCenterLineCriteriaClasses();
void UnregisterCenterLineCriteriaClasses();

}  // namespace qvx
