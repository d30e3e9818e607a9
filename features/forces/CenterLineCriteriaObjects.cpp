/*
 * Selects the soil elements that match chosen materials and clusters, groups them into connected
 * regions and makes the filter for a given centre line from them. The criteria are kept as
 * identities, names and numbers and are looked up in the data model when needed.
 * UpdateCriteriaResultElements fills the result dictionary, and rebuildRegions derives the regions
 * and the element index from it. These results are cached: after a change of criteria,
 * UpdateCriteriaResultElements has to run before the getters show it. The container keeps the
 * criteria objects in one list and maps each plot to a position in it.
 */
#include "features/forces/CenterLineCriteriaObjects.h"

#include <unordered_set>

#include "core/HiddenSettings.h"
#include "features/sections/CenterLine.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "project/TypeInfoRegisters.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace criteria_objects {

// Copies only the pointers, in the model's order; the elements stay the model's.
std::vector<TSoilElem*> AllSoilElements(const TDataModel& AModel) {
  const TSoilElemList& list = AModel.SoilElementList();
  std::vector<TSoilElem*> elements;
  elements.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) elements.push_back(list.Items(i));
  return elements;
}

}  // namespace criteria_objects

// --- TCenterLineCriteriaObject ---------------------------------------------------------------------------

const TClassTypeInfo& TCenterLineCriteriaObject::ClassTypeInfo() {
  using T = TCenterLineCriteriaObject;
  // Built once. The names in IntrinsicAttribute are those by which ConfigureCenterLineCriteria
  // finds the flags for its "set" commands, so both places have to change together.
  static const TClassTypeInfo info =
      TClassTypeInfoOf<T>("TCenterLineCriteriaObject")
          .Property("XMinSymmetry", &T::XMinSymmetry, &T::SetXMinSymmetry, IntrinsicAttribute("xmin_symmetry"))
          .Property("XMaxSymmetry", &T::XMaxSymmetry, &T::SetXMaxSymmetry, IntrinsicAttribute("xmax_symmetry"))
          .Property("YMinSymmetry", &T::YMinSymmetry, &T::SetYMinSymmetry, IntrinsicAttribute("ymin_symmetry"))
          .Property("YMaxSymmetry", &T::YMaxSymmetry, &T::SetYMaxSymmetry, IntrinsicAttribute("ymax_symmetry"));
  return info;
}

TQvxIntrinsicPropertyDeclarationList* TCenterLineCriteriaObject::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  // The inherited declarations come first and this class's are added to the same list.
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  TypeInfoRegisters::CreateDeclarations<TCenterLineCriteriaObject>(list);
  return list;
}

QvxPtr<TCenterLineCriteriaObject> TCenterLineCriteriaObject::CreateWith(TQvxObjectManager* AObjectManager,
                                                                        TDataModel* ADataModel) {
  QvxPtr<TCenterLineCriteriaObject> object = Create(AObjectManager);
  // Set after Create has returned, so ConstructCreate cannot use the data model yet.
  object->FDataModel = ADataModel;
  return object;
}

void TCenterLineCriteriaObject::ConstructCreate(TQvxObjectManager* AObjectManager) {
  FResultElements = std::make_unique<TElementDictionary>();
  FCrossSectionCenterLineFilterElements = std::make_unique<TElementDictionary>();
  FNoElements = std::make_unique<TElementDictionary>();
  inherited::ConstructCreate(AObjectManager);
}

// Filters from CreateCenterLineFilter point into the dictionaries and regions dropped here, so
// they must not be used after this object is destroyed.
void TCenterLineCriteriaObject::_Destroy() {
  FConnectedRegions.reset();
  FRegionOfElement.clear();
  FResultElements.reset();
  FMaterials.clear();
  FMaterialXList.clear();
  FClustersIDs.clear();
  FMaterialsXNames.clear();
  FMaterialsIDs.Clear();
  FCrossSectionCenterLineFilterElements.reset();
  FNoElements.reset();
  inherited::_Destroy();
}

void TCenterLineCriteriaObject::setSymmetry(bool& AFlag, bool AValue) {
  // Symmetry and the cross-section plane exclude each other: switching a flag on leaves plane
  // mode, and ForceUseOfCrossSectionPlane clears all four flags. Switching a flag off does not
  // bring plane mode back.
  if (AValue) FIsCrossSectionPlaneUsed = false;
  AFlag = AValue;
}

// Only records the mode and the section. The elements follow at the next
// UpdateCriteriaResultElements, which reads the section then.
void TCenterLineCriteriaObject::ForceUseOfCrossSectionPlane(const TBaseCrossSection* ACrossSection) {
  FCrossSection = ACrossSection;
  FXMinSymmetry = FXMaxSymmetry = FYMinSymmetry = FYMaxSymmetry = false;
  FIsCrossSectionPlaneUsed = true;
}

// Answers one entry for each stored identity, in the same order, with null for a material the
// model does not have: identities A and B with B gone give A, null. Callers have to expect the
// nulls. The reference is to a member that the next call refills.
const std::vector<const TQvxMaterial_Virtual*>& TCenterLineCriteriaObject::GetMaterials() {
  FMaterials.clear();
  const TQvxMaterialList_Virtual* list = FDataModel ? FDataModel->MaterialList() : nullptr;
  for (const TUniqueID& id : FMaterialsIDs) {
    const TQvxMaterial_Virtual* found = nullptr;
    for (std::int32_t i = 0; list && i < list->Count() && !found; ++i) {
      const TQvxMaterial_Virtual* material = list->GetMaterial(i);
      // Classic materials are model objects; their identity is the object's.
      const auto* object = dynamic_cast<const TQvxObject*>(material);
      if (object && object->UniqueID().SameAs(id)) found = material;
    }
    FMaterials.push_back(found);
  }
  return FMaterials;
}

// The counterpart for framework materials, matched by name. When two materials share a name, the
// first in the model's list is taken; a name without a match gives null.
const std::vector<const TQvxMaterialX_Virtual*>& TCenterLineCriteriaObject::GetMaterialXList() {
  FMaterialXList.clear();
  const TQvxMaterialXList_Virtual* list = FDataModel ? FDataModel->MaterialXList() : nullptr;
  for (const std::string& name : FMaterialsXNames) {
    const TQvxMaterialX_Virtual* found = nullptr;
    for (std::int32_t i = 0; list && i < list->Count() && !found; ++i)
      if (const TQvxMaterialX_Virtual* material = list->GetMaterialX(i); material && material->Name() == name)
        found = material;
    FMaterialXList.push_back(found);
  }
  return FMaterialXList;
}

// The elements that match are collected in AElements, to which the filters keep a pointer, so the
// dictionary has to outlive the filter.
std::unique_ptr<TCompositeElementsFilter> TCenterLineCriteriaObject::CreateCriteriaFilter(
    TElementDictionary& AElements) {
  auto composite = std::make_unique<TCompositeElementsFilter>(&AElements, true);
  if (UseLegacyMaterials())
    composite->Filters().push_back(std::make_unique<TMaterialsElementsFilter>(&AElements, true, GetMaterials()));
  else composite->Filters().push_back(std::make_unique<TMaterialsElementsFilter>(&AElements, true, GetMaterialXList()));
  // Without clusters no cluster filter is added, and the materials alone decide.
  if (!FClustersIDs.empty())
    composite->Filters().push_back(std::make_unique<TClustersIDsElementsFilter>(&AElements, true, FClustersIDs));
  return composite;
}

// Widens the list by one layer: the direct neighbours of those elements that match the criteria.
// The neighbours are added whether they match or not; the caller filters the list again.
void TCenterLineCriteriaObject::addNeighboursOfMatchingElements(std::vector<TSoilElem*>& AList) {
  TElementDictionary matching;
  CreateCriteriaFilter(matching)->FilterElements(AList);
  // Starts with all elements of the list, so a neighbour already present, or shared by two
  // elements, is not appended again.
  std::unordered_set<const TSoilElem*> seen(AList.begin(), AList.end());
  // Fixed before the loop, so that appended neighbours are not widened in turn: with 10 elements
  // at the start, those from index 10 on are never visited. Appending can also move the vector's
  // storage, which is why the loop uses an index.
  const std::size_t count = AList.size();
  for (std::size_t i = 0; i < count; ++i) {
    TSoilElem* element = AList[i];
    if (!matching.ContainsKey(element->GlobalID())) continue;
    for (int k = 4; k <= 12; ++k) {
      const auto side = static_cast<TModelComponentType>(k);
      // Element shapes differ in their sides; asking first lets one range of side types serve them
      // all.
      if (!element->SupportsSideType(side)) continue;
      TSoilElem* neighbour = element->GetAdjacentElement(side);
      // A side on the outside of the mesh has no neighbour and gives null.
      if (neighbour && seen.insert(neighbour).second) AList.push_back(neighbour);
    }
  }
}

void TCenterLineCriteriaObject::UpdateCriteriaResultElements() {
  // The dictionary is filled anew, so elements of earlier criteria have to go first. Without a
  // data model it stays empty.
  FResultElements->Clear();
  const std::unique_ptr<TCompositeElementsFilter> filter = CreateCriteriaFilter(*FResultElements);
  if (FDataModel) {
    const std::vector<TSoilElem*> all = criteria_objects::AllSoilElements(*FDataModel);
    if (!FIsCrossSectionPlaneUsed) {
      filter->FilterElements(all);
    } else {
      // Plane mode fills two dictionaries: the result takes matches among the cut elements and
      // their neighbours, while this one takes matches from the whole model and serves
      // CreateCenterLineFilter.
      FCrossSectionCenterLineFilterElements->Clear();
      const std::unique_ptr<TCompositeElementsFilter> everywhere =
          CreateCriteriaFilter(*FCrossSectionCenterLineFilterElements);
      std::vector<TSoilElem*> cut;
      if (FCrossSection)
        for (const TCrossSectionSoilElem* polygon : FCrossSection->CrossSectionSoilElemList())
          cut.push_back(const_cast<TSoilElem*>(polygon->SoilElem()));
      // Has to come before the filtering below, which drops the added neighbours that do not
      // match. Without a cross-section the list is empty and so is the result.
      addNeighboursOfMatchingElements(cut);
      filter->FilterElements(cut);
      everywhere->FilterElements(all);
    }
  }
  // The regions and the index are derived from the result and would be out of date without this.
  rebuildRegions();
}

void TCenterLineCriteriaObject::rebuildRegions() {
  FConnectedRegions.reset();
  // The index holds positions in the list of regions, so the two are always cleared and built
  // together.
  FRegionOfElement.clear();
  FConnectedRegions =
      std::make_unique<TElementRegions>(TSoilElemUtils::CreateSoilElementsToConnectedRegions(*FResultElements));
  for (std::size_t r = 0; r < FConnectedRegions->size(); ++r)
    for (const TSoilElem* element : (*FConnectedRegions)[r]->Elements())
      FRegionOfElement.emplace(element->GlobalID(), r);
}

// An empty result counts as not yet computed. Criteria that match nothing are therefore evaluated
// again at each call, while a filled result is returned as it is, even after the criteria have
// changed.
const TElementDictionary& TCenterLineCriteriaObject::GetResultElements() {
  if (FResultElements->Count() == 0) UpdateCriteriaResultElements();
  return *FResultElements;
}

// Builds from the result as it stands and does not compute it, so GetResultElements has to be
// called first when the result may be missing.
const TElementRegions& TCenterLineCriteriaObject::GetConnectedRegions() {
  if (!FConnectedRegions || FConnectedRegions->empty()) rebuildRegions();
  return *FConnectedRegions;
}

const TElementDictionary* TCenterLineCriteriaObject::GetRegionIntersectsWithCenterLine(const TCenterLine& ACenterLine) {
  // This order matters: computing the result replaces the regions, so the reference to them is
  // taken afterwards.
  const TElementDictionary& elements = GetResultElements();
  const TElementRegions& regions = GetConnectedRegions();
  if (!FDataModel || elements.Count() == 0) return nullptr;
  // The spatial search finds the element holding each point; among several
  // (a point on a shared face, edge or node) a result element is kept, the
  // first by number.
  const TSoilSelectFunc preferResult = [&elements](TSoilElem* AKept, TSoilElem* ACandidate) {
    // With element 12 kept and both in the result, candidate 7 replaces it as the lower number. If
    // 7 is not in the result, 12 stays; if neither is, the one found first stays. At the first
    // candidate nothing is kept yet and AKept is null.
    const bool keptIn = AKept && elements.ContainsKey(AKept->GlobalID());
    const bool candidateIn = elements.ContainsKey(ACandidate->GlobalID());
    if (keptIn && candidateIn) return ACandidate->GlobalID() < AKept->GlobalID() ? ACandidate : AKept;
    return candidateIn || !AKept ? ACandidate : AKept;
  };
  // The points are tried in order and the first one lying in a region decides; a line that crosses
  // two regions gets the one it reaches first. Points outside the mesh or in an element without a
  // region are passed over.
  for (int i = 0; i < ACenterLine.Count(); ++i) {
    TSoilElem* element = nullptr;
    if (!FDataModel->FindSoilElementAt(ACenterLine.GetPoint(i), element, preferResult, false) || !element) continue;
    const auto region = FRegionOfElement.find(element->GlobalID());
    if (region != FRegionOfElement.end()) return regions[region->second].get();
  }
  return nullptr;
}

std::unique_ptr<TCriteriaSoilElemFilter> TCenterLineCriteriaObject::CreateCenterLineFilter(
    const TCenterLine& ACenterLine) {
  // In plane mode every centre line gets the same elements, the matches from the whole model.
  // Nothing is computed on this path, so UpdateCriteriaResultElements must have run before.
  if (FIsCrossSectionPlaneUsed)
    return std::make_unique<TCriteriaSoilElemFilter>(FCrossSectionCenterLineFilterElements.get());
  // The region belongs to FConnectedRegions, so a filter made from it is valid only until the
  // regions are next rebuilt.
  const TElementDictionary* region = GetRegionIntersectsWithCenterLine(ACenterLine);
  // A line that meets no region gets the empty dictionary instead of a null pointer.
  return std::make_unique<TCriteriaSoilElemFilter>(region ? region : FNoElements.get());
}

// --- TCenterLineCriteriaObjects --------------------------------------------------------------------------

QvxPtr<TCenterLineCriteriaObjects> TCenterLineCriteriaObjects::CreateWith(TQvxObjectManager* AObjectManager,
                                                                          TDataModel* ADataModel) {
  QvxPtr<TCenterLineCriteriaObjects> objects = Create(AObjectManager);
  // Kept to be handed to the criteria objects that GetCriteriaObjectByPlotID creates.
  objects->FDataModel = ADataModel;
  return objects;
}

void TCenterLineCriteriaObjects::ConstructCreate(TQvxObjectManager* AObjectManager) {
  // Holds positions in the list created next, not pointers to the objects.
  FPlotsCriteriaObjects = std::make_unique<TDictionaryUniqueIDKey<int>>();
  FAllCriteriaObjects = MetaClassAccess::Downcast<TQvxObservableObjectList>(
      TQvxObservableObjectList::StaticClassType().Create(AObjectManager, true));
  inherited::ConstructCreate(AObjectManager);
}

void TCenterLineCriteriaObjects::_Destroy() {
  FPlotsCriteriaObjects.reset();
  FAllCriteriaObjects.reset();
  inherited::_Destroy();
}

// An object already in the list is not added twice, so several plots can share one: a second plot
// with the object at position 2 is also mapped to 2. A plot that had another object is moved to
// this one. The positions hold only while no earlier item is removed or moved.
void TCenterLineCriteriaObjects::AddCriteriaObject(TCenterLineCriteriaObject* ACriteriaObject,
                                                   const TUniqueID& APlotID) {
  int position = FAllCriteriaObjects->IndexOf(ACriteriaObject);
  if (position == -1) position = FAllCriteriaObjects->Add(ACriteriaObject);
  FPlotsCriteriaObjects->AddOrSetValue(APlotID, position);
}

TCenterLineCriteriaObject* TCenterLineCriteriaObjects::GetCriteriaObjectByPlotID(const TUniqueID& APlotID) {
  int position = -1;
  if (!FPlotsCriteriaObjects->TryGetValue(APlotID, position)) {
    // A lookup can thus lengthen the list: a plot without an entry gets a new criteria object with
    // no materials or clusters. The smart pointer is released because the object passes to the
    // list.
    AddCriteriaObject(TCenterLineCriteriaObject::CreateWith(GetObjectManager(), FDataModel).release(), APlotID);
    position = FPlotsCriteriaObjects->Items(APlotID);
  }
  // The cast is unchecked and relies on the list holding nothing but criteria objects.
  return static_cast<TCenterLineCriteriaObject*>(FAllCriteriaObjects->GetItem(position));
}

TCenterLineCriteriaObject* TCenterLineCriteriaObjects::GetCriteriaObject(const TUniqueID& ACriteriaID) {
  TQvxObservableObject* item = FAllCriteriaObjects->GetItem(FAllCriteriaObjects->IndexOfID(ACriteriaID));
  auto* object = dynamic_cast<TCenterLineCriteriaObject*>(item);
  // Keeps two cases apart: no item gives null, while an item of another class throws.
  if (item && !object) throw EInvalidCast("Invalid class typecast");
  return object;
}

// --- TOLCCriteriaObjects -----------------------------------------------------------------------------------

const ClassInfo& TOLCCriteriaObjects::SupportedClass() const { return TCenterLineCriteriaObjects::StaticClassType(); }

void TOLCCriteriaObjects::ConvertTo(TQvxObject* AObject, TQvxObjectList* ATargetList) const {
  auto* objects = dynamic_cast<TCenterLineCriteriaObjects*>(AObject);
  if (!objects) throw EInvalidCast("Invalid class typecast");
  TQvxObservableObjectList& list = objects->CriteriaObjects();
  // Appends in list order to whatever the target already holds; the target is not cleared here.
  for (int i = 0; i < list.Count(); ++i) ATargetList->Add(list.GetItem(i));
}

std::int32_t TOLCCriteriaObjects::GetCount(TQvxObject* AObject) const {
  auto* objects = dynamic_cast<TCenterLineCriteriaObjects*>(AObject);
  if (!objects) throw EInvalidCast("Invalid class typecast");
  // The number of items ConvertTo adds for the same object.
  return objects->CriteriaObjects().Count();
}

// --- registration ----------------------------------------------------------------------------------------

void RegisterCenterLineCriteriaClasses() {
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TCenterLineCriteriaObject::StaticClassType());
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TCenterLineCriteriaObjects::StaticClassType());
  TObjectToListConverters::RegisterConverter(std::make_unique<TOLCCriteriaObjects>());
}

void UnregisterCenterLineCriteriaClasses() {
  // Undoes the registration in reverse order: the converter goes before the container class it
  // serves.
  TObjectToListConverters::UnregisterConverter(&TOLCCriteriaObjects::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TCenterLineCriteriaObjects::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TCenterLineCriteriaObject::StaticClassType());
}

}  // namespace qvx
