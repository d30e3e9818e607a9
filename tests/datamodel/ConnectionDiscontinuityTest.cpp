#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "runtime/Exceptions.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureConnection.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructurePlate.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace connection_discontinuity_test {

using P = TQvxPointRec;
using test::ExpectNear;
using test::MessageOf;
using test::SetStructureNodes;

// --- connections ----------------------------------------------------------------------

TEST(StructureConnection, ANewPairIsFreeOfEverythingOnEveryAxis) {
  TNodeList nodes;
  const TConnectionNodePair pair(nodes.Add(0, 0, 0), nodes.Add(0, 0, 0));
  for (std::int32_t axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(pair.TranslationFreedom[axis], 0);
    EXPECT_EQ(pair.RotationFreedom[axis], 0);
    for (const TAxesValues<double>* values :
         {&pair.TranslationStiffness, &pair.TranslationMinimalMoment, &pair.TranslationMaximalMoment,
          &pair.RotationStiffness, &pair.RotationMinimalMoment, &pair.RotationMaximalMoment, &pair.CustomTotalRotation,
          &pair.CustomPhaseRotation, &pair.CustomIncrementalRotation, &pair.ReferenceTotalRotation,
          &pair.ReferencePhaseRotation, &pair.ReferenceIncrementalRotation, &pair.ActualBendingMoment})
      EXPECT_EQ((*values)[axis], 0.0);
  }
  EXPECT_EQ(pair.ReferencePart, nullptr);
  EXPECT_THROW(pair.RotationStiffness[3], EArgumentOutOfRangeException);
}

// A plate-to-plate connection of two horizontal plates along the X axis, joined at AX = 0 and 1.
struct TPlates {
  TNodeList Nodes;
  TStructurePlate Reference{1};
  TStructurePlate Custom{2};
  TStructureConnectionPlatePlate Connection;

  TPlates() {
    for (TStructurePlate* plate : {&Reference, &Custom}) {
      SetStructureNodes(Nodes, *plate, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0.5, -0.5, 0}, {0, -1, 0}, {0, -0.5, 0}});
      plate->CalculateMP();
      plate->SetMPChain(plate->MP());
      plate->InitializeLocalCoords();
    }
    for (std::int32_t i : {0, 2}) {
      auto& pair = *Connection.ConnectionNodePairs()[Connection.ConnectionNodePairs().Add(
          std::make_unique<TConnectionNodePair>(Reference.Nodes()[i], Custom.Nodes()[i]))];
      pair.ReferencePart = &Reference;
      pair.CustomPart = &Custom;
    }
  }
};

TEST(StructureConnection, AConnectionIsEnabledWithBothItsParts) {
  TPlates plates;
  TStructureConnectionPlatePlate& connection = plates.Connection;
  EXPECT_EQ(connection.ID(), -1);
  EXPECT_EQ(connection.StructureType(), TStructureType::fsHingePoint);
  EXPECT_EQ(connection.ConnectionType(), 2);
  EXPECT_TRUE(connection.Enabled());
  connection.SetEnabled(false);  // its own flag does not count
  EXPECT_TRUE(connection.Enabled());
  plates.Custom.SetEnabled(false);
  EXPECT_FALSE(connection.Enabled());
  plates.Custom.SetEnabled(true);
  connection.ConnectionNodePair().CustomPart = nullptr;
  EXPECT_FALSE(connection.Enabled());

  TStructureConnectionBeamPlate empty;
  EXPECT_EQ(empty.ConnectionType(), 1);
  EXPECT_THROW(empty.Enabled(), EArgumentOutOfRangeException);
  EXPECT_THROW(empty.ReferencePart(), EArgumentOutOfRangeException);
}

TEST(StructureConnection, PointFactorsMatchTheFirstReferenceNodeOnly) {
  TPlates plates;
  double xi = 1, eta = 1, zeta = 1;
  EXPECT_TRUE(plates.Connection.GetPointFactors({0, 0, 0}, xi, eta, zeta));
  EXPECT_EQ(xi + eta + zeta, 0.0);
  EXPECT_FALSE(plates.Connection.GetPointFactors({1, 0, 0}, xi, eta, zeta));  // the second pair's node
  const P deformed[] = {{3, 3, 3}};
  EXPECT_TRUE(plates.Connection.GetDeformedPointFactors(deformed, {3, 3, 3}, xi, eta, zeta));
  EXPECT_EQ(plates.Connection.GetShapeArray(0, 0)[0], 1.0);
}

TEST(StructureConnection, AxesFollowTheReferencePart) {
  TPlates plates;
  const TStructureCoordSystem& plate = plates.Reference.LocalCoords();
  // Plate to plate: along the first two reference nodes, axis 3 of the reference plate.
  plates.Connection.InitializeLocalCoords();
  const TStructureCoordSystem& axes = plates.Connection.LocalCoords();
  ExpectNear(axes.Location, {0, 0, 0});
  ExpectNear(axes.Axis1, {1, 0, 0});
  ExpectNear(axes.Axis3, plate.Axis3);
  ExpectNear(axes.Axis2, P::Cross(plate.Axis3, {1, 0, 0}));
  EXPECT_NEAR(P::Dot(axes.Axis2, axes.Axis1), 0.0, 1e-12);
  EXPECT_NEAR(P::Dot(axes.Axis2, axes.Axis3), 0.0, 1e-12);
  plates.Connection.ConnectionNodePairs().Delete(1);
  EXPECT_THROW(plates.Connection.InitializeLocalCoords(), EArgumentOutOfRangeException);

  // Beam to plate: the plate's own axes at the reference node.
  TNodeList nodes;
  TStructureBeam beam(1);
  SetStructureNodes(nodes, beam, {{1, 0, 0}, {1, 0, 1}, {1, 0, 2}});
  TStructureConnectionBeamPlate connection;
  auto& pair = *connection.ConnectionNodePairs()[connection.ConnectionNodePairs().Add(
      std::make_unique<TConnectionNodePair>(plates.Reference.Nodes()[2], beam.Nodes()[0]))];
  pair.ReferencePart = &plates.Reference;
  pair.CustomPart = &beam;
  connection.InitializeLocalCoords();
  ExpectNear(connection.LocalCoords().Location, {1, 0, 0});
  ExpectNear(connection.LocalCoords().Axis1, plate.Axis1);
  ExpectNear(connection.LocalCoords().Axis2, plate.Axis2);
  EXPECT_EQ(connection.ReferenceNode(), plates.Reference.Nodes()[2]);
  EXPECT_EQ(connection.CustomNode(), beam.Nodes()[0]);
}

TEST(StructureConnection, TheStripsConnectionJoinsItsPlatesAtOnePlace) {
  auto model = test::CreateDataModel();
  test::BuildTriangleStripModel(*model);
  const auto& connection = dynamic_cast<const TStructureConnectionPlatePlate2D&>(*model->StructureList()[5]);
  ASSERT_NE(connection.ReferenceNode(), connection.CustomNode());
  EXPECT_EQ(connection.ReferenceNode().Coord(), connection.CustomNode().Coord());
  EXPECT_EQ(connection.ReferencePart(), model->StructureList()[0]);
  EXPECT_EQ(connection.CustomPart(), model->StructureList()[1]);
  ExpectNear(connection.LocalCoords().Location, {1, 0, 0});
  ExpectNear(connection.LocalCoords().Axis1, model->StructureList()[0]->LocalCoords().Axis1);
  EXPECT_TRUE(connection.Enabled());
}

// --- discontinuities ------------------------------------------------------------------

// A plane discontinuity on new nodes at the points, other sides on new nodes at the same places.
std::unique_ptr<TStructureDiscontinuity2D> Discontinuity2D(TNodeList& ANodes, std::initializer_list<P> APoints,
                                                           bool ANegative) {
  auto element = std::make_unique<TStructureDiscontinuity2D>(4, static_cast<std::int32_t>(APoints.size()), ANegative);
  SetStructureNodes(ANodes, *element, APoints);
  std::int32_t i = 0;
  for (const P& p : APoints) element->SetNodesW(i++, ANodes.Add(p.X, p.Y, p.Z));
  element->SetGlobalID(17);
  element->CalculateLength();
  element->InitializeLocalCoords();
  return element;
}

TEST(StructureDiscontinuity2D, ThePositiveSideNegatesTheInPlaneAxesAndArcsGetACircle) {
  TNodeList nodes;
  auto negative = Discontinuity2D(nodes, {{0, 0, 0}, {1, 0, 0}}, true);
  ExpectNear(negative->LocalCoords().Axis1, {1, 0, 0});
  ExpectNear(negative->LocalCoords().Axis2, {0, 1, 0});
  auto positive = Discontinuity2D(nodes, {{0, 0, 0}, {1, 0, 0}}, false);
  ExpectNear(positive->LocalCoords().Axis1, {-1, 0, 0});
  ExpectNear(positive->LocalCoords().Axis2, {0, -1, 0});
  ExpectNear(positive->LocalCoords().Axis3, {0, 0, 1});

  auto straight = Discontinuity2D(nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true);
  EXPECT_FALSE(straight->LocalCoords().IsCircle);
  auto arc = Discontinuity2D(nodes, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, true);
  EXPECT_TRUE(arc->LocalCoords().IsCircle);
  ExpectNear(arc->LocalCoords().Location, {0, 0, 0});
  straight->CreateStressPoints();
  EXPECT_EQ(straight->NrStressPoints(), 3);
  EXPECT_EQ(straight->GetAreaLength(), 2.0);
}

TEST(StructureDiscontinuity, OtherSideSkipsUnsetNodes) {
  TNodeList nodes;
  TStructureDiscontinuity2D element(1, 3, true);
  SetStructureNodes(nodes, element, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  // Nodes 1 and 2 share one node; only the second pair has an other side.
  element.Nodes().SetItem(2, element.Nodes()[1]);
  const TNode other = nodes.Add(1, 0, 0);
  element.SetNodesW(2, other);
  EXPECT_EQ(element.GetNodeOtherSide(element.Nodes()[1]), other);
  EXPECT_EQ(element.GetNodeOtherSide(other), element.Nodes()[1]);
  EXPECT_FALSE(element.GetNodeOtherSide(element.Nodes()[0]));
  EXPECT_THROW(element.SetNodesW(3, other), EArgumentOutOfRangeException);
}

TEST(StructureDiscontinuity2D, AReversedCopySwapsTheSidesAndTheirOrder) {
  TNodeList nodes;
  auto source = Discontinuity2D(nodes, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true);
  const std::unique_ptr<TStructure> copy = CreateReversedDiscontinuity(*source);
  const auto& reversed = dynamic_cast<const TStructureDiscontinuity2D&>(*copy);
  EXPECT_EQ(reversed.ID(), 4);
  EXPECT_EQ(reversed.GlobalID(), 17);
  EXPECT_FALSE(reversed.IsNegativeDiscontinuity());
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(reversed.Nodes()[i], source->GetNodesW(2 - i));
    EXPECT_EQ(reversed.GetNodesW(i), source->Nodes()[2 - i]);
  }
  // Running the other way on the other side: the same axes as the source.
  ExpectNear(reversed.LocalCoords().Axis1, source->LocalCoords().Axis1);
  ExpectNear(reversed.LocalCoords().Axis2, source->LocalCoords().Axis2);
}

// A flat 3D discontinuity numbered corners first on new nodes, other sides on new nodes at the same places.
std::unique_ptr<TStructureDiscontinuity3D> Discontinuity3D(TNodeList& ANodes, const P& A, const P& B, const P& C) {
  auto element = std::make_unique<TStructureDiscontinuity3D>(2);
  const std::array<P, 6> points = test::CornersFirstTriangle(A, B, C);
  SetStructureNodes(ANodes, *element, std::span<const P>(points));
  for (std::int32_t i = 0; i < 6; ++i) {
    const P& p = points[static_cast<std::size_t>(i)];
    element->SetNodesW(i, ANodes.Add(p.X, p.Y, p.Z));
  }
  element->CalculateMidPoint();
  element->SetMPChain(element->MP());
  element->CalculateArea();
  element->InitializeLocalCoords();
  return element;
}

TEST(StructureDiscontinuity3D, AreaAxesAndTheReversedCopy) {
  TNodeList nodes;
  auto source = Discontinuity3D(nodes, {0, 0, 0}, {2, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(source->GetAreaLength(), 1.0, 1e-12);
  EXPECT_FALSE(source->IsCurved());
  ExpectNear(source->LocalCoords().Axis1, {1, 0, 0});
  ExpectNear(source->LocalCoords().Axis3, {0, 0, -1});
  source->CreateStressPoints();
  EXPECT_EQ(source->NrStressPoints(), 6);

  TStructureDiscontinuity3D other(3);
  source->SetReversedAxes(other);
  ExpectNear(other.LocalCoords().Axis1, {1, 0, 0});
  ExpectNear(other.LocalCoords().Axis2, -1.0 * source->LocalCoords().Axis2);
  ExpectNear(other.LocalCoords().Axis3, {0, 0, 1});

  source->SetGlobalID(8);
  const std::unique_ptr<TStructure> copy = CreateReversedDiscontinuity(*source);
  EXPECT_EQ(copy->StructureType(), TStructureType::fsDiscontinuity3D);
  EXPECT_EQ(copy->ID(), 2);
  EXPECT_EQ(copy->GlobalID(), 8);
  // The triangle turned over: corners stay corners and middle nodes middle nodes.
  const std::int32_t turnedOver[6] = {0, 2, 1, 5, 4, 3};
  for (std::int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(copy->Nodes()[i], source->GetNodesW(turnedOver[i]));
    EXPECT_EQ(copy->GetNodesW(i), source->Nodes()[turnedOver[i]]);
  }
  for (int k = 0; k < 3; ++k)  // node 3 + k is the middle of the edge from corner k
    EXPECT_EQ(copy->Nodes()[3 + k].Coord(), P::Average(copy->Nodes()[k].Coord(), copy->Nodes()[(k + 1) % 3].Coord()))
        << k;
  ExpectNear(copy->LocalCoords().Axis3, {0, 0, 1});
  ExpectNear(copy->MP(), source->MP());
  EXPECT_NEAR(copy->GetAreaLength(), 1.0, 1e-12);
}

TEST(StructureDiscontinuity, OnlyDiscontinuitiesHaveReversedCopiesWhichLiveForTheCall) {
  auto model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  const TStructure& plate = *model->StructureList()[0];
  EXPECT_EQ(MessageOf([&] { CreateReversedDiscontinuity(plate); }),
            "Expected discontinuity element found element of type: " +
                std::to_string(static_cast<int>(Ord(TStructureType::fsPlate))));
  const TStructure* discontinuity = model->StructureList().FindElement(TStructureType::fsDiscontinuity3D, 1);
  ASSERT_NE(discontinuity, nullptr);
  const TStructure* seen = nullptr;
  ProcessReversedDiscontinuity(*discontinuity, [&](TStructure& ACopy) {
    seen = &ACopy;
    EXPECT_EQ(ACopy.GetNodesW(1), discontinuity->Nodes()[2]);
  });
  EXPECT_NE(seen, nullptr);
  EXPECT_THROW(ProcessReversedDiscontinuity(*discontinuity, [](TStructure&) { throw EAbort("stop"); }), EAbort);
}

}  // namespace connection_discontinuity_test
}  // namespace qvx
