/*
 * Builds reduced lists of materials, chosen by class, by root parameter group class or by index
 * range. Each filter fills a list of its own while it is being made and keeps no tie to the source
 * list, so later additions there do not appear. The ownership flag given to the base constructor
 * must match what is added: false for the source's own materials, true for copies made through the
 * factory. The same-type variant also remembers the class it stands for.
 */
#include "materials/views/lookups/MaterialXListFilter.h"

#include <algorithm>
#include <limits>

#include "materials/framework/core/MaterialXFactory.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace materialx_list_filter {

// Class objects are compared by address, with ancestors considered only when subclasses are
// allowed. Null entries are skipped, an empty class list matches nothing, and a material that fits
// several entries still counts once.
bool ClassMatches(const TQvxMaterialX& AMaterial, bool AAllowSubclasses,
                  const TQvxMaterialXListFilter::TMaterialClasses& AClasses) {
  const ClassInfo& own = AMaterial.ClassType();
  for (const TQvxMaterialXClass* wanted : AClasses) {
    if (!wanted) continue;
    if (&own == wanted || (AAllowSubclasses && own.InheritsFrom(*wanted))) return true;
  }
  return false;
}

// A copy of AMaterial made as the material factory makes copies.
TQvxMaterialX* CopyOf(TQvxMaterialX* AMaterial) {
  // Ownership leaves the smart pointer here, so the result belongs only in a filter created with
  // the owning flag; elsewhere nobody would free it.
  return TMaterialXFactory::CreateCopy(AMaterial->ObjectManager(), AMaterial).release();
}

}  // namespace materialx_list_filter

TQvxMaterialXListFilter::TQvxMaterialXListFilter(bool AOwnsMaterials)
    : FMaterialList(TQvxMaterialXList::Create(nullptr, AOwnsMaterials)) {
  // The view does not pass its members' changes on as changes of its own.
  FMaterialList->SetNotifyOnItemChange(false);
}

// Refers to the source's materials without owning them, so they must outlive their use through
// this filter.
TQvxMaterialXListFilter::TQvxMaterialXListFilter(TQvxMaterialXList* AMaterialList, bool AAllowSubclasses,
                                                 const TMaterialClasses& AClasses)
    : TQvxMaterialXListFilter(false) {
  AddClassMembers(AMaterialList, AAllowSubclasses, AClasses, false);
}

TQvxMaterialXListFilter::TQvxMaterialXListFilter(TQvxMaterialXList* AMaterialList,
                                                 const TRootAPGClasses& ARootAPGClasses)
    : TQvxMaterialXListFilter(false) {
  if (!AMaterialList) return;
  for (TQvxMaterialX* material : AMaterialList->GetEnumerator()) {
    if (!material) continue;
    const TMXAssociatedParameterGroupClass* root = material->RootAPGClass();
    // Only the exact root class counts, not its descendants; a material without a root class is
    // left out.
    if (root && std::find(ARootAPGClasses.begin(), ARootAPGClasses.end(), root) != ARootAPGClasses.end())
      AddMember(material);
  }
}

TQvxMaterialXListFilter::~TQvxMaterialXListFilter() = default;

void TQvxMaterialXListFilter::AddMember(TQvxMaterialX* AMaterial) { FMaterialList->Add(AMaterial); }

void TQvxMaterialXListFilter::AddClassMembers(TQvxMaterialXList* AMaterialList, bool AAllowSubclasses,
                                              const TMaterialClasses& AClasses, bool ACopies) {
  if (!AMaterialList) return;
  // Source order is kept. The copy flag has to agree with the ownership the filter was created
  // with: copies for an owning list, the materials themselves for the other.
  for (TQvxMaterialX* material : AMaterialList->GetEnumerator())
    if (material && materialx_list_filter::ClassMatches(*material, AAllowSubclasses, AClasses))
      AddMember(ACopies ? materialx_list_filter::CopyOf(material) : material);
}

std::unique_ptr<TQvxMaterialXListFilter> TQvxMaterialXListFilter::CreateListFilterOfOwnedCopies(
    TQvxMaterialXList* AMaterialList, bool AAllowSubclasses, const TMaterialClasses& AClasses) {
  std::unique_ptr<TQvxMaterialXListFilter> filter(new TQvxMaterialXListFilter(true));
  filter->AddClassMembers(AMaterialList, AAllowSubclasses, AClasses, true);
  return filter;
}

void TQvxMaterialXListFilter::CheckedRange(const TQvxMaterialXListFilter& ASource, int AStartOffset, int ACount,
                                           int& AFirst, int& AEnd) {
  // Negative values are refused first, which also keeps the subtraction in the next check from
  // overflowing.
  if (AStartOffset < 0 || ACount < 0) throw ERangeError("Range check error");
  // Tests the sum without forming it: offset 2147483647 with count 1 exceeds the limit of
  // 2147483646 and throws.
  if (AStartOffset > std::numeric_limits<int>::max() - ACount) throw EIntOverflow("Integer overflow");
  AFirst = AStartOffset;
  // The end is cut to the source's size. With 10 materials, offset 8 and count 5 give 8 to 10, so
  // two members; offset 12 gives first 12 and end 10, so the callers' loops do not run and the
  // subset is empty.
  AEnd = std::min(AStartOffset + ACount, ASource.GetCount());
}

std::unique_ptr<TQvxMaterialXListFilter> TQvxMaterialXListFilter::CreateSubset(const TQvxMaterialXListFilter& ASource,
                                                                               int AStartOffset, int ACount) {
  int first = 0, end = 0;
  CheckedRange(ASource, AStartOffset, ACount, first, end);
  std::unique_ptr<TQvxMaterialXListFilter> filter(new TQvxMaterialXListFilter(false));
  for (int i = first; i < end; ++i) filter->AddMember(ASource.GetMaterial(i));
  return filter;
}

std::unique_ptr<TQvxMaterialXListFilter> TQvxMaterialXListFilter::CreateSubsetOfOwnedCopies(
    const TQvxMaterialXListFilter& ASource, int AStartOffset, int ACount) {
  int first = 0, end = 0;
  CheckedRange(ASource, AStartOffset, ACount, first, end);
  // The range is checked before any copy is made, so a bad offset or count throws without cloning
  // anything.
  std::unique_ptr<TQvxMaterialXListFilter> filter(new TQvxMaterialXListFilter(true));
  for (int i = first; i < end; ++i) filter->AddMember(materialx_list_filter::CopyOf(ASource.GetMaterial(i)));
  return filter;
}

TQvxMaterialXListOfSameType::TQvxMaterialXListOfSameType(const TQvxMaterialXClass* AMaterialType)
    : TQvxMaterialXListFilter(false), FMaterialType(AMaterialType) {}

TQvxMaterialXListOfSameType::TQvxMaterialXListOfSameType(TQvxMaterialXList* AMaterialList, bool AAllowSubclasses,
                                                         const TQvxMaterialXClass* AMaterialType)
    : TQvxMaterialXListOfSameType(AMaterialType) {
  // A null type is skipped by the class test, so the list then stays empty.
  AddClassMembers(AMaterialList, AAllowSubclasses, {AMaterialType}, false);
}

TQvxMaterialXListOfSameType::TQvxMaterialXListOfSameType(TQvxMaterialX* AMaterial)
    : TQvxMaterialXListOfSameType(AMaterial ? &AMaterial->MaterialXClassType() : nullptr) {
  if (AMaterial) AddMember(AMaterial);
}

std::unique_ptr<TQvxMaterialXListOfSameType> TQvxMaterialXListOfSameType::CreateCopy() const {
  // Copies the list, not the materials: both lists refer to the same objects and neither owns
  // them. The type is passed on explicitly, so it survives even when the list is empty.
  std::unique_ptr<TQvxMaterialXListOfSameType> copy(new TQvxMaterialXListOfSameType(FMaterialType));
  for (int i = 0; i < GetCount(); ++i) copy->AddMember(GetMaterial(i));
  return copy;
}

}  // namespace qvx
