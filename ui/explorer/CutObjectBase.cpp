#include "ui/explorer/CutObjectBase.h"

#include <algorithm>
#include <cmath>

#include "core/TextHelpers.h"
#include "model/AccessStrategyIP_Model.h"
#include "model/StagedUserFeatures.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "objects/QvxObjectList.h"
#include "project/ClassPropertyInfo.h"
#include "project/TypeInfoRegisters.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/explorer/QvxBoundingBox.h"

namespace qvx {

namespace cut_object_base_detail {

const char* const kFactorName = "CoarsenessFactor";

[[noreturn]] void RaiseAbstract() { throw EAbstractError("Abstract Error"); }

// The staged feature a cut object carries at AIndex.
TStagedUserFeature* StagedFeatureAt(TCutObjectBase* ACutObject, int AIndex) {
  auto* staged = dynamic_cast<TStagedUserFeature*>(ACutObject->GetUserFeature(AIndex));
  if (!staged) throw EInvalidCast("Invalid class typecast");
  return staged;
}

}  // namespace cut_object_base_detail

// ---------------------------------------------------------------------------
// TSourceRefList

int TSourceRefList::IndexOf(const TUniqueID& AUniqueID) const {
  for (int i = 0; i < Count(); ++i)
    if (TUniqueID::SameIDs(Items(i).UniqueID, AUniqueID)) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// Class level

const TClassTypeInfo& TCutObjectBase::ClassTypeInfo() {
  static const TClassTypeInfo info = TClassTypeInfoOf<TCutObjectBase>("TCutObjectBase");
  return info;
}

TQvxIntrinsicPropertyDeclarationList* TCutObjectBase::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // The attributed properties of this class, not of the concrete one.
  TypeInfoRegisters::CreateDeclarations(&ClassTypeInfo(), list);
  H::AddDouble(list, cut_object_base_detail::kFactorName, &TIPDouble::StaticClassType(), {}, 0.03125, 8.0,
               "Coarseness factor");
  H::AddDerivedObject(
      list, "BoundingBox", &TQvxBoundingBox::StaticClassType(), {ipkReadOnly, ipkNotPublished},
      [](TIPQvxObject* AProperty) -> TQvxObject* {
        auto* owner = dynamic_cast<TCutObjectBase*>(AProperty->Owner());
        if (!owner) return nullptr;
        owner->FBoundingBox->UpdateBBoxProps(owner->GetPropertyBoundingBox());
        return owner->FBoundingBox.get();
      },
      nullptr, "");
  return list;
}

// ---------------------------------------------------------------------------
// Construction

void TCutObjectBase::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FBoundingBox = TQvxBoundingBox::CreateFor(this, "BoundingBox");
}

void TCutObjectBase::_Destroy() {
  FSourceRefs.Clear();
  FSourceRefsRelativePositions.Clear();
  FObjectsInsideBoundaryDict.clear();
  FBoundingBox.reset();
  inherited::_Destroy();
}

void TCutObjectBase::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  auto* source = dynamic_cast<TCutObjectBase*>(ASource);
  if (!source) return;
  FSourceRefs.Clear();
  for (int i = 0; i < source->FSourceRefs.Count(); ++i) FSourceRefs.Add(source->FSourceRefs[i]);
  FSourceRefsRelativePositions.Assign(source->FSourceRefsRelativePositions);
  FRegenState.SetAmbiguity(source->FRegenState.Ambiguity());
  FRegenState.SetPerfectFit(source->FRegenState.PerfectFit());
}

void TCutObjectBase::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  SetLocalElementSizeFactor(1.0);
  GetLocalElementSizeIntrProp()->SetAccessStrategyClass(&TASIP_Model_PhaselessInStaged::StaticClassType());
}

// ---------------------------------------------------------------------------
// The local element-size factor

TIPDouble* TCutObjectBase::GetLocalElementSizeIntrProp() {
  return static_cast<TIPDouble*>(inherited::GetIntrinsicPropertyByName(cut_object_base_detail::kFactorName));
}

void TCutObjectBase::ResetLocalElementSizeFactor() { SetLocalElementSizeFactor(GetInitialElementSizeFactor()); }

void TCutObjectBase::ResetLocalElementSizeFactorIfTooLarge() {
  SetLocalElementSizeFactor(std::min(LocalElementSizeFactor(), GetInitialElementSizeFactor()));
}

void TCutObjectBase::visitCoarseness(TModelUserFeature* AFeature, TLocalMeshCoarseness& ACoarseness) {
  TLocalMeshCoarseness inModel = lmcUndefined;
  TLocalMeshCoarseness onBoundary = lmcUndefined;
  AFeature->ModelFeatureClassType().GetLocalMeshCoarseness(inModel, onBoundary);
  const TLocalMeshCoarseness applicable =
      IsOnSideOrBottomBoundary() && onBoundary != lmcUndefined ? onBoundary : inModel;
  ACoarseness = std::max(ACoarseness, applicable);
  for (int i = 0; i < AFeature->GetUserFeaturesCount(); ++i)
    if (auto* own = dynamic_cast<TModelUserFeature*>(AFeature->GetUserFeature(i))) visitCoarseness(own, ACoarseness);
}

double TCutObjectBase::GetInitialElementSizeFactor() {
  const int count = GetUserFeaturesCount();
  if (count == 0) return 1.0;
  TLocalMeshCoarseness coarseness = lmcUndefined;
  for (int i = 0; i < count; ++i) {
    TStagedUserFeature* staged = cut_object_base_detail::StagedFeatureAt(this, i);
    if (auto* parent = dynamic_cast<TModelUserFeature*>(staged->ParentFeature())) visitCoarseness(parent, coarseness);
  }
  switch (coarseness) {
    case lmcUndefined:
    case lmcDefault: return 1.0;
    case lmcRefined: return GetRefinedElementSizeFactor();
    case lmcTrippleRefined: return 1.0 / std::pow(2.0, 1.5);
    case lmcQuadroRefined: return 0.25;
  }
  throw Exception(Format("Unexpected resulting coarseness: %d", {static_cast<int>(coarseness)}));
}

// ---------------------------------------------------------------------------
// Sources

void TCutObjectBase::AddSourceRef(TQvxObservableObject* ASourceRef, TSourceType ASourceType,
                                  bool ARenameBasedOnSourceRefs) {
  if (!ASourceRef || FSourceRefs.IndexOf(ASourceRef->UniqueID()) >= 0) return;
  // The position first: when it cannot be had, neither list grows.
  const TVector3d position = CalculateRelativePositionOf(ASourceRef);
  FSourceRefs.Add(ASourceRef->UniqueID(), ASourceType);
  FSourceRefsRelativePositions.Add(position);
  if (ARenameBasedOnSourceRefs) SetNameBasedOnSourceRefs();
}

void TCutObjectBase::RemoveSourceRef(TQvxObservableObject* ASourceRef, TSourceType, bool ARenameBasedOnSourceRefs) {
  const int index = IndexOfSourceRef(ASourceRef);
  if (index >= 0) {
    FSourceRefs.Delete(index);
    if (index < FSourceRefsRelativePositions.Count()) FSourceRefsRelativePositions.Delete(index);
  }
  if (ARenameBasedOnSourceRefs) SetNameBasedOnSourceRefs();
}

int TCutObjectBase::IndexOfSourceRef(const TQvxObservableObject* ASourceRef) const {
  return ASourceRef ? FSourceRefs.IndexOf(ASourceRef->UniqueID()) : -1;
}

TQvxObservableObject* TCutObjectBase::GetSourceRef(int AIndex) const {
  const TSourceRef& ref = FSourceRefs[AIndex];
  auto* source = dynamic_cast<TQvxObservableObject*>(DefaultUIDRegister()->Get(ref.UniqueID));
  return source && !source->IsFreedOrBeingDestroyed() ? source : nullptr;
}

TVector3d TCutObjectBase::GetSourceRefRelativePosition(int AIndex) {
  if (AIndex >= FSourceRefsRelativePositions.Count()) return kUndefinedRelativePosition;
  TVector3d position = FSourceRefsRelativePositions[AIndex];
  if (position == kUndefinedRelativePosition) {
    position = CalculateRelativePositionOf(GetSourceRef(AIndex));
    FSourceRefsRelativePositions.SetItem(AIndex, position);
  }
  return position;
}

TQvxObservableObject* TCutObjectBase::GetFirstSourceRefOfType(const TQvxObjectClass* AClass, bool AOrSubclass,
                                                              int AStartAtPos) const {
  for (int i = std::max(AStartAtPos, 0); i < SourceRefsCount(); ++i) {
    TQvxObservableObject* source = GetSourceRef(i);
    if (!source || !AClass) continue;
    if (&source->ClassType() == AClass || (AOrSubclass && source->ClassType().InheritsFrom(AClass))) return source;
  }
  return nullptr;
}

bool TCutObjectBase::SourceRefsEqualSourceRefsOf(const TCutObjectBase* AOtherCutObject) const {
  if (!AOtherCutObject || AOtherCutObject->SourceRefsCount() != SourceRefsCount()) return false;
  for (int i = 0; i < SourceRefsCount(); ++i)
    if (AOtherCutObject->FSourceRefs.IndexOf(FSourceRefs[i]) < 0) return false;
  return true;
}

std::string TCutObjectBase::NameBasedOnSourceRefs() const {
  QvxPtr<TQvxObjectList> inheriting = TQvxObjectList::Create(nullptr, false);
  bool anyInheritable = false;
  for (int i = 0; i < SourceRefsCount(); ++i) {
    if (FSourceRefs[i].SourceType != stInheritableName) continue;
    anyInheritable = true;
    if (TQvxObservableObject* source = GetSourceRef(i)) inheriting->Add(source);
  }
  inheriting->SortByName();
  std::string name;
  for (int i = 0; i < inheriting->Count(); ++i) {
    if (!name.empty()) name += "_";
    name += inheriting->GetItem(i)->GetName();
  }
  if (!anyInheritable && SourceRefsCount() > 0)
    if (TQvxObservableObject* first = GetSourceRef(0)) name = first->GetName();
  return name + "_" + "1";
}

void TCutObjectBase::SetNameBasedOnSourceRefs(const TSourceRefComparer& ASortingComparer) {
  if (ASortingComparer) {
    // References and positions move together.
    std::vector<int> order(static_cast<std::size_t>(SourceRefsCount()));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ASortingComparer(FSourceRefs[a], FSourceRefs[b]); });
    TSourceRefList refs;
    TVector3dList positions;
    for (int i : order) {
      refs.Add(FSourceRefs[i]);
      if (i < FSourceRefsRelativePositions.Count()) positions.Add(FSourceRefsRelativePositions[i]);
    }
    FSourceRefs = std::move(refs);
    FSourceRefsRelativePositions.Assign(positions);
  }
  SetNameBasedOnString(NameBasedOnSourceRefs());
}

// ---------------------------------------------------------------------------
// Operations of the concrete classes

TVector3d TCutObjectBase::CalculateRelativePositionOf(TQvxObservableObject*) {
  cut_object_base_detail::RaiseAbstract();
}
TDoubleAABB TCutObjectBase::GetBoundingBox() { cut_object_base_detail::RaiseAbstract(); }
TDoubleAABB TCutObjectBase::GetPropertyBoundingBox() { cut_object_base_detail::RaiseAbstract(); }
double TCutObjectBase::GetBoundingBoxDiagonal() { cut_object_base_detail::RaiseAbstract(); }
int TCutObjectBase::GetSubPartsCount() { cut_object_base_detail::RaiseAbstract(); }
TObject* TCutObjectBase::GetSubPart(int) { cut_object_base_detail::RaiseAbstract(); }
TVector3d TCutObjectBase::GetCenterOfGravity() { cut_object_base_detail::RaiseAbstract(); }
void TCutObjectBase::AddSubPart(TObject*) { cut_object_base_detail::RaiseAbstract(); }

bool TCutObjectBase::IsObjectMostlyInsideBoundary(TCutObjectBase* ACutObject) {
  if (!(IsPolygon() || IsSurface() || IsVolume()) || !ACutObject || !IsComparableTo(ACutObject)) return false;
  const TUniqueID& key = ACutObject->UniqueID();
  auto found = FObjectsInsideBoundaryDict.find(key);
  if (found == FObjectsInsideBoundaryDict.end())
    found = FObjectsInsideBoundaryDict.emplace(key, IsPointInside(ACutObject->GetInsideTestPoint())).first;
  return found->second;
}

// ---------------------------------------------------------------------------
// Overrides

TQvxIntrinsicProperty* TCutObjectBase::GetIntrinsicPropertyByName(const std::string& AName) {
  if (SameTextAscii(AName, "FinenessFactor")) return GetLocalElementSizeIntrProp();
  return inherited::GetIntrinsicPropertyByName(AName);
}

TQvxUserFeature* TCutObjectBase::GetFirstFeatureOfType(const TQvxObjectClass* AClass, bool AOrSubclass,
                                                       int AStartAtPos) {
  for (int i = std::max(AStartAtPos, 0); i < GetUserFeaturesCount(); ++i) {
    TStagedUserFeature* staged = cut_object_base_detail::StagedFeatureAt(this, i);
    if (TQvxUserFeatureList::IsSameFeatureType(AClass, AOrSubclass, staged->ParentFeature())) return staged;
  }
  return nullptr;
}

bool TCutObjectBase::IsCompatibleObject(const TQvxObject* AObject) const {
  const auto* other = dynamic_cast<const TCutObjectBase*>(AObject);
  return other && IsComparableTo(other);
}

std::vector<TQvxObject*> TCutObjectBase::AdditionalObjectsToShow() {
  return {GetIntrinsicPropertyByName("BoundingBox")};
}

}  // namespace qvx
