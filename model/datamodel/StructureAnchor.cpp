/*
 * Gives every node-to-node anchor the same two-node shape, built on first use.
 */
#include "model/datamodel/StructureAnchor.h"

#include "model/datamodel/ShapeData1D.h"

namespace qvx {

const TShapeData* TStructureAnchor::GetShapeData() const {
  static const TShapeData1D2Nodes shape;
  return &shape;
}

}  // namespace qvx
