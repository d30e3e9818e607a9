#include "tests/support/ModelFixtures.h"

#include <span>

#include "model/QvxShapeFunctions.h"

namespace qvx::test {

namespace model_fixtures {

// Mid-edge nodes 4 to 9 of a 10-node tetrahedron lie between these corners.
constexpr int TetraMidEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
// Mid-side nodes 3 to 5 of a 6-node triangle.
constexpr int TriangleMidSides[3][2] = {{0, 1}, {1, 2}, {2, 0}};

TSoilElemGlobalID NextNumber(const TSoilMesh& AMesh) {
  return TSoilElemGlobalID::CreateFromOneBasedIndex(AMesh.Elements.Count() + 1);
}

// The node at exactly that position, added when there is none yet.
TNode NodeAt(TNodeList& ANodes, const TQvxPointRec& APoint) {
  for (const TNode node : ANodes)
    if (node.Coord().X == APoint.X && node.Coord().Y == APoint.Y && node.Coord().Z == APoint.Z) return node;
  return ANodes.Add(APoint.X, APoint.Y, APoint.Z);
}

// Sets the nodes, determinant, filter flag and stress points of a new element
// and appends it (to the cluster's list too, when given).
template <class T>
T& Finish(TSoilMesh& AMesh, T* AElement, std::span<const TNode> ANodes, TCluster* ACluster) {
  AElement->SetNodes(ANodes);
  AElement->CalculateDet();
  AElement->TestFilter();
  AElement->CreateStressPoints(AMesh.StressPoints);
  AElement->SetCluster(ACluster);
  AMesh.Elements.Add(AElement);
  if (ACluster) ACluster->SoilElemList().Add(AElement);
  return *AElement;
}

// Puts the stress points of a triangle where its shape functions place them.
void PlaceTriangleStressPoints(const TSoilElem& AElement) {
  const TLocalPositions& positions = StressPointLocalCoordinates(AElement.SoilElemType());
  for (std::int32_t k = 0; k < AElement.NrStressPoints(); ++k) {
    const TQvxPointRec& local = positions[static_cast<std::size_t>(k)];
    const TShapeArray n = GetShapeFunctionValues(AElement.SoilElemType(), local.X, local.Y, local.Z);
    TQvxPointRec p;
    for (std::int32_t j = 0; j < AElement.NodeCount(); ++j)
      p = p + n[static_cast<std::size_t>(j)] * AElement.Node(j).Coord();
    AElement.GetStressPoint(k)->SetCoord(p);
  }
}

TSoilElem3DTetra& AddTetraOnNodes(TSoilMesh& AMesh, const std::array<TQvxPointRec, 4>& ACorners, TCluster* ACluster) {
  const std::array<TQvxPointRec, 10> points = StraightTetraNodes(ACorners);
  std::array<TNode, 10> nodes;
  for (std::size_t i = 0; i < 10; ++i) nodes[i] = NodeAt(AMesh.Nodes, points[i]);
  return Finish(AMesh, AMesh.Elements.Make<TSoilElem3DTetra>(NextNumber(AMesh)), std::span<const TNode>(nodes),
                ACluster);
}

}  // namespace model_fixtures

TCluster& TSoilMesh::AddCluster(const std::string& AMaterialName, std::int32_t AColor) {
  const auto number = static_cast<std::int32_t>(Clusters.size()) + 1;
  auto& cluster = *Clusters.emplace_back(std::make_unique<TCluster>(number));
  cluster.SetID(number);
  cluster.SetMaterial(Materials.Add(AMaterialName, AColor));
  cluster.SetMaterialX(MaterialsX.Add(AMaterialName, AColor));
  cluster.SetSoilMatNo(Materials.Count());
  return cluster;
}

std::array<TQvxPointRec, 10> StraightTetraNodes(const std::array<TQvxPointRec, 4>& ACorners) {
  std::array<TQvxPointRec, 10> nodes;
  for (std::size_t i = 0; i < 4; ++i) nodes[i] = ACorners[i];
  for (std::size_t e = 0; e < 6; ++e)
    nodes[4 + e] = TQvxPointRec::Average(ACorners[static_cast<std::size_t>(model_fixtures::TetraMidEdges[e][0])],
                                         ACorners[static_cast<std::size_t>(model_fixtures::TetraMidEdges[e][1])]);
  return nodes;
}

TSoilElem3DTetra& AddTetra(TSoilMesh& AMesh, const std::array<TQvxPointRec, 10>& ANodes) {
  std::array<TNode, 10> nodes;
  for (std::size_t i = 0; i < 10; ++i) nodes[i] = AMesh.Nodes.Add(ANodes[i].X, ANodes[i].Y, ANodes[i].Z);
  return model_fixtures::Finish(AMesh, AMesh.Elements.Make<TSoilElem3DTetra>(model_fixtures::NextNumber(AMesh)),
                                std::span<const TNode>(nodes), nullptr);
}

TSoilElem3DTetra& AddStraightTetra(TSoilMesh& AMesh, const std::array<TQvxPointRec, 4>& ACorners) {
  return AddTetra(AMesh, StraightTetraNodes(ACorners));
}

TSoilElem2D6Node& AddTriangle6(TSoilMesh& AMesh, const std::array<TQvxPointRec, 6>& ANodes) {
  std::array<TNode, 6> nodes;
  for (std::size_t i = 0; i < 6; ++i) nodes[i] = AMesh.Nodes.Add(ANodes[i].X, ANodes[i].Y, ANodes[i].Z);
  auto& element = model_fixtures::Finish(
      AMesh, AMesh.Elements.Make<TSoilElem2D6Node>(model_fixtures::NextNumber(AMesh)), std::span<const TNode>(nodes),
      nullptr);
  element.TestCurved();
  model_fixtures::PlaceTriangleStressPoints(element);
  return element;
}

TSoilElem2D15Node& AddStraightTriangle15(TSoilMesh& AMesh, const std::array<TQvxPointRec, 3>& ACorners) {
  const TLocalPositions& locals = NodeLocalCoordinates(TSoilElemType::set2DTriangle15Nodes);
  std::array<TNode, 15> nodes;
  for (std::size_t i = 0; i < 15; ++i) {
    const TQvxPointRec p =
        ACorners[0] + locals[i].X * (ACorners[1] - ACorners[0]) + locals[i].Y * (ACorners[2] - ACorners[0]);
    nodes[i] = AMesh.Nodes.Add(p.X, p.Y, p.Z);
  }
  auto& element = model_fixtures::Finish(
      AMesh, AMesh.Elements.Make<TSoilElem2D15Node>(model_fixtures::NextNumber(AMesh)), std::span<const TNode>(nodes),
      nullptr);
  element.TestCurved();
  model_fixtures::PlaceTriangleStressPoints(element);
  return element;
}

void BuildTwoTetrahedra(TSoilMesh& AMesh) {
  const TQvxPointRec corners[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  for (const TQvxPointRec& c : corners) AMesh.Nodes.Add(c.X, c.Y, c.Z);
  TCluster& sand = AMesh.AddCluster("Sand", 0x3C8CC8);
  TCluster& clay = AMesh.AddCluster("Clay", 0x5A7896);
  TSoilElem3DTetra& first =
      model_fixtures::AddTetraOnNodes(AMesh, {corners[0], corners[1], corners[2], corners[3]}, &sand);
  // Corners 1 and 2 swapped against the shared face's order keep the volume positive.
  TSoilElem3DTetra& second =
      model_fixtures::AddTetraOnNodes(AMesh, {corners[4], corners[2], corners[1], corners[3]}, &clay);
  first.SetAdjacentElement(TModelComponentType::esSoil_TSide_3, &second);
  second.SetAdjacentElement(TModelComponentType::esSoil_TSide_3, &first);
}

void BuildTriangleStrip(TSoilMesh& AMesh, std::int32_t ACount) {
  const std::int32_t cells = (ACount + 1) / 2;
  const std::int32_t columns = 2 * cells + 1;
  AMesh.Nodes.SetCapacity(AMesh.Nodes.Count() + 3 * columns);
  const std::int32_t firstNode = AMesh.Nodes.Count() + 1;
  for (std::int32_t j = 0; j < 3; ++j)
    for (std::int32_t i = 0; i < columns; ++i) AMesh.Nodes.Add(0.5 * i, 0.5 * j, 0.0);
  // Half-cell grid position → node.
  auto node = [&](std::int32_t i, std::int32_t j) { return AMesh.Nodes.Get(firstNode + i + columns * j); };
  TCluster& left = AMesh.AddCluster("Sand", 0x3C8CC8);
  TCluster& right = AMesh.AddCluster("Clay", 0x5A7896);
  // The corners of the lower and the upper triangle of a cell, in half cells.
  constexpr std::int32_t Corners[2][3][2] = {{{0, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 2}, {0, 2}}};
  for (std::int32_t t = 0; t < ACount; ++t) {
    const auto& c = Corners[t % 2];
    const std::int32_t x = 2 * (t / 2);
    std::array<TNode, 6> nodes;
    for (std::size_t k = 0; k < 3; ++k) nodes[k] = node(x + c[k][0], c[k][1]);
    for (std::size_t k = 0; k < 3; ++k) {
      const auto& a = c[model_fixtures::TriangleMidSides[k][0]];
      const auto& b = c[model_fixtures::TriangleMidSides[k][1]];
      nodes[3 + k] = node(x + (a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
    }
    auto& element = model_fixtures::Finish(
        AMesh, AMesh.Elements.Make<TSoilElem2D6Node>(model_fixtures::NextNumber(AMesh)), std::span<const TNode>(nodes),
        t < (ACount + 1) / 2 ? &left : &right);
    element.TestCurved();
    model_fixtures::PlaceTriangleStressPoints(element);
  }
}

void BuildBoxMesh(TSoilMesh& AMesh, TBoxSize ASize) {
  const std::int32_t gx = 2 * ASize.NX + 1, gy = 2 * ASize.NY + 1, gz = 2 * ASize.NZ + 1;
  const auto elements = static_cast<std::int32_t>(ASize.ElementCount());
  AMesh.Nodes.SetCapacity(AMesh.Nodes.Count() + static_cast<std::int32_t>(ASize.NodeCount()));
  AMesh.Elements.SetCapacity(AMesh.Elements.Count() + elements);
  AMesh.Elements.ReserveElements<TSoilElem3DTetra>(elements);
  AMesh.StressPoints.SetCapacity(AMesh.StressPoints.Count() + 4 * elements);
  const std::int32_t firstNode = AMesh.Nodes.Count() + 1;
  for (std::int32_t k = 0; k < gz; ++k)
    for (std::int32_t j = 0; j < gy; ++j)
      for (std::int32_t i = 0; i < gx; ++i) AMesh.Nodes.Add(0.5 * i, 0.5 * j, 0.5 * k);

  // The six tetrahedra of a cell follow the paths from its lowest to its highest
  // corner along the axes in each order; the odd orders are turned (corners 1
  // and 2 exchanged) to keep every volume positive.
  constexpr std::int32_t Orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
  std::array<std::array<std::int32_t, 3>, 4> corners{};
  std::array<TNode, 10> nodes;
  auto node = [&](const std::array<std::int32_t, 3>& p) {
    return AMesh.Nodes.Get(firstNode + p[0] + gx * (p[1] + gy * p[2]));
  };
  for (std::int32_t cz = 0; cz < ASize.NZ; ++cz)
    for (std::int32_t cy = 0; cy < ASize.NY; ++cy)
      for (std::int32_t cx = 0; cx < ASize.NX; ++cx)
        for (std::int32_t t = 0; t < 6; ++t) {
          corners[0] = {2 * cx, 2 * cy, 2 * cz};
          for (std::size_t s = 0; s < 3; ++s) {
            corners[s + 1] = corners[s];
            corners[s + 1][static_cast<std::size_t>(Orders[t][s])] += 2;
          }
          if (t >= 3) std::swap(corners[1], corners[2]);
          for (std::size_t c = 0; c < 4; ++c) nodes[c] = node(corners[c]);
          for (std::size_t e = 0; e < 6; ++e) {
            const auto& a = corners[static_cast<std::size_t>(model_fixtures::TetraMidEdges[e][0])];
            const auto& b = corners[static_cast<std::size_t>(model_fixtures::TetraMidEdges[e][1])];
            nodes[4 + e] = node({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
          }
          model_fixtures::Finish(AMesh, AMesh.Elements.Make<TSoilElem3DTetra>(model_fixtures::NextNumber(AMesh)),
                                 std::span<const TNode>(nodes), nullptr);
        }
}

}  // namespace qvx::test
