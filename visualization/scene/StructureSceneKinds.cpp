/*
 * Tells whether a raw component number names a structural element kind, and finds the structure of
 * a node by a linear search in the caller's order. Neither keeps state between calls.
 */
#include "visualization/scene/StructureSceneKinds.h"

#include "model/datamodel/Structure.h"

namespace qvx {

bool IsStructuralElementComponent(std::int32_t AComponent) {
  // Tested before the cast, so a number such as -1 is rejected and never reaches the set as an
  // enumerator.
  if (AComponent < 0 || AComponent >= static_cast<std::int32_t>(EnumCount<TModelComponentType>())) return false;
  return StructuralElementKinds.Contains(static_cast<TModelComponentType>(AComponent));
}

TStructure* FindStructureHoldingNode(std::span<TStructure* const> AStructures, const TNode& ANode) {
  if (!ANode) return nullptr;
  for (TStructure* structure : AStructures) {
    const TStructureType type = structure->StructureType();
    const bool otherSide = type == TStructureType::fsInterface || type == TStructureType::fsDiscontinuity2D ||
                           type == TStructureType::fsDiscontinuity3D;
    for (std::int32_t i = 0; i < structure->Nodes().Count(); ++i)
      if (structure->Nodes().Items(i) == ANode || (otherSide && structure->GetNodesW(i) == ANode)) return structure;
  }
  return nullptr;
}

}  // namespace qvx
