// Curves mined from the kernel's step files read the results of the points'
// own soil elements only: after a job the private model keeps those elements
// unfiltered (their nodes the model's nodes of curves), the values still
// follow the sample's field, and a second job at another point reloads the
// step it stands on for its own element.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "features/curves/CurvesDataMiner.h"
#include "features/curves/ProjectDataForCurves.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curve_miner_soil_test {

using namespace qvx::test;

int UnfilteredElements(const TDataModel& AModel) {
  int count = 0;
  for (const TSoilElem* element : const_cast<TDataModel&>(AModel).SoilElementList())
    if (element && !element->IsFiltered()) ++count;
  return count;
}

double Length(const sample::canonical::TPoint& AVector) {
  return std::sqrt(AVector.X * AVector.X + AVector.Y * AVector.Y + AVector.Z * AVector.Z);
}

class CurveMinerSoil : public ::testing::TestWithParam<TSampleKind> {};

TEST_P(CurveMinerSoil, OnlyThePointsElementsAreReadAndEachJobReadsItsOwn) {
  ScopedTempFolder folder;
  TSampleCurveData sample(GetParam(), false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  TDataModel& model = sample.Model();
  const TNodeStressPoint& first = sample.PreCalc().CurvePoint(0);
  // A node at the far corner, in other elements than the first point's.
  const TNode corner = model.Nodes()[model.Nodes().Count() - 1];
  const TNodeStressPoint second{TPointVariant(corner)};
  ASSERT_NE(first.ID(), second.ID());
  TDataForCurvesPostCalc& post = sample.PostCalc();
  TCurvesDataMiner miner(sample.Manager->CompleteProjectFileName(), false);
  const int all = model.SoilElementList().Count();
  ASSERT_GT(all, 6);

  for (const TNodeStressPoint* point : {&first, &second}) {
    SCOPED_TRACE(point->ID());
    miner.GetSingleCurve(post, *point, TContourType::ctUtot);
    const TDataModel* mined = miner.DataModel();
    ASSERT_NE(mined, nullptr);
    EXPECT_EQ(UnfilteredElements(*mined), 1);
    // A soil node's |u| needs no structure results.
    EXPECT_FALSE(mined->ShouldReadStructures());
    ASSERT_NE(mined->FilteredNodes(), nullptr);
    EXPECT_LT(static_cast<int>(mined->FilteredNodes()->size()), mined->Nodes().Count());
    const TQvxPointRec x = point->Coord();
    for (std::int32_t step = 0; step < 6; ++step) {
      const double expected = Length(SampleDisplacement({x.X, x.Y, x.Z}, step, mined->Is3D() ? 3 : 2));
      EXPECT_NEAR(post.GetCurvesData().GetResultData(*point, step, TContourType::ctUtot, 0), expected,
                  1e-12 * std::max(expected, 1e-300))
          << step;
    }
  }
  EXPECT_TRUE(sample.Prompts.Service().Requests().empty()) << sample.Prompts.Service().Requests().front().Text;
}

TEST(CurveMinerStructures, OnlyStructurePointsAndLoadsNeedTheStructuresResults) {
  const TNodeStressPoint soil{TPointVariant(TNode())};
  const TNodeStressPoint plate{TPointVariant(TNode()), TStructureType::fsPlate2D, 3};
  ASSERT_EQ(plate.NSPMPType(), TNSPMPType::nspmpStructureNode);
  const TNodeStressPoint* soilOnly[] = {&soil, nullptr};
  const TNodeStressPoint* withPlate[] = {&soil, &plate};
  const TContourType utot[] = {TContourType::ctUtot};
  const TContourType load[] = {TContourType::ctUtot, TContourType::ctF};
  EXPECT_FALSE(TCurvesDataMiner::NeedsStructures(soilOnly, utot));
  EXPECT_TRUE(TCurvesDataMiner::NeedsStructures(soilOnly, load));
  EXPECT_TRUE(TCurvesDataMiner::NeedsStructures(withPlate, utot));
}

INSTANTIATE_TEST_SUITE_P(BoxAndStrip, CurveMinerSoil, ::testing::Values(TSampleKind::skBox, TSampleKind::skStrip));

}  // namespace curve_miner_soil_test
}  // namespace qvx
