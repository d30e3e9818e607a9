#include "model/datamodel/StructureGroups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "model/datamodel/SmoothingStrategy.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructurePiles.h"
#include "model/datamodel/StructureStressSmoother.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace structure_groups_test {

using P = TQvxPointRec;
using enum TStructureType;

// A three-node line element of any type, straight or with its middle node
// moved off the line (then it is curved).
class TTestLine : public TLinearStructure {
public:
  TTestLine(std::int32_t ANo, TStructureType AType) : TLinearStructure(ANo, 3, AType) {}
  void DetermineIsCurved() override { DetermineLineIsCurved(); }
};

// A list of line elements on shared nodes (a node at a place is made once).
struct TLines {
  TNodeList Nodes;
  TStructureList Structures{true};
  TContinuousNodePairs Pairs;
  TNormalSmoothingStrategy Normal{Pairs};
  TForcedSmoothingStrategy Forced;
  TStructureGroupList SmallLarge{true};
  TStructureGroupList Curved{true};

  TNode NodeAt(const P& APoint, bool AShared = true) {
    if (AShared)
      for (const TNode node : Nodes)
        if (P::Distance(node.Coord(), APoint) < 1e-12) return node;
    return Nodes.Add(APoint.X, APoint.Y, APoint.Z);
  }

  // From A to B with its middle node moved by AOffset; axes along the line.
  TTestLine& Add(TStructureType AType, const P& A, const P& B, std::int32_t AMaterial, const P& AOffset = {},
                 bool ASharedNodes = true) {
    auto line = std::make_unique<TTestLine>(Structures.Count() + 1, AType);
    line->SetNrNodes(3);
    line->Nodes().SetItem(0, NodeAt(A, ASharedNodes));
    line->Nodes().SetItem(1, NodeAt(P::Average(A, B) + AOffset, ASharedNodes));
    line->Nodes().SetItem(2, NodeAt(B, ASharedNodes));
    line->SetMaterialID(AMaterial);
    line->SetLocalCoordsFromPoints(A, B);
    line->LocalCoords().Normalize();
    line->DetermineIsCurved();
    line->CalculateLength();
    TTestLine& result = *line;
    Structures.Add(line.release());
    return result;
  }

  void BuildGroups(const TSmoothingStrategy& AStrategy, bool AIs3D) {
    BuildSmallAndLargeStructureGroups(AStrategy, Structures, AIs3D, SmallLarge);
    BuildCurvedStructureGroups(AStrategy, Structures, AIs3D, Curved);
  }
};

// A direction in the XY plane at ADegrees to the x axis.
P At(double ADegrees, double ALength = 1) {
  const double a = ADegrees * std::numbers::pi / 180;
  return {ALength * std::cos(a), ALength * std::sin(a), 0};
}

TEST(StructureGroups, SmallGroupsShareAxesAndLargeGroupsOnlyNodes) {
  TLines lines;
  TTestLine& a = lines.Add(fsBeam, {0, 0, 0}, {1, 0, 0}, 1);
  TTestLine& b = lines.Add(fsBeam, {1, 0, 0}, {2, 0, 0}, 1);
  TTestLine& bent = lines.Add(fsBeam, {2, 0, 0}, {2, 1, 0}, 1);  // other axes
  TTestLine& apart = lines.Add(fsBeam, {5, 0, 0}, {6, 0, 0}, 1);
  TTestLine& other = lines.Add(fsBeam, {2, 1, 0}, {3, 1, 0}, 2);  // other material
  TTestLine& load = lines.Add(fsLineLoad, {0, 0, 0}, {1, 0, 0}, 1);
  lines.BuildGroups(lines.Normal, true);

  EXPECT_EQ(lines.SmallLarge.Count(), 4 + 3);
  EXPECT_EQ(a.SmallGroup(), b.SmallGroup());
  EXPECT_NE(a.SmallGroup(), bent.SmallGroup());
  EXPECT_EQ(a.LargeGroup(), bent.LargeGroup());
  EXPECT_NE(a.LargeGroup(), apart.LargeGroup());
  EXPECT_NE(bent.LargeGroup(), other.LargeGroup());
  EXPECT_EQ(a.LargeGroup()->StructureList().size(), 3u);
  EXPECT_EQ(load.SmallGroup(), nullptr);
  EXPECT_EQ(load.LargeGroup(), nullptr);
  EXPECT_EQ(load.CurvedGroup(), nullptr);

  // Of two groups of one element each, the neighbour absorbs the current one.
  EXPECT_EQ(a.SmallGroup()->StructureList().front(), &b);
  // The small group's centre: the mean of its five distinct nodes, which
  // becomes the local origin of its structures.
  const P centre{1, 0, 0};
  EXPECT_LT(P::Distance(a.SmallGroup()->StructureCoordSystem().Location, centre), 1e-12);
  EXPECT_LT(P::Distance(a.LocalCoords().Location, centre), 1e-12);
  EXPECT_LT(P::Distance(b.MPChain(), centre), 1e-12);
  // An element alone in its small group moves to its own centre; the large
  // group moves nothing.
  EXPECT_LT(P::Distance(bent.LocalCoords().Location, {2, 0.5, 0}), 1e-12);
  EXPECT_LT(P::Distance(a.LargeGroup()->StructureCoordSystem().Location, {9.0 / 7, 1.5 / 7, 0}), 1e-12);
}

TEST(StructureGroups, AnchorsAndGroutBodiesJoinWhateverTheirMaterials) {
  TLines lines;
  TTestLine& anchor = lines.Add(fsNodeToNodeAnchor, {0, 0, 0}, {0, 0, -1}, 3);
  TTestLine& grout = lines.Add(fsAnchorGroutBody, {0, 0, -1}, {0, 0, -3}, 7);
  lines.BuildGroups(lines.Normal, true);
  EXPECT_EQ(anchor.LargeGroup(), grout.LargeGroup());
  EXPECT_EQ(anchor.SmallGroup(), grout.SmallGroup());
  EXPECT_EQ(anchor.CurvedGroup(), grout.CurvedGroup());
}

TEST(StructureGroups, ACircularGroupKeepsItsCentre) {
  TLines lines;
  TTestLine& ring = lines.Add(fsBeam, {0, 0, 0}, {1, 0, 0}, 1);
  ring.LocalCoords().IsCircle = true;
  ring.LocalCoords().Location = {9, 9, 9};
  lines.BuildGroups(lines.Normal, true);
  EXPECT_EQ(ring.SmallGroup()->StructureCoordSystem().Location.X, 9.0);
  EXPECT_EQ(ring.LocalCoords().Location.Y, 9.0);
}

TEST(StructureGroups, ForcedSmoothingJoinsNodesAtOnePlaceAndElementsOfOneMaterial) {
  TLines lines;
  TTestLine& a = lines.Add(fsBeam, {0, 0, 0}, {1, 0, 0}, 1, {}, false);
  TTestLine& b = lines.Add(fsBeam, {1, 0, 0}, {1, 1, 0}, 1, {}, false);  // doubled node at (1, 0, 0)
  TTestLine& c = lines.Add(fsBeam, {1, 1, 0}, {0, 1, 0}, 2, {}, false);
  lines.BuildGroups(lines.Normal, true);
  EXPECT_NE(a.LargeGroup(), b.LargeGroup());

  lines.BuildGroups(lines.Forced, true);
  EXPECT_EQ(a.LargeGroup(), b.LargeGroup());
  EXPECT_NE(b.LargeGroup(), c.LargeGroup());
  // Curved groups by material: a right angle does not matter.
  EXPECT_EQ(a.CurvedGroup(), b.CurvedGroup());
  EXPECT_NE(b.CurvedGroup(), c.CurvedGroup());

  // Continuous node pairs join under normal smoothing.
  lines.Pairs.emplace(b.Nodes()[0], a.Nodes()[2]);
  lines.BuildGroups(lines.Normal, true);
  EXPECT_EQ(a.LargeGroup(), b.LargeGroup());
}

TEST(StructureGroups, CurvedGroupsIn3DAllowABendOf16DegreesAnd8MorePerCurvedElement) {
  struct TCase {
    const char* Name;
    double Bend;
    bool Curved;
    bool Joined;
  };
  const TCase cases[] = {
      {"straight 10", 10, false, true},
      {"straight 20", 20, false, false},
      {"one curved 20", 20, true, true},
      {"one curved 28", 28, true, false},
  };
  for (const TCase& c : cases) {
    TLines lines;
    TTestLine& first = lines.Add(fsBeam, {0, 0, 0}, At(0), 1);
    // Its middle node lifted off the line bends it (its chord still sets its axis).
    TTestLine& second = lines.Add(fsBeam, At(0), At(0) + At(c.Bend), 1, c.Curved ? P{0, 0, 0.1} : P{});
    ASSERT_EQ(second.IsCurved(), c.Curved) << c.Name;
    lines.BuildGroups(lines.Normal, true);
    EXPECT_EQ(first.CurvedGroup() == second.CurvedGroup(), c.Joined) << c.Name;
  }
}

TEST(StructureGroups, PlatesWithOppositeNormalsAreNotConnected) {
  TLines lines;
  TTestLine& up = lines.Add(fsPlate, {0, 0, 0}, {1, 0, 0}, 1);
  TTestLine& down = lines.Add(fsPlate, {1, 0, 0}, {2, 0, 0}, 1);
  up.LocalCoords().Axis3 = {0, 0, 1};
  down.LocalCoords().Axis3 = {0, 0, -1};
  lines.BuildGroups(lines.Normal, true);
  EXPECT_NE(up.CurvedGroup(), down.CurvedGroup());
  // In a plane model the whole coordinate systems are compared.
  lines.BuildGroups(lines.Normal, false);
  EXPECT_NE(up.CurvedGroup(), down.CurvedGroup());
  down.LocalCoords().Axis3 = {0, 0, 1};
  lines.BuildGroups(lines.Normal, false);
  EXPECT_EQ(up.CurvedGroup(), down.CurvedGroup());
}

// --- the stress smoother --------------------------------------------------------------------

// Every force record of the structure carries AValue as its axial force and tractions.
void SetForces(TStructure& AStructure, double AValue) {
  AStructure.Forces().Clear();
  for (std::int32_t i = 0; i < AStructure.Nodes().Count(); ++i) {
    auto record = std::make_unique<TStructureForces>(AStructure.Nodes()[i].ID(), &AStructure);
    for (auto type : {TStructureForcesResultType::rtN, TStructureForcesResultType::rtTractionN,
                      TStructureForcesResultType::rtTractionS, TStructureForcesResultType::rtTractionT})
      record->SetResult(type, AValue);
    AStructure.Forces().Add(record.release());
  }
}

double Smoothed(TStructure& AStructure, std::int32_t AIndex,
                TStructureForcesResultType AType = TStructureForcesResultType::rtN) {
  return AStructure.SmoothedForces()[AIndex]->GetResult(AType);
}

void Smooth(TLines& ALines, const TSoilElemList& ASoil) {
  ALines.BuildGroups(ALines.Normal, true);
  TStructureStressSmoother smoother(
      ALines.Normal, ALines.SmallLarge, ALines.Curved,
      [](TStructure& AStructure) -> TStructureForcesList& { return AStructure.SmoothedForces(); }, ASoil);
  smoother.Execute();
}

TEST(StructureStressSmoother, SharedNodesTakeTheMeanWeightedByOneOverTheLength) {
  TLines lines;
  TTestLine& shortBeam = lines.Add(fsBeam, {0, 0, 0}, {1, 0, 0}, 1);
  TTestLine& longBeam = lines.Add(fsBeam, {1, 0, 0}, {4, 0, 0}, 1);
  TTestLine& disabled = lines.Add(fsBeam, {4, 0, 0}, {5, 0, 0}, 1);
  TTestLine& cable = lines.Add(fsCable3D, {0, 1, 0}, {1, 1, 0}, 1);
  TTestLine& zero = lines.Add(fsBeam, {7, 0, 0}, {7, 0, 0}, 1);
  SetForces(shortBeam, 10);
  SetForces(longBeam, 20);
  SetForces(disabled, 1000);
  SetForces(cable, 5);
  SetForces(zero, 5);
  disabled.SetEnabled(false);
  disabled.SmoothedForces().Add(new TStructureForces(99, &disabled));
  Smooth(lines, TSoilElemList(false));

  ASSERT_EQ(shortBeam.SmoothedForces().Count(), 3);
  EXPECT_DOUBLE_EQ(Smoothed(shortBeam, 0), 10);
  EXPECT_DOUBLE_EQ(Smoothed(shortBeam, 2), (10 / 1.0 + 20 / 3.0) / (1 / 1.0 + 1 / 3.0));  // 12.5
  EXPECT_DOUBLE_EQ(Smoothed(longBeam, 0), 12.5);
  EXPECT_DOUBLE_EQ(Smoothed(longBeam, 2), 20);  // the disabled neighbour adds nothing
  EXPECT_EQ(longBeam.SmoothedForces()[1]->NodeID(), longBeam.GetConnec(1));
  EXPECT_EQ(longBeam.SmoothedForces()[1]->Structure(), &longBeam);
  ASSERT_EQ(disabled.SmoothedForces().Count(), 1);
  EXPECT_EQ(disabled.SmoothedForces()[0]->NodeID(), 99);
  EXPECT_EQ(cable.SmoothedForces().Count(), 0);
  // No length: no weight, and the sum stays zero.
  ASSERT_EQ(zero.SmoothedForces().Count(), 3);
  EXPECT_EQ(Smoothed(zero, 1), 0.0);
}

TEST(StructureStressSmoother, EmbeddedBeamsKeepTheirTractionsWhereTheSoilChanges) {
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);  // element 1 in "Sand", element 2 in "Clay"
  static_cast<test::TFakeMaterialX*>(mesh.Elements.Items(0)->MaterialX())->Set("SoilModel", 1);  // linear elastic
  static_cast<test::TFakeMaterialX*>(mesh.Elements.Items(1)->MaterialX())->Set("SoilModel", 3);
  TLines lines;
  auto addPile = [&](const P& A, const P& B, std::int32_t ASoil, double AValue) -> TStructure& {
    auto pile = std::make_unique<TStructureEmbeddedPile>(lines.Structures.Count() + 1);
    pile->SetNrNodes(3);
    for (std::int32_t i = 0; i < 3; ++i) pile->Nodes().SetItem(i, lines.NodeAt(A + (0.5 * i) * (B - A)));
    pile->SetLocalCoordsFromPoints(A, B);
    pile->LocalCoords().Normalize();
    pile->CalculateLength();
    pile->SetSoilElem(TSoilElemGlobalID::CreateFromOneBasedIndex(ASoil));
    SetForces(*pile, AValue);
    TStructure& result = *pile;
    lines.Structures.Add(pile.release());
    return result;
  };
  TStructure& upper = addPile({0, 0, 0}, {0, 0, -1}, 1, 10);
  TStructure& lower = addPile({0, 0, -1}, {0, 0, -2}, 2, 30);
  Smooth(lines, mesh.Elements);
  using enum TStructureForcesResultType;
  // The node between the layers: axial force smoothed, tractions each element's own.
  EXPECT_DOUBLE_EQ(Smoothed(upper, 2, rtN), 20);
  EXPECT_DOUBLE_EQ(Smoothed(lower, 0, rtN), 20);
  EXPECT_DOUBLE_EQ(Smoothed(upper, 2, rtTractionN), 10);
  EXPECT_DOUBLE_EQ(Smoothed(lower, 0, rtTractionS), 30);
  EXPECT_DOUBLE_EQ(Smoothed(lower, 0, rtTractionT), 30);

  // In one kind of soil the tractions stay smoothed.
  static_cast<test::TFakeMaterialX*>(mesh.Elements.Items(1)->MaterialX())->Set("SoilModel", 1);
  Smooth(lines, mesh.Elements);
  EXPECT_DOUBLE_EQ(Smoothed(lower, 0, rtTractionN), 20);
}

}  // namespace structure_groups_test
}  // namespace qvx
