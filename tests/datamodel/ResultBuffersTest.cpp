/*
 * Checks the buffers that hold calculation results per stress point and per element node, and how
 * they smooth element values into one value per node. The tests follow one path: make a small
 * mesh, build its smoothing information, prepare a buffer for the number of stress points, set
 * values, call the smoothing, then query nodes with the flag for smoothed or element-own values.
 * The smoothing information has to be built before a buffer is smoothed with it, and node queries
 * answer with numbers only after smoothing. Expected values are worked out by hand on two
 * tetrahedra or follow from a linear field on a box; the last test compares runs on one and eight
 * threads.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/NodeSmoothInformation.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/StressBuffer.h"
#include "model/datamodel/StressPointBuffers.h"
#include "model/datamodel/StructurePlate.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedLoopThreads.h"

namespace qvx {
namespace result_buffers_test {

using P = TQvxPointRec;

// Two tetrahedra sharing the face B, C, D, with determinants 1 and 3; A is a
// node of the first only.
const P A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0}, D{0, 0, 1}, E{1, 1, 1};

// First and Second point at elements in Mesh, so they are valid only as long as this object.
// Stress points 1 to 4 are First's, and the mesh has 8 in all.
struct TTwoTetrahedra {
  test::TSoilMesh Mesh;
  TSoilElem* First;
  TSoilElem* Second;
  // Not built by the constructor, so a test can still change clusters, activity or plate links.
  // Build has to run after such changes and before the first smoothing.
  TNodeSmoothInformation Info;

  // With ASameMaterial false the shared face B, C, D becomes a material transition; with true both
  // elements are in the sand cluster and the clay one has no element.
  explicit TTwoTetrahedra(bool ASameMaterial) {
    TCluster& sand = Mesh.AddCluster("Sand", test::SandColor);
    TCluster& clay = Mesh.AddCluster("Clay", test::ClayColor);
    First = &test::AddStraightTetraOnMeshNodes(Mesh, {A, B, C, D}, &sand);
    // C stands before B to keep the orientation positive: the edges from E to C, B and D have
    // determinant 2, while the order E, B, C, D would give -2.
    Second = &test::AddStraightTetraOnMeshNodes(Mesh, {E, C, B, D}, ASameMaterial ? &sand : &clay);
    for (TSoilElem* e : {First, Second}) e->SetIsActive(true);
    // These replace the geometric determinants 1 and 2. The smoothing weights are their
    // reciprocals, so First counts 1 and Second 1/3 in a shared mean.
    First->SetDet(1.0);
    Second->SetDet(3.0);
  }
  // Searches all nodes for one within 1e-12 of the point, which also finds mid-side nodes. Node
  // numbers start at 1, so 0 means that no node lies there.
  std::int32_t NodeID(const P& APoint) const {
    for (const TNode node : Mesh.Nodes)
      if (TQvxPointRec::Distance(node.Coord(), APoint) < 1e-12) return node.ID();
    return 0;
  }
  std::int32_t StressPoints() const { return Mesh.StressPoints.Count(); }
  void Build(const TStructureList* AStructures = nullptr, const TSoilStructureLink* ALinks = nullptr) {
    Info.Build(Mesh.Nodes, Mesh.Elements, 2, AStructures, ALinks);
  }
  // Calls ASet(stress point number, value) with AFirst at every stress point of the
  // first element and ASecond at those of the second.
  template <class F>
  void Fill(double AFirst, double ASecond, F ASet) const {
    for (std::int32_t k = 0; k < 4; ++k) {
      ASet(First->StressPointNumber(k), AFirst);
      ASet(Second->StressPointNumber(k), ASecond);
    }
  }
};

// "Not smoothed" and "zero" have to stay distinguishable: a query without node data gives NaN, not
// 0, and does so even for buffers that were never prepared.
TEST(StressPointBuffers, NodeQueriesAreNotANumberBeforeSmoothingAndAfterClear) {
  TTwoTetrahedra t(true);
  t.Build();
  TBufSPValueData values;
  TBufSPVectorData vectors;
  TBufStressData stresses;
  TBufSPStateParamData parameters;
  values.PrepareStressPointFilling(t.StressPoints());
  const std::int32_t b = t.NodeID(B);
  EXPECT_TRUE(std::isnan(values.NodeValue(b, *t.First, true)));
  EXPECT_TRUE(std::isnan(vectors.NodeVector(b, *t.First, false).Y));
  EXPECT_TRUE(std::isnan(stresses.NodeStress(b, *t.First, true).Szx));
  EXPECT_TRUE(std::isnan(parameters.NodeValue(b, 0, *t.First, true)));
  // No value was set, so the prepared entries are all 0 and the mean is a real 0.0 rather than
  // NaN.
  values.SmoothNodeData(t.Info, t.Mesh.Elements);
  EXPECT_EQ(values.NodeValue(b, *t.First, true), 0.0);
  values.Clear();
  EXPECT_TRUE(std::isnan(values.NodeValue(b, *t.First, true)));
  // Clear drops the stress-point entries too, so even number 1 is out of range.
  EXPECT_THROW(values.StressPointValue(1), ERangeError);
}

// (10/1 + 20/3) / (1/1 + 1/3) = 12.5 at the shared nodes; each element's own
// extrapolated value unsmoothed, and at the nodes only one element has.
TEST(StressPointBuffers, ASmoothedNodeValueIsTheMeanWeightedByTheReciprocalDeterminants) {
  TTwoTetrahedra t(true);
  t.Build();
  TBufSPValueData values;
  values.PrepareStressPointFilling(t.StressPoints());
  t.Fill(10.0, 20.0, [&](std::int32_t id, double v) { values.SetValue(id, v); });
  values.SmoothNodeData(t.Info, t.Mesh.Elements);
  const std::int32_t b = t.NodeID(B);
  EXPECT_NEAR(values.NodeValue(b, *t.First, true), 12.5, 1e-12);
  EXPECT_NEAR(values.NodeValue(b, *t.Second, true), 12.5, 1e-12);
  EXPECT_NEAR(values.NodeValue(b, *t.First, false), 10.0, 1e-12);
  EXPECT_NEAR(values.NodeValue(b, *t.Second, false), 20.0, 1e-12);
  // A belongs to First alone, so its mean has one contribution and equals First's own 10.
  EXPECT_NEAR(values.NodeValue(t.NodeID(A), *t.First, true), 10.0, 1e-12);
  EXPECT_EQ(values.NodeValue(t.NodeID(A), *t.Second, false), 0.0);  // not a node of the second
  // A node number past the last one throws, unlike a valid node that is not in the element, which
  // answers 0.
  EXPECT_THROW(values.NodeValue(t.Mesh.Nodes.Count() + 1, *t.First, true), ERangeError);
}

// At C the elements hold 1 and 3. One mean over both would be (1/1 + 3/3) / (1/1 + 1/3) = 1.5,
// giving Y = 3 and Z = -1.5; kept apart by material, First reads Y = 2 and Second Z = -3.
TEST(StressPointBuffers, EachElementSeesTheMeanOfItsOwnMaterialAtATransition) {
  TTwoTetrahedra t(false);
  t.Build();
  TBufSPVectorData vectors;
  vectors.PrepareStressPointFilling(t.StressPoints());
  t.Fill(1.0, 3.0, [&](std::int32_t id, double v) { vectors.SetVector(id, v, 2 * v, -v); });
  vectors.SmoothNodeData(t.Info, t.Mesh.Elements);
  const std::int32_t c = t.NodeID(C);
  EXPECT_NEAR(vectors.NodeVector(c, *t.First, true).Y, 2.0, 1e-12);
  EXPECT_NEAR(vectors.NodeVector(c, *t.Second, true).Z, -3.0, 1e-12);
  // The tolerance of 0 demands the exact value: smoothing must not alter what is stored at the
  // stress points.
  EXPECT_NEAR(vectors.StressPointVector(t.Second->StressPointNumber(0)).X, 3.0, 0.0);
}

// At a plate inside one material without interfaces each element keeps its own
// stress, smoothed or not.
TEST(StressPointBuffers, StressesAtAPlateInsideOneMaterialStayTheElementsOwn) {
  // Without the plate both elements would read (-100/1 - 200/3) / (1/1 + 1/3) = -125 at B, as they
  // share one material.
  TTwoTetrahedra t(true);
  TStructurePlate plate(1);
  const P corners[3] = {B, C, D};
  for (std::int32_t i = 0; i < 3; ++i) {
    plate.Nodes().SetItem(i, t.Mesh.Nodes.Get(t.NodeID(corners[i])));
    // Items 0 to 2 are the corners and 3 to 5 the mid-sides: 3 between B and C, 4 between C and D,
    // 5 between D and B. The modulo closes the ring.
    plate.Nodes().SetItem(i + 3, t.Mesh.Nodes.Get(t.NodeID(TQvxPointRec::Average(corners[i], corners[(i + 1) % 3]))));
  }
  TSoilStructureLink links;
  // The shared face is made of the last three corners in both elements, A, (B, C, D) and E, (C, B,
  // D), so the same side is named for each.
  links.AddLink(t.First, TModelComponentType::esSoil_TSide_3, &plate);
  links.AddLink(t.Second, TModelComponentType::esSoil_TSide_3, &plate);
  // The plate is a local variable, so the list must not delete it.
  TStructureList structures(false);
  structures.Add(&plate);
  t.Build(&structures, &links);
  TBufStressData stresses;
  stresses.PrepareStressPointFilling(t.StressPoints());
  t.Fill(-100.0, -200.0, [&](std::int32_t id, double v) { stresses.SetStress(id, v, v, v, 0, 0, 0); });
  stresses.SmoothNodeData(t.Info, t.Mesh.Elements);
  const std::int32_t b = t.NodeID(B);
  EXPECT_NEAR(stresses.NodeStress(b, *t.First, true).Sxx, -100.0, 1e-9);
  EXPECT_NEAR(stresses.NodeStress(b, *t.Second, true).Szz, -200.0, 1e-9);
  EXPECT_NEAR(stresses.NodeStress(t.NodeID(A), *t.First, true).Syy, -100.0, 1e-9);
  // For a node outside the element the stress buffer answers NaN, where the value buffer answers
  // 0.
  EXPECT_TRUE(std::isnan(stresses.NodeStress(t.NodeID(A), *t.Second, false).Sxx));
}

// Means below 1e-10 become 0 in the value, vector and stress buffers (the
// vector by its length); the state parameters, the node/stress-point values and
// the water-smoothed vectors keep them.
TEST(StressPointBuffers, RoundOffIsClearedWhereTheBufferCleansUp) {
  TTwoTetrahedra t(true);
  t.Build();
  // Below the 1e-10 limit but far above the 1e-20 tolerance used further on, so a kept value
  // cannot pass for a cleared one.
  const double tiny = 4e-11;
  const std::int32_t b = t.NodeID(B);
  const auto fill = [&](auto ASet) { t.Fill(tiny, tiny, ASet); };

  TBufSPValueData values;
  values.PrepareStressPointFilling(t.StressPoints());
  fill([&](std::int32_t id, double v) { values.SetValue(id, v); });
  values.SmoothNodeData(t.Info, t.Mesh.Elements);
  EXPECT_EQ(values.NodeValue(b, *t.First, true), 0.0);
  // Only the mean is cleaned; the element's own extrapolated value keeps its round-off.
  EXPECT_NEAR(values.NodeValue(b, *t.First, false), tiny, 1e-20);

  TBufSPStateParamData parameters;
  // Two parameters per stress point, numbered 0 and 1. Only 1 is filled, so 0 reads zero and 2 is
  // out of range.
  parameters.PrepareStressPointFilling(t.StressPoints(), 2);
  fill([&](std::int32_t id, double v) { parameters.SetValue(id, 1, v); });
  parameters.SmoothNodeData(t.Info, t.Mesh.Elements);
  EXPECT_NEAR(parameters.NodeValue(b, 1, *t.First, true), tiny, 1e-20);
  EXPECT_EQ(parameters.NodeValue(b, 0, *t.First, true), 0.0);
  EXPECT_THROW(parameters.NodeValue(b, 2, *t.First, true), ERangeError);

  TBufNodeSPValueData pore;
  // The second size is (elements + 1) × 10 nodes per element, here 3 × 10 = 30.
  pore.PrepareFilling(t.StressPoints(), 3 * 10);
  // The smoothing goes by this flag to know which side was loaded; setting values is followed by
  // no other sign of it here.
  pore.SetHasValueInStressPoints(true);
  fill([&](std::int32_t id, double v) { pore.SetStressPointValue(id, v); });
  pore.SmoothNodeData(t.Info, t.Mesh.Elements);
  EXPECT_NEAR(pore.NodeValue(b, *t.First, true), tiny, 1e-20);

  TBufSPVectorData flow, gradient;
  for (TBufSPVectorData* v : {&flow, &gradient}) {
    v->PrepareStressPointFilling(t.StressPoints());
    fill([&](std::int32_t id, double x) { v->SetVector(id, x, 0, 0); });
  }
  // Both buffers hold the same vectors of length 4e-11, so the different results come from the
  // smoothing method alone.
  flow.SmoothNodeDataWater(t.Info, t.Mesh.Elements);
  gradient.SmoothNodeData(t.Info, t.Mesh.Elements);
  EXPECT_NEAR(flow.NodeVector(b, *t.First, true).X, tiny, 1e-20);
  EXPECT_EQ(gradient.NodeVector(b, *t.First, true).X, 0.0);

  TBufStressData stresses;
  stresses.PrepareStressPointFilling(t.StressPoints());
  // Clearing goes by component: Sxy of 3e-11 becomes 0 although Sxx of 5 in the same tensor is
  // large.
  fill([&](std::int32_t id, double) { stresses.SetStress(id, 5, 0, 0, 3e-11, 0, 0); });
  stresses.SmoothNodeData(t.Info, t.Mesh.Elements);
  EXPECT_EQ(stresses.NodeStress(b, *t.Second, true).Sxy, 0.0);
  EXPECT_NEAR(stresses.NodeStress(b, *t.Second, true).Sxx, 5.0, 1e-12);
}

TEST(StressPointBuffers, WaterSmoothingLeavesOutDryClusters) {
  TTwoTetrahedra t(true);
  TCluster& wet = t.Mesh.AddCluster("Wet sand", test::SandColor);
  // The same material number as the sand cluster, so both elements still share one mean at B,
  // which the dry First can read as well.
  wet.SetSoilMatNo(1);
  t.First->Cluster()->SetIsDry(true);
  // Second needs a cluster of its own: with the sand cluster shared, marking that one dry would
  // dry out both elements.
  t.Second->SetCluster(&wet);
  t.Build();
  TBufSPVectorData flow;
  flow.PrepareStressPointFilling(t.StressPoints());
  t.Fill(10.0, 20.0, [&](std::int32_t id, double v) { flow.SetVector(id, 0, 0, v); });
  flow.SmoothNodeDataWater(t.Info, t.Mesh.Elements);
  // Only Second contributes, so the mean is 20; with First included it would be 12.5.
  EXPECT_NEAR(flow.NodeVector(t.NodeID(B), *t.First, true).Z, 20.0, 1e-12);
  EXPECT_EQ(flow.NodeVector(t.NodeID(A), *t.First, false).Z, 0.0);  // the dry element's own is not written
}

// --- linear fields on a box --------------------------------------------------------------------

// A box of tetrahedra in two clusters of one material, all active.
struct TBox {
  test::TSoilMesh Mesh;
  TNodeSmoothInformation Info;
  explicit TBox(test::TBoxSize ASize) {
    TCluster& lower = Mesh.AddCluster("Soil", test::SandColor);
    TCluster& upper = Mesh.AddCluster("Soil again", test::SandColor);
    // Gives the upper cluster the lower one's material number, so means run across the boundary
    // between them as within one material.
    upper.SetSoilMatNo(1);
    test::BuildBoxMesh(Mesh, ASize);
    for (TSoilElem* e : Mesh.Elements) {
      // Sorts by the centre's height, so this has to follow the mesh building. For NZ = 2 the
      // limit is 1.0, for NZ = 3 it is 1.5.
      e->SetCluster(e->GetCenterPoint().Z < ASize.NZ / 2.0 ? &lower : &upper);
      e->SetIsActive(true);
    }
  }
  void Build() { Info.Build(Mesh.Nodes, Mesh.Elements, 1, nullptr, nullptr); }
};

// The slopes differ per axis, so mixed-up coordinates would show. At (1, 1, 1) it gives 1 + 2 - 3
// + 0.5 = 0.5.
double Linear(const P& p) { return 1.0 + 2.0 * p.X - 3.0 * p.Y + 0.5 * p.Z; }

// Four stress points determine a linear field, so each element extrapolates it exactly, and a mean
// of equal values is that value whatever the weights. The two buffers test opposite directions:
// one is loaded at the stress points, the other at the nodes.
TEST(StressPointBuffers, ALinearFieldIsReproducedAtNodesAndStressPoints) {
  TBox box({2, 2, 2});
  box.Build();
  TBufSPValueData values;
  values.PrepareStressPointFilling(box.Mesh.StressPoints.Count());
  for (const TStressPoint* sp : box.Mesh.StressPoints) values.SetValue(sp->ID(), Linear(sp->Coord()));
  values.SmoothNodeData(box.Info, box.Mesh.Elements);
  TBufNodeSPValueData pore;
  pore.PrepareFilling(box.Mesh.StressPoints.Count(), (box.Mesh.Elements.Count() + 1) * 10);
  pore.SetHasValueInNodes(true);
  for (const TSoilElem* e : box.Mesh.Elements)
    for (std::int32_t i = 0; i < 10; ++i) pore.SetNodeValue(*e, i, Linear(e->Node(i).Coord()));
  pore.SmoothNodeData(box.Info, box.Mesh.Elements);
  for (const TSoilElem* e : box.Mesh.Elements) {
    for (const TNode node : e->Nodes()) {
      ASSERT_NEAR(values.NodeValue(node.ID(), *e, true), Linear(node.Coord()), 1e-10);
      ASSERT_NEAR(values.NodeValue(node.ID(), *e, false), Linear(node.Coord()), 1e-10);
      ASSERT_NEAR(pore.NodeValue(node.ID(), *e, true), Linear(node.Coord()), 1e-10);
    }
    // These were never set: the smoothing interpolated them from the loaded node values.
    for (std::int32_t k = 0; k < 4; ++k)
      ASSERT_NEAR(pore.StressPointValue(e->StressPointNumber(k)), Linear(e->GetStressPoint(k)->Coord()), 1e-10);
  }
}

TEST(StressPointBuffers, NodeAndStressPointValuesAreCompletedFromTheSideThatWasLoaded) {
  TTwoTetrahedra t(true);
  // Done before Build, so that at the shared nodes only First contributes to the means.
  t.Second->SetIsActive(false);
  t.Build();
  const std::int32_t e = t.NodeID(E);
  // Only stress-point values: inactive elements get node values too.
  TBufNodeSPValueData fromPoints;
  fromPoints.PrepareFilling(t.StressPoints(), 3 * 10);
  fromPoints.SetHasValueInStressPoints(true);
  t.Fill(10.0, 20.0, [&](std::int32_t id, double v) { fromPoints.SetStressPointValue(id, v); });
  fromPoints.SmoothNodeData(t.Info, t.Mesh.Elements);
  EXPECT_NEAR(fromPoints.NodeValue(e, *t.Second, false), 20.0, 1e-12);
  EXPECT_NEAR(fromPoints.NodeValue(t.NodeID(B), *t.Second, true), 10.0, 1e-12);  // the active element's mean
  // Both sides given: smoothed from the node values as they are, nothing completed.
  TBufNodeSPValueData both;
  both.PrepareFilling(t.StressPoints(), 3 * 10);
  both.SetHasValueInStressPoints(true);
  both.SetHasValueInNodes(true);
  // Contradicts the node values of 4 below, so a recomputation from the nodes would show.
  both.SetStressPointValue(1, 7.0);
  for (std::int32_t i = 0; i < 10; ++i) both.SetNodeValue(*t.First, i, 4.0);
  both.SmoothNodeData(t.Info, t.Mesh.Elements);
  // Second's node entries are still 0, but it is inactive; counted in, it would pull the mean down
  // to 4 / (4/3) = 3.
  EXPECT_EQ(both.NodeValue(t.NodeID(B), *t.First, true), 4.0);
  EXPECT_EQ(both.StressPointValue(1), 7.0);
  // Never set, so it stays 0; interpolated from First's nodes it would be 4.
  EXPECT_EQ(both.StressPointValue(2), 0.0);
  // An element's nodes are numbered 0 to 9 here, so 10 is the first invalid index.
  EXPECT_THROW(both.SetNodeValue(*t.First, 10, 1.0), ERangeError);
  both.Clear();
  EXPECT_FALSE(both.HasValueInNodes() || both.HasValueInStressPoints());
}

TEST(StressPointBuffers, PreparingKeepsLoadedValuesAndConversionScalesEveryArray) {
  TTwoTetrahedra t(false);
  t.Build();
  TBufSPValueData values;
  values.PrepareStressPointFilling(t.StressPoints());
  t.Fill(10.0, 20.0, [&](std::int32_t id, double v) { values.SetValue(id, v); });
  // Preparing again for the same count must not wipe what is already loaded.
  values.PrepareStressPointFilling(t.StressPoints());
  EXPECT_EQ(values.StressPointValue(1), 10.0);
  values.SmoothNodeData(t.Info, t.Mesh.Elements);
  const std::int32_t b = t.NodeID(B), a = t.NodeID(A);
  // A factor this close to 1 counts as no conversion. Multiplied in, it would give about
  // 10.000000000001 and fail the exact comparison.
  values.ConvertValues(1.0 + 1e-13);
  EXPECT_EQ(values.StressPointValue(1), 10.0);
  // Smoothing came first, so node entries and means exist and have to be scaled along with the
  // stress points. B lies between two materials and A in one, which covers both kinds of mean.
  values.ConvertValues(2.0);
  EXPECT_EQ(values.StressPointValue(1), 20.0);
  EXPECT_NEAR(values.NodeValue(b, *t.Second, false), 40.0, 1e-12);  // node entries
  EXPECT_NEAR(values.NodeValue(b, *t.Second, true), 40.0, 1e-12);   // multi-material means
  EXPECT_NEAR(values.NodeValue(a, *t.First, true), 20.0, 1e-12);    // one-material means
  TBufStressData stresses;
  stresses.PrepareStressPointFilling(t.StressPoints());
  // Fills the first and last components, Sxx and Szx, so a conversion that skips an end of the
  // record is noticed.
  t.Fill(-1000.0, -2000.0, [&](std::int32_t id, double v) { stresses.SetStress(id, v, 0, 0, 0, 0, v); });
  stresses.SmoothNodeData(t.Info, t.Mesh.Elements);
  stresses.ConvertValues(0.001);
  EXPECT_NEAR(stresses.StressPointStress(1).Szx, -1.0, 1e-12);
  EXPECT_NEAR(stresses.NodeStress(b, *t.Second, true).Sxx, -2.0, 1e-12);
  EXPECT_NEAR(stresses.NodeStress(a, *t.First, false).Sxx, -1.0, 1e-12);
}

// The arrays grow without being zeroed by the vector and are filled over
// threads instead: every entry a buffer gains reads 0 until it is set, even
// where the memory held values before (a shrunk array grown again, an array
// emptied and made anew, means summed a second time).
TEST(StressPointBuffers, EntriesGainedByGrowingReadZeroUntilSet) {
  TTwoTetrahedra t(true);
  t.Build();
  const std::int32_t b = t.NodeID(B);
  TBufSPValueData values;
  values.PrepareStressPointFilling(t.StressPoints());
  t.Fill(10.0, 20.0, [&](std::int32_t id, double v) { values.SetValue(id, v); });
  // Shrinking to 0 and growing back may reuse memory that still holds 10 and 20; the entries must
  // read 0 all the same.
  values.PrepareStressPointFilling(0);
  values.PrepareStressPointFilling(t.StressPoints());
  for (std::int32_t id = 1; id <= t.StressPoints(); ++id) EXPECT_EQ(values.StressPointValue(id), 0.0) << id;

  t.Fill(10.0, 20.0, [&](std::int32_t id, double v) { values.SetValue(id, v); });
  values.SmoothNodeData(t.Info, t.Mesh.Elements);
  // The second pass has to start its sums from 0 again; anything left from the first would move
  // the mean away from 12.5.
  values.SmoothNodeData(t.Info, t.Mesh.Elements);
  EXPECT_NEAR(values.NodeValue(b, *t.First, true), 12.5, 1e-12);

  // The state parameters make their node array anew each time; a filtered
  // element's entries are then none of the last smoothing's.
  TBufSPStateParamData parameters;
  parameters.PrepareStressPointFilling(t.StressPoints(), 3);
  for (std::int32_t p = 0; p < 3; ++p)
    t.Fill(10.0, 20.0, [&](std::int32_t id, double v) { parameters.SetValue(id, p, v); });
  parameters.SmoothNodeData(t.Info, t.Mesh.Elements);
  EXPECT_NEAR(parameters.NodeValue(b, 2, *t.Second, false), 20.0, 1e-12);
  // The information is not rebuilt: the smoothing itself heeds the filter, so Second's entries
  // read 0 and not the 20 of the pass before.
  t.Second->SetIsFiltered(true);
  parameters.SmoothNodeData(t.Info, t.Mesh.Elements);
  for (std::int32_t p = 0; p < 3; ++p) EXPECT_EQ(parameters.NodeValue(b, p, *t.Second, false), 0.0) << p;
  EXPECT_NEAR(parameters.NodeValue(b, 1, *t.First, false), 10.0, 1e-12);
}

// Smoothing another list than the one the information was built from goes
// element by element; it gives the same means, bit for bit.
TEST(StressPointBuffers, SmoothingAnotherListOfTheSameElementsGivesTheSameMeans) {
  TBox box({2, 2, 2});
  // Switched off before Build, so both ways of smoothing also have to cope with an inactive
  // element.
  box.Mesh.Elements[5]->SetIsActive(false);
  box.Build();
  // The elements belong to the mesh; this list only refers to them and must not delete them.
  TSoilElemList copy(false);
  for (TSoilElem* e : box.Mesh.Elements) copy.Add(e);
  TBufStressData built, other;
  // Both buffers get identical input. The sine is not linear, so neighbouring elements extrapolate
  // different values and the means depend on weights and summing order.
  for (TBufStressData* s : {&built, &other}) {
    s->PrepareStressPointFilling(box.Mesh.StressPoints.Count());
    for (const TStressPoint* sp : box.Mesh.StressPoints)
      s->SetStress(sp->ID(), Linear(sp->Coord()), sp->Coord().X, 0, std::sin(sp->Coord().Y), 0, 1);
  }
  built.SmoothNodeData(box.Info, box.Mesh.Elements);
  other.SmoothNodeData(box.Info, copy);
  for (const TSoilElem* e : box.Mesh.Elements)
    for (const TNode node : e->Nodes()) {
      const TStressRec a = built.NodeStress(node.ID(), *e, true), b = other.NodeStress(node.ID(), *e, true);
      ASSERT_EQ(a.Sxx, b.Sxx);
      ASSERT_EQ(a.Sxy, b.Sxy);
    }
}

// --- threads -----------------------------------------------------------------------------------

// Everything the buffers answer at the nodes and stress points after smoothing
// random values, with the given number of threads.
std::vector<double> SmoothedAnswers(std::int32_t AThreads) {
  // Holds until the function returns, so mesh building, smoothing and queries all run under the
  // given thread count.
  test::ScopedLoopThreads threads(AThreads);
  TBox box({3, 3, 3});
  box.Build();
  const std::int32_t points = box.Mesh.StressPoints.Count();
  TBufSPValueData values;
  TBufSPVectorData vectors;
  TBufStressData stresses;
  TBufSPStateParamData parameters;
  TBufNodeSPValueData pore;
  values.PrepareStressPointFilling(points);
  vectors.PrepareStressPointFilling(points);
  stresses.PrepareStressPointFilling(points);
  parameters.PrepareStressPointFilling(points, 3);
  pore.PrepareFilling(points, (box.Mesh.Elements.Count() + 1) * 10);
  pore.SetHasValueInNodes(true);
  // A fixed start makes every call produce the same input, without which two runs could not be
  // compared.
  std::uint64_t seed = 12345;
  const auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The shift leaves 53 bits, which a double holds exactly; dividing by 2 to the power 53 and
    // subtracting 0.5 gives values from -0.5 up to but not including 0.5.
    return static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;
  };
  for (std::int32_t id = 1; id <= points; ++id) {
    values.SetValue(id, next());
    vectors.SetVector(id, next(), next(), next());
    // C++ leaves the order of evaluating arguments open, so which component gets which number may
    // differ between compilers. The test compares runs within one program and expects no fixed
    // values.
    stresses.SetStress(id, next(), next(), next(), next(), next(), next());
    for (std::int32_t p = 0; p < 3; ++p) parameters.SetValue(id, p, next());
  }
  for (const TSoilElem* e : box.Mesh.Elements)
    for (std::int32_t i = 0; i < 10; ++i) pore.SetNodeValue(*e, i, next());
  values.SmoothNodeData(box.Info, box.Mesh.Elements);
  vectors.SmoothNodeDataWater(box.Info, box.Mesh.Elements);
  stresses.SmoothNodeData(box.Info, box.Mesh.Elements);
  parameters.SmoothNodeData(box.Info, box.Mesh.Elements);
  pore.SmoothNodeData(box.Info, box.Mesh.Elements);
  std::vector<double> answers;
  for (const TSoilElem* e : box.Mesh.Elements) {
    for (const TNode node : e->Nodes())
      for (const bool smoothed : {false, true}) {
        const TStressRec s = stresses.NodeStress(node.ID(), *e, smoothed);
        const TQvxPointRec v = vectors.NodeVector(node.ID(), *e, smoothed);
        // Eight numbers per node and flag, then four per element below: 10 × 2 × 8 + 4 = 164 for
        // each element, in an order that does not depend on the threads.
        answers.insert(answers.end(),
                       {values.NodeValue(node.ID(), *e, smoothed), v.X, v.Y, v.Z, s.Sxx, s.Szx,
                        parameters.NodeValue(node.ID(), 2, *e, smoothed), pore.NodeValue(node.ID(), *e, smoothed)});
      }
    for (std::int32_t k = 0; k < 4; ++k) answers.push_back(pore.StressPointValue(e->StressPointNumber(k)));
  }
  return answers;
}

// Floating-point sums change with the order of their terms, so equality to the last bit requires
// that each node's contributions are added in the same order for any split over threads.
TEST(ResultBuffersConcurrency, SmoothingDoesNotDependOnTheThreadCount) {
  const std::vector<double> one = SmoothedAnswers(1);
  const std::vector<double> eight = SmoothedAnswers(8);
  // Stops the test on a mismatch, as the loop indexes both vectors by the size of the first.
  ASSERT_EQ(one.size(), eight.size());
  for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(one[i], eight[i]) << i;  // bit for bit
}

}  // namespace result_buffers_test
}  // namespace qvx
