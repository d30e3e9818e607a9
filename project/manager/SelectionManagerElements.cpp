// The selected and highlighted structural elements of the selection manager.
#include "project/manager/SelectionManager.h"

#include <cstddef>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureGroups.h"
#include "projectdb/FlatHashMap.h"

namespace qvx {

namespace selection_manager_elements {

// Type A matches type B when they are equal or both are parts of a ground anchor.
bool TypesMatch(TModelComponentType A, TModelComponentType B) {
  // One element counts as a match for another here although their types differ: with one anchor
  // part selected, the other part still passes as the same kind, whereas two different types
  // outside the anchor set never match.
  return A == B || (AnchorModelComponents.Contains(A) && AnchorModelComponents.Contains(B));
}

// Without a state manager every structure counts as visible, so the state is looked up only when
// there is one.
bool IsVisible(const TStructure* AStructure, TStateManager* AStateManager) {
  return !AStateManager || AStateManager->Visibilities().GetState(AStructure);
}

// What IsIdenticalTo compares, as one value.
using TIdentity = std::tuple<std::uint8_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const void*>;

// The order of the values matters: TIdentityHash reads them by position. A value added here has to
// be added to TIdentity, and to the hash if it is to help spread the keys.
TIdentity IdentityOf(const T3DElemSide& AElement) {
  return {Ord(AElement.Side()), AElement.ElemNo(),    AElement.ChainNo(),
          AElement.ClusterID(), AElement.ClusterNo(), AElement.LinkedItem()};
}

// Starts from the linked item's address and folds the five numbers in. They pass through an
// unsigned 32-bit type first, so -1 enters as 4294967295 instead of being sign-extended to 64
// bits. A collision does no harm, since the set still compares the whole tuple.
struct TIdentityHash {
  std::size_t operator()(const TIdentity& AIdentity) const noexcept {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(std::get<5>(AIdentity));
    h = StoreHashCombine(h, std::get<0>(AIdentity));
    h = StoreHashCombine(h, static_cast<std::uint32_t>(std::get<1>(AIdentity)));
    h = StoreHashCombine(h, static_cast<std::uint32_t>(std::get<2>(AIdentity)));
    h = StoreHashCombine(h, static_cast<std::uint32_t>(std::get<3>(AIdentity)));
    return static_cast<std::size_t>(StoreHashCombine(h, static_cast<std::uint32_t>(std::get<4>(AIdentity))));
  }
};

}  // namespace selection_manager_elements

// Packs the type into the upper 32 bits and the number into the lower 32, so two elements share a
// key only when both agree. Type ordinal 3 with number 7 gives 3 * 2^32 + 7 = 12884901895. The
// cast to unsigned keeps a negative number from spreading its sign bits over the type.
TSelectionManager::TElementKey TSelectionManager::KeyOf(TModelComponentType AElementType, std::int32_t AElementNo) {
  return (TElementKey{Ord(AElementType)} << 32) | static_cast<std::uint32_t>(AElementNo);
}

// --- membership -----------------------------------------------------------------------------------

bool TSelectionManager::IsElementSelected(TModelComponentType AElementType, std::int32_t AElementNo) const {
  return FElementIndex.contains(KeyOf(AElementType, AElementNo));
}

bool TSelectionManager::IsElementSelected(const T3DElemSide* AElement) const {
  return AElement && IsElementSelected(AElement->Side(), AElement->ElemNo());
}

// The pointer answered is the list's own item, not a copy; it must not be kept beyond the removal
// of that element.
T3DElemSide* TSelectionManager::GetElement(TModelComponentType AElementType, std::int32_t AElementNo) const {
  const auto it = FElementIndex.find(KeyOf(AElementType, AElementNo));
  return it == FElementIndex.end() ? nullptr : it->second;
}

// The type's own count settles most calls. Only an anchor component goes on to the counts of all
// anchor components, so that either part finds the other.
bool TSelectionManager::IsSelectedElementsType(TModelComponentType AElementType) const {
  if (FTypeCounts[Ord(AElementType)] > 0) return true;
  if (!AnchorModelComponents.Contains(AElementType)) return false;
  bool any = false;
  AnchorModelComponents.ForEach([&](TModelComponentType c) { any = any || FTypeCounts[Ord(c)] > 0; });
  return any;
}

TModelComponentSet TSelectionManager::GetSelectedElementTypes() const {
  TModelComponentSet types;
  // The counts cover 256 ordinals but the set is filled from the first 64 only, so a selected type
  // of ordinal 64 or above is counted yet not reported here.
  for (std::size_t t = 0; t < 64; ++t)
    if (FTypeCounts[t] > 0) types.Include(static_cast<TModelComponentType>(t));
  return types;
}

T3DElemSide* TSelectionManager::GetElementWithIndex(std::int32_t AIndex) const {
  return AIndex < 0 || AIndex >= FElements.Count() ? nullptr : FElements.Items(AIndex);
}

// --- adding ---------------------------------------------------------------------------------------

bool TSelectionManager::acceptsType(TModelComponentType AElementType) const {
  // An empty selection takes any type, and the first element added then settles what one-type
  // selection accepts next. Once the last element is removed the choice is open again.
  return FElementSelectionMode != TElementSelectionMode::esOneTypeSelection || FElements.Count() == 0 ||
         IsSelectedElementsType(AElementType);
}

// The one place that adds to the list, the index and the type counts together; they must stay in
// step, as all membership tests read the index and the counts only. A refused side is freed on
// return, because the pointer was handed over.
bool TSelectionManager::addElementSide(std::unique_ptr<T3DElemSide> AElement) {
  if (!AElement || IsElementSelected(AElement.get()) || !acceptsType(AElement->Side())) return false;
  // Taken before the move, which leaves AElement null; the index and the count still need the
  // object.
  T3DElemSide* element = AElement.get();
  FElements.Add(std::move(AElement));
  FElementIndex.emplace(KeyOf(*element), element);
  ++FTypeCounts[Ord(element->Side())];
  return true;
}

bool TSelectionManager::AddElementCopy(const T3DElemSide* AElement) {
  // addElementSide makes the same tests again; making them here first spares copying a side that
  // would be refused.
  if (!AElement || IsElementSelected(AElement) || !acceptsType(AElement->Side())) return false;
  return addElementSide(std::make_unique<T3DElemSide>(*AElement));
}

bool TSelectionManager::AddElement(const T3DElemSide* AElement) {
  const bool added = AddElementCopy(AElement);
  if (added) notifySelectionChanged();
  return added;
}

bool TSelectionManager::AddElements(const T3DElemSideList* AElements, TStateManager* AStateManager) {
  if (!AElements) return false;
  bool result = false;
  // The tests run against the selection as it grows. If five sides belong to one group of visible
  // structures, the first adds the group and the other four are then found selected and skipped.
  for (const T3DElemSide* element : *AElements) {
    // Only sides of structures stand for a group; others add nothing.
    if (!element || !element->Structure() || IsElementSelected(element) || !acceptsType(element->Side())) continue;
    // The call stands left of the "or" so that it runs for each side; with result first, every
    // group after the first success would be skipped.
    result = SelectStructuralElementGroup(element->Structure()->CurvedGroup(), AStateManager,
                                          TSelectionMode::smAddElement) ||
             result;
  }
  if (result) notifySelectionChanged();
  return result;
}

bool TSelectionManager::SelectStructuralElement(TStructure* AStructure, TStateManager* AStateManager,
                                                TSelectionMode ASelectionMode) {
  // Visibility counts for removal too: a hidden structure that is selected stays selected.
  if (!AStructure || !selection_manager_elements::IsVisible(AStructure, AStateManager)) return false;
  const TModelComponentType type = AStructure->GetElementType();
  if (ASelectionMode == TSelectionMode::smRemoveElement) return DeleteElement(type, AStructure->ID());
  if (IsElementSelected(type, AStructure->ID())) return false;
  // The lookups above use the structure's element type and ID, so they rely on the side made here
  // carrying these as its Side and ElemNo.
  return addElementSide(T3DElemSide::CreateDummyStructuralElementSide(AStructure, AStructure->GlobalID()));
}

bool TSelectionManager::SelectStructuralElements(std::span<TStructure* const> AStructures, TStateManager* AStateManager,
                                                 TSelectionMode ASelectionMode) {
  bool result = false;
  if (ASelectionMode == TSelectionMode::smRemoveElement) {
    // All keys at once: one pass over the selection instead of one per structure.
    std::unordered_set<TElementKey> keys;
    for (TStructure* structure : AStructures)
      if (structure && selection_manager_elements::IsVisible(structure, AStateManager))
        keys.insert(KeyOf(structure->GetElementType(), structure->ID()));
    result = deleteElements(keys);
  } else {
    // Added one by one, which keeps the order of the span as the order of selection. The event
    // follows once, after the whole span.
    for (TStructure* structure : AStructures)
      result = SelectStructuralElement(structure, AStateManager, ASelectionMode) || result;
  }
  if (result) notifySelectionChanged();
  return result;
}

bool TSelectionManager::SelectStructuralElementGroup(const TStructureGroup* AStructureGroup,
                                                     TStateManager* AStateManager, TSelectionMode ASelectionMode) {
  if (!AStructureGroup) return false;
  const std::vector<TStructure*>& structures = AStructureGroup->StructureList();
  return SelectStructuralElements(std::span<TStructure* const>(structures.data(), structures.size()), AStateManager,
                                  ASelectionMode);
}

bool TSelectionManager::selectAll(TModelComponentSet AElementTypes, TStateManager* AStateManager) {
  // Only a set holding nothing but esNone is refused; esNone beside other types passes.
  if (AElementTypes.Empty() || AElementTypes == TModelComponentSet{TModelComponentType::esNone}) return false;
  std::int32_t count = 0;
  std::int32_t index = 0;
  for (TStructure* structure : FDataModel->StructureList()) {
    // Counts skipped structures as well, so it is the place in the whole structure list. If the
    // second of three structures is hidden, the third still gets position 2.
    const std::int32_t position = index++;
    if (!selection_manager_elements::IsVisible(structure, AStateManager) ||
        !AElementTypes.Contains(structure->GetElementType()))
      continue;
    // Structures already selected are refused and not counted. In one-type selection, so are those
    // whose type does not match what is selected by then.
    if (addElementSide(T3DElemSide::CreateDummyStructuralElementSide(structure, position))) ++count;
  }
  if (count > 0) notifySelectionChanged();
  return count > 0;
}

bool TSelectionManager::SelectStructuralElementAll(TModelComponentSet AElementTypes, TStateManager* AStateManager) {
  // Comes before the types are tested, so a call with no types still leaves the selection empty.
  RemoveAllElements();
  return selectAll(AElementTypes, AStateManager);
}

bool TSelectionManager::SelectStructuralElementAll(TStateManager* AStateManager) {
  // The set is a copy taken before anything is added. With nothing selected it is empty and
  // selectAll answers False.
  return selectAll(GetSelectedElementTypes(), AStateManager);
}

// --- the chain and group family -------------------------------------------------------------------

bool TSelectionManager::familyMayAct(TModelComponentType AElementType) const {
  // Asks for the type itself, not for a match: with only one anchor part selected, a call for the
  // other part does nothing.
  return FElements.Count() == 0 || GetSelectedElementTypes().Contains(AElementType);
}

template <class Filter>
bool TSelectionManager::selectMatching(TModelComponentType AElementType, TStateManager* AStateManager, Filter AFilter) {
  namespace sme = selection_manager_elements;
  if (!familyMayAct(AElementType)) return false;
  std::int32_t count = 0;
  std::int32_t index = 0;
  for (TStructure* structure : FDataModel->StructureList()) {
    const std::int32_t position = index++;
    // Once the family may act, the looser match applies, so a call for one anchor part takes in
    // structures of the other part too. The filter runs last, only for structures that pass the
    // first two tests.
    if (!sme::TypesMatch(structure->GetElementType(), AElementType) || !sme::IsVisible(structure, AStateManager) ||
        !AFilter(*structure))
      continue;
    if (addElementSide(T3DElemSide::CreateDummyStructuralElementSide(structure, position))) ++count;
  }
  if (count > 0) notifySelectionChanged();
  return count > 0;
}

template <class Filter>
bool TSelectionManager::removeMatching(TModelComponentType AElementType, Filter AFilter) {
  // An empty selection passes this test as well; the keys are then gathered for nothing and the
  // result is False. Visibility plays no part here, so hidden structures are deselected too.
  if (!familyMayAct(AElementType)) return false;
  std::unordered_set<TElementKey> keys;
  for (const TStructure* structure : FDataModel->StructureList())
    if (selection_manager_elements::TypesMatch(structure->GetElementType(), AElementType) && AFilter(*structure))
      keys.insert(KeyOf(structure->GetElementType(), structure->ID()));
  const bool removed = deleteElements(keys);
  if (removed) notifySelectionChanged();
  return removed;
}

bool TSelectionManager::SelectStructuralElementChain(TModelComponentType AElementType, std::int32_t AChainNo,
                                                     TStateManager* AStateManager) {
  return selectMatching(AElementType, AStateManager,
                        [AChainNo](const TStructure& AStructure) { return AStructure.ChainNo() == AChainNo; });
}

bool TSelectionManager::SelectStructuralElementGroup(TModelComponentType AElementType, std::int32_t AGroupNo,
                                                     TStateManager* AStateManager) {
  // The group number only has to be a group's: the group is every structure of the type.
  if (AGroupNo < 1) return false;
  return selectMatching(AElementType, AStateManager, [](const TStructure&) { return true; });
}

bool TSelectionManager::RemoveStructuralElementChain(TModelComponentType AElementType, std::int32_t AChainNo) {
  return removeMatching(AElementType,
                        [AChainNo](const TStructure& AStructure) { return AStructure.ChainNo() == AChainNo; });
}

bool TSelectionManager::RemoveStructuralElementGroup(TModelComponentType AElementType) {
  return removeMatching(AElementType, [](const TStructure&) { return true; });
}

// --- removing -------------------------------------------------------------------------------------

void TSelectionManager::forgetElement(const T3DElemSide& AElement) {
  // Has to run exactly once per removed element and while the side still exists, because key and
  // type are read from it. A second call would push the type's count below the number selected.
  FElementIndex.erase(KeyOf(AElement));
  --FTypeCounts[Ord(AElement.Side())];
}

bool TSelectionManager::DeleteElement(TModelComponentType AElementType, std::int32_t AElementNo) {
  const auto it = FElementIndex.find(KeyOf(AElementType, AElementNo));
  if (it == FElementIndex.end()) return false;
  // The pointer is copied out because forgetElement erases the entry that the iterator stands on.
  // The list comes last, since removing the side there ends its life.
  T3DElemSide* element = it->second;
  forgetElement(*element);
  FElements.Remove(element);
  return true;
}

template <class Keys>
bool TSelectionManager::deleteElements(const Keys& AKeys) {
  // Looks the keys up in the index first, so that the selection is not walked when none of them is
  // selected.
  bool any = false;
  for (const TElementKey key : AKeys) any = any || FElementIndex.contains(key);
  if (!any) return false;
  // DeleteWhere asks once per item and frees only after the whole pass, so the predicate can
  // update the index and the counts from a side that is still alive.
  FElements.DeleteWhere([&](const T3DElemSide* AElement) {
    if (!AKeys.contains(KeyOf(*AElement))) return false;
    forgetElement(*AElement);
    return true;
  });
  return true;
}

bool TSelectionManager::RemoveElement(TModelComponentType AElementType, std::int32_t AElementNo) {
  const bool removed = DeleteElement(AElementType, AElementNo);
  if (removed) notifySelectionChanged();
  return removed;
}

bool TSelectionManager::RemoveElement(const T3DElemSide* AElement) {
  // Type and number decide alone; chain, cluster and linked item may differ from those of the
  // selected side, unlike in RemoveElements.
  return AElement && RemoveElement(AElement->Side(), AElement->ElemNo());
}

bool TSelectionManager::RemoveElements(const T3DElemSideList* AElements) {
  namespace sme = selection_manager_elements;
  if (!AElements) return false;
  // All six values must agree: a selected side of the same type and number but of chain 2 instead
  // of 1 stays. The values are gathered before anything is freed, so the list handed in may be the
  // selection itself.
  std::unordered_set<sme::TIdentity, sme::TIdentityHash> identities;
  identities.reserve(static_cast<std::size_t>(AElements->Count()));
  for (const T3DElemSide* element : *AElements)
    if (element) identities.insert(sme::IdentityOf(*element));
  const std::int32_t removed = FElements.DeleteWhere([&](const T3DElemSide* AElement) {
    if (!identities.contains(sme::IdentityOf(*AElement))) return false;
    forgetElement(*AElement);
    return true;
  });
  if (removed > 0) notifySelectionChanged();
  return removed > 0;
}

void TSelectionManager::RemoveAllElements() {
  // Index and counts go before the list, so the index never holds pointers to freed sides. The
  // event comes last, and its handlers see the empty selection.
  FElementIndex.clear();
  FTypeCounts.fill(0);
  FElements.Clear();
  notifySelectionChanged();
}

// --- highlighting ---------------------------------------------------------------------------------

void TSelectionManager::HighLightAddElement(std::unique_ptr<T3DElemSide> AElement) {
  if (!AElement) return;
  // Neither the type rule nor the duplicate test of the selection applies here, and its index and
  // counts are not touched.
  FHighLightElements.Add(std::move(AElement));
  FOnElementHighlighted->Notify();
}

void TSelectionManager::HighLightClear() {
  FHighLightElements.Clear();
  // Raised even when the list was empty already.
  FOnElementHighlighted->Notify();
}

}  // namespace qvx
