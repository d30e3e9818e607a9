#include "visualization/scene/SceneServices.h"

#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

bool IsSoilElemVisible(const TStateManager* AVisibilityManager, const TSoilElem* ASoilElem) {
  if (!AVisibilityManager) return true;
  TStateManager& states = const_cast<TStateManager&>(*AVisibilityManager);
  TEntity* entity = states.Registry().GetInternalEntity(ASoilElem);
  return !entity || states.Visibilities().GetTriState(entity) != TTriState::sFalse;
}

bool IsSoilNodeVisible(const TStateManager* AVisibilityManager, const TNode& ANode) {
  if (!AVisibilityManager) return true;
  TStateManager& states = const_cast<TStateManager&>(*AVisibilityManager);
  TEntity* entity = states.Registry().GetInternalEntity(ANode);
  return !entity || states.Visibilities().GetTriState(entity) != TTriState::sFalse;
}

bool IsStressPointVisible(const TStateManager* AVisibilityManager, const TStressPoint* AStressPoint) {
  if (!AVisibilityManager) return true;
  TStateManager& states = const_cast<TStateManager&>(*AVisibilityManager);
  TEntity* entity = states.Registry().GetInternalEntity(AStressPoint);
  return !entity || states.Visibilities().GetTriState(entity) != TTriState::sFalse;
}

bool IsStressPointFilteredIn(const TStateManager* AVisibilityManager, const TStressPoint* AStressPoint) {
  if (!AVisibilityManager) return true;
  TStateManager& states = const_cast<TStateManager&>(*AVisibilityManager);
  TEntity* entity = states.Registry().GetInternalEntity(AStressPoint);
  return !entity || states.FilterStates().GetState(entity);
}

bool IsSoilNodeFilteredIn(const TStateManager* AVisibilityManager, const TNode& ANode) {
  if (!AVisibilityManager) return true;
  TStateManager& states = const_cast<TStateManager&>(*AVisibilityManager);
  TEntity* entity = states.Registry().GetInternalEntity(ANode);
  return !entity || states.FilterStates().GetState(entity);
}

std::unique_ptr<TSoilElemFilter> TSoilElemFilter::Clone() const { return std::make_unique<TSoilElemFilter>(); }

bool TSoilElemFilter::ShouldSkip(const TSoilElem* ASoilElem) const { return !ASoilElem || ASoilElem->IsFiltered(); }

}  // namespace qvx
