// Smooths the connectivity displacements over the soil elements: in every soil
// element one of whose corners has a connectivity displacement, the values at
// the other nodes are replaced by the linear interpolation of the corner
// values, so that the drawn-apart mesh stays straight-sided.
#pragma once

#include <cstdint>

namespace qvx {

class TConnectivityDisplacementData;
class TSoilElemList;

class TConnectivitySmoother {
public:
  // Plane models of 6- and 15-node triangles and volume models of 10-node
  // tetrahedra are smoothed. Nothing happens when the data hold no
  // displacement, for volume models of 15 nodes per element (whose
  // displacements stay as gathered) or for 3-node triangles; any other node
  // count raises Exception "TConnectivitySmoother.Execute: Unknown soil type"
  // and changes nothing.
  void Execute(TConnectivityDisplacementData& AConnectivityDisplacementData, const TSoilElemList& ASoilElemList,
               bool AIs3D, std::int32_t ANrNodesPerElem);
};

}  // namespace qvx
