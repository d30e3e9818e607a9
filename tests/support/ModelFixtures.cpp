#include "tests/support/ModelFixtures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "model/QvxShapeFunctions.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/SmoothingStrategy.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureFootData.h"
#include "model/datamodel/StructureGroups.h"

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

// The half-cell grid positions (i, j) of the nodes of triangle t of the strip:
// corners, then the middle nodes of the sides 0-1, 1-2, 2-0.
std::array<std::array<std::int32_t, 2>, 6> StripTriangleNodes(std::int32_t t) {
  // The corners of the lower and the upper triangle of a cell, in half cells.
  constexpr std::int32_t Corners[2][3][2] = {{{0, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 2}, {0, 2}}};
  const auto& c = Corners[t % 2];
  const std::int32_t x = 2 * (t / 2);
  std::array<std::array<std::int32_t, 2>, 6> nodes{};
  for (std::size_t k = 0; k < 3; ++k) nodes[k] = {x + c[k][0], c[k][1]};
  for (std::size_t k = 0; k < 3; ++k) {
    const auto& a = c[TriangleMidSides[k][0]];
    const auto& b = c[TriangleMidSides[k][1]];
    nodes[3 + k] = {x + (a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
  }
  return nodes;
}

// The nodes of the strip (three rows of half cells) from the node list's end;
// the number of the first.
std::int32_t AddStripNodes(TNodeList& ANodes, std::int32_t ACount) {
  const std::int32_t columns = 2 * ((ACount + 1) / 2) + 1;
  ANodes.SetCapacity(ANodes.Count() + 3 * columns);
  const std::int32_t firstNode = ANodes.Count() + 1;
  for (std::int32_t j = 0; j < 3; ++j)
    for (std::int32_t i = 0; i < columns; ++i) ANodes.Add(0.5 * i, 0.5 * j, 0.0);
  return firstNode;
}

// Calls AElement(cell index, node numbers) for every tetrahedron of the box,
// cell by cell (x fastest), its nodes numbered from AFirstNode on the grid of
// half cells (x fastest).
template <class F>
void ForEachBoxTetra(TBoxSize ASize, std::int32_t AFirstNode, F AElement) {
  const std::int32_t gx = 2 * ASize.NX + 1, gy = 2 * ASize.NY + 1;
  // The six tetrahedra of a cell follow the paths from its lowest to its highest
  // corner along the axes in each order; the odd orders are turned (corners 1
  // and 2 exchanged) to keep every volume positive.
  constexpr std::int32_t Orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
  std::array<std::array<std::int32_t, 3>, 4> corners{};
  std::array<std::int32_t, 10> numbers{};
  auto number = [&](const std::array<std::int32_t, 3>& p) { return AFirstNode + p[0] + gx * (p[1] + gy * p[2]); };
  std::int64_t cell = 0;
  for (std::int32_t cz = 0; cz < ASize.NZ; ++cz)
    for (std::int32_t cy = 0; cy < ASize.NY; ++cy)
      for (std::int32_t cx = 0; cx < ASize.NX; ++cx, ++cell)
        for (std::int32_t t = 0; t < 6; ++t) {
          corners[0] = {2 * cx, 2 * cy, 2 * cz};
          for (std::size_t k = 0; k < 3; ++k) {
            corners[k + 1] = corners[k];
            corners[k + 1][static_cast<std::size_t>(Orders[t][k])] += 2;
          }
          if (t >= 3) std::swap(corners[1], corners[2]);
          for (std::size_t c = 0; c < 4; ++c) numbers[c] = number(corners[c]);
          for (std::size_t e = 0; e < 6; ++e) {
            const auto& a = corners[static_cast<std::size_t>(TetraMidEdges[e][0])];
            const auto& b = corners[static_cast<std::size_t>(TetraMidEdges[e][1])];
            numbers[4 + e] = number({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
          }
          AElement(cell, numbers);
        }
}

// The nodes of the box on the grid of half cells from the node list's end; the number of the first.
std::int32_t AddBoxNodes(TNodeList& ANodes, TBoxSize ASize) {
  const std::int32_t gx = 2 * ASize.NX + 1, gy = 2 * ASize.NY + 1, gz = 2 * ASize.NZ + 1;
  ANodes.SetCapacity(ANodes.Count() + static_cast<std::int32_t>(ASize.NodeCount()));
  const std::int32_t firstNode = ANodes.Count() + 1;
  for (std::int32_t k = 0; k < gz; ++k)
    for (std::int32_t j = 0; j < gy; ++j)
      for (std::int32_t i = 0; i < gx; ++i) ANodes.Add(0.5 * i, 0.5 * j, 0.5 * k);
  return firstNode;
}

// A soil material in the data model's material list in use; materials are
// numbered in order. A soil model number other than 0 is stated in both kinds.
void AddSoilMaterial(TDataModel& AModel, const std::string& AName, std::int32_t AColor, std::int32_t ASoilModel = 0) {
  if (auto* list = dynamic_cast<TOwningMaterialList*>(AModel.MaterialList())) {
    auto material = std::make_unique<TFakeMaterial>(AName, AColor);
    if (ASoilModel != 0) material->Set("ppSoilModel", ASoilModel);
    list->Add(std::move(material));
  }
  if (auto* list = dynamic_cast<TOwningMaterialXList*>(AModel.MaterialXList())) {
    auto material = std::make_unique<TFakeMaterialX>(AName, AColor);
    if (ASoilModel != 0) material->Set("SoilModel", ASoilModel);
    list->Add(std::move(material));
  }
}

// A cluster with the given soil material number.
TCluster* AddModelCluster(TDataModel& AModel, std::int32_t AClusterID, std::int32_t AMaterialNumber) {
  TCluster* cluster = AModel.AddCluster(AClusterID);
  cluster->SetSoilMatNo(AMaterialNumber);
  return cluster;
}

// An element as the mesh loader places it: by number and by position in its
// cluster, with its nodes, determinant and filter test.
TSoilElem* PlaceElement(TDataModel& AModel, std::int32_t AGlobalID, TCluster* ACluster, std::int32_t ALocalIndex,
                        std::span<const TNode> ANodes, bool AIsMPM = false) {
  TSoilElem* element = AModel.CreateNewSoilElement(AGlobalID, ACluster, true, ALocalIndex, AIsMPM);
  element->SetNodes(ANodes);
  element->CalculateDet();
  element->TestFilter();
  return element;
}

// New nodes at the points, appended to the model's node list.
template <std::size_t N>
std::array<TNode, N> NewNodes(TNodeList& ANodes, const std::array<TQvxPointRec, N>& APoints) {
  std::array<TNode, N> nodes;
  for (std::size_t i = 0; i < N; ++i) nodes[i] = ANodes.Add(APoints[i].X, APoints[i].Y, APoints[i].Z);
  return nodes;
}

// The nodes of the model at the points (added when there are none yet).
template <std::size_t N>
std::array<TNode, N> MeshNodes(TNodeList& ANodes, const std::array<TQvxPointRec, N>& APoints) {
  std::array<TNode, N> nodes;
  for (std::size_t i = 0; i < N; ++i) nodes[i] = NodeAt(ANodes, APoints[i]);
  return nodes;
}

// The flat list of one rigid body's configuration: reference position, then per
// axis condition, force, displacement, rotation condition, moment, rotation.
std::vector<double> RigidBodyConfigurationData() {
  return {1, 1, 1, 0, 10, 0, 0, 0, 0, 1, 0, 0.01, 0, 0, 0, 0, -20, 0, 1, 0, 0.02};
}

// The flat list of one rigid body's results: 16 vectors (rotations in radians).
std::vector<double> RigidBodyResultData() {
  std::vector<double> data = {1, 1, 1, 1, 1, 1.001};
  for (int v = 2; v < 16; ++v)
    for (int k = 0; k < 3; ++k) data.push_back(0.001 * (10 * v + k));
  return data;
}

// The node numbers of the nodes, as the loaders' arrays hold them.
template <std::size_t N>
std::vector<std::int32_t> Numbers(const std::array<TNode, N>& ANodes) {
  std::vector<std::int32_t> numbers;
  for (const TNode& node : ANodes) numbers.push_back(node.ID());
  return numbers;
}

// Notes in the model whether a structure kind exists, as the builder's answer tells.
void NoteExists(TDataModel& AModel, TStructureType AType, bool AExists) {
  if (AExists) AModel.SetStructureExists(AType, true);
}

// What the loaders set after the builder: material number 1 for the listed
// kinds, and the force lists of every element (rigid bodies and connections
// have none).
void FinishStructures(TDataModel& AModel, std::initializer_list<TStructureType> AWithMaterial) {
  for (TStructure* s : AModel.StructureList()) {
    const TStructureType type = s->StructureType();
    if (std::find(AWithMaterial.begin(), AWithMaterial.end(), type) != AWithMaterial.end()) s->SetMaterialID(1);
    if (type != TStructureType::fsRigidBody && type != TStructureType::fsHingePoint) s->CreateForces();
  }
}

void AddTetrahedraStructures(TDataModel& AModel, const std::array<TNode, 10>& ASecondTetrahedron) {
  using enum TStructureType;
  TNodeList& nodeList = AModel.Nodes();
  TStructureBuilder& builder = AModel.StructureBuilder();
  const std::array<TQvxPointRec, 6> face = CornersFirstTriangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  const std::array<TNode, 6> meshFace = MeshNodes(nodeList, face);

  // The mesh file's arrays. The plate and the interfaces' other side: nodes of
  // their own on the shared face; the plate's one chain of one element in
  // contour order (corner, middle, corner, middle, corner, middle).
  const std::array<TNode, 6> doubled = NewNodes(nodeList, face);
  const std::vector<std::int32_t> plates = {
      -1, doubled[0].ID(), doubled[3].ID(), doubled[1].ID(), doubled[4].ID(), doubled[2].ID(), doubled[5].ID()};
  const std::vector<std::int32_t> plateChains = {1};
  // One interface on each side of the plate: the first turns like the first
  // tetrahedron's face, the second the other way round; pairs (other side, node).
  const std::array<std::array<std::size_t, 6>, 2> orders = {{{0, 1, 2, 3, 4, 5}, {0, 2, 1, 5, 4, 3}}};
  std::vector<std::int32_t> interfaces;
  for (const auto& order : orders)
    for (const std::size_t i : order) interfaces.insert(interfaces.end(), {doubled[i].ID(), meshFace[i].ID()});
  const std::vector<std::int32_t> interfaceChains = {2, 3};
  // A node-to-node anchor from the plate's node at (1, 0, 0) to (0, 0, 1), its
  // grout body one element down the first tetrahedron's edge to (0, 0, 0); no
  // embedded piles, so the grout body is the only record.
  const std::vector<TMshNodeToNodeAnchorConnectivities> anchors = {{{doubled[0].ID(), meshFace[2].ID()}}};
  const std::array<TNode, 3> groutNodes =
      MeshNodes(nodeList, std::array<TQvxPointRec, 3>{{{0, 0, 1}, {0, 0, 0.5}, {0, 0, 0}}});
  const std::vector<TMshEmbeddedStructure> groutBodies = {{Numbers(groutNodes), {}}};
  // A discontinuity on the shared face with other-side nodes of its own.
  const std::array<TNode, 6> discontinuityOther = NewNodes(nodeList, face);
  std::vector<std::int32_t> discontinuities;
  for (std::size_t i = 0; i < 6; ++i)
    discontinuities.insert(discontinuities.end(), {discontinuityOther[i].ID(), meshFace[i].ID()});
  const std::vector<std::int32_t> discontinuityChains = {1};

  // The 3D pass in the data model's order.
  builder.SetPlates(plates);
  builder.SetPlateChainNumbers(plateChains);
  builder.SetInterfaces(interfaces);
  builder.SetInterfaceChainNumbers(interfaceChains);
  builder.SetDiscontinuities3D(discontinuities, discontinuityChains, {});
  builder.SetAnchors(anchors);
  builder.SetEmbeddedPilesAndAnchorGroutBodies(groutBodies);
  NoteExists(AModel, fsPlate, builder.BuildPlates());
  NoteExists(AModel, fsInterface, builder.BuildInterfaces(6));
  builder.BuildEmbeddedPileAndAnchorGroutBodies();
  NoteExists(AModel, fsAnchorGroutBody, !groutBodies.empty());
  NoteExists(AModel, fsNodeToNodeAnchor, builder.BuildAnchors());
  NoteExists(AModel, fsDiscontinuity3D, builder.BuildDiscontinuities3D());
  builder.Clear();

  // The step's loads: a point load at (1, 1, 1), a line load of one 3-node
  // element along the x axis, a water load on the bottom face of the first
  // tetrahedron in contour order (one 6-node element, no 8-node ones).
  const std::vector<std::int32_t> pointLoads = Numbers(MeshNodes(nodeList, std::array{TQvxPointRec{1, 1, 1}}));
  std::vector<std::int32_t> lineLoads =
      Numbers(MeshNodes(nodeList, std::array<TQvxPointRec, 3>{{{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}}}));
  lineLoads.insert(lineLoads.begin(), -1);
  const std::array<TNode, 6> bottom = MeshNodes(nodeList, ContourTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  std::vector<std::int32_t> waterLoads = Numbers(bottom);
  waterLoads.insert(waterLoads.begin(), -1);
  waterLoads.push_back(0);
  builder.SetPointLoads(pointLoads);
  builder.SetLineLoads(lineLoads);
  builder.SetWDistLoads(waterLoads);
  NoteExists(AModel, fsPointLoad, builder.BuildPointLoads());
  NoteExists(AModel, fsLineLoad, builder.BuildLineLoads());
  NoteExists(AModel, fsWDistLoad, builder.BuildWDistLoads());
  // The water-loaded face is fixed vertically, along x = 0 in x and along y = 0 in y.
  for (const TNode& node : bottom) {
    AModel.FixationsZ().Add(node.ID());
    if (node.Coord().X == 0) AModel.FixationsX().Add(node.ID());
    if (node.Coord().Y == 0) AModel.FixationsY().Add(node.ID());
  }

  // The second tetrahedron is a rigid body (number 0) of chain 1.
  TRigidBodyInfo& rigid = AModel.RigidBodyInfo();
  rigid.RebuildRigidBodyConfigurations(RigidBodyConfigurationData());
  rigid.RebuildRigidBodyResults(RigidBodyResultData(), std::nullopt, std::nullopt, 9.81);
  const std::vector<std::int32_t> rigidNodes = Numbers(ASecondTetrahedron);
  const TRigidBodyNodeIds bodies = {{0, rigidNodes}};
  const std::vector<std::int32_t> chainToBody = {1, 0};
  NoteExists(AModel, fsRigidBody, builder.BuildRigidBodies(&bodies, &chainToBody, rigid));
  rigid.Rebuild(rigidNodes, nodeList, AModel.SoilElementList(), AModel.StructureList());

  FinishStructures(AModel, {fsPlate, fsInterface});
  // The interfaces and the discontinuity are chains of one element each.
  for (TStructure* s : AModel.StructureList())
    if (s->StructureType() == fsInterface || s->StructureType() == fsDiscontinuity3D) s->SetMPChain(s->MP());
}

// The cluster's border loop from its 6-node triangles: the element sides that
// no other element of the cluster has, chained from the lowest left corner
// (smallest y, then smallest x) counter-clockwise, closed by that corner again.
void AddTriangleClusterBorder(TCluster& ACluster) {
  struct TSide {
    std::int32_t From, Middle, To;
  };
  auto key = [](std::int32_t A, std::int32_t B) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(A)) << 32) | static_cast<std::uint32_t>(B);
  };
  std::vector<TSide> sides;
  std::unordered_set<std::uint64_t> directed;
  for (const TSoilElem* element : ACluster.SoilElemList()) {
    if (!element || element->NodeCount() != 6) continue;
    for (const auto& [a, m, b] : {std::array{0, 3, 1}, std::array{1, 4, 2}, std::array{2, 5, 0}}) {
      sides.push_back({element->Node(a).ID(), element->Node(m).ID(), element->Node(b).ID()});
      directed.insert(key(sides.back().From, sides.back().To));
    }
  }
  // Outer: no element of the cluster runs the side the other way; by the node it starts at.
  std::unordered_map<std::int32_t, TSide> outer;
  for (const TSide& side : sides)
    if (!directed.contains(key(side.To, side.From))) outer.emplace(side.From, side);
  if (outer.empty()) return;
  const TNodeList* nodes = ACluster.SoilElemList().Items(0)->NodeList();
  auto lower = [&](std::int32_t A, std::int32_t B) {
    const TQvxPointRec a = nodes->Get(A).Coord(), b = nodes->Get(B).Coord();
    return a.Y < b.Y || (a.Y == b.Y && a.X < b.X);
  };
  std::int32_t start = outer.begin()->first;
  for (const auto& [from, side] : outer)
    if (lower(from, start)) start = from;
  std::int32_t at = start;
  do {
    const auto next = outer.find(at);
    if (next == outer.end()) break;
    ACluster.AddConnectivity(next->second.From);
    ACluster.AddConnectivity(next->second.Middle);
    at = next->second.To;
  } while (at != start);
  ACluster.AddConnectivity(start);
}

void AddStripStructures(TDataModel& AModel, const std::function<TNode(std::int32_t, std::int32_t)>& AMeshNode) {
  using enum TStructureType;
  TStructureBuilder& builder = AModel.StructureBuilder();
  // The mesh file's arrays. A plate along the bottom of the first cell on mesh
  // nodes (chain 1), a plate on nodes of its own between the first two cells,
  // at x = 1 (chain 2).
  const std::array<TNode, 3> plateNodes =
      NewNodes(AModel.Nodes(), std::array<TQvxPointRec, 3>{{{1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}}});
  const std::vector<std::int32_t> plateChains = {1, 2};
  const std::vector<std::int32_t> plates = {AMeshNode(0, 0).ID(), AMeshNode(1, 0).ID(), AMeshNode(2, 0).ID(),
                                            plateNodes[0].ID(),   plateNodes[1].ID(),   plateNodes[2].ID()};
  NoteExists(AModel, fsPlate2D, builder.Build2DPlate(3, plateChains, plates));

  // An interface on each side of that plate (pairs: other side, node; stress
  // points at the nodes): the first cell's side runs up, the second's down.
  const std::array<TNode, 3> soil = {AMeshNode(2, 0), AMeshNode(2, 1), AMeshNode(2, 2)};
  std::vector<std::int32_t> interfaces;
  std::vector<double> stressPoints;
  for (std::int32_t k = 0; k < 2; ++k)
    for (std::int32_t i = 0; i < 3; ++i) {
      const auto j = static_cast<std::size_t>(k == 0 ? i : 2 - i);
      interfaces.insert(interfaces.end(), {plateNodes[j].ID(), soil[j].ID()});
      stressPoints.insert(stressPoints.end(), {soil[j].Coord().X, soil[j].Coord().Y});
    }
  const std::vector<std::int32_t> interfaceChains = {3, 4};
  const std::vector<double> thicknesses = {0.0001, 0.0001};
  const std::vector<std::int32_t> interfaceClusters = {1, 2};
  builder.Set2dInterfaceClusters(interfaceClusters);
  NoteExists(AModel, fsInterface, builder.Build2DInterface(interfaces, interfaceChains, thicknesses, stressPoints));

  // A positive discontinuity along the diagonal of the first cell, other-side nodes of its own.
  const std::array<TNode, 3> discontinuityOther =
      NewNodes(AModel.Nodes(), std::array<TQvxPointRec, 3>{{{0, 0, 0}, {0.5, 0.5, 0}, {1, 1, 0}}});
  const std::array<TNode, 3> diagonal = {AMeshNode(0, 0), AMeshNode(1, 1), AMeshNode(2, 2)};
  std::vector<std::int32_t> discontinuities;
  for (std::size_t i = 0; i < 3; ++i)
    discontinuities.insert(discontinuities.end(), {discontinuityOther[i].ID(), diagonal[i].ID()});
  const std::vector<std::int32_t> discontinuityChains = {5};
  const std::vector<std::int32_t> directions = {1};
  builder.BuildDiscontinuities2D(discontinuities, discontinuityChains, directions);
  NoteExists(AModel, fsDiscontinuity2D, true);

  // The step's connection: the bottom plate (reference, its node at (1, 0))
  // joined to the other plate (custom, its first node), rigid in every direction.
  const std::vector<std::int32_t> connections = {plateNodes[0].ID(), 2, AMeshNode(2, 0).ID(), 1};
  const std::vector<std::int32_t> freedom = {0, 0, 0};
  NoteExists(AModel, fsHingePoint, builder.BuildConnections2D(connections, freedom, {}, {}, {}));

  FinishStructures(AModel, {fsPlate2D});
}

// The strip's embedded pile rows with their foot data and its node-to-node
// anchor (see TStripModelOptions::WithPileRowAndAnchor).
void AddStripPileRowAndAnchor(TDataModel& AModel, const std::function<TNode(std::int32_t, std::int32_t)>& AMeshNode) {
  using enum TStructureType;
  TStructureBuilder& builder = AModel.StructureBuilder();
  const std::int32_t first = AModel.StructureList().Count();
  const std::array<TNode, 5> pile =
      NewNodes(AModel.Nodes(),
               std::array<TQvxPointRec, 5>{{{1.5, 1, 0}, {1.5, 0.75, 0}, {1.5, 0.5, 0}, {1.5, 0.25, 0}, {1.5, 0, 0}}});
  // Pairs (node, soil-side node) of the two elements, which share the node at (1.5, 0.5).
  std::vector<std::int32_t> pairs;
  for (const std::size_t i : {0u, 1u, 2u, 2u, 3u, 4u}) pairs.insert(pairs.end(), {pile[i].ID(), pile[i].ID()});
  const std::vector<std::int32_t> chains = {1, 1};
  NoteExists(AModel, fsEmbeddedPileRow, builder.BuildEmbeddedBeams(3, chains, pairs));
  const std::array<TNode, 1> anchorEnd = NewNodes(AModel.Nodes(), std::array<TQvxPointRec, 1>{{{1.5, 1.5, 0}}});
  const std::vector<std::int32_t> anchors = {AMeshNode(2, 2).ID(), anchorEnd[0].ID()};
  NoteExists(AModel, fsNodeToNodeAnchor, builder.Build2DNodeToNodeAnchors(anchors));
  for (std::int32_t i = first; i < AModel.StructureList().Count(); ++i) {
    TStructure* structure = AModel.StructureList().Items(i);
    structure->SetMaterialID(1);
    structure->CreateForces();
  }
  if (auto* list = dynamic_cast<TOwningMaterialList*>(AModel.MaterialList())) {
    auto material = std::make_unique<TFakeMaterial>("Pile row", 0x404040, &FakeMaterialClasses().MatEmbeddedPile2D);
    material->Set("ppLSpacing", 2);
    list->Add(std::move(material));
  }
  if (auto* list = dynamic_cast<TOwningMaterialXList*>(AModel.MaterialXList())) {
    auto material =
        std::make_unique<TFakeMaterialX>("Pile row", 0x404040, &FakeMaterialClasses().EmbeddedBeamMaterialX);
    material->Set("LSpacing", 2);
    list->Add(std::move(material));
  }
  if (TResultData* results = AModel.ResultData()) {
    auto foot = std::make_unique<TStructureFootData>(AModel.StructureList().Items(first), pile[4].ID());
    foot->SetFNValue(-60);
    results->EmbeddedPileFootDataList().Add(foot.release());
  }
}

// The strip's loads, fixities, boundaries and input nodes (see
// TStripModelOptions::WithLoadsAndBoundaries), on the mesh nodes of the grid
// of AColumns columns and three rows.
void AddStripLoadsAndBoundaries(TDataModel& AModel, const std::function<TNode(std::int32_t, std::int32_t)>& AMeshNode,
                                std::int32_t AColumns) {
  const std::int32_t last = AColumns - 1;
  auto numbers = [&](std::initializer_list<std::pair<std::int32_t, std::int32_t>> APlaces) {
    std::vector<std::int32_t> result;
    for (const auto& [i, j] : APlaces) result.push_back(AMeshNode(i, j).ID());
    return result;
  };
  TStructureBuilder& builder = AModel.StructureBuilder();
  // The mesh file's loads: a point load at the top right corner, a line load
  // along the top of the first cell, a prescribed displacement along the
  // bottom of the second cell (free in x: its x is no number).
  using enum TStructureType;
  const std::vector<double> pointForce = {0, -10};
  NoteExists(AModel, fsPointLoad, builder.BuildPointLoads2D(numbers({{last, 2}}), pointForce));
  const std::vector<std::int32_t> oneChain = {1};
  const std::vector<double> lineForce = {0, -5, 0, -5, 0, -5};
  NoteExists(AModel, fsLineLoad, builder.BuildLineLoads2D(3, oneChain, numbers({{0, 2}, {1, 2}, {2, 2}}), lineForce));
  const double free = std::nan("");
  const std::vector<double> displacement = {free, -0.01, free, -0.01, free, -0.01};
  NoteExists(AModel, fsPrediscDispl,
             builder.Build2DPrescibedDispl(3, oneChain, numbers({{2, 0}, {3, 0}, {4, 0}}), displacement));
  // The step's water load along the top of the second cell, from right to left.
  const std::vector<double> waterForce = {10, 10, 10};
  NoteExists(AModel, fsWDistLoad,
             builder.BuildWaterLoads2D(3, oneChain, numbers({{4, 2}, {3, 2}, {2, 2}}), waterForce));
  // Fixed in x on the left side, in y along the bottom, in rotation at the origin.
  for (std::int32_t j = 0; j < 3; ++j) AModel.FixationsX().Add(AMeshNode(0, j).ID());
  for (std::int32_t i = 0; i < AColumns; ++i) AModel.FixationsY().Add(AMeshNode(i, 0).ID());
  AModel.RotFix().Add(AMeshNode(0, 0).ID());
  // Closed on the left side, seepage on the right side: one element side each.
  AModel.GenInfo()->SetNrSideNodes(3);
  TBoundaryConditions& boundaries = AModel.BoundaryConditions();
  boundaries.ClosedNodes().AddArray(numbers({{0, 0}, {0, 1}, {0, 2}}));
  boundaries.SeepageNodes().AddArray(numbers({{last, 0}, {last, 1}, {last, 2}}));
  // The corners were the input's points.
  AModel.InputNodes().AddArray(numbers({{0, 0}, {last, 0}, {last, 2}, {0, 2}}));
}

// The soil of the two tetrahedra (see BuildTwoTetrahedraModel); the second
// tetrahedron's ten nodes.
std::array<TNode, 10> BuildTwoTetrahedraMesh(TDataModel& AModel) {
  AModel.GenInfo()->SetNrNodesPerElement(10);
  AModel.GenInfo()->SetNrStressPointsPerElement(4);
  AModel.SetIs3D(true);
  AddSoilMaterial(AModel, "Sand", SandColor);
  AddSoilMaterial(AModel, "Clay", ClayColor);
  const TQvxPointRec corners[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  TNodeList& nodeList = AModel.Nodes();
  for (const TQvxPointRec& c : corners) nodeList.Add(c.X, c.Y, c.Z);
  auto nodesOf = [&](const std::array<TQvxPointRec, 4>& ACorners) {
    const std::array<TQvxPointRec, 10> points = StraightTetraNodes(ACorners);
    std::array<TNode, 10> nodes;
    for (std::size_t i = 0; i < 10; ++i) nodes[i] = NodeAt(nodeList, points[i]);
    return nodes;
  };
  TCluster* sand = AddModelCluster(AModel, 1, 1);
  TCluster* clay = AddModelCluster(AModel, 2, 2);
  AModel.AnticipateSoilElementCount(3);
  sand->AnticipateSoilElementCount(2);
  clay->AnticipateSoilElementCount(1);
  PlaceElement(AModel, 1, sand, 0, nodesOf({corners[0], corners[1], corners[2], corners[3]}));
  // Collapsed: its first two corners share a node.
  PlaceElement(AModel, 2, sand, 1, nodesOf({corners[0], corners[0], corners[2], corners[3]}));
  // Corners 1 and 2 swapped against the shared face's order keep the volume positive.
  const std::array<TNode, 10> second = nodesOf({corners[4], corners[2], corners[1], corners[3]});
  PlaceElement(AModel, 3, clay, 0, second);
  AModel.InitializeSoilElements();
  AModel.InitializeStressPoints();
  TSoilElem* first = AModel.SoilElementList()[0];
  TSoilElem* other = AModel.SoilElementList()[1];
  first->SetAdjacentElement(TModelComponentType::esSoil_TSide_3, other);
  other->SetAdjacentElement(TModelComponentType::esSoil_TSide_3, first);
  first->SetIsActive(true);
  return second;
}

void AddSelectionStructures(TDataModel& AModel) {
  using enum TStructureType;
  TNodeList& nodeList = AModel.Nodes();
  TStructureBuilder& builder = AModel.StructureBuilder();
  auto meshNode = [&](const TQvxPointRec& APoint) { return NodeAt(nodeList, APoint).ID(); };

  // A beam of one element from (0, 0, 0) down to (0, 0, -1).
  const std::vector<std::int32_t> beams = {-1, meshNode({0, 0, 0}), meshNode({0, 0, -0.5}), meshNode({0, 0, -1})};
  const std::vector<std::int32_t> beamChains = {1};
  // Plate chain 1: the first tetrahedron's three faces through (0, 0, 0); plate
  // chain 2: the second tetrahedron's face (1, 1, 1), (0, 1, 0), (0, 0, 1).
  std::vector<std::int32_t> plates = {-3};
  for (const auto& face :
       {ContourTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), ContourTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}),
        ContourTriangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1})})
    for (const TQvxPointRec& p : face) plates.push_back(meshNode(p));
  plates.push_back(-1);
  for (const TQvxPointRec& p : ContourTriangle({1, 1, 1}, {0, 1, 0}, {0, 0, 1})) plates.push_back(meshNode(p));
  const std::vector<std::int32_t> plateChains = {1, 2};
  // An interface (chain 1) on the second tetrahedron's face (1, 1, 1), (1, 0, 0),
  // (0, 1, 0), its other side on nodes of its own at the same places.
  const std::array<TQvxPointRec, 6> face = CornersFirstTriangle({1, 1, 1}, {1, 0, 0}, {0, 1, 0});
  const std::array<TNode, 6> meshFace = MeshNodes(nodeList, face);
  const std::array<TNode, 6> otherSide = NewNodes(nodeList, face);
  std::vector<std::int32_t> interfaces;
  for (std::size_t i = 0; i < 6; ++i) interfaces.insert(interfaces.end(), {otherSide[i].ID(), meshFace[i].ID()});
  const std::vector<std::int32_t> interfaceChains = {1};
  // A node-to-node anchor from (0, 0, 1) up to (0, 0, 2), its grout body along
  // the first tetrahedron's edge from (0, 0, 1) to (0, 1, 0).
  const std::vector<TMshNodeToNodeAnchorConnectivities> anchors = {{{meshNode({0, 0, 1}), meshNode({0, 0, 2})}}};
  const std::vector<TMshEmbeddedStructure> groutBodies = {
      {{meshNode({0, 0, 1}), meshNode({0, 0.5, 0.5}), meshNode({0, 1, 0})}, {}}};

  builder.SetBeams(beams);
  builder.SetBeamChainNumbers(beamChains);
  builder.SetPlates(plates);
  builder.SetPlateChainNumbers(plateChains);
  builder.SetInterfaces(interfaces);
  builder.SetInterfaceChainNumbers(interfaceChains);
  builder.SetAnchors(anchors);
  builder.SetEmbeddedPilesAndAnchorGroutBodies(groutBodies);
  NoteExists(AModel, fsBeam, builder.BuildBeams());
  NoteExists(AModel, fsPlate, builder.BuildPlates());
  NoteExists(AModel, fsInterface, builder.BuildInterfaces(6));
  builder.BuildEmbeddedPileAndAnchorGroutBodies();
  NoteExists(AModel, fsAnchorGroutBody, true);
  NoteExists(AModel, fsNodeToNodeAnchor, builder.BuildAnchors());
  builder.Clear();

  // Two rigid bodies (0 of chain 1, 1 of chain 2) that both hold the
  // interface's other-side node at (1, 1, 1): the first its three corners, the
  // second that corner and the middles of its two sides.
  TRigidBodyInfo& rigid = AModel.RigidBodyInfo();
  std::vector<double> configurations = RigidBodyConfigurationData();
  std::vector<double> results = RigidBodyResultData();
  configurations.insert(configurations.end(), configurations.begin(), configurations.end());
  results.insert(results.end(), results.begin(), results.end());
  rigid.RebuildRigidBodyConfigurations(configurations);
  rigid.RebuildRigidBodyResults(results, std::nullopt, std::nullopt, 9.81);
  const TRigidBodyNodeIds bodies = {{0, {otherSide[0].ID(), otherSide[1].ID(), otherSide[2].ID()}},
                                    {1, {otherSide[0].ID(), otherSide[3].ID(), otherSide[5].ID()}}};
  const std::vector<std::int32_t> chainToBody = {1, 0, 2, 1};
  NoteExists(AModel, fsRigidBody, builder.BuildRigidBodies(&bodies, &chainToBody, rigid));

  FinishStructures(AModel, {fsBeam, fsPlate, fsInterface});
}

// The structures a box model may carry (see TBoxStructures), made by the
// model's structure builder in its order: plates, beams, embedded beams.
void AddBoxStructures(TDataModel& AModel, TBoxSize ASize, std::int32_t AFirstNode, const TBoxStructures& AStructures) {
  using enum TStructureType;
  if (!AStructures.Plate && !AStructures.Beam && !AStructures.EmbeddedBeam) return;
  const std::int32_t gx = 2 * ASize.NX + 1, gy = 2 * ASize.NY + 1;
  auto number = [&](std::int32_t i, std::int32_t j, std::int32_t k) { return AFirstNode + i + gx * (j + gy * k); };
  TStructureBuilder& builder = AModel.StructureBuilder();
  if (AStructures.Plate) {
    // The top face's triangles as the tetrahedra's top sides cut it, in contour order.
    constexpr std::int32_t Contours[2][6][2] = {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 1}},
                                                {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}};
    std::vector<std::int32_t> plates = {-2 * ASize.NX * ASize.NY};
    for (std::int32_t cy = 0; cy < ASize.NY; ++cy)
      for (std::int32_t cx = 0; cx < ASize.NX; ++cx)
        for (const auto& contour : Contours)
          for (const auto& p : contour) plates.push_back(number(2 * cx + p[0], 2 * cy + p[1], 2 * ASize.NZ));
    const std::vector<std::int32_t> chains = {1};
    builder.SetPlates(plates);
    builder.SetPlateChainNumbers(chains);
    NoteExists(AModel, fsPlate, builder.BuildPlates());
  }
  // A vertical edge of the box from the top down, one element per layer of cells.
  auto edge = [&](std::int32_t i, std::int32_t j) {
    std::vector<std::int32_t> nodes;
    for (std::int32_t k = 2 * ASize.NZ; k > 0; k -= 2)
      nodes.insert(nodes.end(), {number(i, j, k), number(i, j, k - 1), number(i, j, k - 2)});
    return nodes;
  };
  if (AStructures.Beam) {
    std::vector<std::int32_t> beams = edge(0, 0);
    beams.insert(beams.begin(), -ASize.NZ);
    const std::vector<std::int32_t> chains = {1};
    builder.SetBeams(beams);
    builder.SetBeamChainNumbers(chains);
    NoteExists(AModel, fsBeam, builder.BuildBeams());
  }
  if (AStructures.EmbeddedBeam) {
    TMshEmbeddedStructure pile{edge(2 * ASize.NX, 2 * ASize.NY), {}};
    // Each element lies in the first soil element that holds its three nodes.
    for (std::size_t e = 0; e < pile.Nodes.size(); e += 3) {
      TSoilElemGlobalID holder = UndefinedGlobalID;
      for (const TSoilElem* element : AModel.SoilElementList()) {
        std::int32_t held = 0;
        for (std::int32_t k = 0; k < element->NodeCount(); ++k)
          for (std::size_t n = e; n < e + 3; ++n) held += element->Node(k).ID() == pile.Nodes[n];
        if (held == 3) {
          holder = element->GlobalID();
          break;
        }
      }
      pile.SoilElem.push_back(holder);
    }
    const std::vector<TMshEmbeddedStructure> piles = {pile};
    builder.SetEmbeddedPilesAndAnchorGroutBodies(piles);
    NoteExists(AModel, fsEmbeddedPile, builder.BuildEmbeddedPileAndAnchorGroutBodies());
  }
  builder.Clear();
  FinishStructures(AModel, {fsPlate, fsBeam, fsEmbeddedPile});
  AModel.FillStructureTypeList();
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

std::array<TQvxPointRec, 6> CornersFirstTriangle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
  return {A, B, C, TQvxPointRec::Average(A, B), TQvxPointRec::Average(B, C), TQvxPointRec::Average(C, A)};
}

std::array<TQvxPointRec, 6> ContourTriangle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
  return {A, TQvxPointRec::Average(A, B), B, TQvxPointRec::Average(B, C), C, TQvxPointRec::Average(C, A)};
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

TSoilElem3DTetra& AddStraightTetraOnMeshNodes(TSoilMesh& AMesh, const std::array<TQvxPointRec, 4>& ACorners,
                                              TCluster* ACluster) {
  return model_fixtures::AddTetraOnNodes(AMesh, ACorners, ACluster);
}

TSoilElem2D6Node& AddTriangle6(TSoilMesh& AMesh, const std::array<TQvxPointRec, 6>& ANodes) {
  std::array<TNode, 6> nodes;
  for (std::size_t i = 0; i < 6; ++i) nodes[i] = AMesh.Nodes.Add(ANodes[i].X, ANodes[i].Y, ANodes[i].Z);
  auto& element =
      model_fixtures::Finish(AMesh, AMesh.Elements.Make<TSoilElem2D6Node>(model_fixtures::NextNumber(AMesh)),
                             std::span<const TNode>(nodes), nullptr);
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
  auto& element =
      model_fixtures::Finish(AMesh, AMesh.Elements.Make<TSoilElem2D15Node>(model_fixtures::NextNumber(AMesh)),
                             std::span<const TNode>(nodes), nullptr);
  element.TestCurved();
  model_fixtures::PlaceTriangleStressPoints(element);
  return element;
}

void BuildTwoTetrahedra(TSoilMesh& AMesh) {
  const TQvxPointRec corners[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  for (const TQvxPointRec& c : corners) AMesh.Nodes.Add(c.X, c.Y, c.Z);
  TCluster& sand = AMesh.AddCluster("Sand", SandColor);
  TCluster& clay = AMesh.AddCluster("Clay", ClayColor);
  TSoilElem3DTetra& first =
      model_fixtures::AddTetraOnNodes(AMesh, {corners[0], corners[1], corners[2], corners[3]}, &sand);
  // Corners 1 and 2 swapped against the shared face's order keep the volume positive.
  TSoilElem3DTetra& second =
      model_fixtures::AddTetraOnNodes(AMesh, {corners[4], corners[2], corners[1], corners[3]}, &clay);
  first.SetAdjacentElement(TModelComponentType::esSoil_TSide_3, &second);
  second.SetAdjacentElement(TModelComponentType::esSoil_TSide_3, &first);
}

void BuildTriangleStrip(TSoilMesh& AMesh, std::int32_t ACount) {
  const std::int32_t columns = 2 * ((ACount + 1) / 2) + 1;
  const std::int32_t firstNode = model_fixtures::AddStripNodes(AMesh.Nodes, ACount);
  TCluster& left = AMesh.AddCluster("Sand", SandColor);
  TCluster& right = AMesh.AddCluster("Clay", ClayColor);
  for (std::int32_t t = 0; t < ACount; ++t) {
    std::array<TNode, 6> nodes;
    const auto positions = model_fixtures::StripTriangleNodes(t);
    for (std::size_t k = 0; k < 6; ++k)
      nodes[k] = AMesh.Nodes.Get(firstNode + positions[k][0] + columns * positions[k][1]);
    auto& element =
        model_fixtures::Finish(AMesh, AMesh.Elements.Make<TSoilElem2D6Node>(model_fixtures::NextNumber(AMesh)),
                               std::span<const TNode>(nodes), t < (ACount + 1) / 2 ? &left : &right);
    element.TestCurved();
    model_fixtures::PlaceTriangleStressPoints(element);
  }
}

void BuildBoxMesh(TSoilMesh& AMesh, TBoxSize ASize) {
  const auto elements = static_cast<std::int32_t>(ASize.ElementCount());
  AMesh.Elements.SetCapacity(AMesh.Elements.Count() + elements);
  AMesh.Elements.ReserveElements<TSoilElem3DTetra>(elements);
  AMesh.StressPoints.SetCapacity(AMesh.StressPoints.Count() + 4 * elements);
  const std::int32_t firstNode = model_fixtures::AddBoxNodes(AMesh.Nodes, ASize);
  std::array<TNode, 10> nodes;
  model_fixtures::ForEachBoxTetra(ASize, firstNode, [&](std::int64_t, const std::array<std::int32_t, 10>& ANumbers) {
    for (std::size_t k = 0; k < 10; ++k) nodes[k] = AMesh.Nodes.Get(ANumbers[k]);
    model_fixtures::Finish(AMesh, AMesh.Elements.Make<TSoilElem3DTetra>(model_fixtures::NextNumber(AMesh)),
                           std::span<const TNode>(nodes), nullptr);
  });
}

void SetStructureNodes(TNodeList& ANodes, TStructure& AStructure, std::span<const TQvxPointRec> APoints) {
  AStructure.SetNrNodes(static_cast<std::int32_t>(APoints.size()));
  for (std::size_t i = 0; i < APoints.size(); ++i)
    AStructure.Nodes().SetItem(static_cast<std::int32_t>(i), ANodes.Add(APoints[i].X, APoints[i].Y, APoints[i].Z));
}

// --- data models ---------------------------------------------------------------------------

std::unique_ptr<TDataModel> CreateDataModel() {
  auto model = std::make_unique<TDataModel>(nullptr, GetDefaultStorageSystemOfUnits(), nullptr);
  // The project's units, as the loaders read them: none stated, so the defaults.
  TGenInfo& info = *model->GenInfo();
  info.SetUnitF("");
  info.SetUnitL("");
  info.SetUnitT("");
  info.SetUnitTemp("");
  info.SetUnitMass("");
  info.SetUnitEnergy("");
  info.SetUnitPower("");
  return model;
}

void BuildTwoTetrahedraModel(TDataModel& AModel) {
  namespace mf = model_fixtures;
  mf::AddTetrahedraStructures(AModel, mf::BuildTwoTetrahedraMesh(AModel));
}

void BuildSelectionModel(TDataModel& AModel) {
  namespace mf = model_fixtures;
  mf::BuildTwoTetrahedraMesh(AModel);
  for (const TSoilElem* element : AModel.SoilElementList())
    for (std::int32_t i = 0; i < element->NodeCount(); ++i) element->Node(i).SetIsSoilNode(true);
  mf::AddSelectionStructures(AModel);
  AModel.FillStructureTypeList();
  BuildCurvedStructureGroups(TNormalSmoothingStrategy(AModel.ContinuousNodePairs()), AModel.StructureList(), true,
                             AModel.CurvedStructureGroupList());
}

void BuildPlateInterfaceLine2D(TDataModel& AModel, std::int32_t AElements, std::int32_t ASideNodes) {
  AModel.SetIs3D(false);
  for (std::int32_t i = 0; i <= 2 * AElements; ++i) AModel.Nodes().Add(0.5 * i, 0.0, 0.0);
  std::vector<std::int32_t> plateNodes, interfaceNodes;
  std::vector<double> points;
  for (std::int32_t e = 0; e < AElements; ++e)
    for (std::int32_t j = 0; j < ASideNodes; ++j) {
      const std::int32_t number = 2 * e + j + 1;
      plateNodes.push_back(number);
      interfaceNodes.insert(interfaceNodes.end(), {number, number});
      points.insert(points.end(), {0.5 * (number - 1), 0.0});
    }
  const std::vector<std::int32_t> chains(static_cast<std::size_t>(AElements), 1);
  TStructureBuilder& builder = AModel.StructureBuilder();
  builder.Build2DPlate(ASideNodes, chains, plateNodes);
  builder.Set2dInterfaceClusters(chains);
  builder.Build2DInterface(interfaceNodes, chains, std::vector<double>(static_cast<std::size_t>(AElements), 0.0001),
                           points);
  for (TStructure* s : AModel.StructureList()) s->CreateForces();
  AModel.FillStructureTypeList();
  AModel.GenInfo()->SetNrSideNodes(ASideNodes);
  AModel.GenInfo()->SetNrNodes(AModel.Nodes().Count());
}

void BuildPlateGridModel(TDataModel& AModel, std::int32_t ACellsX, std::int32_t ACellsY) {
  AModel.SetIs3D(true);
  TNodeList& nodes = AModel.Nodes();
  const std::int32_t gx = 2 * ACellsX + 1, gy = 2 * ACellsY + 1;
  nodes.SetCapacity(nodes.Count() + gx * gy);
  const std::int32_t firstNode = nodes.Count() + 1;
  for (std::int32_t j = 0; j < gy; ++j)
    for (std::int32_t i = 0; i < gx; ++i) nodes.Add(0.5 * i, 0.5 * j, 0.0);
  auto number = [&](std::int32_t i, std::int32_t j) { return firstNode + i + gx * j; };
  // Per row one chain: its cells' lower and upper triangles in contour order.
  constexpr std::int32_t Contours[2][6][2] = {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 1}},
                                              {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}};
  std::vector<std::int32_t> plates;
  std::vector<std::int32_t> chains;
  plates.reserve(static_cast<std::size_t>(ACellsY) * (1 + 12 * static_cast<std::size_t>(ACellsX)));
  for (std::int32_t row = 0; row < ACellsY; ++row) {
    plates.push_back(-2 * ACellsX);
    chains.push_back(row + 1);
    for (std::int32_t cell = 0; cell < ACellsX; ++cell)
      for (const auto& contour : Contours)
        for (const auto& p : contour) plates.push_back(number(2 * cell + p[0], 2 * row + p[1]));
  }
  TStructureBuilder& builder = AModel.StructureBuilder();
  builder.SetPlates(plates);
  builder.SetPlateChainNumbers(chains);
  model_fixtures::NoteExists(AModel, TStructureType::fsPlate, builder.BuildPlates());
  builder.Clear();
  AModel.FillStructureTypeList();
}

void BuildTriangleStripModel(TDataModel& AModel, std::int32_t ACount) {
  TStripModelOptions options;
  options.Count = ACount;
  BuildTriangleStripModel(AModel, options);
}

void BuildTriangleStripModel(TDataModel& AModel, const TStripModelOptions& AOptions) {
  namespace mf = model_fixtures;
  const std::int32_t count = AOptions.Count;
  AModel.GenInfo()->SetNrNodesPerElement(6);
  AModel.GenInfo()->SetNrStressPointsPerElement(3);
  AModel.SetIs3D(false);
  AModel.GenInfo()->SetAnalysisType(AOptions.Analysis);
  mf::AddSoilMaterial(AModel, "Sand", SandColor);
  mf::AddSoilMaterial(AModel, "Clay", ClayColor);
  const std::int32_t columns = 2 * ((count + 1) / 2) + 1;
  const std::int32_t firstNode = mf::AddStripNodes(AModel.Nodes(), count);
  auto node = [&](std::int32_t i, std::int32_t j) { return AModel.Nodes().Get(firstNode + i + columns * j); };
  const std::int32_t leftCount = (count + 1) / 2;
  std::vector<TCluster*> clusters = {mf::AddModelCluster(AModel, 1, 1), mf::AddModelCluster(AModel, 2, 2)};
  // The soilless cluster's triangles over the first cell, on the strip's top
  // nodes and two rows of nodes of their own.
  std::vector<std::array<TNode, 6>> above;
  if (AOptions.WithSoillessCluster) {
    TCluster* water = mf::AddModelCluster(AModel, 3, 0);
    water->SetHasSoil(false);
    clusters.push_back(water);
    TNode grid[3][3];
    for (std::int32_t i = 0; i < 3; ++i) grid[i][0] = node(i, 2);
    for (std::int32_t j = 1; j < 3; ++j)
      for (std::int32_t i = 0; i < 3; ++i) grid[i][j] = AModel.Nodes().Add(0.5 * i, 1 + 0.5 * j, 0.0);
    for (std::int32_t t = 0; t < 2; ++t) {
      const auto positions = mf::StripTriangleNodes(t);
      std::array<TNode, 6> nodes;
      for (std::size_t k = 0; k < 6; ++k) nodes[k] = grid[positions[k][0]][positions[k][1]];
      above.push_back(nodes);
    }
  }
  const auto aboveCount = static_cast<std::int32_t>(above.size());
  AModel.AnticipateSoilElementCount(count + aboveCount);
  clusters[0]->AnticipateSoilElementCount(leftCount);
  clusters[1]->AnticipateSoilElementCount(count - leftCount);
  if (aboveCount > 0) clusters[2]->AnticipateSoilElementCount(aboveCount);
  for (std::int32_t t = 0; t < count; ++t) {
    std::array<TNode, 6> nodes;
    const auto positions = mf::StripTriangleNodes(t);
    for (std::size_t k = 0; k < 6; ++k) nodes[k] = node(positions[k][0], positions[k][1]);
    const bool left = t < leftCount;
    mf::PlaceElement(AModel, t + 1, clusters[left ? 0 : 1], left ? t : t - leftCount, nodes)->TestCurved();
  }
  for (std::int32_t t = 0; t < aboveCount; ++t)
    mf::PlaceElement(AModel, count + t + 1, clusters[2], t, above[static_cast<std::size_t>(t)])->TestCurved();
  AModel.InitializeSoilElements();
  AModel.InitializeStressPoints();
  for (TSoilElem* element : AModel.SoilElementList()) {
    mf::PlaceTriangleStressPoints(*element);
    element->SetIsActive(true);
  }
  for (TCluster* cluster : clusters) mf::AddTriangleClusterBorder(*cluster);

  if (AOptions.WithStructures) mf::AddStripStructures(AModel, node);
  if (AOptions.WithLoadsAndBoundaries) {
    mf::AddStripLoadsAndBoundaries(AModel, node, columns);
    mf::FinishStructures(AModel, {TStructureType::fsPlate2D});
    AModel.FillStructureTypeList();
  }
  if (AOptions.WithPileRowAndAnchor) {
    mf::AddStripPileRowAndAnchor(AModel, node);
    AModel.FillStructureTypeList();
  }
}

void BuildBoxModel(TDataModel& AModel, TBoxSize ASize, std::int32_t AClusterCount) {
  BuildBoxModel(AModel, ASize, AClusterCount, TBoxStructures{});
}

void BuildBoxModel(TDataModel& AModel, TBoxSize ASize, std::int32_t AClusterCount, const TBoxStructures& AStructures) {
  namespace mf = model_fixtures;
  AModel.GenInfo()->SetNrNodesPerElement(10);
  AModel.GenInfo()->SetNrStressPointsPerElement(4);
  AModel.SetIs3D(true);
  const auto elements = static_cast<std::int32_t>(ASize.ElementCount());
  const std::int32_t firstNode = mf::AddBoxNodes(AModel.Nodes(), ASize);
  // The layers of cells along z are shared out over the clusters in order.
  const std::int64_t cellsPerLayer = std::int64_t{ASize.NX} * ASize.NY;
  auto clusterOfCell = [&](std::int64_t ACell) {
    return static_cast<std::int32_t>(ACell / cellsPerLayer * AClusterCount / ASize.NZ);
  };
  std::vector<TCluster*> clusters;
  std::vector<std::int32_t> placed(static_cast<std::size_t>(AClusterCount), 0);
  for (std::int32_t c = 0; c < AClusterCount; ++c) {
    mf::AddSoilMaterial(AModel, "Soil " + std::to_string(c + 1), 0x808080 + c, AStructures.SoilModel);
    clusters.push_back(mf::AddModelCluster(AModel, c + 1, c + 1));
  }
  for (std::int64_t cell = 0; cell < ASize.NX * std::int64_t{ASize.NY} * ASize.NZ; ++cell)
    placed[static_cast<std::size_t>(clusterOfCell(cell))] += 6;
  AModel.AnticipateSoilElementCount(elements);
  for (std::int32_t c = 0; c < AClusterCount; ++c)
    clusters[static_cast<std::size_t>(c)]->AnticipateSoilElementCount(placed[static_cast<std::size_t>(c)]);
  std::fill(placed.begin(), placed.end(), 0);
  std::array<TNode, 10> nodes;
  std::int32_t number = 0;
  mf::ForEachBoxTetra(ASize, firstNode, [&](std::int64_t ACell, const std::array<std::int32_t, 10>& ANumbers) {
    for (std::size_t k = 0; k < 10; ++k) nodes[k] = AModel.Nodes().Get(ANumbers[k]);
    const auto c = static_cast<std::size_t>(clusterOfCell(ACell));
    mf::PlaceElement(AModel, ++number, clusters[c], placed[c]++, nodes)->SetIsActive(true);
  });
  AModel.InitializeSoilElements();
  AModel.InitializeStressPoints();
  mf::AddBoxStructures(AModel, ASize, firstNode, AStructures);
}

void BuildBoxModel(TDataModel& AModel, TBoxSize ASize, const std::vector<std::string>& AMaterialNames,
                   const std::function<std::int32_t(std::int32_t, std::int32_t, std::int32_t)>& AClusterOfCell) {
  namespace mf = model_fixtures;
  AModel.GenInfo()->SetNrNodesPerElement(10);
  AModel.GenInfo()->SetNrStressPointsPerElement(4);
  AModel.SetIs3D(true);
  const auto clusterCount = static_cast<std::int32_t>(AMaterialNames.size());
  const std::int32_t firstNode = mf::AddBoxNodes(AModel.Nodes(), ASize);
  // Cells are numbered x fastest, then y, then z.
  auto clusterOfCell = [&](std::int64_t ACell) {
    const auto x = static_cast<std::int32_t>(ACell % ASize.NX);
    const auto y = static_cast<std::int32_t>(ACell / ASize.NX % ASize.NY);
    const auto z = static_cast<std::int32_t>(ACell / (std::int64_t{ASize.NX} * ASize.NY));
    const std::int32_t c = AClusterOfCell(x, y, z);
    if (c < 1 || c > clusterCount) throw std::out_of_range("a cell's cluster is not one of the materials");
    return static_cast<std::size_t>(c - 1);
  };
  std::vector<TCluster*> clusters;
  std::vector<std::int32_t> placed(static_cast<std::size_t>(clusterCount), 0);
  for (std::int32_t c = 0; c < clusterCount; ++c) {
    mf::AddSoilMaterial(AModel, AMaterialNames[static_cast<std::size_t>(c)], 0x808080 + c);
    clusters.push_back(mf::AddModelCluster(AModel, c + 1, c + 1));
  }
  for (std::int64_t cell = 0; cell < ASize.NX * std::int64_t{ASize.NY} * ASize.NZ; ++cell)
    placed[clusterOfCell(cell)] += 6;
  AModel.AnticipateSoilElementCount(static_cast<std::int32_t>(ASize.ElementCount()));
  for (std::size_t c = 0; c < clusters.size(); ++c) clusters[c]->AnticipateSoilElementCount(placed[c]);
  std::fill(placed.begin(), placed.end(), 0);
  std::array<TNode, 10> nodes;
  std::int32_t number = 0;
  mf::ForEachBoxTetra(ASize, firstNode, [&](std::int64_t ACell, const std::array<std::int32_t, 10>& ANumbers) {
    for (std::size_t k = 0; k < 10; ++k) nodes[k] = AModel.Nodes().Get(ANumbers[k]);
    const std::size_t c = clusterOfCell(ACell);
    mf::PlaceElement(AModel, ++number, clusters[c], placed[c]++, nodes)->SetIsActive(true);
  });
  AModel.InitializeSoilElements();
  AModel.InitializeStressPoints();
  AModel.InitializeSoilAdjacencies(false);
}

void BuildTetrahedraModel(TDataModel& AModel, std::span<const TTetraOfModel> ATetrahedra) {
  namespace mf = model_fixtures;
  AModel.GenInfo()->SetNrNodesPerElement(10);
  AModel.GenInfo()->SetNrStressPointsPerElement(4);
  AModel.SetIs3D(true);
  std::int32_t clusterCount = 0;
  for (const TTetraOfModel& t : ATetrahedra) clusterCount = std::max(clusterCount, t.Cluster);
  std::vector<TCluster*> clusters;
  std::vector<std::int32_t> sizes(static_cast<std::size_t>(clusterCount), 0);
  for (std::int32_t c = 1; c <= clusterCount; ++c) {
    mf::AddSoilMaterial(AModel, "Soil " + std::to_string(c), 0x808080 + c);
    clusters.push_back(mf::AddModelCluster(AModel, c, c));
  }
  for (const TTetraOfModel& t : ATetrahedra)
    if (t.Cluster > 0) ++sizes[static_cast<std::size_t>(t.Cluster - 1)];
  AModel.AnticipateSoilElementCount(static_cast<std::int32_t>(ATetrahedra.size()));
  for (std::size_t c = 0; c < clusters.size(); ++c) clusters[c]->AnticipateSoilElementCount(sizes[c]);
  std::fill(sizes.begin(), sizes.end(), 0);
  std::int32_t number = 0;
  for (const TTetraOfModel& t : ATetrahedra) {
    std::array<TQvxPointRec, 4> corners = t.Corners;
    const TQvxPointRec a = corners[1] - corners[0], b = corners[2] - corners[0], c = corners[3] - corners[0];
    if (TQvxPointRec::Dot(a, TQvxPointRec::Cross(b, c)) < 0) std::swap(corners[1], corners[2]);
    std::array<TQvxPointRec, 10> points = StraightTetraNodes(corners);
    if (t.Nodes.size() == points.size()) std::copy(t.Nodes.begin(), t.Nodes.end(), points.begin());
    std::array<TNode, 10> nodes;
    for (std::size_t i = 0; i < 10; ++i) nodes[i] = mf::NodeAt(AModel.Nodes(), points[i]);
    TSoilElem* element = nullptr;
    if (t.Cluster > 0) {
      const auto cluster = static_cast<std::size_t>(t.Cluster - 1);
      element = mf::PlaceElement(AModel, ++number, clusters[cluster], sizes[cluster]++, nodes, t.MPM);
    } else {
      element = mf::PlaceElement(AModel, ++number, nullptr, 0, nodes, t.MPM);
    }
    element->SetIsActive(t.Active);
  }
  AModel.InitializeSoilElements();
  AModel.InitializeStressPoints();
  AModel.InitializeSoilAdjacencies(false);
}

void SetGeometryBounds(TDataModel& AModel) {
  for (const TNode node : AModel.Nodes()) AModel.GeometryBounds().ExpandToContain(node.Coord());
}

void BuildTrianglesModel(TDataModel& AModel, std::span<const std::vector<TQvxPointRec>> ATriangles) {
  namespace mf = model_fixtures;
  const auto nodesPerElement = ATriangles.empty() ? 6 : static_cast<std::int32_t>(ATriangles.front().size());
  AModel.GenInfo()->SetNrNodesPerElement(nodesPerElement);
  AModel.GenInfo()->SetNrStressPointsPerElement(nodesPerElement == 15 ? 12 : 3);
  AModel.SetIs3D(false);
  mf::AddSoilMaterial(AModel, "Soil 1", 0x808081);
  TCluster* cluster = mf::AddModelCluster(AModel, 1, 1);
  const auto count = static_cast<std::int32_t>(ATriangles.size());
  AModel.AnticipateSoilElementCount(count);
  cluster->AnticipateSoilElementCount(count);
  std::int32_t number = 0;
  for (const std::vector<TQvxPointRec>& triangle : ATriangles) {
    std::vector<TNode> nodes;
    for (const TQvxPointRec& p : triangle) nodes.push_back(mf::NodeAt(AModel.Nodes(), p));
    mf::PlaceElement(AModel, number + 1, cluster, number, nodes)->TestCurved();
    ++number;
  }
  AModel.InitializeSoilElements();
  AModel.InitializeStressPoints();
  for (TSoilElem* element : AModel.SoilElementList()) {
    mf::PlaceTriangleStressPoints(*element);
    element->SetIsActive(true);
  }
}

}  // namespace qvx::test
