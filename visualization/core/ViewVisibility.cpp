#include "visualization/core/ViewVisibility.h"

#include <type_traits>

#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"

namespace qvx {
namespace view_visibility {

template <class T>
bool IsNone(const T& AItem) {
  if constexpr (std::is_pointer_v<T>) return AItem == nullptr;
  else return false;
}

template <class T>
bool Visible(const TStateManager* AVisibilityManager, const T& AItem) {
  if (!AVisibilityManager || IsNone(AItem)) return true;
  TStateManager& states = const_cast<TStateManager&>(*AVisibilityManager);
  TEntity* entity = states.Registry().GetInternalEntity(AItem);
  return !entity || states.Visibilities().GetTriState(entity) != TTriState::sFalse;
}

template <class T>
bool FilteredIn(const TStateManager* AVisibilityManager, const T& AItem) {
  if (!AVisibilityManager || IsNone(AItem)) return true;
  TStateManager& states = const_cast<TStateManager&>(*AVisibilityManager);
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
