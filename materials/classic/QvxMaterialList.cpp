/*
 * Keeps a project's materials in a list that numbers them, gives them shared settings and finds
 * them again, and builds selections from such a list. Adding goes through the inherited list,
 * whose ItemAdded hook hands the material the next index; adopt then passes on units and water
 * weight if the list owns its items. Lookups by index or identifier go through GetMaterial, which
 * checks the type of the item. A filter copies the matching pointers once, when it is made, so it
 * does not follow later changes to the list.
 */
#include "materials/classic/QvxMaterialList.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "materials/classic/MaterialsSoil.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

// A null item stays null, so callers can skip empty slots, while an item of another type throws
// instead of passing for an empty slot.
TQvxMaterial* AsMaterial(TQvxObject* AObject) {
  if (!AObject) return nullptr;
  auto* material = dynamic_cast<TQvxMaterial*>(AObject);
  if (!material) throw EInvalidCast("Invalid class typecast");
  return material;
}

// Null entries in the wanted set are passed over and an empty set matches nothing. Without
// subclasses the test compares ClassInfo addresses, so it relies on one ClassInfo object per
// class.
bool IsOneOf(const ClassInfo& AClass, const std::vector<const ClassInfo*>& AClasses, bool AAllowSubclasses) {
  return std::any_of(AClasses.begin(), AClasses.end(), [&](const ClassInfo* wanted) {
    return wanted && (AAllowSubclasses ? AClass.InheritsFrom(*wanted) : &AClass == wanted);
  });
}

}  // namespace

void TQvxMaterialList::ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) {
  inherited::ConstructCreateList(AObjectManager, AOwnsObjects);
  // One below the first index: ItemAdded increments before it assigns, so the first material gets
  // 0.
  FMaxMatIndex = kNoMatIndex;
  // Owned materials keep a plain pointer to this object, so it is made once here and later only
  // its contents change (see CopyPresentationUnitsFrom).
  FPresentationSystemOfUnits = std::make_unique<TSystemOfUnits>();
  TSystemOfUnits& units = *FPresentationSystemOfUnits;
  units.Force->SetPresentationUnit("kN");
  units.Length->SetPresentationUnit("m");
  units.Time->SetPresentationUnit("day");
  units.Temperature->SetPresentationUnit("K");
  units.Energy->SetPresentationUnit("kJ");
  units.Power->SetPresentationUnit("kW");
  units.Mass->SetPresentationUnit("t");
}

void TQvxMaterialList::ItemAdded(TQvxObject* AObject) {
  inherited::ItemAdded(AObject);
  // The number counts up for any item, material or not, and replaces an index the material brought
  // along. Removing a material does not lower it, so an index is not handed out again until Clear.
  ++FMaxMatIndex;
  if (auto* material = dynamic_cast<TQvxMaterial*>(AObject)) material->SetMatIndex(FMaxMatIndex);
}

void TQvxMaterialList::adopt(TQvxMaterial* AMaterial) {
  // A list that does not own its items leaves their units and water weight as they are, since the
  // units object would go with this list while the materials live on.
  if (!AMaterial || !OwnsObjects()) return;
  AMaterial->SetProjectWaterWeight(FProjectWaterWeight);
  AMaterial->SetPresentationSystemOfUnits(FPresentationSystemOfUnits.get());
}

int TQvxMaterialList::Add(TQvxMaterial* AMaterial) {
  const int index = TQvxObservableObjectList::Add(AMaterial);
  adopt(AMaterial);
  return index;
}

void TQvxMaterialList::Insert(int Index, TQvxMaterial* AMaterial) {
  TQvxObservableObjectList::Insert(Index, AMaterial);
  adopt(AMaterial);
}

void TQvxMaterialList::SetMaterial(int i, TQvxMaterial* AMaterial) {
  // An index at or past the end appends, so the material may land elsewhere than asked: with 3
  // items, SetMaterial(10, m) puts m at position 3.
  if (i < Count()) {
    SetItem(i, AMaterial);
    adopt(AMaterial);
  } else {
    Add(AMaterial);
  }
}

TQvxMaterial* TQvxMaterialList::GetMaterial(std::int32_t AIndex) const {
  return AsMaterial(TQvxObjectList::GetItem(AIndex));
}

std::int32_t TQvxMaterialList::Count(const ClassInfo& AMaterialClass) const {
  return Count(std::vector<const ClassInfo*>{&AMaterialClass});
}

// Compares exact classes, so a material of a derived class is not counted unless its own class is
// in the set. Empty slots do not count.
std::int32_t TQvxMaterialList::Count(const std::vector<const ClassInfo*>& AMaterialClassSet) const {
  std::int32_t result = 0;
  for (int i = 0; i < Count(); ++i)
    if (TQvxObject* item = TQvxObjectList::GetItem(i); item && IsOneOf(item->ClassType(), AMaterialClassSet, false))
      ++result;
  return result;
}

// Counts the items of the same or a derived class that come before the material. In a list of soil
// A, plate P, soil B, the result for B is 1 and for P it is 0.
int TQvxMaterialList::IndexOfTypedMaterial(const TQvxMaterial* AMaterial) const {
  if (!AMaterial) return -1;
  int position = 0;
  for (int i = 0; i < Count(); ++i) {
    TQvxObject* item = TQvxObjectList::GetItem(i);
    if (item == AMaterial) return position;
    if (item && item->ClassType().InheritsFrom(AMaterial->ClassType())) ++position;
  }
  return -1;
}

TQvxMaterial* TQvxMaterialList::Extract(TQvxMaterial* AMaterial) {
  return AsMaterial(TQvxObservableObjectList::Extract(AMaterial));
}

void TQvxMaterialList::Clear() {
  // Indices restart here, so numbers given after Clear can equal those of materials extracted
  // earlier.
  FMaxMatIndex = kNoMatIndex;
  inherited::Clear();
}

// Walks the list in order and returns the first match, or null. Indices can repeat if a caller
// sets them itself, and then the earlier material wins.
TQvxMaterial* TQvxMaterialList::GetMaterialByMatIndex(std::int32_t AMatIndex) const {
  for (int i = 0; i < Count(); ++i)
    if (TQvxMaterial* material = GetMaterial(i); material && material->MatIndex() == AMatIndex) return material;
  return nullptr;
}

TQvxMaterial* TQvxMaterialList::GetMaterialByUniqueID(const TUniqueID& AUniqueID) const {
  for (int i = 0; i < Count(); ++i)
    if (TQvxMaterial* material = GetMaterial(i); material && material->UniqueID().SameAs(AUniqueID)) return material;
  return nullptr;
}

// Only ever raises the mark: with a maximum of 5, marking 3 changes nothing, while marking 9 makes
// the next added material number 10.
void TQvxMaterialList::MarkMatIndexAsUsed(std::int32_t AMatIndex) { FMaxMatIndex = std::max(FMaxMatIndex, AMatIndex); }

QvxPtr<TQvxMaterial> TQvxMaterialList::NewMaterial(TQvxObjectManager* AObjectManager,
                                                   const TQvxMaterialClass& AMaterialClass,
                                                   classicmat::TSoilModelType ASoilModelType) {
  if (AMaterialClass.InheritsFrom(TMatSoil::StaticClassType())) {
    // The soil set's own class function: a descendant class is made as a soil set too.
    QvxPtr<TQvxMaterial> soil = MetaClassAccess::Downcast<TQvxMaterial>(AMaterialClass.Create(AObjectManager));
    // The cast relies on the InheritsFrom test above. The strategy is set before the material is
    // handed out, so callers and the list get a soil set that already has its model.
    static_cast<TMatSoil*>(soil.get())
        ->SetStrategyClass(SoilStrategyClassFor(SoilModelTypeToEnumerationValue(ASoilModelType)));
    return soil;
  }
  return MetaClassAccess::Downcast<TQvxMaterial>(AMaterialClass.Create(AObjectManager));
}

TQvxMaterial* TQvxMaterialList::CreateMaterial(const TQvxMaterialClass& AMaterialClass,
                                               classicmat::TSoilModelType ASoilModelType) {
  // The new material is handed over to the list below; a list that does not own its items would
  // leave nobody to free it.
  if (!OwnsObjects()) throw Exception("CreateMaterial needs a list that owns its materials");
  QvxPtr<TQvxMaterial> material = NewMaterial(GetObjectManager(), AMaterialClass, ASoilModelType);
  TQvxMaterial* result = material.get();
  Add(material.release());
  return result;
}

std::unique_ptr<TQvxMaterialListFilter> TQvxMaterialList::CreateFilter(
    const std::vector<const ClassInfo*>& AWantedMaterialClasses) {
  return std::make_unique<TQvxMaterialListFilter>(*this, false, AWantedMaterialClasses);
}

void TQvxMaterialList::CopyPresentationUnitsFrom(const TSystemOfUnits* ASystemOfUnits) {
  // Copies into the existing object instead of replacing it, so the pointers that owned materials
  // already hold stay valid.
  FPresentationSystemOfUnits->CopyUnitsFrom(ASystemOfUnits);
  if (!OwnsObjects()) return;
  for (int i = 0; i < Count(); ++i)
    if (TQvxMaterial* material = GetMaterial(i))
      material->SetPresentationSystemOfUnits(FPresentationSystemOfUnits.get());
}

// Unlike adopt, this reaches the materials of a non-owning list too. A material added to such a
// list afterwards does not get the value.
void TQvxMaterialList::SetProjectWaterWeight(double AValue) {
  FProjectWaterWeight = AValue;
  for (int i = 0; i < Count(); ++i)
    if (TQvxMaterial* material = GetMaterial(i)) material->SetProjectWaterWeight(AValue);
}

void TQvxMaterialList::NotifyRemoveEmptyGroups() {
  if (FOnNotifyRemoveEmptyGroups) FOnNotifyRemoveEmptyGroups(this);
}

void InstallClassicMaterialListFactory(bool AInstall) {
  // Setting an empty set is how the current factories are read, as the call returns the previous
  // ones. Until the second call below puts them back none is installed, so no list should be
  // created in between.
  TMaterialListFactories factories = SetMaterialListFactories({});
  factories.Classic = nullptr;
  if (AInstall)
    factories.Classic = [](TQvxObjectManager* AObjectManager) -> std::unique_ptr<TQvxMaterialList_Virtual> {
      return std::make_unique<TQvxMaterialListHandle>(AObjectManager);
    };
  SetMaterialListFactories(std::move(factories));
}

// ---------------------------------------------------------------------------

TQvxMaterialListFilter::TQvxMaterialListFilter(const TQvxMaterialList& AList, bool AAllowSubclasses,
                                               const std::vector<const ClassInfo*>& AWantedMaterialClasses) {
  for (int i = 0; i < AList.Count(); ++i) {
    TQvxMaterial* material = AList.GetMaterial(i);
    if (!material || !IsOneOf(material->ClassType(), AWantedMaterialClasses, AAllowSubclasses)) continue;
    // The same material may sit in the list twice; its first place decides the order.
    if (std::find(FList.begin(), FList.end(), material) == FList.end()) FList.push_back(material);
  }
}

TQvxMaterialListFilter::TQvxMaterialListFilter(const TQvxMaterialList& AList, bool AAllowSubclass,
                                               const ClassInfo& AWantedClass)
    : TQvxMaterialListFilter(AList, AAllowSubclass, std::vector<const ClassInfo*>{&AWantedClass}) {}

TQvxMaterialListFilter::TQvxMaterialListFilter(const TQvxMaterialList& AList, bool AAllowSubClasses,
                                               const ClassInfo& AWantedSoilMaterialStrategyClass,
                                               const TShouldAcceptMaterialFuncRef& AAcceptMaterialFunc) {
  const ClassInfo& strategyBase = TMatSoilStrategy::StaticClassType();
  // Checked before the list is walked: an unrelated class would otherwise just give an empty
  // filter and hide the caller's mistake.
  if (!AWantedSoilMaterialStrategyClass.InheritsFrom(strategyBase))
    throw Exception(
        Format("AWantedMaterialStrategyClass %s isn't a %s",
               {std::string(AWantedSoilMaterialStrategyClass.ClassName()), std::string(strategyBase.ClassName())}));
  for (int i = 0; i < AList.Count(); ++i) {
    // The cast turns empty slots and other kinds of material into null, so both are skipped
    // together with soil sets that have no strategy.
    auto* soil = dynamic_cast<TMatSoil*>(AList.GetMaterial(i));
    if (!soil || !soil->Strategy()) continue;
    const ClassInfo& strategyClass = soil->Strategy()->ClassType();
    const bool wanted = AAllowSubClasses ? strategyClass.InheritsFrom(AWantedSoilMaterialStrategyClass)
                                         : &strategyClass == &AWantedSoilMaterialStrategyClass;
    // The callback is asked only about soil sets whose strategy already matched. There is no
    // duplicate test here, so a set listed twice is taken twice.
    if (wanted && (!AAcceptMaterialFunc || AAcceptMaterialFunc(soil))) FList.push_back(soil);
  }
}

TQvxMaterialListFilter::TQvxMaterialListFilter(TQvxMaterial* AMaterial) { FList.push_back(AMaterial); }

TQvxMaterialListFilter::TQvxMaterialListFilter(const std::vector<TQvxMaterial*>& AMaterials,
                                               const ClassInfo& AWantedClass) {
  for (TQvxMaterial* material : AMaterials)
    if (material && material->ClassType().InheritsFrom(AWantedClass) &&
        std::find(FList.begin(), FList.end(), material) == FList.end())
      FList.push_back(material);
}

std::unique_ptr<TQvxMaterialListFilter> TQvxMaterialListFilter::CreateSubset(const TQvxMaterialListFilter& AList,
                                                                             int AOffset, int ACount) {
  // Added in 64 bits so that the overflow can be seen: 2147483647 + 1 is caught here instead of
  // wrapping to a negative end.
  const std::int64_t end = std::int64_t(AOffset) + ACount;
  if (end > std::numeric_limits<int>::max() || end < std::numeric_limits<int>::min())
    throw EIntOverflow("Integer overflow");
  // The default constructor is private, so make_unique cannot reach it.
  std::unique_ptr<TQvxMaterialListFilter> result(new TQvxMaterialListFilter());
  // With 5 entries, offset 3 and count 10 give an end of 13, cut to 5, so entries 3 and 4 are
  // taken. Offset -2 with count 5 ends at 3 and yields entries 0 to 2.
  const int last = std::min(static_cast<int>(end), AList.Count());
  for (int i = std::max(AOffset, 0); i < last; ++i) result->FList.push_back(AList.FList[static_cast<std::size_t>(i)]);
  return result;
}

std::unique_ptr<TQvxMaterialListFilter> TQvxMaterialListFilter::CreateCopy(const TQvxMaterialListFilter& AList) {
  return CreateSubset(AList, 0, AList.Count());
}

std::unique_ptr<TQvxMaterialListFilter> TQvxMaterialListFilter::CreateSorted(const TQvxMaterialList& AList) {
  // By name: the structural classes live above this list's header, and the
  // data model's name table comes with an enumeration that clashes with ours.
  static constexpr std::array<std::string_view, 11> kOrder = {
      "TMatSoil",   "TMatPlate2D", "TMatGeoGrid", "TMatAnchor2D",     "TMatAnchor3D",      "TMatGroundAnchor",
      "TMatSpring", "TMatPlate3D", "TMatBeam",    "TMatEmbeddedPile", "TMatEmbeddedPile2D"};
  // One pass over the list for each name keeps list order inside a group. Names are compared
  // exactly, so a derived class is not put in its parent's group.
  std::unique_ptr<TQvxMaterialListFilter> result(new TQvxMaterialListFilter());
  for (std::string_view className : kOrder)
    for (int i = 0; i < AList.Count(); ++i)
      if (TQvxMaterial* material = AList.GetMaterial(i); material && material->ClassType().ClassName() == className)
        result->FList.push_back(material);
  return result;
}

TQvxMaterial* TQvxMaterialListFilter::GetMaterial(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FList[static_cast<std::size_t>(Index)];
}

// Compares pointers, not contents; -1 when the material is not in the selection.
int TQvxMaterialListFilter::IndexOf(const TQvxMaterial* AMaterial) const {
  const auto it = std::find(FList.begin(), FList.end(), AMaterial);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

}  // namespace qvx
