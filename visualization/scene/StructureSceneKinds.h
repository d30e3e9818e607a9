// What the structure views of 3D and 2D projects share: the geometry flags of
// their overlays, the model components a pick on a structural element
// carries, and the search for the shown structure that holds a node.
#pragma once

#include <cstdint>
#include <span>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TNode;
class TStructure;

// Geometry flags of the structure views' overlays.
namespace structure_scene_flags {
inline constexpr int kFixities = 10;
inline constexpr int kStructureAxes = 62;
}  // namespace structure_scene_flags

// The model components a pick on a structural element carries.
inline constexpr TModelComponentSet StructuralElementKinds{TModelComponentType::esBeam,
                                                           TModelComponentType::esPlate,
                                                           TModelComponentType::esPointSupport,
                                                           TModelComponentType::esInterface,
                                                           TModelComponentType::esGeoGrid,
                                                           TModelComponentType::esEmbeddedPile,
                                                           TModelComponentType::esVolumePile,
                                                           TModelComponentType::esFixedNodeAnchor,
                                                           TModelComponentType::esNodeToNodeAnchor,
                                                           TModelComponentType::esAnchorGroutBody,
                                                           TModelComponentType::esEmbeddedPileRow,
                                                           TModelComponentType::esAddedMass,
                                                           TModelComponentType::esDiscontinuity2D,
                                                           TModelComponentType::esDiscontinuity3D,
                                                           TModelComponentType::esCable2D,
                                                           TModelComponentType::esCable3D};

// The pick record's component is AType.
inline bool IsPickComponent(std::int32_t AComponent, TModelComponentType AType) {
  return AComponent == static_cast<std::int32_t>(Ord(AType));
}
// The pick record's component is one of the structural element kinds.
bool IsStructuralElementComponent(std::int32_t AComponent);

// The first of the structures that holds the node, in its own row or, for
// interfaces and discontinuities, among its other-side nodes (index by
// index); null when none does or the node is none.
TStructure* FindStructureHoldingNode(std::span<TStructure* const> AStructures, const TNode& ANode);

}  // namespace qvx
