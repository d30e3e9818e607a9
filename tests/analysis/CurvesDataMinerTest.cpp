// The soil element a node's values are mined from: a porous element wins over
// a non-porous one whichever comes first; filtered elements and elements
// without material never serve.
#include <gtest/gtest.h>

#include "core/HiddenSettings.h"
#include "features/curves/CurvesDataMiner.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureLoads.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace curves_data_miner_unit_test {

TEST(CurvesDataMiner, ANodeIsReadFromAPorousElement) {
  test::ScopedToggles toggles;
  SetHiddenSetting(UseLegacyMaterialsSetting, true);
  struct TCase {
    double First, Second;  // drainage of the two tetrahedra's materials
    std::int32_t SharedFrom, OwnFrom;
  } cases[] = {
      {0, 0, 0, 0},  // both porous: the first
      {4, 0, 1, 0},  // the first non-porous: the second, though it comes later
      {0, 4, 0, 0},
      {4, 4, 0, 0},  // both non-porous: the first
  };
  for (const TCase& c : cases) {
    test::TSoilMesh mesh;
    test::BuildTwoTetrahedra(mesh);
    ASSERT_EQ(mesh.Elements.Count(), 2);
    static_cast<test::TFakeMaterial*>(mesh.Elements[0]->Material())->Set("ppDrainage", c.First);
    static_cast<test::TFakeMaterial*>(mesh.Elements[1]->Material())->Set("ppDrainage", c.Second);
    EXPECT_EQ(IsSoilNonPorous(mesh.Elements[0]->Material()), c.First == 4);
    // Node 2, the corner (1, 0, 0), lies on the shared face; node 1 only in the first.
    EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 2), mesh.Elements[c.SharedFrom])
        << c.First << " " << c.Second;
    EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 1), mesh.Elements[c.OwnFrom]);
  }
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 99), nullptr);
  mesh.Elements[0]->SetIsFiltered(true);
  EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 2), mesh.Elements[1]);
  EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 1), nullptr);
  mesh.Elements[1]->SetCluster(nullptr);
  EXPECT_EQ(TCurvesDataMiner::SoilElementOfNode(mesh.Elements, 2), nullptr);
  EXPECT_FALSE(IsSoilNonPorous(nullptr));
  EXPECT_FALSE(IsSoilMXNonPorous(nullptr));
}

// The strip of eight triangles with its plate, loads, embedded pile row and
// anchor, over a fake result data, and empty curve data to mine into.
class TMinedStrip {
public:
  test::ScopedFakeResultData Fake;
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  test::TListedDataForCurves Data{*Model, {}, {}};

  TMinedStrip() {
    test::TStripModelOptions options;
    options.Count = 8;
    options.WithLoadsAndBoundaries = true;
    options.WithPileRowAndAnchor = true;
    test::BuildTriangleStripModel(*Model, options);
    test::SetGeometryBounds(*Model);
  }
  test::TFakeResultData& Results() { return Fake.Last(); }
  TNode NodeAt(double x, double y) const {
    for (std::int32_t i = 0; i < Model->Nodes().Count(); ++i) {
      const TNode node = Model->Nodes().Items(i);
      if (node.Coord() == TQvxPointRec{x, y, 0}) return node;
    }
    return {};
  }
  TStructure* First(TStructureType AType) const {
    for (TStructure* structure : Model->StructureList())
      if (structure->StructureType() == AType) return structure;
    return nullptr;
  }
  // A point load of its own on the node.
  TStructure* AddPointLoad(const TNode& ANode, std::int32_t AID) {
    auto load = std::make_unique<TStructurePointLoad>(AID);
    load->Nodes().SetItem(0, ANode);
    TStructure* result = load.get();
    Model->StructureList().Add(std::move(load));
    return result;
  }
  double Mine(const TNodeStressPoint& APoint, TContourType AType, std::int32_t AStep, std::int32_t AIndex = 0) {
    const TNodeStressPoint* points[] = {&APoint};
    const TContourType types[] = {AType};
    TMinedPointValues(*Model, Data).Read(AStep, points, types, false);
    return Data.GetCurvesData().GetResultData(APoint, AStep, AType, AIndex);
  }
};

// Loads at a node: the largest magnitude of the loads there wins, also over
// the node's own value, from step 1 on and for load quantities only.
TEST(CurvesDataMiner, TheLargestLoadAtANodeWins) {
  struct TCase {
    double Own, Line, Water;
    TContourType Type;
    std::int32_t Step;
    double Expected;
  } cases[] = {
      {5, -10, 25, TContourType::ctsig, 3, 25},
      {5, -30, 25, TContourType::ctsig, 3, -30},  // the sign stays
      {50, -10, 25, TContourType::ctsig, 3, 50},  // the node's own value is larger
      {5, -10, 25, TContourType::ctsig, 0, 5},    // no loads in the initial step
      {5, -10, 25, TContourType::ctUtot, 3, 5},   // not a load quantity
      {5, NAN, -7, TContourType::ctsig, 3, -7},   // a load without value is passed over
      {NAN, -10, 25, TContourType::ctFy, 2, 25},  // the node's own value is none
      {5, -10, 25, TContourType::ctBendingMoment2D, 1, 25},
  };
  for (const TCase& c : cases) {
    TMinedStrip strip;
    // The line load ends and the water load starts at (1, 1).
    const TNode node = strip.NodeAt(1, 1);
    ASSERT_TRUE(node);
    strip.Results().SoilNodeValue = [&](TContourType, const TSoilElem*, const TNode&) { return c.Own; };
    strip.Results().StructureNodeValue = [&](TContourType, const TStructure* s, const TNode&) {
      return s->StructureType() == TStructureType::fsLineLoad ? c.Line : c.Water;
    };
    const double value = strip.Mine(TNodeStressPoint(node), c.Type, c.Step);
    if (std::isnan(c.Expected)) EXPECT_TRUE(std::isnan(value));
    else EXPECT_EQ(value, c.Expected) << c.Own << " " << c.Line << " " << c.Water << " step " << c.Step;
  }
}

// A structure node: its structure found again by type and number, nothing of
// a disabled one, and only loads that lie inside the structure's box.
TEST(CurvesDataMiner, AStructureNodeReadsItsStructureAndTheLoadsInsideIt) {
  TMinedStrip strip;
  TStructure* anchor = strip.First(TStructureType::fsNodeToNodeAnchor);
  ASSERT_TRUE(anchor);
  const TNode node = strip.NodeAt(1, 1);  // the anchor's first node, shared with both line loads
  strip.Results().StructureNodeValue = [&](TContourType, const TStructure* s, const TNode&) {
    if (s == anchor) return 3.0;
    return s->StructureType() == TStructureType::fsPointLoad ? -8.0 : 40.0;
  };
  const TNodeStressPoint point(node, TStructureType::fsNodeToNodeAnchor, anchor->ID());
  // The line and water loads reach outside the anchor's box.
  EXPECT_EQ(strip.Mine(point, TContourType::ctsig, 2), 3.0);
  strip.AddPointLoad(node, 7);
  EXPECT_EQ(strip.Mine(point, TContourType::ctsig, 2), -8.0);
  EXPECT_EQ(strip.Mine(point, TContourType::ctUtot, 2), 3.0);

  anchor->SetEnabled(false);
  EXPECT_TRUE(std::isnan(strip.Mine(point, TContourType::ctUtot, 4)));
  anchor->SetEnabled(true);
  // Another number finds no structure; a node not in it gives nothing.
  EXPECT_TRUE(
      std::isnan(strip.Mine(TNodeStressPoint(node, TStructureType::fsNodeToNodeAnchor, 99), TContourType::ctUtot, 5)));
  EXPECT_TRUE(
      std::isnan(strip.Mine(TNodeStressPoint(strip.NodeAt(0, 0), TStructureType::fsNodeToNodeAnchor, anchor->ID()),
                            TContourType::ctUtot, 5)));
  strip.Results().Hidden = true;
  strip.Results().StructureNodeValue = nullptr;
  EXPECT_TRUE(std::isnan(strip.Mine(point, TContourType::ctUtot, 6)));
}

// An embedded pile row's loads are those of the soil node at its place.
TEST(CurvesDataMiner, AnEmbeddedPileReadsTheLoadsOfTheSoilNodeAtItsPlace) {
  TMinedStrip strip;
  TStructure* pile = strip.First(TStructureType::fsEmbeddedPileRow);
  ASSERT_TRUE(pile);
  const TNode top = pile->FirstNode();
  ASSERT_EQ(top.Coord(), (TQvxPointRec{1.5, 1, 0}));
  TNode soil;
  for (TSoilElem* element : strip.Model->SoilElementList())
    for (std::int32_t i = 0; i < element->NodeCount(); ++i)
      if (element->Node(i).Coord() == top.Coord()) soil = element->Node(i);
  ASSERT_TRUE(soil);
  ASSERT_NE(soil.ID(), top.ID());
  strip.AddPointLoad(soil, 7);
  strip.AddPointLoad(top, 8);  // on the pile's own node: not asked
  strip.Results().StructureNodeValue = [&](TContourType, const TStructure* s, const TNode&) {
    if (s == pile) return 1.0;
    return s->ID() == 7 ? 12.0 : 99.0;
  };
  const TNodeStressPoint point(top, TStructureType::fsEmbeddedPileRow, pile->ID());
  EXPECT_EQ(strip.Mine(point, TContourType::ctF, 1), 12.0);
}

// Stress points: a structure's by its number, a soil one's state parameters by
// index with the names of those that give a value.
TEST(CurvesDataMiner, StressPointsReadStructureForcesAndStateParameters) {
  TMinedStrip strip;
  TStructure* structure = nullptr;
  for (TStructure* s : strip.Model->StructureList())
    if (!structure && s->NrStressPoints() > 1) structure = s;
  ASSERT_TRUE(structure);
  TStressPoint* sp = structure->GetStressPoints(1);
  strip.Results().StructureStressPointValue = [&](TContourType, const TStructure* s, const TStressPoint* p) {
    return s == structure && p == sp ? 6.5 : -1.0;
  };
  EXPECT_EQ(strip.Mine(TNodeStressPoint(sp, structure->StructureType(), structure->ID()),
                       TContourType::ctLinearStructureN, 2),
            6.5);

  TSoilElem* element = strip.Model->SoilElementList()[2];
  ASSERT_GT(element->NrStressPoints(), 0);
  TStressPoint* soilPoint = element->GetStressPoint(0);
  strip.Model->NrStateParameters() = {3};
  strip.Results().PresentByType = [](TContourType) { return true; };
  strip.Results().StressPointScalar = [](TContourType, const TStressPoint*) { return 4.0; };
  strip.Results().StateParameterValue = [&](const TStressPoint* p, std::int32_t AIndex) {
    return p == soilPoint && AIndex != 1 ? 10.0 + AIndex : NAN;
  };
  const TNodeStressPoint point(soilPoint);
  for (std::int32_t step : {1, 2}) {
    EXPECT_EQ(strip.Mine(point, TContourType::ctStateParameter, step, 0), 10.0);
    EXPECT_TRUE(std::isnan(strip.Data.GetCurvesData().GetResultData(point, step, TContourType::ctStateParameter, 1)));
    EXPECT_EQ(strip.Data.GetCurvesData().GetResultData(point, step, TContourType::ctStateParameter, 2), 12.0);
  }
  const auto* names = strip.Data.StateParametersForAllPhases().Find(point);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 2u);
  std::vector<std::int32_t> indexes;
  for (const auto& [name, parameter] : *names) indexes.push_back(parameter.Index);
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(strip.Data.StateParametersForAllPhases().PointCount(), 1u);
  EXPECT_EQ(strip.Mine(point, TContourType::ctSigxxE, 1), 4.0);
  // A type the step does not have is not read.
  strip.Results().PresentByType = [](TContourType c) { return c != TContourType::ctSigyyE; };
  EXPECT_TRUE(std::isnan(strip.Mine(point, TContourType::ctSigyyE, 1)));
  EXPECT_FALSE(strip.Data.StateParametersForAllPhases().Find(TNodeStressPoint(element->GetStressPoint(1))));
  // A result the filter hides at the element (one outside any cluster) is not read.
  element->SetCluster(nullptr);
  EXPECT_TRUE(std::isnan(strip.Mine(point, TContourType::ctSigxxE, 2)));
}

// Material points carry values only in material-point projects of the new kernel.
TEST(CurvesDataMiner, MaterialPointsOutsideMaterialPointProjectsGiveNothing) {
  TMinedStrip strip;
  strip.Results().MaterialPointScalar = [](TContourType, const TMaterialPoint&) { return 2.0; };
  TMaterialPointWithCoordinateRec mp;
  mp.Initialize(17, 0.2, 0.2, 0);
  EXPECT_TRUE(std::isnan(strip.Mine(TNodeStressPoint(mp), TContourType::ctUtot, 1)));
  EXPECT_EQ(strip.Results().MaterialPointScalarCalls, 0);
}

}  // namespace curves_data_miner_unit_test
}  // namespace qvx
