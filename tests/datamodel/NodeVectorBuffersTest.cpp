#include "model/datamodel/NodeVectorBuffers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/Exceptions.h"
#include "core/QvxTasks.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedLoopThreads.h"

namespace qvx {
namespace node_vector_buffers_test {

using P = TQvxPointRec;

// A field linear in the coordinates, which the element shape functions reproduce exactly.
P Linear(const P& X) {
  return {0.01 * X.X - 0.02 * X.Y + 0.003 * X.Z + 0.1, 0.5 * X.X + 0.25 * X.Z, -0.04 * X.Y + 0.07 * X.Z - 1};
}

// The node vectors of the field at every node of the mesh.
void FillNodes(TBufNodeVectorData& ABuffer, const TNodeList& ANodes, P (*AField)(const P&)) {
  ABuffer.PrepareNodeFilling(ANodes.Count());
  for (const TNode node : ANodes) {
    const P v = AField(node.Coord());
    ABuffer.SetVector(node.ID(), v.X, v.Y, v.Z);
  }
}

void ExpectNear(const P& Actual, const P& Expected, double ATolerance) {
  EXPECT_NEAR(Actual.X, Expected.X, ATolerance);
  EXPECT_NEAR(Actual.Y, Expected.Y, ATolerance);
  EXPECT_NEAR(Actual.Z, Expected.Z, ATolerance);
}

TEST(NodeVectorBuffer, KeepsVectorsWhenPreparedForTheSameCountAndZeroesOnlyTheNodes) {
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TBufNodeVectorData buffer;
  EXPECT_FALSE(buffer.Available());
  FillNodes(buffer, mesh.Nodes, [](const P&) { return P{1, 2, 3}; });
  buffer.PrepareNodeFilling(mesh.Nodes.Count());
  EXPECT_EQ(buffer.GetVector(mesh.Nodes.Count()).Z, 3.0);
  EXPECT_EQ(buffer.GetY(1), 2.0);

  buffer.InterpolateStressPoints(mesh.Elements);
  buffer.ZeroValues();
  EXPECT_EQ(buffer.GetVector(1).X, 0.0);
  ExpectNear(buffer.GetStressPointVector(1), {1, 2, 3}, 1e-14);

  // A larger node count keeps what was there and adds zero vectors.
  buffer.SetVector(2, 7, 8, 9);
  buffer.PrepareNodeFilling(mesh.Nodes.Count() + 5);
  EXPECT_EQ(buffer.GetVector(2).Y, 8.0);
  EXPECT_EQ(buffer.GetVector(mesh.Nodes.Count() + 5).Y, 0.0);

  buffer.ConvertValues(1.0 + 1e-13);
  EXPECT_EQ(buffer.GetVector(2).Y, 8.0);
  buffer.ConvertValues(2.0);
  EXPECT_EQ(buffer.GetVector(2).Y, 16.0);
  EXPECT_NEAR(buffer.GetStressPointVector(1).Z, 6.0, 1e-14);

  buffer.Clear();
  EXPECT_FALSE(buffer.Available());
}

TEST(NodeVectorBuffer, IdsOutsideTheBuffersRaiseTheRangeError) {
  TBufNodeVectorData buffer;
  buffer.PrepareNodeFilling(4);
  EXPECT_NO_THROW(buffer.SetVector(4, 1, 1, 1));
  EXPECT_THROW(buffer.SetVector(5, 1, 1, 1), ERangeError);
  EXPECT_THROW(buffer.GetVector(-1), ERangeError);
  EXPECT_THROW(buffer.GetX(5), ERangeError);
  EXPECT_THROW(buffer.GetStressPointVector(1), ERangeError);
  EXPECT_THROW(buffer.PrepareNodeFilling(-1), ERangeError);

  // A node the buffer was not prepared for fails the interpolation.
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  EXPECT_THROW(buffer.InterpolateStressPoints(mesh.Elements), ERangeError);
}

TEST(NodeVectorBuffer, InterpolationReproducesLinearFieldsAtEveryStressPoint) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {2, 2, 1});
  TBufNodeVectorData buffer;
  FillNodes(buffer, mesh.Nodes, Linear);
  buffer.InterpolateStressPoints(mesh.Elements);
  for (std::int32_t e = 0; e < mesh.Elements.Count(); ++e) {
    const TSoilElem& element = *mesh.Elements.Items(e);
    for (std::int32_t k = 0; k < element.NrStressPoints(); ++k) {
      const TStressPoint& point = *element.GetStressPoint(k);
      ExpectNear(buffer.GetStressPointVector(point.ID()), Linear(point.Coord()), 1e-13);
    }
  }
}

TEST(NodeVectorBuffer, InterpolationOfTrianglesAndSkippingFilteredElements) {
  test::TSoilMesh mesh;
  test::BuildTriangleStrip(mesh, 4);
  mesh.Elements.Items(1)->SetIsFiltered(true);
  mesh.Elements.Items(2)->SetIsActive(false);  // inactive elements are interpolated all the same
  TBufNodeVectorData buffer;
  FillNodes(buffer, mesh.Nodes, Linear);
  buffer.InterpolateStressPoints(mesh.Elements);
  for (std::int32_t e = 0; e < mesh.Elements.Count(); ++e) {
    const TSoilElem& element = *mesh.Elements.Items(e);
    for (std::int32_t k = 0; k < element.NrStressPoints(); ++k) {
      const TStressPoint& point = *element.GetStressPoint(k);
      const P expected = e == 1 ? P{} : Linear(point.Coord());
      ExpectNear(buffer.GetStressPointVector(point.ID()), expected, 1e-13);
    }
  }
}

TEST(NodeVectorBuffer, UpdatedCoordinatesMoveTheStressPointsWithTheNodes) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {1, 1, 1});
  for (const TNode node : mesh.Nodes) node.SetUpdatedCoord(node.Coord() + Linear(node.Coord()));
  mesh.Elements.Items(3)->SetIsFiltered(true);
  TBufNodeVectorData buffer;
  buffer.InterpolateUpdatedCoord(mesh.Elements);
  EXPECT_FALSE(buffer.Available());
  for (std::int32_t e = 0; e < mesh.Elements.Count(); ++e) {
    const TSoilElem& element = *mesh.Elements.Items(e);
    for (std::int32_t k = 0; k < element.NrStressPoints(); ++k) {
      const TStressPoint& point = *element.GetStressPoint(k);
      EXPECT_EQ(point.HasUpdatedCoord(), e != 3);
      if (e != 3) ExpectNear(point.UpdatedCoord(), point.Coord() + Linear(point.Coord()), 1e-13);
    }
  }
}

// A block of the very same vectors held elsewhere is read in place of the buffer's own; a block that differs
// in one bit, or has another node count, is not taken; every change works on a copy of the buffer's own.
TEST(NodeVectorBuffer, ReadsAnEqualSharedBlockUntilItsVectorsChange) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {2, 2, 1});
  const std::int32_t nodes = mesh.Nodes.Count();
  TBufNodeVectorData own, shared;
  FillNodes(own, mesh.Nodes, Linear);
  FillNodes(shared, mesh.Nodes, Linear);
  auto block = std::make_shared<std::vector<double>>();
  for (std::int32_t id = 1; id <= nodes; ++id)
    for (const double v : {own.GetX(id), own.GetY(id), own.GetZ(id)}) block->push_back(v);
  const auto count = static_cast<std::size_t>(nodes);

  const std::vector<double> original = *block;

  // Refused: one node too few, one value a bit off, no keeper.
  EXPECT_FALSE(shared.ShareEqualNodeVectors(block, block->data(), count - 1));
  auto other = std::make_shared<std::vector<double>>(original);
  (*other)[4] = std::nextafter((*other)[4], 1e9);
  EXPECT_FALSE(shared.ShareEqualNodeVectors(other, other->data(), count));
  EXPECT_FALSE(shared.ShareEqualNodeVectors(nullptr, block->data(), count));
  EXPECT_FALSE(shared.SharesNodeVectors());

  ASSERT_TRUE(shared.ShareEqualNodeVectors(block, block->data(), count));
  EXPECT_TRUE(shared.SharesNodeVectors());
  EXPECT_EQ(block.use_count(), 2);
  const auto expectSame = [&] {
    for (std::int32_t id = 0; id <= nodes; ++id) {
      EXPECT_EQ(shared.GetVector(id).X, own.GetVector(id).X) << id;
      EXPECT_EQ(shared.GetY(id), own.GetY(id)) << id;
      EXPECT_EQ(shared.GetZ(id), own.GetZ(id)) << id;
    }
  };
  expectSame();
  EXPECT_THROW(shared.GetVector(nodes + 1), ERangeError);
  // Stress points interpolated from the shared vectors, and a new filling of the same size, keep it.
  shared.InterpolateStressPoints(mesh.Elements);
  own.InterpolateStressPoints(mesh.Elements);
  EXPECT_EQ(shared.GetStressPointVector(3).Y, own.GetStressPointVector(3).Y);
  shared.PrepareNodeFilling(nodes);
  EXPECT_TRUE(shared.SharesNodeVectors());

  // A set vector, a rescale, zeros and a larger filling each work on the buffer's own copy.
  const std::function<void(TBufNodeVectorData&)> changes[] = {
      [](TBufNodeVectorData& B) { B.SetVector(2, 7, 8, 9); },
      [](TBufNodeVectorData& B) { B.ConvertValues(2.0); },
      [](TBufNodeVectorData& B) { B.ZeroValues(); },
      [&](TBufNodeVectorData& B) { B.PrepareNodeFilling(nodes + 2); },
  };
  for (const auto& change : changes) {
    if (!shared.SharesNodeVectors()) {
      FillNodes(shared, mesh.Nodes, Linear);
      FillNodes(own, mesh.Nodes, Linear);
      ASSERT_TRUE(shared.ShareEqualNodeVectors(block, block->data(), count));
    }
    change(shared);
    change(own);
    EXPECT_FALSE(shared.SharesNodeVectors());
    EXPECT_EQ(block.use_count(), 1);
    expectSame();
  }
  EXPECT_EQ(*block, original);  // the shared block itself is never written

  FillNodes(shared, mesh.Nodes, Linear);
  ASSERT_TRUE(shared.ShareEqualNodeVectors(block, block->data(), count));
  shared.Clear();
  EXPECT_FALSE(shared.Available());
  EXPECT_EQ(block.use_count(), 1);
}

// The next step's vectors set from many threads at once into a buffer that reads a shared block: each
// setter finds its node while another makes the buffer's own copy, and every vector set is kept.
TEST(NodeVectorBuffer, ParallelSettersOfASharedBufferEachFindTheirNode) {
  constexpr std::int32_t nodes = 4000;
  constexpr int threads = 8;
  auto block = std::make_shared<std::vector<double>>(3 * static_cast<std::size_t>(nodes), 1.0);
  TBufNodeVectorData buffer;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    buffer.PrepareNodeFilling(nodes);
    for (std::int32_t id = 1; id <= nodes; ++id) buffer.SetVector(id, 1.0, 1.0, 1.0);
    ASSERT_TRUE(buffer.ShareEqualNodeVectors(block, block->data(), static_cast<std::size_t>(nodes)));
    buffer.PrepareNodeFilling(nodes);
    std::atomic<int> failures{0};
    std::vector<std::thread> setters;
    for (int t = 0; t < threads; ++t)
      setters.emplace_back([&buffer, &failures, t] {
        try {
          for (std::int32_t id = 1 + t; id <= nodes; id += threads) buffer.SetVector(id, id, 2.0 * id, 3.0);
        } catch (...) {
          failures.fetch_add(1);
        }
      });
    for (std::thread& setter : setters) setter.join();
    ASSERT_EQ(failures.load(), 0);
    EXPECT_FALSE(buffer.SharesNodeVectors());
    for (std::int32_t id = 1; id <= nodes; id += 97) EXPECT_EQ(buffer.GetY(id), 2.0 * id) << id;
  }
}

TEST(ExtremeBuffer, AnswersNaNBeyondTheNodesAndZeroForTheMinimumMagnitude) {
  TBufExtremeData buffer;
  EXPECT_FALSE(buffer.Available());
  EXPECT_TRUE(std::isnan(buffer.Get(0, extreme_component::MinTotal)));
  buffer.PrepareNodeFilling(3);
  buffer.SetMinX(3, -1);
  buffer.SetMinY(3, -2);
  buffer.SetMinZ(3, -3);
  buffer.SetMaxX(3, 1);
  buffer.SetMaxY(3, 2);
  buffer.SetMaxZ(3, 3);
  buffer.SetMaxTot(3, 4);
  EXPECT_EQ(buffer.GetMin(3).Y, -2.0);
  EXPECT_EQ(buffer.GetMax(3).Z, 3.0);
  EXPECT_EQ(buffer.Get(3, extreme_component::MaxTotal), 4.0);
  EXPECT_EQ(buffer.Get(3, extreme_component::MinTotal), 0.0);
  EXPECT_TRUE(std::isnan(buffer.Get(4, extreme_component::MaxX)));
  EXPECT_TRUE(std::isnan(buffer.GetMax(-1).X));
  EXPECT_THROW(buffer.Get(3, 7), ERangeError);
  EXPECT_THROW(buffer.SetMaxTot(4, 1), ERangeError);

  buffer.PrepareNodeFilling(3);
  EXPECT_EQ(buffer.Get(3, extreme_component::MinZ), -3.0);
  buffer.ConvertValues(0.5);
  EXPECT_EQ(buffer.Get(3, extreme_component::MaxTotal), 2.0);
  buffer.ZeroValues();
  EXPECT_EQ(buffer.Get(3, extreme_component::MinX), 0.0);
  buffer.Clear();
  EXPECT_TRUE(std::isnan(buffer.Get(3, extreme_component::MinX)));
}

TEST(ExtremeBuffer, PreparingAllocatesNothingUntilAValueIsSet) {
  TBufExtremeData buffer;
  buffer.PrepareNodeFilling(3);
  EXPECT_TRUE(buffer.Available());
  EXPECT_FALSE(buffer.HasValueStorage());
  // The answers of a buffer of zeros, without its memory.
  EXPECT_EQ(buffer.Get(3, extreme_component::MaxTotal), 0.0);
  EXPECT_EQ(buffer.Get(0, extreme_component::MinTotal), 0.0);
  EXPECT_TRUE(std::isnan(buffer.Get(4, extreme_component::MaxX)));
  EXPECT_THROW(buffer.Get(3, 7), ERangeError);
  EXPECT_THROW(buffer.SetMaxX(4, 1), ERangeError);
  buffer.ConvertValues(2.0);
  buffer.ZeroValues();
  EXPECT_FALSE(buffer.HasValueStorage());

  buffer.SetMaxX(1, 5);
  EXPECT_TRUE(buffer.HasValueStorage());
  EXPECT_EQ(buffer.GetMax(1).X, 5.0);
  EXPECT_EQ(buffer.GetMax(2).X, 0.0);
  // Growing keeps the values set, and the new nodes read zero.
  buffer.PrepareNodeFilling(6);
  EXPECT_EQ(buffer.GetMax(1).X, 5.0);
  EXPECT_EQ(buffer.GetMin(6).Y, 0.0);
  buffer.Clear();
  EXPECT_FALSE(buffer.Available());
  EXPECT_TRUE(std::isnan(buffer.GetMax(1).X));

  TBufExtremeData filled;
  filled.PrepareNodeFilling(2);
  filled.AllocateValues();
  EXPECT_TRUE(filled.HasValueStorage());
  EXPECT_EQ(filled.GetMin(2).X, 0.0);
}

TEST(ExtremeBuffer, ContourTypesNameTheirGroupAndComponent) {
  using enum TContourType;
  struct TCase {
    TContourType Type;
    TContourExtremeGroup Group;
    std::int8_t Component;
  };
  const TCase cases[] = {
      {ctUxMin, TContourExtremeGroup::cegTotalDisplacement, extreme_component::MinX},
      {ctUtotMax, TContourExtremeGroup::cegTotalDisplacement, extreme_component::MaxTotal},
      {ctUtotMin, TContourExtremeGroup::cegTotalDisplacement, extreme_component::MinTotal},
      {ctVtotMin, TContourExtremeGroup::cegTotalVelocity, extreme_component::MinTotal},
      {ctAtotMax, TContourExtremeGroup::cegTotalAcceleration, extreme_component::MaxTotal},
      {ctPUxMin, TContourExtremeGroup::cegPhaseDisplacement, extreme_component::MinX},
      {ctPVtotMax, TContourExtremeGroup::cegPhaseVelocity, extreme_component::MaxTotal},
      {ctPAtotMin, TContourExtremeGroup::cegPhaseAcceleration, extreme_component::MinTotal},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ContourTypeToExtremeGroup(c.Type), c.Group) << static_cast<int>(c.Type);
    EXPECT_EQ(ContourTypeToExtremeComponent(c.Type), c.Component) << static_cast<int>(c.Type);
  }
  // Every type between the first and the last of a run belongs to it.
  for (int t = static_cast<int>(ctPAxMin); t <= static_cast<int>(ctPAtotMax); ++t)
    EXPECT_EQ(ContourTypeToExtremeGroup(static_cast<TContourType>(t)), TContourExtremeGroup::cegPhaseAcceleration);
  for (TContourType other : {ctAgxMin, ctAgtotMin, ctPAgxMin, ctPAgtotMin, ctUx, ctUtot}) {
    EXPECT_EQ(ContourTypeToExtremeGroup(other), TContourExtremeGroup::cegNone) << static_cast<int>(other);
    EXPECT_THROW(ContourTypeToExtremeComponent(other), EArgumentException);
  }
}

// The parts of the parallel loops write only their own elements' stress points:
// one thread and eight give the same bits.
TEST(NodeVectorBufferConcurrency, InterpolationDoesNotDependOnTheThreadCount) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {3, 3, 2});
  const auto field = [](const P& X) { return P{std::sin(3 * X.X) * X.Y, X.Z * X.Z - X.X, std::cos(X.Y + X.Z)}; };
  for (const TNode node : mesh.Nodes) node.SetUpdatedCoord(node.Coord() + field(node.Coord()));
  TBufNodeVectorData one, eight;
  {
    test::ScopedLoopThreads threads(1);
    FillNodes(one, mesh.Nodes, +field);
    one.InterpolateStressPoints(mesh.Elements);
    one.InterpolateUpdatedCoord(mesh.Elements);
  }
  std::vector<P> updatedByOne;
  for (const TStressPoint* point : mesh.StressPoints) updatedByOne.push_back(point->UpdatedCoord());
  {
    test::ScopedLoopThreads threads(8);
    FillNodes(eight, mesh.Nodes, +field);
    eight.InterpolateStressPoints(mesh.Elements);
    eight.InterpolateUpdatedCoord(mesh.Elements);
  }
  for (std::int32_t id = 1; id <= mesh.StressPoints.Count(); ++id) {
    const P a = one.GetStressPointVector(id), b = eight.GetStressPointVector(id);
    ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.Z == b.Z) << id;
    const P u = mesh.StressPoints.Get(id)->UpdatedCoord();
    const P& v = updatedByOne[static_cast<std::size_t>(id - 1)];
    ASSERT_TRUE(u.X == v.X && u.Y == v.Y && u.Z == v.Z) << id;
  }
}

// The stress-point vectors are made at their first read. Whatever happens to the
// buffer in between, they are, to the last bit, what an interpolation at the
// time it was asked would have given.
P Wavy(const P& X) { return {std::sin(3 * X.X) * X.Y + 0.1, X.Z * X.Z - X.X / 3, std::cos(X.Y + X.Z) / 7}; }
P Other(const P& X) { return {X.Y - 2, X.X * X.Z, 5.0}; }

bool Same(const P& A, const P& B) { return A.X == B.X && A.Y == B.Y && A.Z == B.Z; }

// The field at the nodes, and its interpolation to the stress points asked for.
void FillAndInterpolate(TBufNodeVectorData& ABuffer, const test::TSoilMesh& AMesh, P (*AField)(const P&)) {
  FillNodes(ABuffer, AMesh.Nodes, AField);
  ABuffer.InterpolateStressPoints(AMesh.Elements);
}

// The vectors at every stress point, read just after the interpolation was asked for.
std::vector<P> ReadAtOnce(const test::TSoilMesh& AMesh, P (*AField)(const P&)) {
  TBufNodeVectorData buffer;
  FillAndInterpolate(buffer, AMesh, AField);
  std::vector<P> vectors;
  for (std::int32_t id = 1; id <= AMesh.StressPoints.Count(); ++id) vectors.push_back(buffer.GetStressPointVector(id));
  return vectors;
}

TEST(NodeVectorBufferFirstRead, GivesTheVectorsOfTheTimeTheInterpolationWasAskedFor) {
  struct TCase {
    const char* Name;
    std::function<void(TBufNodeVectorData&, test::TSoilMesh&)> Between;
    double (*Scaled)(double);  // what becomes of a vector component of then
  };
  const auto same = [](double V) { return V; };
  const TCase cases[] = {
      {"nothing", [](TBufNodeVectorData&, test::TSoilMesh&) {}, same},
      {"a conversion", [](TBufNodeVectorData& B, test::TSoilMesh&) { B.ConvertValues(1e-3 / 3); },
       [](double V) { return V * (1e-3 / 3); }},
      {"two conversions",
       [](TBufNodeVectorData& B, test::TSoilMesh&) {
         B.ConvertValues(0.3);
         B.ConvertValues(1.7);
       },
       [](double V) { return V * 0.3 * 1.7; }},
      {"zeroed nodes", [](TBufNodeVectorData& B, test::TSoilMesh&) { B.ZeroValues(); }, same},
      {"new node vectors",
       [](TBufNodeVectorData& B, test::TSoilMesh& M) {
         for (const TNode node : M.Nodes) B.SetVector(node.ID(), 1, 2, 3);
       },
       same},
      {"an element filtered since",
       [](TBufNodeVectorData&, test::TSoilMesh& M) { M.Elements.Items(2)->SetIsFiltered(true); }, same},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TSoilMesh mesh;
    test::BuildBoxMesh(mesh, {3, 2, 2});
    const std::vector<P> then = ReadAtOnce(mesh, Wavy);
    TBufNodeVectorData buffer;
    FillAndInterpolate(buffer, mesh, Wavy);
    EXPECT_TRUE(buffer.IsStressPointInterpolationPending());
    EXPECT_TRUE(buffer.Available());
    c.Between(buffer, mesh);
    for (std::int32_t id = 1; id <= mesh.StressPoints.Count(); ++id) {
      const P& v = then[static_cast<std::size_t>(id - 1)];
      const P expected{c.Scaled(v.X), c.Scaled(v.Y), c.Scaled(v.Z)};
      ASSERT_TRUE(Same(buffer.GetStressPointVector(id), expected)) << id;
    }
    EXPECT_FALSE(buffer.IsStressPointInterpolationPending());
  }
}

// A point read through its element while the vectors wait is made alone, to the last bit what the whole set
// gives it (an element filtered before the interpolation was asked for reads 0, one filtered since its vector
// of then); the others still wait. A point read without its element makes them all.
TEST(NodeVectorBufferFirstRead, APointReadThroughItsElementIsMadeAloneAsTheWholeSetMakesIt) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {3, 2, 2});
  mesh.Elements.Items(1)->SetIsFiltered(true);
  const std::vector<P> whole = ReadAtOnce(mesh, Wavy);
  TBufNodeVectorData buffer;
  FillAndInterpolate(buffer, mesh, Wavy);
  mesh.Elements.Items(2)->SetIsFiltered(true);
  for (std::int32_t e = 0; e < mesh.Elements.Count(); ++e) {
    const TSoilElem& element = *mesh.Elements.Items(e);
    for (std::int32_t k = 0; k < element.NrStressPoints(); ++k) {
      const TStressPoint& point = *element.GetStressPoint(k);
      const P& expected = whole[static_cast<std::size_t>(point.ID() - 1)];
      ASSERT_TRUE(Same(buffer.GetStressPointVector(&element, point), expected)) << e << " " << k;
      if (e == 1) {
        EXPECT_TRUE(Same(expected, P{}));
      }
    }
  }
  EXPECT_TRUE(buffer.IsStressPointInterpolationPending());
  // Another element's point: the whole set is made, and read.
  const TStressPoint& first = *mesh.Elements.Items(0)->GetStressPoint(0);
  EXPECT_TRUE(Same(buffer.GetStressPointVector(mesh.Elements.Items(3), first), whole[first.ID() - 1]));
  EXPECT_FALSE(buffer.IsStressPointInterpolationPending());
  EXPECT_TRUE(Same(buffer.GetStressPointVector(mesh.Elements.Items(0), first), whole[first.ID() - 1]));
}

// A new step: what waited for the old node vectors is dropped, so the old
// vectors are not made and the new ones are interpolated from the new nodes.
TEST(NodeVectorBufferFirstRead, ANewStepDropsWhatWaitedForTheOldOne) {
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {2, 2, 1});
  const std::vector<P> second = ReadAtOnce(mesh, Other);
  TBufNodeVectorData buffer;
  FillAndInterpolate(buffer, mesh, Wavy);
  buffer.PrepareNodeFilling(mesh.Nodes.Count());
  EXPECT_FALSE(buffer.IsStressPointInterpolationPending());
  EXPECT_TRUE(buffer.Available());  // the node vectors
  EXPECT_THROW(buffer.GetStressPointVector(1), ERangeError);
  FillAndInterpolate(buffer, mesh, Other);
  for (std::int32_t id = 1; id <= mesh.StressPoints.Count(); ++id)
    ASSERT_TRUE(Same(buffer.GetStressPointVector(id), second[static_cast<std::size_t>(id - 1)])) << id;

  // Interpolated again without a read: the made vectors give way to waiting ones.
  FillAndInterpolate(buffer, mesh, Wavy);
  EXPECT_TRUE(Same(buffer.GetStressPointVector(1), ReadAtOnce(mesh, Wavy)[0]));
  buffer.InterpolateStressPoints(mesh.Elements);
  buffer.Clear();
  EXPECT_FALSE(buffer.IsStressPointInterpolationPending());
  EXPECT_FALSE(buffer.Available());
  EXPECT_THROW(buffer.GetStressPointVector(1), ERangeError);
}

// Many first reads at once: from threads of our own, from a task of another
// priority and from the workers of a threaded loop. One makes the vectors,
// every one reads them whole.
TEST(NodeVectorBufferConcurrency, FirstReadsFromManyThreadsAtOnceSeeTheSameVectors) {
  test::ScopedLoopThreads threads(8);
  test::TSoilMesh mesh;
  test::BuildBoxMesh(mesh, {4, 4, 3});
  const std::vector<P> expected = ReadAtOnce(mesh, Wavy);
  const std::int32_t points = mesh.StressPoints.Count();
  TBufNodeVectorData buffer;
  FillNodes(buffer, mesh.Nodes, Wavy);
  std::atomic<int> wrong{0};
  const auto readAll = [&] {
    for (std::int32_t id = 1; id <= points; ++id)
      if (!Same(buffer.GetStressPointVector(id), expected[static_cast<std::size_t>(id - 1)])) ++wrong;
  };
  for (int round = 0; round < 20; ++round) {
    buffer.InterpolateStressPoints(mesh.Elements);
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) readers.emplace_back(readAll);
    readers.emplace_back([&] { TQvxTaskController::ExecuteThreaded("Read", readAll, tppAboveNormal); });
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        [&](int AFrom, int ATo) {
          for (int i = AFrom; i <= ATo; ++i) readAll();
        },
        8, 1);
    for (std::thread& reader : readers) reader.join();
    ASSERT_FALSE(buffer.IsStressPointInterpolationPending());
  }
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace node_vector_buffers_test
}  // namespace qvx
