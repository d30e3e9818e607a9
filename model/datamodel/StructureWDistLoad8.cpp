/*
 * Ties the 8-node water load to the contour-ordered quadrilateral shape and takes its normal from
 * three corners only, so bent middle nodes do not affect the direction.
 */
#include "model/datamodel/StructureWDistLoad8.h"

#include "model/datamodel/StructureShapes.h"

namespace qvx {

const TShapeData* TStructureWDistLoad8::GetShapeData() const { return &Quad8ClockWiseShapeData(); }

void TStructureWDistLoad8::GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const {
  N1 = GetConnec(4);
  N2 = GetConnec(5);
  N3 = GetConnec(6);
  N4 = GetConnec(7);
}

TQvxPointRec TStructureWDistLoad8::GetNormal() const {
  return -1.0 * TQvxPointRec::TriNormal(NodeCoord(0), NodeCoord(2), NodeCoord(6));
}

}  // namespace qvx
