/*
 * Answers visibility and filter questions for single model items. The public functions only choose
 * the item type; the templates Visible and FilteredIn do the work. Both first let missing managers
 * and items pass, then try the leaf index for a direct state look-up, and only then fetch the
 * entity.
 */
#include "visualization/core/ViewVisibility.h"

#include <type_traits>

#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"

namespace qvx {
namespace view_visibility {

// Only pointer types can be missing. The compile-time branch keeps the comparison with nullptr
// from being compiled for items passed as objects.
template <class T>
bool IsNone(const T& AItem) {
  if constexpr (std::is_pointer_v<T>) return AItem == nullptr;
  else return false;
}

// The registry index of a soil element's, a node's or a soil stress point's leaf, without its object (-2: ask
// the entity).
template <class T>
std::int32_t LeafIdx(TStateManager& AStates, const T& AItem) {
  // Structures, for one, take the other branch: their -2 sends the caller to the entity look-up.
  if constexpr (std::is_same_v<T, TNode> || std::is_same_v<T, const TStressPoint*> ||
                std::is_same_v<T, const TSoilElem*>)
    return AStates.Registry().InternalLeafIdx(AItem);
  else return -2;
}

template <class T>
bool Visible(const TStateManager* AVisibilityManager, const T& AItem) {
  if (!AVisibilityManager || IsNone(AItem)) return true;
  TStateManager& states = const_cast<TStateManager&>(*AVisibilityManager);
  // A negative index, be it -2 or the registry's own answer, falls through to the entity.
  if (const std::int32_t idx = LeafIdx(states, AItem); idx >= 0)
    return states.Visibilities().GetLeafTriState(idx) != TTriState::sFalse;
  // An item without an entity has no recorded state and counts as visible.
  TEntity* entity = states.Registry().GetInternalEntity(AItem);
  return !entity || states.Visibilities().GetTriState(entity) != TTriState::sFalse;
}

// Stricter than Visible on the leaf path: there only sTrue passes, while Visible accepts every
// state but sFalse. The two comparisons are not interchangeable.
template <class T>
bool FilteredIn(const TStateManager* AVisibilityManager, const T& AItem) {
  if (!AVisibilityManager || IsNone(AItem)) return true;
  TStateManager& states = const_cast<TStateManager&>(*AVisibilityManager);
  if (const std::int32_t idx = LeafIdx(states, AItem); idx >= 0)
    return states.FilterStates().GetLeafTriState(idx) == TTriState::sTrue;
  TEntity* entity = states.Registry().GetInternalEntity(AItem);
  return !entity || states.FilterStates().GetState(entity);
}

}  // namespace view_visibility

bool IsSoilElemVisible(const TStateManager* AVisibilityManager, const TSoilElem* ASoilElem) {
  return view_visibility::Visible(AVisibilityManager, ASoilElem);
}
bool IsSoilNodeVisible(const TStateManager* AVisibilityManager, const TNode& ANode) {
  return view_visibility::Visible(AVisibilityManager, ANode);
}
bool IsStressPointVisible(const TStateManager* AVisibilityManager, const TStressPoint* AStressPoint) {
  return view_visibility::Visible(AVisibilityManager, AStressPoint);
}
bool IsStructureEntityVisible(const TStateManager* AVisibilityManager, const TStructure* AStructure) {
  return view_visibility::Visible(AVisibilityManager, AStructure);
}
bool IsStressPointFilteredIn(const TStateManager* AVisibilityManager, const TStressPoint* AStressPoint) {
  return view_visibility::FilteredIn(AVisibilityManager, AStressPoint);
}
bool IsSoilNodeFilteredIn(const TStateManager* AVisibilityManager, const TNode& ANode) {
  return view_visibility::FilteredIn(AVisibilityManager, ANode);
}

}  // namespace qvx
