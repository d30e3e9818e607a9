/*
 * Checks how the toolbox library is found, loaded and refused, and what the wrapper, the utilities
 * and the interpretation helpers return for element types and integration methods. A
 * ScopedFEToolboxLibrary selects the library for the block it lives in: the default, one that does
 * not exist, one lacking an entry point, or a fake with chosen numbers. Loading happens at the
 * first query, so in the loading tests the order of calls is part of what is checked. The numeric
 * tests compare with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "platform/os/ProcessInfo.h"
#include "projectdb/DatabaseTools.h"
#include "projectdb/FEToolboxInterpretation.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FEToolboxWrapper.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedFEToolboxLibrary.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using qvx::test::MessageOf;
using qvx::test::ScopedFEToolboxLibrary;

namespace fe_toolbox_test {

// The stand-ins' 3-node triangle and its integration method (see fake_quadrix).
constexpr auto FakeTriangle = metTriangleOrder1;
constexpr auto FakeMethod = imtGaussOrder2;

}  // namespace fe_toolbox_test

using namespace fe_toolbox_test;

TEST(FEToolboxWrapper, LoadsTheLibraryBesideTheExecutableOnFirstUse) {
  ScopedFEToolboxLibrary scope;
  TFEToolboxWrapper wrapper;
  // Constructing the wrapper must not load anything; the query for a node count below does.
  EXPECT_FALSE(IsFEToolboxLibraryLoaded());
  EXPECT_EQ(wrapper.GetNumberOfNodes(metTetrahedronOrder2), 10);
  EXPECT_TRUE(IsFEToolboxLibraryLoaded());
  EXPECT_EQ(FEToolboxLibraryName(), "libquadrix.so");
  // A bare name is placed under tools/database/ with no separator added, so GetExecutableFolder
  // has to end in one. An absolute path stays as it is.
  EXPECT_EQ(DatabaseToolPath("libquadrix.so"), GetExecutableFolder() + "tools/database/libquadrix.so");
  EXPECT_EQ(DatabaseToolPath("/opt/x/libquadrix.so"), "/opt/x/libquadrix.so");
}

TEST(FEToolboxWrapper, LoadingFailuresNameTheLibraryAndTheEntryPoint) {
  {
    ScopedFEToolboxLibrary scope("libqvx-no-such-toolbox.so");
    EXPECT_EQ(MessageOf([] { TFEToolboxUtils::GetNodeCount(metLineOrder2); }),
              "Cannot load the library libqvx-no-such-toolbox.so");
    // A failed load must not leave the library marked as loaded.
    EXPECT_FALSE(IsFEToolboxLibraryLoaded());
  }
  {
    ScopedFEToolboxLibrary scope(QVX_TEST_QUADRIX_WITHOUT_TRANSFORM);
    const std::string expected = std::string("Function \"transformToGlobal\" was not found in the DLL \"") +
                                 QVX_TEST_QUADRIX_WITHOUT_TRANSFORM + "\"";
    // A node count does not need transformToGlobal, yet the call fails: the entry points are
    // looked up when the library is loaded, and one missing name refuses it as a whole.
    EXPECT_EQ(MessageOf([] { TFEToolboxUtils::GetNodeCount(metLineOrder2); }), expected);
    EXPECT_FALSE(IsFEToolboxLibraryLoaded());
    // The library was released: the next use tries again, and fails again.
    EXPECT_EQ(MessageOf([] { TFEToolboxUtils::GetNodeCount(metLineOrder2); }), expected);
  }
  // With both scopes gone the usual library loads again, so neither failure has a lasting effect.
  EXPECT_EQ(TFEToolboxUtils::GetNodeCount(metLineOrder2), 3);
}

TEST(FEToolboxWrapper, AnotherLibraryCannotReplaceTheLoadedOne) {
  ScopedFEToolboxLibrary scope;
  // Loads the default library first; without it the next constructor would have nothing to
  // conflict with.
  TFEToolboxUtils::GetNodeCount(metLineOrder2);
  EXPECT_EQ(MessageOf([] { TFEToolboxWrapper other(QVX_TEST_FAKE_QUADRIX); }),
            "DLL is already loaded from \"libquadrix.so\"");
  // The same file, by another spelling of its name, is the library in use.
  EXPECT_NO_THROW(TFEToolboxWrapper(DatabaseToolsFolder() + "libquadrix.so"));
  EXPECT_NO_THROW(TFEToolboxWrapper(""));
}

TEST(FEToolboxWrapper, UnknownElementTypes) {
  TFEToolboxWrapper wrapper;
  // Two named values that stand for no element and a number outside the named ones must be handled
  // alike.
  for (const auto type : {metNone, metNoElement, static_cast<TMeshElementType>(77)}) {
    EXPECT_THROW(wrapper.GetDimensionOfElementType(type), EFEToolboxWrapper);
    EXPECT_THROW(wrapper.GetLocalElementNodesCoordinates(type), EFEToolboxWrapper);
    // The node count answers 0 for an unknown type, where the other two queries raise.
    EXPECT_EQ(wrapper.GetNumberOfNodes(type), 0);
  }
  // The message carries the numeric value of the type, 17 for metNoElement.
  EXPECT_EQ(MessageOf([&] { wrapper.GetDimensionOfElementType(metNoElement); }),
            "Unknown MeshElementType encountered: 17");
}

TEST(FEToolboxWrapper, CoordinatesBeyondTheDimensionAreNaN) {
  TFEToolboxWrapper wrapper;
  const auto points = wrapper.GetLocalIntegrationPointsCoordinates(metTriangleOrder2, imtGaussOrder2);
  ASSERT_EQ(points.size(), 3u);
  // Compared exactly with a constant of 15 digits. 1.0 / 6 is a different double and would not
  // match.
  EXPECT_EQ(points[0].X, 0.166666666666667);
  EXPECT_EQ(points[0].Y, 0.666666666666667);
  // A triangle has two local coordinates. The unused third is NaN rather than 0, and needs isnan
  // because NaN is unequal to itself.
  for (const auto& p : points) EXPECT_TRUE(std::isnan(p.Z));
  EXPECT_EQ(wrapper.GetLocalElementNodesCoordinates(metTriangleOrder2).size(), 12u);
  const auto beam = wrapper.GetLocalIntegrationPointsCoordinates(metLineOrder2, imtGaussOrder2);
  ASSERT_EQ(beam.size(), 2u);
  EXPECT_TRUE(std::isnan(beam[1].Y) && std::isnan(beam[1].Z));
  // A node has no coordinates at all, but one point.
  const auto node = wrapper.GetLocalIntegrationPointsCoordinates(metNodeOrder0, imtGaussOrder1);
  ASSERT_EQ(node.size(), 1u);
  EXPECT_TRUE(std::isnan(node[0].X));
  EXPECT_TRUE(wrapper.GetLocalIntegrationPointsCoordinates(metTetrahedronOrder2, imtNoIntegration).empty());
}

TEST(FEToolboxWrapper, TransformLocalToGlobal) {
  TFEToolboxWrapper wrapper;
  // Line (−1, 0, 1) → x = 10 + 2ξ; 2D and 3D nodal vectors as well.
  const std::vector<double> x = {8, 12, 10};
  // A line reads the first coordinate only, so the NaN in the others must not reach the result.
  const TFEToolbox::TCoord3D local{0.5, NAN, NAN};
  // The nodes come as both ends, then the middle: 8, 12, 10. At ξ = 0.5 this gives 10 + 2 · 0.5 =
  // 11.
  const auto one = wrapper.TransformLocalToGlobal(metLineOrder2, x, local, 1);
  EXPECT_DOUBLE_EQ(one[0], 11);
  EXPECT_TRUE(std::isnan(one[1]) && std::isnan(one[2]));
  // Values are grouped by node, x before y: (8, 1), (12, 1), (10, 1). Three nodes in two
  // dimensions take six values, so the three of x are too few for dimension 2.
  const std::vector<double> xy = {8, 1, 12, 1, 10, 1};
  const auto two = wrapper.TransformLocalToGlobal(metLineOrder2, xy, local, 2);
  EXPECT_DOUBLE_EQ(two[1], 1);
  EXPECT_TRUE(std::isnan(two[2]));
  // Too few values for the nodes, or no dimension: refused before the library reads past them.
  EXPECT_THROW(wrapper.TransformLocalToGlobal(metLineOrder2, x, local, 2), ERangeError);
  EXPECT_THROW(wrapper.TransformLocalToGlobal(metLineOrder2, x, local, 0), ERangeError);
  EXPECT_THROW(wrapper.TransformLocalToGlobal(metLineOrder2, {}, local, 1), ERangeError);
}

TEST(FEToolboxUtils, CountsMiddleNodesAndSoil) {
  EXPECT_EQ(TFEToolboxUtils::GetIntegrationPointCount(metTetrahedronOrder2, imtNoIntegration), 0);
  // The wrapper passes on −1 for a method without points; the utility function turns it into 0,
  // which can serve as a count.
  EXPECT_EQ(TFEToolboxUtils::Wrapper().GetNumberOfIntegrationPoints(metTetrahedronOrder2, imtNoIntegration), -1);
  EXPECT_EQ(TFEToolboxUtils::GetIntegrationPointCount(metTriangleOrder4, imtGaussOrder4), 12);
  EXPECT_EQ(TFEToolboxUtils::GetDimensionOfElementType(metTetrahedronOrder2), 3);

  // Indexes of middle nodes, counted from 0. Lines number their ends first, so the middle is 2.
  // Line interfaces number nodes in pairs, which makes the middle pair 4 and 5. Types without a
  // middle node give an empty list.
  const std::pair<TMeshElementType, std::vector<std::uint64_t>> middle[] = {
      {metNodeOrder0, {0}},
      {metLineOrder1, {}},
      {metLineOrder2, {2}},
      {metLineOrder4, {2}},
      {metLineInterfaceOrder2, {4, 5}},
      {metLineInterfaceOrder4, {4, 5}},
      {metPointInterface, {0, 1}},
      {metTriangleOrder2, {}},
      {metTetrahedronOrder2, {}},
  };
  for (const auto& [type, nodes] : middle) EXPECT_EQ(TFEToolboxUtils::GetMiddleNodes(type), nodes);

  // The flag and the element must agree: false accepts triangles, true accepts tetrahedra. An
  // interface element is not soil even when the flag fits.
  EXPECT_TRUE(TFEToolboxInterpretation::IsSoil(false, metTriangleOrder2));
  EXPECT_TRUE(TFEToolboxInterpretation::IsSoil(false, metTriangleOrder4));
  EXPECT_TRUE(TFEToolboxInterpretation::IsSoil(true, metTetrahedronOrder2));
  EXPECT_FALSE(TFEToolboxInterpretation::IsSoil(true, metTriangleOrder2));
  EXPECT_FALSE(TFEToolboxInterpretation::IsSoil(false, metTetrahedronOrder2));
  EXPECT_FALSE(TFEToolboxInterpretation::IsSoil(false, metTriangleInterfaceOrder2));
}

TEST(FEToolboxUtils, WeightVectorsAreTheShapeFunctionsAtThePoints) {
  // 3-node line at ±1/√3: N = (ξ(ξ − 1)/2, ξ(ξ + 1)/2, 1 − ξ²).
  const auto weights =
      TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(metLineOrder2, imtGaussOrder2);
  ASSERT_EQ(weights.size(), 2u);
  const double c = 0.5773502691896257;
  // The first point lies at ξ = −c, where the formulas give about 0.4553, −0.1220 and 0.6667,
  // summing to 1. At +c the first two would trade places.
  const std::vector<double> expected = {c * (c + 1) / 2, c * (c - 1) / 2, 1 - c * c};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(weights[0][i], expected[i], 1e-15);
  // The line interface splits each weight over the pair of nodes.
  const auto pairs =
      TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(metLineInterfaceOrder2, imtGaussOrder2);
  ASSERT_EQ(pairs.size(), 2u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Nodes 2i and 2i + 1 form a pair, so the first weight of 0.4553 becomes about 0.2277 on each.
    EXPECT_NEAR(pairs[0][2 * i], expected[i] / 2, 1e-15);
    EXPECT_NEAR(pairs[0][2 * i + 1], expected[i] / 2, 1e-15);
  }
  EXPECT_TRUE(
      TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(metTetrahedronOrder2, imtNoIntegration)
          .empty());
  EXPECT_TRUE(TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(metNone, imtGaussOrder2).empty());
}

TEST(FEToolboxUtils, WeightsThatDoNotSumToOneAreSpreadEvenly) {
  ScopedFEToolboxLibrary scope(QVX_TEST_FAKE_QUADRIX);
  const auto weights = TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(FakeTriangle, FakeMethod);
  ASSERT_EQ(weights.size(), 2u);
  // These weights already sum to 1 and are kept. Those of the second point do not, so each of the
  // three nodes gets one third instead.
  EXPECT_EQ(weights[0], (std::vector<double>{0.5, 0.25, 0.25}));
  EXPECT_EQ(weights[1], (std::vector<double>{1.0 / 3, 1.0 / 3, 1.0 / 3}));
  // Three points announced, no coordinates given.
  EXPECT_EQ(MessageOf([] {
              TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(metTriangleOrder2, FakeMethod);
            }),
            "Count of local coordinates for integration points (0) differs from expected count (3)");
}
