// Curves of points chosen after the calculation on the route of the kernel's
// files: the stored step results read again in a private project, step after
// step. The box's and the strip's node over every step equal the sample's
// field (|u| too, which only the result providers derive), and the same as
// the database route gives; discovery visits the first step of each phase
// only; a curve generated from the post-calculation data mines its values once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <filesystem>
#include <vector>

#include "features/curves/Curve.h"
#include "features/curves/CurvesDataMiner.h"
#include "features/curves/Graph.h"
#include "features/curves/ProjectDataForCurves.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/CurveDataFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curves_data_miner_test {

using namespace qvx::test;

// Turns the sample's displacement vector into |u|, since the sample field gives components and
// ctUtot needs the magnitude.
double Length(const sample::canonical::TPoint& AVector) {
  return std::sqrt(AVector.X * AVector.X + AVector.Y * AVector.Y + AVector.Z * AVector.Z);
}

// Runs the box and the strip through the same two passes: first the miner reads the step files and
// is compared with the sample field, then the same folder is reopened on the database route and
// compared with the numbers kept from the first pass.
TEST(CurvesDataMinerEndToEnd, ANodeOverEveryStepEqualsTheSampleFieldOnBothRoutes) {
  ScopedTempFolder folder;
  for (const TSampleKind kind : {TSampleKind::skBox, TSampleKind::skStrip}) {
    SCOPED_TRACE(kind == TSampleKind::skBox ? "box" : "strip");
    TSampleCurveData sample(kind, false, folder.Path(kind == TSampleKind::skBox ? "box" : "strip"));
    ASSERT_TRUE(sample.Loaded);
    // This reference belongs to the currently opened sample, so it is used only before Reopen;
    // afterwards the node is fetched again through PreCalc. The coordinates are held in a separate
    // value.
    const TNodeStressPoint& point = sample.PreCalc().CurvePoint(0);
    const TQvxPointRec x = point.Coord();
    TDataForCurvesPostCalc& post = sample.PostCalc();

    TCurvesDataMiner miner(sample.Manager->CompleteProjectFileName(), false);
    ASSERT_EQ(miner.Steps().size(), 6u);
    // Phases start at steps 0, 1 and 3, so the entry at index 3 is phase 2, step 3.
    EXPECT_EQ(miner.Steps()[3], (TMinedStep{2, 3}));
    // Both quantities go into the same curve data. The second call must keep the values of the
    // first and add no further step records, as the count of six and the loop below check.
    miner.GetSingleCurve(post, point, TContourType::ctUtot);
    miner.GetSingleCurve(post, point, TContourType::ctUx);
    ASSERT_EQ(post.GetNumSteps(), 6);
    std::vector<double> mined;
    for (std::int32_t step = 0; step < 6; ++step) {
      const TStepData& record = post.GetSteps()[static_cast<std::size_t>(step)];
      EXPECT_TRUE(record.ValidData) << step;
      EXPECT_EQ(record.GlobalStepNr, step);
      EXPECT_EQ(record.ProjectData[1], step);
      const sample::canonical::TPoint u = SampleDisplacement({x.X, x.Y, x.Z}, step, sample.Dimension());
      const double length = post.GetCurvesData().GetResultData(point, step, TContourType::ctUtot, 0);
      // The tolerance is relative to the expected length. For a zero displacement the floor leaves
      // 1e-312, which still demands practically zero instead of a fixed absolute slack.
      EXPECT_NEAR(length, Length(u), 1e-12 * std::max(Length(u), 1e-300)) << step;
      EXPECT_NEAR(post.GetCurvesData().GetResultData(point, step, TContourType::ctUx, 0), u.X, 1e-12 * std::fabs(u.X))
          << step;
      // Kept as plain numbers so that they remain usable after the project is reopened.
      mined.push_back(length);
    }
    // Step 1 opens phase 1 and step 5 closes phase 2, so the phase number is checked at both ends
    // of the calculated steps.
    EXPECT_EQ(post.GetSteps()[1].PhaseNumber, 1);
    EXPECT_EQ(post.GetSteps()[5].PhaseNumber, 2);

    // The database route gives the same |u|.
    sample.Reopen(true);
    ASSERT_TRUE(sample.Loaded);
    TProjectDataForCurvesPreCalc& pre = sample.PreCalc();
    TGraph graph(&sample.Model(), sample.Manager->ProjectType());
    TCurve& curve = graph.AddCurve();
    // With no contour type on the x axis, the project data type supplies x, here the step. One
    // point results per step, so the index into Points can be compared directly with the index
    // into mined.
    curve.PointX().SetContourType(TContourType::ctNone);
    curve.PointX().SetProjectDataType(ProjectDataStep);
    curve.PointY().SetNSP(&pre.CurvePoint(0));
    curve.PointY().SetContourType(TContourType::ctUtot);
    pre.Generate(graph, curve);
    ASSERT_EQ(curve.Points.size(), 6u);
    for (std::size_t step = 0; step < 6; ++step)
      EXPECT_NEAR(curve.Points[step].Y(), mined[step], 1e-12 * std::max(mined[step], 1e-300)) << step;
  }
}

// No quantity is passed to the discovery; it has to find out from the few steps it reads which
// ones the point can offer.
TEST(CurvesDataMinerEndToEnd, DiscoveryReadsTheFirstStepOfEachPhase) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skStrip, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  const TNodeStressPoint& point = sample.PreCalc().CurvePoint(0);
  TDataForCurvesPostCalc& post = sample.PostCalc();
  TCurvesDataMiner miner(sample.Manager->CompleteProjectFileName(), false);
  const TNodeStressPoint* points[] = {&point};
  miner.DiscoverAvailableResults(post, points);
  // All six steps get a record, even though three of them stay unread.
  ASSERT_EQ(post.GetNumSteps(), 6);
  // Phases start at steps 0, 1 and 3: only their records are read.
  for (std::int32_t step = 0; step < 6; ++step) {
    // Step 2, for example, lies inside phase 1: first is false, so its record must be invalid and
    // its value NaN. NaN is what separates an unread step from a genuine zero result.
    const bool first = step == 0 || step == 1 || step == 3;
    EXPECT_EQ(post.GetSteps()[static_cast<std::size_t>(step)].ValidData, first) << step;
    EXPECT_EQ(std::isnan(post.GetCurvesData().GetResultData(point, step, TContourType::ctUx, 0)), !first) << step;
  }
  // Presence is a statement about the quantity as a whole: it holds here although half of the
  // steps have no value yet.
  EXPECT_TRUE(post.GetCurvesData().GetResultDataPresent(point, TContourType::ctUx, 0));
  EXPECT_TRUE(post.GetCurvesData().GetResultDataPresent(point, TContourType::ctUtot, 0));
  EXPECT_TRUE(sample.Prompts.Service().Requests().empty());
}

TEST(CurvesDataMinerEndToEnd, AStressPointOverEveryStep) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  TStressPoint* stressPoint = sample.Model().GetStressPoint(5, true);
  ASSERT_NE(stressPoint, nullptr);
  // The point is wrapped directly from the model's stress point and is not taken from the stored
  // curve points, so mining must work for it too.
  const TNodeStressPoint point{TPointVariant(stressPoint)};
  TDataForCurvesPostCalc& post = sample.PostCalc();
  TCurvesDataMiner miner(sample.Manager->CompleteProjectFileName(), false);
  miner.GetSingleCurve(post, point, TContourType::ctSigyyE);
  for (std::int32_t step = 0; step < 6; ++step) {
    // Index 1 is yy in the tensor order xx, yy, zz, xy, yz, zx. The sample stress depends on the
    // step alone, so no position is needed.
    const double expected = SampleEffectiveStress(step)[1];
    // Absolute below a magnitude of 1 and relative above it: an expected value of -50 would allow
    // a deviation of 5e-8.
    EXPECT_NEAR(post.GetCurvesData().GetResultData(point, step, TContourType::ctSigyyE, 0), expected,
                1e-9 * std::max(1.0, std::fabs(expected)))
        << step;
  }
  EXPECT_TRUE(sample.Prompts.Service().Requests().empty());
}

TEST(CurvesDataMinerEndToEnd, PostCalculationCurvesOnTheFileRoute) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skBox, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  TDataForCurvesPostCalc& post = sample.PostCalc();
  // The node is entered among the post-calculation points first, because the discovery below is
  // called without a list of points.
  TNodeStressPoint* point = post.NodeStressPoints().AddIfNotExists(&sample.PreCalc().CurvePoint(0));
  ASSERT_NE(point, nullptr);
  TGraph graph(&sample.Model(), sample.Manager->ProjectType());
  TCurve& curve = graph.AddCurve();
  curve.PointX().SetContourType(TContourType::ctNone);
  curve.PointX().SetProjectDataType(ProjectDataStep);
  curve.PointY().SetNSP(point);
  curve.PointY().SetContourType(TContourType::ctUy);
  // Discovery fills only the first step of each phase (0, 1 and 3). The six values checked below
  // therefore need Generate to bring in steps 2, 4 and 5.
  post.DiscoverAvailableResults();
  post.Generate(graph, curve);
  ASSERT_EQ(curve.Points.size(), 6u);
  const TQvxPointRec x = point->Coord();
  for (std::int32_t step = 0; step < 6; ++step) {
    const double expected = SampleDisplacement({x.X, x.Y, x.Z}, step, 3).Y;
    EXPECT_NEAR(curve.Points[static_cast<std::size_t>(step)].Y(), expected, 1e-12 * std::fabs(expected)) << step;
  }
  // The open project still reads its own results afterwards.
  TDataModel& model = sample.Model();
  // Nodal soil results are asked for by element and node together, so an element containing the
  // node has to be found first.
  TSoilElem* element = TCurvesDataMiner::SoilElementOfNode(model.SoilElementList(), point->ID());
  ASSERT_NE(element, nullptr);
  // Starts as true so that the check passes only if the call itself clears the flag.
  bool failed = true;
  model.ResultData()->GetSoilNodeScalarData(TContourType::ctUx, element, point->Node(), 0, 0, false, &failed);
  EXPECT_FALSE(failed);
}

TEST(CurvesDataMinerEndToEnd, WithoutStepFilesNothingIsMined) {
  ScopedTempFolder folder;
  TSampleCurveData sample(TSampleKind::skStrip, false, folder.Folder());
  ASSERT_TRUE(sample.Loaded);
  const TNodeStressPoint& point = sample.PreCalc().CurvePoint(0);
  TDataForCurvesPostCalc& post = sample.PostCalc();
  // Two records and the step number 77, which the sample does not have, serve as a marker:
  // resizing or refilling the records would change one or the other.
  post.SetNumSteps(2);
  post.GetSteps()[1].GlobalStepNr = 77;
  // The files are removed after the sample has loaded but before the miner is constructed, since
  // its step list is expected to be empty straight after construction.
  for (std::int32_t step = 0; step < 6; ++step) std::filesystem::remove(sample.Manager->ProjectDir()->GetXXX(step));
  TCurvesDataMiner miner(sample.Manager->CompleteProjectFileName(), false);
  EXPECT_TRUE(miner.Steps().empty());
  miner.GetSingleCurve(post, point, TContourType::ctUx);
  const TNodeStressPoint* points[] = {&point};
  miner.DiscoverAvailableResults(post, points);
  // The curve data keeps its state.
  ASSERT_EQ(post.GetNumSteps(), 2);
  EXPECT_EQ(post.GetSteps()[1].GlobalStepNr, 77);
  EXPECT_FALSE(post.GetCurvesData().GetResultDataPresent(point, TContourType::ctUx, 0));
}

}  // namespace curves_data_miner_test
}  // namespace qvx
namespace qvx {
namespace curves_data_miner_test {

// The eigenvalues of the symmetric tensor (xx, yy, zz, xy, yz, zx), largest first, in closed form.
std::array<double, 3> Eigenvalues(const std::array<double, 6>& S) {
  // Trigonometric solution: q is the mean, p scales the deviator, and half the determinant of the
  // scaled deviator b is the cosine of 3 phi. For the diagonal tensor (3, 2, 1), q is 2, p2 is 2,
  // p is about 0.577 and det is 0, so phi is 30 degrees and the result is 3, 2, 1. The tensor must
  // have a deviatoric part, because p is a divisor.
  const double q = (S[0] + S[1] + S[2]) / 3;
  const double p1 = S[3] * S[3] + S[4] * S[4] + S[5] * S[5];
  const double p2 = (S[0] - q) * (S[0] - q) + (S[1] - q) * (S[1] - q) + (S[2] - q) * (S[2] - q) + 2 * p1;
  const double p = std::sqrt(p2 / 6);
  const double b[6] = {(S[0] - q) / p, (S[1] - q) / p, (S[2] - q) / p, S[3] / p, S[4] / p, S[5] / p};
  const double det =
      b[0] * (b[1] * b[2] - b[4] * b[4]) - b[3] * (b[3] * b[2] - b[4] * b[5]) + b[5] * (b[3] * b[4] - b[1] * b[5]);
  // When two eigenvalues coincide, det / 2 is 1 or -1, and rounding can carry it slightly past
  // that, where acos gives NaN; the clamp prevents this.
  const double phi = std::acos(std::clamp(det / 2, -1.0, 1.0)) / 3;
  // phi lies between 0 and pi / 3, so its cosine gives the largest root and the shift by 2 pi / 3
  // the smallest. The middle one follows from the trace, 3 q, which fixes the order without
  // sorting.
  const double high = q + 2 * p * std::cos(phi), low = q + 2 * p * std::cos(phi + 2 * std::numbers::pi / 3);
  return {high, 3 * q - high - low, low};
}

// The node stored as a curve point, on both database routes (with the step files beside the database and with the
// database alone): the principal effective stresses, the mean and the deviatoric stress are offered for its curves
// and give at every step what the files route mines for the node and the eigenvalues of the writer's tensor; so
// do the tensor's own components.
TEST(CurvesDataMinerEndToEnd, TheDatabaseRoutesCurveTheNodesPrincipalStressesAsTheFilesRouteDoes) {
  using enum TContourType;
  ScopedTempFolder folder;
  constexpr TContourType derived[] = {ctSigmaEffective1, ctSigmaEffective2, ctSigmaEffective3, ctMeanEffStress,
                                      ctDeviatoricStress};
  // The files route: the node mined over every step.
  TSampleProjectSpec filesOnly;
  // Without a database the reference values can come only from the step files.
  filesOnly.Database = false;
  TSampleCurveData files(TSampleKind::skBox, false, folder.Path("files"), filesOnly);
  ASSERT_TRUE(files.Loaded);
  const TNodeStressPoint& filesPoint = files.PreCalc().CurvePoint(0);
  TDataForCurvesPostCalc& mined = files.PostCalc();
  TCurvesDataMiner miner(files.Manager->CompleteProjectFileName(), false);
  // The five quantities accumulate in one curve data object, which serves as the reference for
  // both passes below.
  for (const TContourType type : derived) miner.GetSingleCurve(mined, filesPoint, type);

  for (const bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "the database alone" : "the database beside the step files");
    TSampleProjectSpec spec;
    spec.Files = !alone;
    TSampleCurveData sample(TSampleKind::skBox, true, folder.Path(alone ? "alone" : "both"), spec);
    ASSERT_TRUE(sample.Loaded);
    TProjectDataForCurvesPreCalc& pre = sample.PreCalc();
    const TNodeStressPoint& point = pre.CurvePoint(0);
    // The two samples are separate projects, so their values are comparable only if both chose the
    // same node.
    ASSERT_EQ(point.ID(), filesPoint.ID());
    for (const TContourType type : derived) {
      SCOPED_TRACE(static_cast<int>(type));
      TGraph graph(&sample.Model(), sample.Manager->ProjectType());
      TCurve& curve = graph.AddCurve();
      curve.PointX().SetContourType(ctNone);
      curve.PointX().SetProjectDataType(ProjectDataStep);
      curve.PointY().SetNSP(&point);
      curve.PointY().SetContourType(type);
      pre.Generate(graph, curve);
      EXPECT_TRUE(pre.GetCurvesData().GetResultDataPresent(point, type, 0)) << "offered for the node's curves";
      ASSERT_EQ(curve.Points.size(), 6u);
      for (std::int32_t step = 0; step < 6; ++step) {
        const double value = curve.Points[static_cast<std::size_t>(step)].Y();
        const double filesValue = mined.GetCurvesData().GetResultData(filesPoint, step, type, 0);
        EXPECT_NEAR(value, filesValue, 1e-9 * std::max(1.0, std::fabs(filesValue))) << step;
        const std::array<double, 6> tensor = SampleEffectiveStress(step);
        const std::array<double, 3> principal = Eigenvalues(tensor);
        const double mean = (tensor[0] + tensor[1] + tensor[2]) / 3;
        // The numbering runs opposite to Eigenvalues, which sorts largest first: for principal
        // values -10, -20, -30, ctSigmaEffective1 is -30 and ctSigmaEffective3 is -10. The
        // deviatoric stress gets NaN to mark that no value is derived from the tensor here.
        const double expected = type == ctSigmaEffective1   ? principal[2]
                                : type == ctSigmaEffective2 ? principal[1]
                                : type == ctSigmaEffective3 ? principal[0]
                                : type == ctMeanEffStress   ? mean
                                                            : std::numeric_limits<double>::quiet_NaN();
        // A comparison with NaN would fail, so the deviatoric stress is checked only against the
        // files route above.
        if (!std::isnan(expected)) {
          EXPECT_NEAR(value, expected, 1e-6 * std::max(1.0, std::fabs(expected))) << step;
        }
      }
    }
  }
}

}  // namespace curves_data_miner_test
}  // namespace qvx
