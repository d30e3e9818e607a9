// What a view shows of the model: soil elements, nodes and stress points are
// visible unless the view's state manager says sFalse, and carry results
// unless its filter state is off. Without a state manager, or for an entity
// the state manager does not know, they are visible and carry results; so is
// a missing (null) one.
#pragma once

#include "model/Nodes.h"

namespace qvx {

class TSoilElem;
class TStateManager;
class TStressPoint;
class TStructure;

bool IsSoilElemVisible(const TStateManager* AVisibilityManager, const TSoilElem* ASoilElem);
bool IsSoilNodeVisible(const TStateManager* AVisibilityManager, const TNode& ANode);
bool IsStressPointVisible(const TStateManager* AVisibilityManager, const TStressPoint* AStressPoint);
bool IsStructureEntityVisible(const TStateManager* AVisibilityManager, const TStructure* AStructure);
bool IsStressPointFilteredIn(const TStateManager* AVisibilityManager, const TStressPoint* AStressPoint);
bool IsSoilNodeFilteredIn(const TStateManager* AVisibilityManager, const TNode& ANode);

}  // namespace qvx
