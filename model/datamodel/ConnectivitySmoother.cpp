/*
 * Overwrites the values at non-corner nodes with weighted sums of the corner values. Execute picks
 * the weight table for the element kind, and smooth applies it element by element, reading from
 * and writing to the same data object. The displacements must therefore have been gathered before.
 */
#include "model/datamodel/ConnectivitySmoother.h"

#include <array>
#include <span>

#include "runtime/Exceptions.h"
#include "model/datamodel/ConnectivityDisplacementData.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

namespace ConnectivitySmoother_detail {

// The weights of the corners for one non-corner node.
template <std::size_t Corners>
struct TNodeWeights {
  // A local index in the element; the corners themselves are local nodes 0 to Corners - 1 and have
  // no entry.
  std::int32_t Node;
  // The weights of an entry add up to 1, so equal corner vectors pass on unchanged.
  std::array<double, Corners> Weights;
};

constexpr std::array<TNodeWeights<3>, 3> Triangle6{{
    {3, {0.5, 0.5, 0}},
    {4, {0, 0.5, 0.5}},
    {5, {0.5, 0, 0.5}},
}};

// With (4, 0, 0) at corner 0 and nothing at the others, node 6 gets 0.75 of it, (3, 0, 0), and
// node 12 gets (2, 0, 0).
constexpr std::array<TNodeWeights<3>, 12> Triangle15{{
    {3, {0.5, 0.5, 0}},
    {4, {0, 0.5, 0.5}},
    {5, {0.5, 0, 0.5}},
    {6, {0.75, 0.25, 0}},
    {7, {0.25, 0.75, 0}},
    {8, {0, 0.75, 0.25}},
    {9, {0, 0.25, 0.75}},
    {10, {0.25, 0, 0.75}},
    {11, {0.75, 0, 0.25}},
    {12, {0.5, 0.25, 0.25}},
    {13, {0.25, 0.5, 0.25}},
    {14, {0.25, 0.25, 0.5}},
}};

// Nodes 4 to 9 are the middles of the edges 0-1, 1-2, 2-0, 0-3, 1-3 and 2-3.
constexpr std::array<TNodeWeights<4>, 6> Tetrahedron10{{
    {4, {0.5, 0.5, 0, 0}},
    {5, {0, 0.5, 0.5, 0}},
    {6, {0.5, 0, 0.5, 0}},
    {7, {0.5, 0, 0, 0.5}},
    {8, {0, 0.5, 0, 0.5}},
    {9, {0, 0, 0.5, 0.5}},
}};

// The element is affected when one of the corners has a displacement.
template <std::size_t Corners>
void smooth(TConnectivityDisplacementData& AData, const TSoilElemList& AElements,
            std::span<const TNodeWeights<Corners>> ATable) {
  for (std::int32_t e = 0; e < AElements.Count(); ++e) {
    const TSoilElem* element = AElements.Items(e);
    if (!element) continue;
    bool affected = false;
    std::array<TQvxPointRec, Corners> corners;
    for (std::size_t c = 0; c < Corners; ++c) {
      const TNode node = element->Node(static_cast<std::int32_t>(c));
      // Presence counts, not length: a corner with a stored zero vector also makes the element
      // affected.
      affected = affected || AData.HasConnectivityDisplacement(node);
      corners[c] = AData.GetConnectivityDisplacement(node);
    }
    if (!affected) continue;
    for (const TNodeWeights<Corners>& entry : ATable) {
      TQvxPointRec value;
      for (std::size_t c = 0; c < Corners; ++c) value = value + entry.Weights[c] * corners[c];
      // An edge node shared by two affected elements is written twice, with the same value,
      // because its weights involve just the two corners of that edge.
      AData.SetConnectivityDisplacement(element->Node(entry.Node), value);
    }
  }
}

}  // namespace ConnectivitySmoother_detail

namespace cs = ConnectivitySmoother_detail;

void TConnectivitySmoother::Execute(TConnectivityDisplacementData& AConnectivityDisplacementData,
                                    const TSoilElemList& ASoilElemList, bool AIs3D, std::int32_t ANrNodesPerElem) {
  // Tested before the node count, so empty data never lead to the exception. Vectors of structure
  // connections count here too, although smooth does not change them.
  if (!AConnectivityDisplacementData.HasAnyConnectivityDisplacement()) return;
  // 15-node volume models keep their displacements as gathered; 3-node triangles have no other nodes.
  if (AIs3D ? ANrNodesPerElem == 15 : ANrNodesPerElem == 3) return;
  if (AIs3D && ANrNodesPerElem == 10)
    cs::smooth<4>(AConnectivityDisplacementData, ASoilElemList, std::span(cs::Tetrahedron10));
  else if (!AIs3D && ANrNodesPerElem == 6)
    cs::smooth<3>(AConnectivityDisplacementData, ASoilElemList, std::span(cs::Triangle6));
  else if (!AIs3D && ANrNodesPerElem == 15)
    cs::smooth<3>(AConnectivityDisplacementData, ASoilElemList, std::span(cs::Triangle15));
  else throw Exception("TConnectivitySmoother.Execute: Unknown soil type");
}

}  // namespace qvx
