#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "runtime/Exceptions.h"
#include "model/datamodel/NodeSmoothInformation.h"
#include "model/datamodel/SmoothingStrategy.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructurePlate.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace node_smoothing_test {

using P = TQvxPointRec;
using enum TModelComponentType;

// Two straight tetrahedra sharing the face B, C, D; A and E are their own corners.
const P A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0}, D{0, 0, 1}, E{1, 1, 1};

struct TMesh {
  test::TSoilMesh Mesh;
  TCluster* Sand;
  TCluster* Clay;
  TMesh() : Sand(&Mesh.AddCluster("Sand", test::SandColor)), Clay(&Mesh.AddCluster("Clay", test::ClayColor)) {}

  // An active tetrahedron with the given determinant.
  TSoilElem& Add(const std::array<P, 4>& ACorners, TCluster* ACluster, double ADet) {
    TSoilElem& e = test::AddStraightTetraOnMeshNodes(Mesh, ACorners, ACluster);
    e.SetIsActive(true);
    e.SetDet(ADet);
    return e;
  }
  std::int32_t NodeID(const P& APoint) const {
    for (const TNode node : Mesh.Nodes)
      if (TQvxPointRec::Distance(node.Coord(), APoint) < 1e-12) return node.ID();
    ADD_FAILURE() << "no node there";
    return 0;
  }
  std::unique_ptr<TNodeSmoothInformation> Build(const TStructureList* AStructures = nullptr,
                                                const TSoilStructureLink* ALinks = nullptr) const {
    auto info = std::make_unique<TNodeSmoothInformation>();
    info->Build(Mesh.Nodes, Mesh.Elements, 2, AStructures, ALinks);
    return info;
  }
};

TNodeSmoothType TypeAt(const TNodeSmoothInformation& AInfo, std::int32_t ANodeID, std::int32_t AMaterial,
                       std::int32_t* AIndex = nullptr) {
  TNodeSmoothType type;
  std::int32_t index;
  AInfo.GetNodeSmoothTypeAndIndex(ANodeID, AMaterial, type, index);
  if (AIndex) *AIndex = index;
  return type;
}

TEST(NodeSmoothInformation, OneMaterialNodesSumTheReciprocalDeterminantsOfTheirElements) {
  TMesh m;
  m.Add({A, B, C, D}, m.Sand, 1.0);
  m.Add({E, C, B, D}, m.Sand, 3.0);
  const auto info = m.Build();
  EXPECT_EQ(info->GetOneMaterialSize(), m.Mesh.Nodes.Count());
  EXPECT_EQ(info->GetMultiMaterialSize(), 0);
  const std::pair<P, double> expected[] = {{A, 1.0}, {B, 1.0 + 1.0 / 3}, {E, 1.0 / 3}};
  for (const auto& [point, weight] : expected) {
    std::int32_t index;
    ASSERT_EQ(TypeAt(*info, m.NodeID(point), 1, &index), nstOneMaterial);
    EXPECT_DOUBLE_EQ(info->GetOneMaterialWeight(index), weight);
  }
  EXPECT_THROW(info->GetOneMaterialWeight(info->GetOneMaterialSize()), ERangeError);
  EXPECT_THROW(TypeAt(*info, m.Mesh.Nodes.Count() + 1, 1), ERangeError);
}

TEST(NodeSmoothInformation, NodesBetweenMaterialsGetOneEntryPerMaterialAndEachElementItsOwn) {
  TMesh m;
  m.Add({A, B, C, D}, m.Sand, 1.0);
  m.Add({E, C, B, D}, m.Clay, 3.0);
  const auto info = m.Build();
  // The six nodes of the shared face carry two entries each; the other eight one weight.
  EXPECT_EQ(info->GetMultiMaterialSize(), 12);
  EXPECT_EQ(info->GetOneMaterialSize(), 8);
  std::int32_t sand, clay;
  ASSERT_EQ(TypeAt(*info, m.NodeID(B), 1, &sand), nstMultiMaterial);
  ASSERT_EQ(TypeAt(*info, m.NodeID(B), 2, &clay), nstMultiMaterial);
  EXPECT_EQ(clay, sand + 1);
  EXPECT_EQ(info->GetMultiMaterialMaterial(sand), 1);
  EXPECT_EQ(info->GetMultiMaterialMaterial(clay), 2);
  EXPECT_DOUBLE_EQ(info->GetMultiMaterialWeight(sand), 1.0);
  EXPECT_DOUBLE_EQ(info->GetMultiMaterialWeight(clay), 1.0 / 3);
  EXPECT_EQ(TypeAt(*info, m.NodeID(A), 1), nstOneMaterial);
}

// A material without weight at a node must not take another node's entry of
// that material: the lookup keeps to the node's own entries.
TEST(NodeSmoothInformation, AMaterialWithoutWeightAtANodeNeverReachesTheNextNodesEntries) {
  TMesh m;
  m.Add({A, B, C, D}, m.Sand, 0.0);  // no weight anywhere
  m.Add({E, C, B, D}, m.Clay, 3.0);
  m.Add({C, P{0, 2, 0}, P{-1, 1, 0}, P{0, 1, 1}}, m.Sand, 2.0);  // Sand weight at C, not at B
  const auto info = m.Build();
  ASSERT_LT(m.NodeID(B), m.NodeID(C));
  std::int32_t clayAtB, sandAtB, sandAtC;
  ASSERT_EQ(TypeAt(*info, m.NodeID(B), 2, &clayAtB), nstMultiMaterial);
  TypeAt(*info, m.NodeID(B), 1, &sandAtB);
  TypeAt(*info, m.NodeID(C), 1, &sandAtC);
  EXPECT_EQ(info->GetMultiMaterialMaterial(sandAtC), 1);
  EXPECT_EQ(sandAtB, clayAtB);  // the node's first entry
}

// A node between materials where no element has weight has no mean to take:
// its elements keep their own values there.
TEST(NodeSmoothInformation, ANodeBetweenMaterialsWithoutAnyWeightIsNotAveraged) {
  TMesh m;
  m.Add({A, B, C, D}, m.Sand, 0.0);
  m.Add({E, C, B, D}, m.Clay, 1e-11);
  const auto info = m.Build();
  EXPECT_EQ(info->GetMultiMaterialSize(), 0);
  EXPECT_EQ(TypeAt(*info, m.NodeID(B), 1), nstIgnore);
  EXPECT_EQ(TypeAt(*info, m.NodeID(B), 2), nstIgnore);
}

// A material number beyond the count given raises and leaves nothing half built.
TEST(NodeSmoothInformation, AMaterialBeyondTheCountRaisesAndLeavesNothingBuilt) {
  TMesh m;
  m.Add({A, B, C, D}, m.Sand, 1.0);
  m.Add({E, C, B, D}, m.Clay, 3.0);
  TNodeSmoothInformation info;
  EXPECT_THROW(info.Build(m.Mesh.Nodes, m.Mesh.Elements, 1, nullptr, nullptr), ERangeError);
  EXPECT_FALSE(info.IsBuilt());
  EXPECT_EQ(info.GetOneMaterialSize(), 0);
  info.Build(m.Mesh.Nodes, m.Mesh.Elements, 2, nullptr, nullptr);
  EXPECT_EQ(TypeAt(info, m.NodeID(B), 2), nstMultiMaterial);
}

TEST(NodeSmoothInformation, UnusableElementsAreLeftOutAndASecondBuildWaitsForClear) {
  TMesh m;
  TSoilElem& first = m.Add({A, B, C, D}, m.Sand, 1.0);
  TSoilElem& second = m.Add({E, C, B, D}, m.Sand, 3.0);
  second.SetIsActive(false);
  auto info = std::make_unique<TNodeSmoothInformation>();
  info->Build(m.Mesh.Nodes, m.Mesh.Elements, 2, nullptr, nullptr);
  EXPECT_EQ(TypeAt(*info, m.NodeID(E), 1), nstIgnore);
  second.SetIsActive(true);
  second.SetIsFiltered(true);
  info->Build(m.Mesh.Nodes, m.Mesh.Elements, 2, nullptr, nullptr);  // built already: nothing changes
  EXPECT_EQ(TypeAt(*info, m.NodeID(E), 1), nstIgnore);
  second.SetIsFiltered(false);
  first.SetDet(0.0);  // the first element at a node brings no weight; the later ones add theirs
  info->Clear();
  info->Build(m.Mesh.Nodes, m.Mesh.Elements, 2, nullptr, nullptr);
  std::int32_t index;
  ASSERT_EQ(TypeAt(*info, m.NodeID(B), 1, &index), nstOneMaterial);
  EXPECT_DOUBLE_EQ(info->GetOneMaterialWeight(index), 1.0 / 3);
  ASSERT_EQ(TypeAt(*info, m.NodeID(A), 1, &index), nstOneMaterial);
  EXPECT_EQ(info->GetOneMaterialWeight(index), 0.0);
}

// An element adds its weight at a node when its determinant exceeds the
// tolerance, as its value is added, whether it comes first at the node or not.
TEST(NodeSmoothInformation, AnElementAddsItsWeightByTheTestItsValueTakes) {
  const struct {
    double First, Second;
    double AtA, AtB;  // A is the first element's alone, B shared
  } cases[] = {
      {1e-10, 1.0, 0.0, 1.0},        // the first at the tolerance
      {1.0, 1e-10, 1.0, 1.0},        // the second at the tolerance
      {0.5e-10, 2.0, 0.0, 0.5},      // the first below it
      {2e-10, 1.0, 5e9, 5e9 + 1.0},  // the first above it
      {1e-10, 1e-10, 0.0, 0.0},      // both at it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.First << " " << c.Second);
    TMesh m;
    m.Add({A, B, C, D}, m.Sand, c.First);
    m.Add({E, C, B, D}, m.Sand, c.Second);
    const auto info = m.Build();
    for (const auto& [point, weight] : {std::pair{A, c.AtA}, std::pair{B, c.AtB}}) {
      std::int32_t index;
      ASSERT_EQ(TypeAt(*info, m.NodeID(point), 1, &index), nstOneMaterial);
      EXPECT_DOUBLE_EQ(info->GetOneMaterialWeight(index), weight);
    }
  }
}

TEST(NodeSmoothInformation, WaterWeightsLeaveOutDryClusters) {
  TMesh m;
  TCluster& drySand = m.Mesh.AddCluster("Dry sand", test::SandColor);
  drySand.SetSoilMatNo(1);  // the first material, in a dry cluster
  drySand.SetIsDry(true);
  m.Add({A, B, C, D}, m.Sand, 1.0);
  m.Add({E, C, B, D}, &drySand, 3.0);
  m.Add({B, P{2, 0, 0}, P{1, 1, 0}, P{1, 0, 1}}, m.Clay, 2.0);
  const auto info = m.Build();
  std::int32_t index;
  ASSERT_EQ(TypeAt(*info, m.NodeID(C), 1, &index), nstOneMaterial);
  EXPECT_DOUBLE_EQ(info->GetOneMaterialWeight(index), 1.0 + 1.0 / 3);
  EXPECT_DOUBLE_EQ(info->GetWaterOneMaterialWeight(index), 1.0);
  ASSERT_EQ(TypeAt(*info, m.NodeID(E), 1, &index), nstOneMaterial);
  EXPECT_NEAR(info->GetWaterOneMaterialWeight(index), 0.0, 1e-15);
  ASSERT_EQ(TypeAt(*info, m.NodeID(B), 1, &index), nstMultiMaterial);
  EXPECT_DOUBLE_EQ(info->GetWaterMultiMaterialWeight(index), 1.0);
  ASSERT_EQ(TypeAt(*info, m.NodeID(B), 2, &index), nstMultiMaterial);
  EXPECT_DOUBLE_EQ(info->GetWaterMultiMaterialWeight(index), 0.5);
}

// A plate between the two tetrahedra keeps each element's value at its nodes
// only inside one material, without interfaces, and while it is switched on.
TEST(NodeSmoothInformation, PlateNodesKeepEachElementsValueOnlyInsideOneMaterialWithoutInterfaces) {
  struct TCase {
    const char* Name;
    bool SameMaterial;
    bool Interface;
    bool Enabled;
    TNodeSmoothType Expected;
  };
  const TCase cases[] = {
      {"inside one material", true, false, true, nstElement},
      {"between materials", false, false, true, nstMultiMaterial},
      {"with an interface", true, true, true, nstOneMaterial},
      {"switched off", true, false, false, nstOneMaterial},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMesh m;
    TSoilElem& first = m.Add({A, B, C, D}, m.Sand, 1.0);
    TSoilElem& second = m.Add({E, C, B, D}, c.SameMaterial ? m.Sand : m.Clay, 3.0);
    TStructurePlate plate(1);
    plate.SetEnabled(c.Enabled);
    const P corners[3] = {B, C, D};
    for (std::int32_t i = 0; i < 3; ++i) {
      plate.Nodes().SetItem(i, m.Mesh.Nodes.Get(m.NodeID(corners[i])));
      plate.Nodes().SetItem(i + 3, m.Mesh.Nodes.Get(m.NodeID(TQvxPointRec::Average(corners[i], corners[(i + 1) % 3]))));
    }
    TStructureWallInterface6 interface(1);
    TSoilStructureLink links;
    links.AddLink(&first, esSoil_TSide_3, &plate);
    links.AddLink(&second, esSoil_TSide_3, &plate);
    if (c.Interface) links.AddLink(&first, esSoil_TSide_3, &interface);
    TStructureList structures(false);
    structures.Add(&plate);
    const auto info = m.Build(&structures, &links);
    EXPECT_EQ(TypeAt(*info, m.NodeID(B), 1), c.Expected);
    EXPECT_EQ(TypeAt(*info, m.NodeID(TQvxPointRec::Average(B, C)), 1), c.Expected);
    EXPECT_EQ(TypeAt(*info, m.NodeID(A), 1), nstOneMaterial);
  }
}

// --- smoothing strategies ----------------------------------------------------------------------

TEST(SmoothingStrategy, SmoothingTypesFromTheSwitches) {
  EXPECT_EQ(SmoothingTypeFromBoolean(true), stNormalSmoothing);
  EXPECT_EQ(SmoothingTypeFromBoolean(false), stNoSmoothing);
  EXPECT_EQ(SmoothingTypeFromFlags(false, true), stNoSmoothing);
  EXPECT_EQ(SmoothingTypeFromFlags(true, true), stSmoothingIgnoreTransitions);
  EXPECT_EQ(SmoothingTypeFromFlags(true, false), stNormalSmoothing);
}

TEST(SmoothingStrategy, ForcedSmoothingJoinsNodesAtOnePlaceNormalSmoothingKeepsThemApart) {
  TNodeList nodes;
  const TNode a = nodes.Add(1, 2, 3);
  const TNode twin = nodes.Add(1 + 1e-11, 2, 3 - 1e-11);
  const TNode apart = nodes.Add(1 + 1e-9, 2, 3);
  TContinuousNodePairs pairs{{a, twin}};
  const auto forced = CreateSmoothingStrategy(pairs, true);
  const auto normal = CreateSmoothingStrategy(pairs, false);
  const auto same = forced->GetNodeEqualityComparer();
  EXPECT_TRUE(same->Equals(a, twin));
  EXPECT_FALSE(same->Equals(a, apart));
  const auto identity = normal->GetNodeEqualityComparer();
  EXPECT_FALSE(identity->Equals(a, twin));
  EXPECT_TRUE(identity->Equals(a, a));
  EXPECT_EQ(forced->GetStructureConnectionFilterType(), cftMaterialId);
  EXPECT_EQ(normal->GetStructureConnectionFilterType(), cftOnTheSamePlane);
  EXPECT_EQ(normal->GetLookupNode(a), twin);
  EXPECT_EQ(normal->GetLookupNode(apart), apart);
  EXPECT_EQ(forced->GetLookupNode(a), a);
}

// Nodes the forced comparer calls equal share an entry even when they fall on
// both sides of a cell boundary of its grid.
TEST(SmoothingStrategy, EqualNodesAcrossACellBoundaryShareOneDictionaryEntry) {
  TNodeList nodes;
  const TNode below = nodes.Add(4e-10 - 5e-12, 6e-10 - 5e-12, 0);
  const TNode above = nodes.Add(4e-10 + 5e-12, 6e-10 + 5e-12, 0);
  TContinuousNodePairs pairs;
  TNodeDictionary<int> forced(CreateSmoothingStrategy(pairs, true)->GetNodeEqualityComparer());
  TNodeDictionary<int> normal(CreateSmoothingStrategy(pairs, false)->GetNodeEqualityComparer());
  for (TNodeDictionary<int>* d : {&forced, &normal}) {
    bool added = false;
    d->FindOrAdd(below, 1, added);
    d->FindOrAdd(above, 2, added);
  }
  EXPECT_EQ(forced.Count(), 1);
  EXPECT_EQ(forced.IndexOf(above), 0);
  EXPECT_EQ(normal.Count(), 2);
  int value = 0;
  EXPECT_TRUE(normal.TryGetValue(above, value));
  EXPECT_EQ(value, 2);
}

}  // namespace node_smoothing_test
}  // namespace qvx
