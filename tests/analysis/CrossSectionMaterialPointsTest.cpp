// Material points by position: the tree of a step is built once per mesh,
// result set and step; a sphere query answers nearest first and at most the
// count asked; the tools average the ten nearest material points of a cut
// position with equal weights, query each material point's value once per
// quantity, and cache what they computed but not a position without points.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "features/sections/MaterialPointTools.h"
#include "features/sections/MaterialPointsTemporaryInterface.h"
#include "tests/support/MaterialPointFixtures.h"

namespace qvx {
namespace cross_section_material_points_test {

using namespace qvx::test;

std::vector<std::uint64_t> IDs(const std::vector<TMaterialPointWithCoordinateRec>& AList) {
  std::vector<std::uint64_t> ids;
  for (const auto& point : AList) ids.push_back(point.FMaterialPoint.FID);
  return ids;
}

// Material points along the x axis at the given distances from the origin,
// identifications 1, 2, ... in that order, all in one element.
TMaterialPointKernel PointsAlongX(const std::vector<double>& ADistances) {
  std::vector<TPlacedMaterialPoint> points;
  for (std::size_t i = 0; i < ADistances.size(); ++i) points.push_back({i + 1, {ADistances[i], 0, 0}});
  return MakeMaterialPointKernel({points});
}

TEST(CrossSectionMaterialPoints, SphereQueriesAnswerNearestFirst) {
  const TMaterialPointKernel kernel = PointsAlongX({0.9, -0.2, 1.0, 1.0000001, 0.5, -3.0});
  const auto inSphere = [&](double ARadius, std::int32_t AMax) {
    return IDs(TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(kernel.Mesh, kernel.Results,
                                                                                          1, 0, 0, 0, ARadius, AMax));
  };
  EXPECT_EQ(inSphere(1.0, 0), (std::vector<std::uint64_t>{2, 5, 1, 3}));  // 1.0 in, 1.0000001 out
  EXPECT_EQ(inSphere(1.0, 2), (std::vector<std::uint64_t>{2, 5}));
  EXPECT_EQ(inSphere(1.0, 10), (std::vector<std::uint64_t>{2, 5, 1, 3}));
  EXPECT_EQ(inSphere(0.1, 0), std::vector<std::uint64_t>{});
  const auto list = TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(
      kernel.Mesh, kernel.Results, 1, 0, 0, 0, 0.6, 0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].FCoord.X, 0.5);
}

TEST(CrossSectionMaterialPoints, TreesAreCachedPerMeshResultsAndStep) {
  const TMaterialPointKernel kernel = TwoTetrahedraMaterialPoints();
  const TMaterialPointKernel other = TwoTetrahedraMaterialPoints();
  const std::size_t before = TMaterialPointsTemporaryInterface::CachedTreeCount();
  const auto tree = TMaterialPointsTemporaryInterface::GetMaterialPointsTree(kernel.Mesh, kernel.Results, 3);
  EXPECT_EQ(tree->LeafCount(), 20);
  EXPECT_EQ(TMaterialPointsTemporaryInterface::GetMaterialPointsTree(kernel.Mesh, kernel.Results, 3), tree);
  EXPECT_NE(TMaterialPointsTemporaryInterface::GetMaterialPointsTree(kernel.Mesh, kernel.Results, 4), tree);
  EXPECT_NE(TMaterialPointsTemporaryInterface::GetMaterialPointsTree(kernel.Mesh, other.Results, 3), tree);
  EXPECT_NE(TMaterialPointsTemporaryInterface::GetMaterialPointsTree(other.Mesh, kernel.Results, 3), tree);
  EXPECT_EQ(TMaterialPointsTemporaryInterface::CachedTreeCount(), before + 4);
  // Every material point is found at its position with its identification.
  for (const auto& [id, position] : kernel.Positions) {
    std::vector<TMaterialPointWithCoordinateRec> found;
    ASSERT_TRUE(tree->FindNearest({position.X, position.Y, position.Z}, 0.0, found));
    EXPECT_EQ(IDs(found), std::vector<std::uint64_t>{id});
  }
  // A failing kernel query is an error, and nothing is cached.
  const TMaterialPointKernel broken = PointsAlongX({0.5});
  static_cast<TVistarMemoryResults*>(broken.Results.get())->MaterialPointCoordinates.clear();
  EXPECT_THROW(TMaterialPointsTemporaryInterface::GetMaterialPointsTree(broken.Mesh, broken.Results, 0),
               EMaterialPointTools);
  EXPECT_EQ(TMaterialPointsTemporaryInterface::CachedTreeCount(), before + 4);
}

TEST(CrossSectionMaterialPoints, ThreadsAskingAtOnceShareOneTree) {
  const TMaterialPointKernel kernel = TwoTetrahedraMaterialPoints();
  const std::size_t before = TMaterialPointsTemporaryInterface::CachedTreeCount();
  std::vector<std::shared_ptr<const TMaterialPointsTree>> trees(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < trees.size(); ++t)
    threads.emplace_back([&, t] {
      trees[t] = TMaterialPointsTemporaryInterface::GetMaterialPointsTree(kernel.Mesh, kernel.Results, 7);
    });
  for (auto& thread : threads) thread.join();
  for (const auto& tree : trees) EXPECT_EQ(tree, trees.front());
  EXPECT_EQ(TMaterialPointsTemporaryInterface::CachedTreeCount(), before + 1);
}

TEST(CrossSectionMaterialPoints, ALoneMaterialPointKeepsItsIdentity) {
  const TMaterialPointKernel kernel = PointsAlongX({0.25});
  const auto list = TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(
      kernel.Mesh, kernel.Results, 0, 0, 0, 0, 1.0, 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].FMaterialPoint.FID, 1u);
  EXPECT_EQ(list[0].FCoord.X, 0.25);
}

struct CrossSectionMaterialPointTools : ::testing::Test {
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();

  // Tools over the kernel with the positions loaded.
  std::unique_ptr<TMaterialPointToolsWithCache> Tools(const TMaterialPointKernel& AKernel,
                                                      const std::vector<double>& APositions,
                                                      std::function<double(TContourType, const TQvxPointRec&)> AValue) {
    InstallMaterialPoints(*Model, Results.Last(), AKernel, std::move(AValue));
    auto tools = std::make_unique<TMaterialPointToolsWithCache>(*Model);
    tools->AddCoordinates(APositions);
    return tools;
  }
  // The key of a position, with its entry made.
  static std::int32_t Enter(TMaterialPointToolsWithCache& ATools, double AX, double AY, double AZ) {
    const std::int32_t key = ATools.GetCoordinateHashFor(AX, AY, AZ);
    if (!ATools.HasPositionEntryFor(key)) ATools.AddPositionEntryFor(key, AX, AY, AZ);
    return key;
  }
};

TEST_F(CrossSectionMaterialPointTools, AveragesTheNearestMaterialPoints) {
  // Values 1, 2 and 6 at distances 0.1, 0.5 and 1.0: the mean 3, then from the cache.
  const TMaterialPointKernel three = PointsAlongX({0.1, 0.5, 1.0, 1.0000001});
  auto tools = Tools(three, {0, 0, 0}, [](TContourType, const TQvxPointRec& P) {
    return P.X == 0.1 ? 1.0 : P.X == 0.5 ? 2.0 : P.X == 1.0 ? 6.0 : 1000.0;
  });
  const std::int32_t key = Enter(*tools, 0, 0, 0);
  EXPECT_DOUBLE_EQ(tools->GetMPMContourTypeDataAtPosition(key, TContourType::ctUx), 3.0);
  const int calls = Results.Last().MaterialPointScalarCalls;
  EXPECT_EQ(calls, 3);
  EXPECT_DOUBLE_EQ(tools->GetMPMContourTypeDataAtPosition(key, TContourType::ctUx), 3.0);
  EXPECT_EQ(Results.Last().MaterialPointScalarCalls, calls);
}

TEST_F(CrossSectionMaterialPointTools, OnlyTheTenNearestContribute) {
  std::vector<double> distances;
  for (int i = 0; i < 14; ++i) distances.push_back(0.05 * (i + 1));  // 0.05 .. 0.7
  auto tools = Tools(PointsAlongX(distances), {0, 0, 0}, [](TContourType, const TQvxPointRec& P) { return P.X; });
  const std::int32_t key = Enter(*tools, 0, 0, 0);
  // The mean of 0.05 .. 0.5.
  EXPECT_NEAR(tools->GetMPMContourTypeDataAtPosition(key, TContourType::ctUx), 0.275, 1e-15);
  EXPECT_EQ(tools->ContributingMaterialPointCount(), 10u);
}

TEST_F(CrossSectionMaterialPointTools, SharedMaterialPointsAreAskedOncePerQuantity) {
  const TMaterialPointKernel kernel = TwoTetrahedraMaterialPoints();
  const auto corners = CanonicalTetrahedronCorners();
  // Two positions: the centres of the two tetrahedra, with a radius that
  // reaches material points of both elements.
  std::vector<double> positions;
  std::vector<TQvxPointRec> centres;
  for (const auto& c : corners) {
    centres.push_back({(c[0].X + c[1].X + c[2].X + c[3].X) / 4, (c[0].Y + c[1].Y + c[2].Y + c[3].Y) / 4,
                       (c[0].Z + c[1].Z + c[2].Z + c[3].Z) / 4});
    positions.insert(positions.end(), {centres.back().X, centres.back().Y, centres.back().Z});
  }
  auto tools = Tools(kernel, positions, MaterialPointValue);
  tools->SetRadius(100.0);
  tools->SetMaxPointsToEvaluate(20);
  for (const TContourType type : {TContourType::ctUx, TContourType::ctUy}) {
    for (const auto& c : centres) {
      const std::int32_t key = Enter(*tools, c.X, c.Y, c.Z);
      // Every material point contributes: the value is the mean of the field over them.
      double mean = 0;
      for (const auto& [id, p] : kernel.Positions) mean += MaterialPointValue(type, p) / 20.0;
      EXPECT_NEAR(tools->GetMPMContourTypeDataAtPosition(key, type), mean, 1e-12);
    }
  }
  EXPECT_EQ(tools->ContributingMaterialPointCount(), 20u);
  EXPECT_EQ(Results.Last().MaterialPointScalarCalls, 40);  // 20 points × 2 quantities
}

TEST_F(CrossSectionMaterialPointTools, MissingPointsAndValues) {
  auto tools = Tools(PointsAlongX({0.5, 0.6}), {0, 0, 0, 5, 0, 0},
                     [](TContourType, const TQvxPointRec& P) { return P.X == 0.5 ? NAN : 4.0; });
  // No material point within the radius: NaN each time, nothing cached.
  const std::int32_t far = Enter(*tools, 5, 0, 0);
  EXPECT_TRUE(std::isnan(tools->GetMPMContourTypeDataAtPosition(far, TContourType::ctUx)));
  EXPECT_TRUE(std::isnan(tools->GetMPMContourTypeDataAtPosition(far, TContourType::ctUx)));
  EXPECT_EQ(tools->ContributingMaterialPointCount(), 0u);
  // A NaN value: the position's mean is NaN and cached; the point's value is asked again for another position.
  const std::int32_t near = Enter(*tools, 0, 0, 0);
  EXPECT_TRUE(std::isnan(tools->GetMPMContourTypeDataAtPosition(near, TContourType::ctUx)));
  const int calls = Results.Last().MaterialPointScalarCalls;
  EXPECT_TRUE(std::isnan(tools->GetMPMContourTypeDataAtPosition(near, TContourType::ctUx)));
  EXPECT_EQ(Results.Last().MaterialPointScalarCalls, calls);
  // Unknown positions and keys.
  const auto expectNotFound = [](auto&& ACall) {
    try {
      ACall();
      ADD_FAILURE() << "no exception";
    } catch (const EMaterialPointTools& e) {
      EXPECT_EQ(e.Message(), "Position entry not found for specified hash");
    }
  };
  expectNotFound([&] { tools->GetCoordinateHashFor(0, 0, 2e-6); });
  expectNotFound([&] { tools->GetMPMContourTypeDataAtPosition(far + near + 1000, TContourType::ctUx); });
  TMaterialPointToolsWithCache empty(*Model);
  expectNotFound([&] { empty.GetCoordinateHashFor(0, 0, 0); });
  // Within 1e-6 the stored position answers.
  EXPECT_EQ(tools->GetCoordinateHashFor(5, 0, 9e-7), far);
}

TEST_F(CrossSectionMaterialPointTools, PositionEntriesAndKeys) {
  auto tools = Tools(PointsAlongX({0.5}), {0, 0, 0, 1, 1, 1, 2, 2, 2}, MaterialPointValue);
  const std::int32_t a = tools->GetCoordinateHashFor(0, 0, 0);
  const std::int32_t b = tools->GetCoordinateHashFor(1, 1, 1);
  const std::int32_t c = tools->GetCoordinateHashFor(2, 2, 2);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_NE(a, c);
  double x = 0, y = 0, z = 0;
  EXPECT_FALSE(tools->QueryPositionEntryFor(a, x, y, z));
  EXPECT_TRUE(std::isnan(x) && std::isnan(y) && std::isnan(z));
  tools->AddPositionEntryFor(a, 1, 2, 3);
  tools->AddPositionEntryFor(a, 4, 5, 6);
  EXPECT_TRUE(tools->QueryPositionEntryFor(a, x, y, z));
  EXPECT_EQ((std::vector<double>{x, y, z}), (std::vector<double>{1, 2, 3}));
  // The value hash: 0 for nothing, the same for the same value.
  EXPECT_EQ(TMaterialPointToolsWithCache::GetHashFor({}), 0);
  const std::int64_t value = 0x123456789abcdefLL;
  EXPECT_EQ(TMaterialPointToolsWithCache::GetHashFor({value}), TMaterialPointToolsWithCache::GetHashFor({value}));
  EXPECT_NE(TMaterialPointToolsWithCache::GetHashFor({value}), TMaterialPointToolsWithCache::GetHashFor({value + 1}));
}

// Positions of a model of any size are told apart: the tolerance follows the positions' extent below a metre.
TEST_F(CrossSectionMaterialPointTools, PositionsOfATinyModelKeepTheirOwnKeys) {
  for (const double scale : {1.0, 1e-3, 1e-6, 1e-9}) {
    SCOPED_TRACE(scale);
    auto tools = Tools(PointsAlongX({0.5 * scale}), {0, 0, 0, scale, scale, scale, 2 * scale, 2 * scale, 2 * scale},
                       MaterialPointValue);
    const std::int32_t a = tools->GetCoordinateHashFor(0, 0, 0);
    const std::int32_t b = tools->GetCoordinateHashFor(scale, scale, scale);
    const std::int32_t c = tools->GetCoordinateHashFor(2 * scale, 2 * scale, 2 * scale);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    EXPECT_EQ(tools->GetCoordinateHashFor(scale * (1 + 1e-12), scale, scale), b);
  }
}

}  // namespace cross_section_material_points_test
}  // namespace qvx
