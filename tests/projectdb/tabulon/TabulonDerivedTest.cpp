// Results in layouts other than the stored one, against values worked out by
// hand on the canonical databases: element constants at their nodes and
// stress points, the linear displacement field at the stress points, pore
// pressures averaged over the elements at a node (weighted by the reciprocal of
// the element's size, within one entity or over every soil entity), and the
// extrapolation of stress-point values with the calculation model's own matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "model/QvxShapeFunctions.h"
#include "platform/quadrix/ElementTopology.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/SQLiteApi.h"
#include "tests/support/CanonicalDatabases.h"
#include "tests/support/DataBlocks.h"
#include "tests/support/SQLiteApiTesting.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace tabulon_derived_test {

constexpr double Exact = 1e-12;

struct TAsked {
  std::vector<double> Values;
  std::uint64_t ComponentSize = 0;
  TDataInterpretation Interpretation = diNone;
};

// The variable on the entity at the step in the layout, with calculation layout ACalculation.
TAsked Ask(TSQLiteApi& AApi, TDBId AEntity, TResultVariable AVariable, TDBId AStep, TDataLayout ALayout,
           std::uint64_t ACalculation = 1) {
  TDBId id = 0;
  auto result = AApi.CreateDerivedResult(ToDatabaseId(AVariable), AEntity, AStep, ToDatabaseId(ALayout), ACalculation,
                                         true, false, true, true, id);
  if (!result.HasValue()) return {};
  const TBlobValue& blob = result.GetValue();
  TAsked asked{{}, blob.FComponentSize, blob.FDataInterpretation};
  if (blob.FDataInterpretation == diUnsignedInt64) {
    for (const std::uint64_t v : TValueGatherer<std::uint64_t>::CreateArray(blob.FDataOwningStrategy.get()))
      asked.Values.push_back(static_cast<double>(v));
  } else {
    asked.Values = TValueGatherer<double>::CreateArray(blob.FDataOwningStrategy.get());
  }
  return asked;
}

// The node numbers of element AElement (from 1) of the mesh.
std::vector<std::uint64_t> NodesOf(const canonical::TMesh& AMesh, std::uint64_t AElement) {
  const auto per = static_cast<std::size_t>(AMesh.NodesPerElement);
  return {AMesh.Connectivity.begin() + static_cast<std::ptrdiff_t>((AElement - 1) * per),
          AMesh.Connectivity.begin() + static_cast<std::ptrdiff_t>(AElement * per)};
}

double PorePressure(std::uint64_t AElement) { return -10.0 - static_cast<double>(AElement); }

class TabulonDerivedStrip : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(Api.OpenDatabase(Db.File, true), 0) << TSQLiteApi::LastErrorMessage(); }

  const TCanonicalDatabase& Db = TriangleStripDatabase();
  const TWrittenProject& P = Db.Project;
  TSQLiteApi Api;
};

}  // namespace tabulon_derived_test

using namespace tabulon_derived_test;

TEST_F(TabulonDerivedStrip, ElementConstantsReachEveryNodeAndStressPointOfTheirElement) {
  const std::size_t step = 2;
  const auto points = static_cast<std::size_t>(quadrix::IntegrationPointCount(metTriangleOrder2, imtGaussOrder2));
  for (const std::uint64_t calculation : {0u, 1u}) {
    SCOPED_TRACE(calculation);
    for (std::size_t s = 0; s < P.SoilEntities.size(); ++s) {
      const TDBId entity = P.SoilEntities[s];
      // Stresses are stored per stress point (floats), constant over each element.
      const TAsked stress = Ask(Api, entity, rvEffectiveStress, P.Steps[step], dlNodal, calculation);
      ASSERT_EQ(stress.Interpretation, diDouble);
      ASSERT_EQ(stress.Values.size(), P.SoilElements[s].size() * 6 * 4);
      std::size_t i = 0;
      for (const std::uint64_t e : P.SoilElements[s])
        for (int k = 0; k < 6; ++k)
          for (int c = 0; c < 4; ++c) EXPECT_NEAR(stress.Values[i++], canonical::Stress(e, c), Exact) << e;
      // The cluster number per element, repeated at the nodes and the stress points (integers stay integers).
      for (const auto& [layout, per] : {std::pair{dlNodal, std::size_t{6}}, std::pair{dlStressPoint, points}}) {
        const TAsked clusters = Ask(Api, entity, rvClusterInfo, P.Steps[step], layout, calculation);
        ASSERT_EQ(clusters.Interpretation, diUnsignedInt64);
        ASSERT_EQ(clusters.Values.size(), P.SoilElements[s].size() * per);
        for (std::size_t v = 0; v < clusters.Values.size(); ++v) EXPECT_EQ(clusters.Values[v], s + 1.0);
      }
      // One value of the whole entity, at every node.
      const TAsked volume = Ask(Api, entity, rvVolumeChange, P.Steps[step], dlNodal, calculation);
      ASSERT_EQ(volume.Values.size(), P.SoilElements[s].size() * 6);
      for (const double v : volume.Values) EXPECT_EQ(v, 0.5 * P.StepNumbers[step]);
    }
  }
}

TEST_F(TabulonDerivedStrip, TheLinearDisplacementIsExactAtTheStressPoints) {
  const std::span<const double> local = quadrix::IntegrationPointCoordinates(metTriangleOrder2, imtGaussOrder2);
  const std::size_t points = local.size() / 2;
  for (const std::size_t step : {std::size_t{1}, std::size_t{3}}) {
    const double factor = P.StepNumbers[step];
    const TAsked at = Ask(Api, P.SoilEntities[1], rvDisplacement, P.Steps[step], dlStressPoint);
    ASSERT_EQ(at.ComponentSize, 2u);
    ASSERT_EQ(at.Values.size(), P.SoilElements[1].size() * points * 2);
    std::size_t i = 0;
    for (const std::uint64_t e : P.SoilElements[1]) {
      const auto nodes = NodesOf(P.Mesh, e);
      const canonical::TPoint a = P.Mesh.Node(nodes[0]), b = P.Mesh.Node(nodes[1]), c = P.Mesh.Node(nodes[2]);
      for (std::size_t p = 0; p < points; ++p) {
        // Corner 0 at (0, 0), corner 1 at (1, 0), corner 2 at (0, 1).
        const double xi = local[2 * p], eta = local[2 * p + 1];
        const canonical::TPoint x{a.X + xi * (b.X - a.X) + eta * (c.X - a.X),
                                  a.Y + xi * (b.Y - a.Y) + eta * (c.Y - a.Y), 0.0};
        const canonical::TPoint u = canonical::Displacement(x, factor, 2);
        EXPECT_NEAR(at.Values[i++], u.X, Exact) << "element " << e << " point " << p;
        EXPECT_NEAR(at.Values[i++], u.Y, Exact) << "element " << e << " point " << p;
      }
    }
    // A continuous field comes back unchanged from smoothing.
    const TAsked nodal = Ask(Api, P.SoilEntities[1], rvDisplacement, P.Steps[step], dlNodal);
    const TAsked smooth = Ask(Api, P.SoilEntities[1], rvDisplacement, P.Steps[step], dlSmoothNodal);
    ASSERT_EQ(smooth.Values.size(), nodal.Values.size());
    for (std::size_t v = 0; v < nodal.Values.size(); ++v) EXPECT_NEAR(smooth.Values[v], nodal.Values[v], Exact);
  }
}

// Pore pressures are -10 - e in element e: elements 1 and 2 make cluster 1, elements 3 and 4 cluster 2,
// all four of one size. Smoothing within cluster 1 averages elements 1 and 2 only; ignoring the
// transition it takes in 3 and 4 where they meet cluster 1 (along x = 1).
TEST_F(TabulonDerivedStrip, PorePressuresAreAveragedWithinTheEntityOrOverEverySoilEntity) {
  struct TCase {
    std::int32_t I, J;  // node position in half cells
    double Smooth, IgnoringTransitions;
  };
  const TCase cases[] = {
      {0, 0, -11.5, -11.5}, {2, 0, -11.0, -38.0 / 3}, {2, 2, -11.5, -37.0 / 3},
      {0, 2, -12.0, -12.0}, {1, 0, -11.0, -11.0},     {2, 1, -11.0, -12.5},
      {1, 1, -11.5, -11.5}, {1, 2, -12.0, -12.0},     {0, 1, -12.0, -12.0},
  };
  const TDBId entity = P.SoilEntities[0];
  const TDBId step = P.Steps[0];
  const TAsked smooth = Ask(Api, entity, rvActivePorePressure, step, dlSmoothNodal);
  const TAsked ignoring = Ask(Api, entity, rvActivePorePressure, step, dlSmoothNodalIgnoreTransitions);
  const TAsked unique = Ask(Api, entity, rvActivePorePressure, step, dlUniqueNodal);
  ASSERT_EQ(smooth.Values.size(), 12u);
  ASSERT_EQ(ignoring.Values.size(), 12u);
  ASSERT_EQ(unique.Values.size(), 9u);  // the distinct nodes of cluster 1, ascending
  std::vector<std::uint64_t> distinct;
  for (const std::uint64_t e : P.SoilElements[0])
    for (const std::uint64_t n : NodesOf(P.Mesh, e)) distinct.push_back(n);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (const TCase& c : cases) {
    const std::uint64_t node = canonical::TriangleStripNode(4, c.I, c.J);
    SCOPED_TRACE(testing::Message() << "node (" << c.I << ", " << c.J << ")");
    std::size_t i = 0, seen = 0;
    for (const std::uint64_t e : P.SoilElements[0])
      for (const std::uint64_t n : NodesOf(P.Mesh, e)) {
        if (n == node) {
          EXPECT_NEAR(smooth.Values[i], c.Smooth, Exact);
          EXPECT_NEAR(ignoring.Values[i], c.IgnoringTransitions, Exact);
          ++seen;
        }
        ++i;
      }
    EXPECT_GT(seen, 0u);
    const auto rank = std::lower_bound(distinct.begin(), distinct.end(), node) - distinct.begin();
    EXPECT_NEAR(unique.Values[static_cast<std::size_t>(rank)], c.Smooth, Exact);
  }
  // Either calculation layout gives the same values for a conversion alone.
  EXPECT_EQ(Ask(Api, entity, rvActivePorePressure, step, dlSmoothNodalIgnoreTransitions, 0).Values, ignoring.Values);
}

TEST_F(TabulonDerivedStrip, ValuesStoredPerNodeInEverySoilEntitySmoothToTheFieldItself) {
  // The phase displacement is stored once per distinct node in both clusters: averaged over both at the
  // nodes they share, the continuous field stays what it is.
  const std::size_t step = 2;
  for (const TDataLayout layout : {dlSmoothNodal, dlSmoothNodalIgnoreTransitions}) {
    SCOPED_TRACE(static_cast<int>(layout));
    const TAsked smooth = Ask(Api, P.SoilEntities[0], rvPhaseDisplacement, P.Steps[step], layout);
    ASSERT_EQ(smooth.Values.size(), P.SoilElements[0].size() * 6 * 2);
    std::size_t i = 0;
    for (const std::uint64_t e : P.SoilElements[0])
      for (const std::uint64_t n : NodesOf(P.Mesh, e)) {
        const canonical::TPoint u = canonical::Displacement(P.Mesh.Node(n), P.StepNumbers[step], 2);
        EXPECT_NEAR(smooth.Values[i++], u.X, Exact) << "node " << n;
        EXPECT_NEAR(smooth.Values[i++], u.Y, Exact) << "node " << n;
      }
  }
}

TEST_F(TabulonDerivedStrip, StressPointValuesReachTheNodesThroughTheCalculationModelsExtrapolation) {
  ScopedTempFolder folder;
  const std::string file = CopyOf(Db.File, folder, "varying.db");
  TSQLiteApi writer;
  ASSERT_EQ(writer.OpenDatabase(file, false), 0);
  const auto points = static_cast<std::size_t>(quadrix::IntegrationPointCount(metTriangleOrder2, imtGaussOrder2));
  auto value = [](std::uint64_t AElement, std::size_t APoint) {
    return 3.0 * static_cast<double>(AElement) + static_cast<double>(APoint * APoint) - 0.5;
  };
  std::vector<double> stored;
  for (const std::uint64_t e : P.SoilElements[1])
    for (std::size_t p = 0; p < points; ++p) stored.push_back(value(e, p));
  writer.InsertMeshEntityResult(P.Steps[0], ToDatabaseId(rvTotalStress), ToDatabaseId(crKernel), P.SoilEntities[1],
                                ToDatabaseId(dlStressPoint), 1, ToDatabaseId(diDouble), BytesOf(stored));
  const TAsked nodal = Ask(writer, P.SoilEntities[1], rvTotalStress, P.Steps[0], dlNodal, 0);
  const TExtrapolationMatrix matrix = GetNodeExtrapolationMatrix(TSoilElemType::set2DTriangle6Nodes);
  ASSERT_EQ(nodal.Values.size(), P.SoilElements[1].size() * 6);
  std::size_t i = 0;
  for (const std::uint64_t e : P.SoilElements[1])
    for (std::size_t n = 0; n < 6; ++n) {
      double expected = 0;
      for (std::size_t p = 0; p < points; ++p) expected += matrix[n][p] * value(e, p);
      EXPECT_NEAR(nodal.Values[i++], expected, 1e-9) << "element " << e << " node " << n;
    }
}

TEST_F(TabulonDerivedStrip, ACurvePointGivesItsElementsValueAtItsNode) {
  // The curve point sits on local node 0 of the first element of cluster 1.
  const std::uint64_t node = NodesOf(P.Mesh, P.SoilElements[0][0])[0];
  for (std::size_t step = 0; step < P.Steps.size(); ++step) {
    auto value = Api.ComputeSingleCurveResult(P.CurvePoint, ToDatabaseId(rvDisplacement), P.Steps[step], false);
    ASSERT_TRUE(value.HasValue());
    const auto u = TValueGatherer<double>::CreateArray(value.GetValue().FDataOwningStrategy.get());
    const canonical::TPoint expected = canonical::Displacement(P.Mesh.Node(node), P.StepNumbers[step], 2);
    EXPECT_EQ(u, (std::vector<double>{expected.X, expected.Y}));
  }
  // A stress value at a node point comes extrapolated: the element's constant.
  auto stress = Api.ComputeSingleCurveResult(P.CurvePoint, ToDatabaseId(rvEffectiveStress), P.Steps[0], false);
  ASSERT_TRUE(stress.HasValue());
  const auto s = TValueGatherer<double>::CreateArray(stress.GetValue().FDataOwningStrategy.get());
  ASSERT_EQ(s.size(), 4u);
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(s[static_cast<std::size_t>(c)], canonical::Stress(P.SoilElements[0][0], c), Exact);
}

// The two tetrahedra: element 1 (cluster 1) of volume 1/6, element 2 (cluster 2) of volume 1/3, sharing a
// face. Across the face their pore pressures average with weights 6 and 3.
TEST(TabulonDerivedTetrahedra, ElementsWeighByTheReciprocalOfTheirSize) {
  const TCanonicalDatabase& db = TwoTetrahedraDatabase();
  const TWrittenProject& p = db.Project;
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(db.File, true), 0);
  ASSERT_EQ(p.SoilEntities.size(), 2u);
  const auto shared = canonical::TwoTetrahedraSharedFace();
  const double across = (6 * PorePressure(1) + 3 * PorePressure(2)) / 9;
  for (std::size_t s = 0; s < 2; ++s) {
    const std::uint64_t element = p.SoilElements[s][0];
    const TAsked smooth = Ask(api, p.SoilEntities[s], rvActivePorePressure, p.Steps[0], dlSmoothNodal);
    const TAsked ignoring =
        Ask(api, p.SoilEntities[s], rvActivePorePressure, p.Steps[0], dlSmoothNodalIgnoreTransitions);
    ASSERT_EQ(smooth.Values.size(), 10u);
    ASSERT_EQ(ignoring.Values.size(), 10u);
    const auto nodes = NodesOf(p.Mesh, element);
    for (std::size_t k = 0; k < 10; ++k) {
      const bool onFace = std::find(shared.begin(), shared.end(), nodes[k]) != shared.end();
      EXPECT_NEAR(smooth.Values[k], PorePressure(element), Exact) << "entity " << s << " node " << k;
      EXPECT_NEAR(ignoring.Values[k], onFace ? across : PorePressure(element), Exact)
          << "entity " << s << " node " << k;
    }
  }
}

TEST_F(TabulonDerivedStrip, AResultInsertedAtAStepReachesWhatIsDerivedThereAfterwards) {
  ScopedTempFolder folder;
  TSQLiteApi writer;
  ASSERT_EQ(writer.OpenDatabase(CopyOf(Db.File, folder, "growing.db"), false), 0);
  const TDBId step = P.Steps[0];
  // Node (2, 0) is shared by cluster 1's element 1 and cluster 2's elements 3 and 4.
  const std::uint64_t node = canonical::TriangleStripNode(4, 2, 0);
  const std::size_t at = 1;  // corner 1 of element 1
  ASSERT_EQ(NodesOf(P.Mesh, P.SoilElements[0][0])[at], node);
  EXPECT_NEAR(Ask(writer, P.SoilEntities[0], rvActivePorePressure, step, dlSmoothNodalIgnoreTransitions).Values[at],
              -38.0 / 3, Exact);
  // Cluster 2 gets nodal pore pressures of 100, which it then smooths from (nodal values come first).
  const std::vector<double> hundred(P.SoilElements[1].size() * 6, 100.0);
  writer.InsertMeshEntityResult(step, ToDatabaseId(rvActivePorePressure), ToDatabaseId(crKernel), P.SoilEntities[1],
                                ToDatabaseId(dlNodal), 1, ToDatabaseId(diDouble), BytesOf(hundred));
  EXPECT_NEAR(Ask(writer, P.SoilEntities[0], rvActivePorePressure, step, dlSmoothNodalIgnoreTransitions).Values[at],
              (-11.0 + 200.0) / 3, Exact);
}

// A triangle whose corners lie on one line has no size to weigh by: where it meets a sound triangle it
// takes no part in the average, and the nodes only it has keep its own values (never a division by 0).
TEST(TabulonDerivedDegenerate, AnElementWithoutAreaTakesNoPartWhereOthersMeet) {
  ScopedTempFolder folder;
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(folder.Path("flat.db"), false), 0);
  const TDBId project = api.InsertProject(CanonicalProjectGuid);
  const std::vector<double> xy = {0, 0, 1, 0, 0,   1, 0.5, 0, 0.5, 0.5, 0, 0.5,  // sound triangle, nodes 1-6
                                  3, 0, 6, 0, 1.5, 0, 4.5, 0, 3,   0};           // flat one's own nodes 7-11
  const TDBId mesh = api.InsertMesh(2, 11, project, xy);
  const TDBId type = api.InsertMeshComponentType("Soil", ToDatabaseId(metTriangleOrder2), ToDatabaseId(imtGaussOrder2));
  const std::vector<std::uint64_t> elements = {1, 2, 3, 4, 5, 6, 1, 7, 8, 9, 10, 11};
  const TDBId soil =
      api.InsertMeshEntity("Soil_1", ToDatabaseId(crMesher), mesh, type, 2, ToDatabaseId(appFullElement), elements);
  const TDBId phase = api.InsertPhase(0, "Initial phase", project, NullDBId);
  const TDBId step = api.InsertStep(phase, 1);
  const std::vector<double> pressures = {5, 5, 5, 9, 9, 9};
  api.InsertMeshEntityResult(step, ToDatabaseId(rvActivePorePressure), ToDatabaseId(crKernel), soil,
                             ToDatabaseId(dlStressPoint), 1, ToDatabaseId(diDouble), BytesOf(pressures));
  const TAsked smooth = Ask(api, soil, rvActivePorePressure, step, dlSmoothNodal);
  ASSERT_EQ(smooth.Values.size(), 12u);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(smooth.Values[k], 5.0, Exact) << "sound element, node " << k;
  EXPECT_NEAR(smooth.Values[6], 5.0, Exact);  // the shared node
  for (std::size_t k = 7; k < 12; ++k) EXPECT_NEAR(smooth.Values[k], 9.0, Exact) << "flat element, node " << k - 6;
  // Once per node (nodes 1 to 11 ascending), the same averages.
  const TAsked unique = Ask(api, soil, rvActivePorePressure, step, dlUniqueNodal);
  ASSERT_EQ(unique.Values.size(), 11u);
  for (std::size_t n = 0; n < 6; ++n) EXPECT_NEAR(unique.Values[n], 5.0, Exact) << "node " << n + 1;
  for (std::size_t n = 6; n < 11; ++n) EXPECT_NEAR(unique.Values[n], 9.0, Exact) << "node " << n + 1;
}

// The places of an entity's element nodes among its distinct nodes are kept for the last entity spread: asked for
// entity after entity and step after step, values stored once per node reach each entity's own element nodes.
TEST(TabulonDerivedPerNode, ValuesReachTheElementNodesOfEachEntityAskedInTurn) {
  ScopedTempFolder folder;
  TSQLiteApi api;
  ASSERT_EQ(api.OpenDatabase(folder.Path("per_node.db"), false), 0);
  const TDBId project = api.InsertProject(CanonicalProjectGuid);
  const std::vector<double> xy = {0, 0, 1, 0, 0, 1, 0.5, 0, 0.5, 0.5, 0, 0.5, 2, 0, 2, 1, 1.5, 0, 2, 0.5, 1.5, 0.5};
  const TDBId mesh = api.InsertMesh(2, 11, project, xy);
  const TDBId type = api.InsertMeshComponentType("Soil", ToDatabaseId(metTriangleOrder2), ToDatabaseId(imtGaussOrder2));
  // Two triangles over nodes 1 to 11, and one over six of them in another order.
  const std::vector<std::uint64_t> both = {1, 2, 3, 4, 5, 6, 2, 7, 8, 9, 10, 5};
  const std::vector<std::uint64_t> one = {8, 2, 7, 5, 9, 10};
  const TDBId first =
      api.InsertMeshEntity("Soil_1", ToDatabaseId(crMesher), mesh, type, 2, ToDatabaseId(appFullElement), both);
  const TDBId second =
      api.InsertMeshEntity("Soil_2", ToDatabaseId(crMesher), mesh, type, 1, ToDatabaseId(appFullElement), one);
  const TDBId phase = api.InsertPhase(0, "Initial phase", project, NullDBId);
  const std::vector<TDBId> steps = {api.InsertStep(phase, 1), api.InsertStep(phase, 2)};
  // The value at node n of an entity at step s: n + 100 x the entity's number + 1000 x s.
  const auto value = [](std::uint64_t ANode, std::size_t AEntity, std::size_t AStep) {
    return static_cast<double>(ANode) + 100.0 * static_cast<double>(AEntity) + 1000.0 * static_cast<double>(AStep);
  };
  const std::vector<std::vector<std::uint64_t>> nodesOf = {both, one};
  const std::vector<TDBId> entities = {first, second};
  for (std::size_t s = 0; s < steps.size(); ++s)
    for (std::size_t e = 0; e < entities.size(); ++e) {
      std::vector<std::uint64_t> distinct = nodesOf[e];
      std::sort(distinct.begin(), distinct.end());
      distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
      std::vector<double> values;
      for (const std::uint64_t n : distinct) values.push_back(value(n, e, s));
      api.InsertMeshEntityResult(steps[s], ToDatabaseId(rvActivePorePressure), ToDatabaseId(crKernel), entities[e],
                                 ToDatabaseId(dlUniqueNodal), 1, ToDatabaseId(diDouble), BytesOf(values));
    }
  const std::pair<std::size_t, std::size_t> asked[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 1}};
  for (const auto& [e, s] : asked) {
    SCOPED_TRACE(testing::Message() << "entity " << e << ", step " << s);
    const TAsked nodal = Ask(api, entities[e], rvActivePorePressure, steps[s], dlNodal);
    ASSERT_EQ(nodal.Values.size(), nodesOf[e].size());
    for (std::size_t i = 0; i < nodal.Values.size(); ++i)
      EXPECT_EQ(nodal.Values[i], value(nodesOf[e][i], e, s)) << "element node " << i;
  }
}
