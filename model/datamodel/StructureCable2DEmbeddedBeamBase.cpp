/*
 * Links the nodes of a 2D line element to the soil-side nodes at the same index and looks up
 * across that link both ways. Reads and writes share one index check, so a bad index raises
 * ERangeError before the array is touched.
 */
#include "model/datamodel/StructureCable2DEmbeddedBeamBase.h"

#include <algorithm>

#include "runtime/Exceptions.h"

namespace qvx {

namespace cable_2d_embedded_beam_base {

std::size_t SoilSideIndex(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= TStructureCable2DEmbeddedBeamBase::MaxSoilSideNodes)
    throw ERangeError("Range check error");
  return static_cast<std::size_t>(AIndex);
}

}  // namespace cable_2d_embedded_beam_base

TNode TStructureCable2DEmbeddedBeamBase::GetNodesW(std::int32_t AIndex) const {
  return FNodesW[cable_2d_embedded_beam_base::SoilSideIndex(AIndex)];
}

void TStructureCable2DEmbeddedBeamBase::SetNodesW(std::int32_t AIndex, const TNode& ANode) {
  FNodesW[cable_2d_embedded_beam_base::SoilSideIndex(AIndex)] = ANode;
}

TNode TStructureCable2DEmbeddedBeamBase::GetNodeOtherSide(const TNode& ANode) const {
  const bool linked = (FSoil1 && FSoil1->IsActive()) || (FSoil2 && FSoil2->IsActive());
  if (!linked || !ANode) return {};
  // A three-node element is searched at indexes 0 to 2; with more than five nodes the cap keeps
  // GetNodesW from raising.
  const std::int32_t count = std::min(Nodes().Count(), MaxSoilSideNodes);
  for (std::int32_t i = 0; i < count; ++i) {
    if (ANode == GetNodesW(i)) return Nodes().Items(i);
    if (ANode == Nodes().Items(i)) return GetNodesW(i);
  }
  return {};
}

void TStructureCable2DEmbeddedBeamBase::GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3,
                                                     std::int32_t& N4) const {
  LineLinkNodes(
      Nodes().Count(),
      [this](std::int32_t i) {
        // A soil-side node that is not set counts as number 0.
        const TNode node = GetNodesW(i);
        return node ? node.ID() : 0;
      },
      N1, N2, N3, N4);
}

}  // namespace qvx
