/*
 * Takes a beam's midpoints and axes from its nodes, which must be set first.
 */
#include "model/datamodel/StructureBeam.h"

namespace qvx {

void TStructureBeam::SetMiddleNode() {
  SetMPChain(NodeCoord(1));
  SetMP(NodeCoord(1));
}

void TStructureBeam::InitializeLocalAxes() { SetLocalCoordsFromPoints(NodeCoord(0), NodeCoord(2)); }

}  // namespace qvx
