/*
 * Checks the load structures: their orientation, point factors, face normals and the conversion of
 * water pressure into load vectors. The plane water loads go through PlaneWaterLoad, which builds
 * nodes, force records and axes in the order PostProcess needs and returns the finished load.
 * Loads of 3D models are taken from a model fixture or built from six nodes in contour order. The
 * direction of a load follows from the order of its nodes, so reversing the nodes reverses the
 * load.
 */
#include "model/datamodel/StructureLoads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace structure_loads_test {

using P = TQvxPointRec;
using test::ExpectNear;
using test::SetStructureNodes;
using enum TStructureForcesResultTypeVector;

TEST(StructureLoad, OrientationComparesTheFirstAndTheLastNodeNumber) {
  TNodeList nodes;
  for (int i = 0; i < 3; ++i) nodes.Add(i, 0, 0);  // numbers 1, 2, 3
  struct TCase {
    std::vector<std::int32_t> Numbers;
    TLoadOrientation Expected;
  };
  // The numbers are looked up in the node list, so {3, 2, 1} is the same line walked backwards.
  // Only a first number lower than the last gives the positive side, which is why the single node,
  // equal to itself, ends up negative.
  const TCase cases[] = {
      {{1, 2, 3}, TLoadOrientation::loPositiveSide},
      {{3, 2, 1}, TLoadOrientation::loNegativeSide},
      {{2}, TLoadOrientation::loNegativeSide},  // one node: equal numbers
  };
  for (const TCase& c : cases) {
    TStructureLineLoad load(1, static_cast<std::int32_t>(c.Numbers.size()));
    for (std::size_t i = 0; i < c.Numbers.size(); ++i)
      load.Nodes().SetItem(static_cast<std::int32_t>(i), nodes.Get(c.Numbers[i]));
    EXPECT_EQ(load.LoadOrientation(), c.Expected) << c.Numbers.size();
  }
  // Without nodes there is neither a first nor a last number, so the call raises instead of
  // choosing a side.
  TStructureDistLoad empty(1);
  EXPECT_THROW(empty.LoadOrientation(), EArgumentOutOfRangeException);
}

TEST(StructureLoad, APointLoadMatchesOnlyItsNodeAndLoadsTakeTheMeanAsLocation) {
  TNodeList nodes;
  TStructurePointLoad load(1);
  SetStructureNodes(nodes, load, {{1, 2, 3}});
  double xi = 1, eta = 1, zeta = 1;
  EXPECT_TRUE(load.GetPointFactors({1, 2, 3 + 1e-11}, xi, eta, zeta));
  EXPECT_EQ(xi + eta + zeta, 0.0);
  // The tolerance lies between the two offsets: 1e-11 still matches the node, 1e-9 does not.
  EXPECT_FALSE(load.GetPointFactors({1, 2, 3 + 1e-9}, xi, eta, zeta));
  // The given position replaces the node's own (1, 2, 3) in the comparison.
  const P deformed[] = {{5, 5, 5}};
  EXPECT_TRUE(load.GetDeformedPointFactors(deformed, {5, 5, 5}, xi, eta, zeta));
  EXPECT_EQ(load.GetShapeArray(0.3, 0.3)[0], 1.0);

  TStructureLineLoad line(1, 3);
  SetStructureNodes(nodes, line, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // The axis is set across the line to show that loads compute just their Location; axes derived
  // from the nodes would have put axis 1 along X.
  line.LocalCoords().Axis1 = {0, 0, 1};
  line.InitializeLocalCoords();
  ExpectNear(line.LocalCoords().Location, {1, 0, 0});
  ExpectNear(line.LocalCoords().Axis1, {0, 0, 1});  // the axes stay
  EXPECT_EQ(line.GetShapeData()->NrNodeIndices(), 3);
  EXPECT_TRUE(line.GetPointFactors({1.5, 0, 0}, xi, eta, zeta));
  // The line runs from 0 to 2, so X 1.5 is at 1.5 / 2 = 0.75 of its length.
  EXPECT_DOUBLE_EQ(xi, 0.75);
}

// --- water loads of 3D models ---------------------------------------------------------

TEST(StructureWDistLoad, TheFaceNormalIsTheNegatedNormalOfItsCorners) {
  auto model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  TStructureWDistLoad6* fixture = nullptr;
  for (TStructure* s : model->StructureList())
    if (s->StructureType() == TStructureType::fsWDistLoad) fixture = dynamic_cast<TStructureWDistLoad6*>(s);
  ASSERT_NE(fixture, nullptr);
  // The bottom face of the first tetrahedron: the load presses into the soil above it.
  ExpectNear(fixture->GetNormal(), {0, 0, 1});
  std::int32_t n[4];
  fixture->GetLinkNodes(n[0], n[1], n[2], n[3]);
  EXPECT_EQ((std::array{n[0], n[1], n[2], n[3]}),
            (std::array{fixture->Nodes()[1].ID(), fixture->Nodes()[3].ID(), fixture->Nodes()[5].ID(), 0}));
  EXPECT_EQ(model->FixationsZ().Count(), 6);
  EXPECT_EQ(model->FixationsX().Count(), 3);

  // First two corners on one place: the normal of a degenerate face.
  TNodeList nodes;
  TStructureWDistLoad6 degenerate(1, 0);
  SetStructureNodes(nodes, degenerate, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  // The corners are the nodes 0, 2 and 4. With two of them equal their cross product is zero and
  // has no direction, yet a unit vector is expected and not zeros or NaN.
  ExpectNear(degenerate.GetNormal(), {0, 0, -1});
  TStructureWDistLoad2d plane(1, 2);
  // The plane kind has no face normal and raises with its own class name in the text, so renaming
  // the class or rewording the message breaks this check.
  EXPECT_EQ(test::MessageOf([&] { plane.GetNormal(); }), "GetNormal should not be called for TStructureWDistLoad2d");
  EXPECT_THROW(plane.GetNormal(), EInvalidOperation);
}

// --- water loads of plane models ------------------------------------------------------

// A plane water load on new nodes at the points with the pressure AQ stored as
// the loaders store it (the Z of rtvWaterLoadRaw), post-processed.
template <class T = TStructureWDistLoad2d>
std::unique_ptr<T> PlaneWaterLoad(TNodeList& ANodes, std::initializer_list<P> APoints, double AQ) {
  auto load = std::make_unique<T>(1, static_cast<std::int32_t>(APoints.size()));
  SetStructureNodes(ANodes, *load, APoints);
  load->CreateForces();
  // X and Y are NaN so that reading them by mistake would spoil the result; only Z carries the
  // pressure. The values are stored after CreateForces, which sets records to zero.
  for (TStructureForces* forces : load->Forces()) forces->SetResultVector(rtvWaterLoadRaw, {NAN, NAN, AQ});
  // PostProcess needs the normals, so the axes, and for an arc its circle, must be known first.
  load->InitializeLocalCoords();
  load->PostProcess();
  return load;
}

TEST(StructureWDistLoad2d, PressureBecomesAVectorAlongTheNormalOfStraightAndCircularLines) {
  TNodeList nodes;
  const double s = std::sqrt(0.5);
  struct TCase {
    const char* Name;
    std::initializer_list<P> Points;
    std::vector<P> Directions;  // per node
  };
  // The load points to the left when walking along the nodes: a line along +X is loaded towards
  // +Y, a line along +Y towards -X. On an arc the left side is the centre when turning
  // counter-clockwise and the outside when turning clockwise.
  const TCase cases[] = {
      {"straight, two nodes", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}},
      {"straight, three nodes", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {{-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}}},
      // A quarter of the unit circle around the origin, counter-clockwise: towards the centre.
      {"arc turning counter-clockwise", {{1, 0, 0}, {s, s, 0}, {0, 1, 0}}, {{-1, 0, 0}, {-s, -s, 0}, {0, -1, 0}}},
      // The same arc the other way round: away from the centre.
      {"arc turning clockwise", {{0, 1, 0}, {s, s, 0}, {1, 0, 0}}, {{0, 1, 0}, {s, s, 0}, {1, 0, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto load = PlaneWaterLoad(nodes, c.Points, 5.0);
    for (std::int32_t i = 0; i < load->Nodes().Count(); ++i) {
      const P expected = 5.0 * c.Directions[static_cast<std::size_t>(i)];
      // The raw entry is overwritten with the vector as well. Its Z is then 0 for these lines, so
      // the pressure can no longer be read from it.
      ExpectNear(load->Forces()[i]->GetResultVector(rtvWaterLoadRaw), expected);
      ExpectNear(load->Forces()[i]->GetResultVector(rtvWaterLoad), expected);
    }
  }
  auto arc = PlaneWaterLoad(nodes, {{1, 0, 0}, {s, s, 0}, {0, 1, 0}}, 1.0);
  EXPECT_TRUE(arc->LocalCoords().IsCircle);
  ExpectNear(arc->LocalCoords().Location, {0, 0, 0});
}

TEST(StructureWDistLoad2d, TheDatabaseKindKeepsItsVectorsAndMissingForcesRaise) {
  TNodeList nodes;
  // This kind skips the conversion: the raw entry keeps its NaN and its 5 in Z, and the load
  // vector remains at its initial zero.
  auto load = PlaneWaterLoad<TStructureWDistLoad2dNDM>(nodes, {{0, 0, 0}, {1, 0, 0}}, 5.0);
  const P raw = load->Forces()[0]->GetResultVector(rtvWaterLoadRaw);
  EXPECT_TRUE(std::isnan(raw.X));
  EXPECT_EQ(raw.Z, 5.0);
  EXPECT_EQ(load->Forces()[0]->GetResultVector(rtvWaterLoad), (P{0, 0, 0}));

  // Nodes and axes are set but CreateForces is left out, so the exception comes from the missing
  // force records.
  TStructureWDistLoad2d bare(2, 2);
  SetStructureNodes(nodes, bare, {{0, 0, 0}, {1, 0, 0}});
  bare.InitializeLocalCoords();
  EXPECT_THROW(bare.PostProcess(), EArgumentOutOfRangeException);
  std::int32_t n[4];
  bare.GetLinkNodes(n[0], n[1], n[2], n[3]);
  EXPECT_EQ((std::array{n[0], n[1], n[2], n[3]}), (std::array{bare.Nodes()[0].ID(), bare.Nodes()[1].ID(), 0, 0}));
}

}  // namespace structure_loads_test
}  // namespace qvx
