// The runs of face lines: when a camera sees a run's faces so nearly edge on
// that their lines crowd together, and how the grouper gathers the lines of
// outer faces by the way the faces face.
#include "visualization/core/FaceLineRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "visualization/core/PlotRecLines.h"

namespace qvx {
namespace face_line_runs_test {

using face_line_runs::LinesCrowd;
using face_line_runs::TCameraView;

// Identity matrices: x and y from -1 to 1 across a window of 1000 x 1000 pixels, 500 pixels a unit.
TCameraView Orthographic() {
  TCameraView view;
  for (int i = 0; i < 4; ++i) view.ModelView[5 * i] = view.Projection[5 * i] = 1;
  view.Viewport[2] = view.Viewport[3] = 1000;
  return view;
}

// A run at the origin whose faces turn ADegrees away from the eye (about the y axis).
TFaceLineRun RunAt(double ADegrees, double ASpacing) {
  const double turn = ADegrees * std::numbers::pi / 180;
  TFaceLineRun run;
  run.Count = 1;
  run.Normal = {std::sin(turn), 0, std::cos(turn)};
  run.Spacing = ASpacing;
  return run;
}

TEST(FaceLineRuns, LinesCrowdOnlyOnFacesTurnedFarFromTheEyeWhereTheyLieAFewPixelsApart) {
  struct Case {
    const char* What;
    double Degrees;
    double Spacing;  // 0.002 is one pixel face-on
    bool Crowd;
  };
  for (const Case& c : {Case{"face-on, lines 50 pixels apart", 0, 0.1, false},
                        Case{"face-on, lines a pixel apart: a fine mesh keeps its lines", 0, 0.002, false},
                        Case{"edge on", 90, 0.1, true},
                        Case{"turned 80 degrees, lines 10 pixels apart face-on (1.7 seen)", 80, 0.02, true},
                        Case{"turned 80 degrees, lines 50 pixels apart face-on (8.7 seen)", 80, 0.1, false},
                        Case{"turned 70 degrees, lines 2.5 pixels apart face-on", 70, 0.005, true},
                        Case{"turned 50 degrees, lines 2 pixels apart face-on", 50, 0.004, false},
                        Case{"turned away, edge on from behind", 95, 0.02, true}}) {
    EXPECT_EQ(LinesCrowd(RunAt(c.Degrees, c.Spacing), Orthographic()), c.Crowd) << c.What;
  }
  // Without a direction or a spacing, a run is always drawn.
  TFaceLineRun noNormal = RunAt(90, 0.1);
  noNormal.Normal = {};
  EXPECT_FALSE(LinesCrowd(noNormal, Orthographic()));
  EXPECT_FALSE(LinesCrowd(RunAt(90, 0), Orthographic()));
}

TEST(FaceLineRuns, UnderAPerspectiveEveryCornerOfTheRunMustCrowdAndPointsBehindTheEyeNever) {
  // gluPerspective(90 degrees, 1, 1, 100): the eye at the origin looking down -z.
  TCameraView view = Orthographic();
  for (double& value : view.Projection) value = 0;
  view.Projection[0] = view.Projection[5] = 1;
  view.Projection[10] = -101.0 / 99;
  view.Projection[11] = -1;
  view.Projection[14] = -200.0 / 99;
  // The plane y = -1 under the eye, a strip far ahead: seen at a grazing angle there.
  TFaceLineRun floor;
  floor.Count = 1;
  floor.Normal = {0, 1, 0};
  floor.Spacing = 0.05;
  floor.Low = {-1, -1, -60};
  floor.High = {1, -1, -50};
  EXPECT_TRUE(LinesCrowd(floor, view));
  // Reaching close to the eye, where the same plane is seen steeply: drawn.
  floor.High.Z = -1.5;
  EXPECT_FALSE(LinesCrowd(floor, view));
  // Behind the eye.
  floor.Low.Z = 5;
  floor.High.Z = 10;
  EXPECT_FALSE(LinesCrowd(floor, view));
}

// A square outline of side ASize in the plane through ACorner spanned by AU and AV (counter-clockwise about AU x AV).
std::vector<TQvxPointRec> Square(const TQvxPointRec& ACorner, const TQvxPointRec& AU, const TQvxPointRec& AV,
                                 double ASize = 1) {
  return {ACorner, ACorner + ASize * AU, ACorner + ASize * (AU + AV), ACorner + ASize * AV};
}

void AddOutline(TPlotRecLinePieces& ALines, const std::vector<TQvxPointRec>& AOutline) {
  for (std::size_t i = 0; i + 1 < AOutline.size(); ++i) ALines.AddLine(AOutline[i], AOutline[i + 1], 0x808080, nullptr);
}

TEST(FaceLineRuns, TheGrouperFilesOneRunPerDirectionInTheOrderTheFacesCame) {
  const TQvxPointRec x = TQvxPointRec::UnitX(), y = TQvxPointRec::UnitY(), z = TQvxPointRec::UnitZ();
  TPlotRecLinePieces target;
  target.AddLine({9, 9, 9}, {9, 9, 10}, 0x0000FF, nullptr);  // before the runs: always drawn
  TFaceLineGrouper grouper(target);
  const std::vector<std::vector<TQvxPointRec>> outlines = {
      Square({0, 0, 1}, x, y),            // top: +z
      Square({0, 0, 0}, y, x),            // bottom: -z
      Square({1, 0, 0}, y, z),            // +x
      Square({3, 5, 2}, x, y, 3),         // another top, larger and elsewhere: +z again
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},  // no area: no direction
      Square({0, 0, 1.5}, x, y, 2),       // a third top
  };
  for (const std::vector<TQvxPointRec>& outline : outlines) AddOutline(grouper.Side(outline), outline);
  grouper.Finish();
  const std::vector<TFaceLineRun>& runs = target.FaceLineRuns();
  ASSERT_EQ(runs.size(), 4u);
  struct Expected {
    std::int32_t First, Count;
    TQvxPointRec Normal;
  };
  const Expected expected[] = {{1, 9, z}, {10, 3, -1 * z}, {13, 3, x}, {16, 2, {}}};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].First, expected[i].First);
    EXPECT_EQ(runs[i].Count, expected[i].Count);
    EXPECT_NEAR(TQvxPointRec::Distance(runs[i].Normal, expected[i].Normal), 0, 1e-12);
  }
  EXPECT_EQ(target.Count(), 18);
  // The three tops: their box, and the middle of their spacings (sqrt 2 times the side of a square).
  EXPECT_NEAR(TQvxPointRec::Distance(runs[0].Low, {0, 0, 1}), 0, 1e-12);
  EXPECT_NEAR(TQvxPointRec::Distance(runs[0].High, {6, 8, 2}), 0, 1e-12);
  EXPECT_NEAR(runs[0].Spacing, 2 * std::sqrt(2.0), 1e-12);
  EXPECT_EQ(runs[3].Spacing, 0);
  // The pieces went over as they were drawn: the first top's outline first.
  EXPECT_EQ(target.GetVectorValueAt(6), 0);
  EXPECT_EQ(target.GetVectorValueAt(6 + 2), 1);
  EXPECT_EQ(target.GetVectorValueAt(6 + 3), 1);
  // Finished, the grouper starts afresh.
  AddOutline(grouper.Side(outlines[2]), outlines[2]);
  grouper.Finish();
  ASSERT_EQ(target.FaceLineRuns().size(), 5u);
  EXPECT_EQ(target.FaceLineRuns()[4].First, 18);
}

}  // namespace face_line_runs_test
}  // namespace qvx
