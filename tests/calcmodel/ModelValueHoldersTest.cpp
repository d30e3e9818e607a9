/*
 * Exercises small value types of the model: boundary condition lists, a minimum and maximum for
 * each magnitude type, material points, and the line pieces of a cluster border. Each test works
 * on its own local objects. A border keeps hard and soft lines in two separate sets and puts the
 * lower node number first, so a pair given in either order is one piece. The last test ties the
 * hash of such a pair to the bytes of its two numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/BobJenkinsHash.h"
#include "model/BoundaryConditions.h"
#include "model/ClusterBorder3D.h"
#include "model/MagnitudeExtents.h"
#include "model/MaterialPoints.h"

using namespace qvx;

TEST(BoundaryConditions, StartWithElevenEmptyListsThatKeepValuesBesideNodes) {
  TBoundaryConditions conditions;
  const std::vector<int> counts{conditions.ViscousNodes().Count(),       conditions.FlowNodes().Count(),
                                conditions.ConsolidationNodes().Count(), conditions.ClosedNodes().Count(),
                                conditions.SeepageNodes().Count(),       conditions.InfiltrationNodes().Count(),
                                conditions.InfiltrationValues().Count(), conditions.FluxNodes().Count(),
                                conditions.FluxValues().Count(),         conditions.HeadNodes().Count(),
                                conditions.HeadValues().Count()};
  EXPECT_EQ(counts, std::vector<int>(11, 0));
  conditions.HeadNodes().Add(12);
  conditions.HeadValues().Add(-3.5);
  EXPECT_EQ(conditions.HeadNodes()[0], 12);
  EXPECT_EQ(conditions.HeadValues()[0], -3.5);
  EXPECT_EQ(conditions.FluxNodes().Count(), 0);
}

TEST(MagnitudeExtents, EachEntryIsSetOnItsOwn) {
  TMagnitudeExtents extents;
  for (std::size_t i = 0; i < EnumCount<TMagnitudeType>(); ++i) {
    EXPECT_EQ(extents.GetMinimum(static_cast<TMagnitudeType>(i)), 0.0);
    EXPECT_EQ(extents.GetMaximum(static_cast<TMagnitudeType>(i)), 0.0);
  }
  extents.SetMaximum(TMagnitudeType::mtWaterLoad, 12.5);
  extents.SetMinimum(TMagnitudeType::mtBendingMomentZ, 0.25);
  EXPECT_EQ(extents.GetMaximum(TMagnitudeType::mtWaterLoad), 12.5);
  EXPECT_EQ(extents.GetMinimum(TMagnitudeType::mtWaterLoad), 0.0);
  EXPECT_EQ(extents.GetMaximum(TMagnitudeType::mtReactionForce), 0.0);
  EXPECT_EQ(extents.GetMinimum(TMagnitudeType::mtBendingMomentZ), 0.25);
  // 9 has to lie outside the enumeration for this to throw, so adding magnitude types can call for
  // a larger number here.
  EXPECT_THROW(extents.GetMinimum(static_cast<TMagnitudeType>(9)), ERangeError);
}

TEST(MaterialPoints, IdentityTextAndCoordinates) {
  TMaterialPoint point;
  point.Initialize(42);
  EXPECT_EQ(point.ToString(), "Material point 42");
  TMaterialPoint big;
  // The largest unsigned 64-bit number; formatted as a signed one it would read -1.
  big.Initialize(18446744073709551615ull);
  EXPECT_EQ(big.ToString(), "Material point 18446744073709551615");

  TMaterialPointWithCoordinateRec a, b;
  a.Initialize(point, 1, 2, 3);
  // One record is initialised from a point and the other from the bare number 42; both must end
  // with equal points, whatever their coordinates.
  b.Initialize(42, -1, 0.5, 9);
  EXPECT_EQ(a.FMaterialPoint, b.FMaterialPoint);
  EXPECT_EQ(a.FCoord, TQvxPointRec(1, 2, 3));
  EXPECT_FALSE(a.FMaterialPoint == big);
}

TEST(ClusterBorder3D, HardLinesAreOrderedAndKeptOnce) {
  TClusterBorder3D border;
  border.Clear();  // nothing to clear
  border.AddHardLine(7, 3);
  border.AddHardLine(3, 7);
  ASSERT_EQ(border.HardLines().Count(), 1);
  const THardLinePiece piece = *border.HardLines().begin();
  EXPECT_EQ(piece.P1, 3);
  EXPECT_EQ(piece.P2, 7);
  EXPECT_EQ(border.SoftLines().Count(), 0);
}

TEST(ClusterBorder3D, SoftLinesKeepEachNormalWithItsNodeAndTheFirstPiece) {
  const TQvxPointRec A(1, 0, 0), B(0, 1, 0), C(0, 0, 1);
  TClusterBorder3D border;
  // The nodes 9 and 2 are swapped to 2 and 9, and the normals have to be swapped with them: A was
  // given for node 9 and so ends up as Normal2.
  border.AddSoftLine(9, 2, A, B);
  border.AddSoftLine(2, 9, C, C);  // the same nodes: the first piece stays
  border.AddHardLine(2, 9);        // the other set is independent
  ASSERT_EQ(border.SoftLines().Count(), 1);
  const TSoftLinePiece piece = *border.SoftLines().begin();
  EXPECT_EQ(piece.P1, 2);
  EXPECT_EQ(piece.P2, 9);
  EXPECT_EQ(piece.Normal1, B);
  EXPECT_EQ(piece.Normal2, A);
  EXPECT_EQ(border.HardLines().Count(), 1);

  border.AddSoftLine(4, 5, A, B);
  EXPECT_EQ(border.SoftLines().Count(), 2);
  border.Clear();
  EXPECT_EQ(border.SoftLines().Count(), 0);
  EXPECT_EQ(border.HardLines().Count(), 0);
}

TEST(ClusterBorder3D, PiecesHashTheirNodeNumbersLittleEndian) {
  // lookup3's hashlittle of the 8 bytes 2, 0, 0, 0, 9, 0, 0, 0.
  const unsigned char bytes[8] = {2, 0, 0, 0, 9, 0, 0, 0};
  EXPECT_EQ(LinePieceHash(2, 9), HashLittle(bytes, 8, 0));
  // -1 is hashed as its two's complement bytes, four times 0xFF.
  const unsigned char negative[8] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0};
  EXPECT_EQ(LinePieceHash(-1, 1), HashLittle(negative, 8, 0));
  // The hash depends on the order of the nodes, so equal pieces hash alike only if their nodes are
  // ordered beforehand.
  EXPECT_NE(LinePieceHash(2, 9), LinePieceHash(9, 2));
  // The published value of lookup3 for an empty key anchors the hash itself.
  EXPECT_EQ(HashLittle("", 0, 0), 0xdeadbeefu);
}
