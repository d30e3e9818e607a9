// The cross-section pictures of the sample box of 6 x 6 x 3 cells: a
// horizontal cut at mid-height and the line from corner to corner, each read
// back as a PNG and checked as an engineer looks at it: the legend strip holds
// the view's interval colours in order, the cut is drawn inside its projected
// outline, the plot around the box is background, the title block holds text;
// and the sections refused before anything is drawn.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "apps/headless/HeadlessCrossSectionPicture.h"
#include "apps/headless/HeadlessProject.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {
namespace cross_section_picture_test {

using namespace qvx::test;
using R = TQvxPointRec;

constexpr canonical::TBoxSize kBox{6, 6, 3};

TColor ColorOf(const QColor& AColor) {
  return static_cast<TColor>(AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16));
}
bool Saturated(const QColor& AColor) { return AColor.hsvSaturation() > 120 && AColor.value() > 60; }

struct TPixel {
  double X = 0, Y = 0;
};

struct TSectionPicture {
  QImage Image;
  TPlotPageLayout Layout;
  TContourIntervalArray Intervals;
  bool LegendUp = true;
  QColor Background;
  std::vector<TPixel> BoxCorners;
  std::vector<TPixel> CutOutline;  // the plane's corners, or the line's two ends
  TTitleLines Title;
  std::optional<TRulerRanges> Rulers;
};

// The box written and opened once for all pictures.
struct TOpenedSampleBox {
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  ScopedRegistry Registry;
  ScopedReportCatalogue Catalogue;
  ScopedTempFolder Folder;
  THeadlessOpenResult Opened;
  TOpenedSampleBox() {
    TSampleProjectSpec spec;
    spec.Box = kBox;
    Opened = OpenProjectHeadless(WriteSampleProject(Folder.Folder(), "box", spec), TProjectRoute::prFiles);
  }
};
// Opened for the tests of the suite and closed after them, before the units end.
TOpenedSampleBox*& SampleBoxSlot() {
  static TOpenedSampleBox* box = nullptr;
  return box;
}
TOpenedSampleBox& SampleBox() { return *SampleBoxSlot(); }

class CrossSectionPicture : public ::testing::Test {
protected:
  static void SetUpTestSuite() { SampleBoxSlot() = new TOpenedSampleBox; }
  static void TearDownTestSuite() {
    delete SampleBoxSlot();
    SampleBoxSlot() = nullptr;
  }
};

TSectionPicture MakePicture(const std::string& AText, const std::vector<R>& ACut) {
  TOpenedSampleBox& box = SampleBox();
  if (!box.Opened.Loaded) throw std::runtime_error(box.Opened.Problems);
  THeadlessCrossSectionPicture picture(*box.Opened.Manager, ParseCrossSectionText(AText));
  const std::string file = box.Folder.Path("section.png");
  picture.WriteToFile(file);
  TSectionPicture result;
  result.Image.load(QString::fromStdString(file), "PNG");
  std::filesystem::remove(file);
  result.Layout = picture.Layout();
  const TLegendData& legend = picture.View().DisplayManager()->LegendData();
  result.Intervals = legend.ContourIntervalArray();
  result.LegendUp = legend.Up();
  const TColor background = picture.View().ProjectManager()->GetColorManager().GetColor(clPrintBackground);
  result.Background = QColor(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF);
  const TPlotWorld& world = *picture.View().PlotWorld();
  const auto onPage = [&](const R& APoint) {
    const R p = world.ProjectOnClientRect(APoint);
    return TPixel{result.Layout.Image.Left + p.X, result.Layout.Image.Top + p.Y};
  };
  for (int corner = 0; corner < 8; ++corner)
    result.BoxCorners.push_back(onPage(
        {(corner & 1) ? 1.0 * kBox.NX : 0.0, (corner & 2) ? 1.0 * kBox.NY : 0.0, (corner & 4) ? 1.0 * kBox.NZ : 0.0}));
  for (const R& p : ACut) result.CutOutline.push_back(onPage(p));
  result.Title = picture.View().DetermineTitleText();
  result.Rulers =
      picture.View().RulerRanges(world, static_cast<double>(result.Layout.ImageWidth()) / result.Layout.ImageHeight());
  return result;
}

TSectionPicture Horizontal() {
  return MakePicture("cstHorizontal 1.5", {{0, 0, 1.5}, {6, 0, 1.5}, {6, 6, 1.5}, {0, 6, 1.5}});
}
TSectionPicture Line() { return MakePicture("cst3DLine 0 0 0 6 6 3", {{0, 0, 0}, {6, 6, 3}}); }
TSectionPicture Vertical() {
  return MakePicture("cstVertical 0 3 0 6 3 0", {{0, 3, 0}, {6, 3, 0}, {6, 3, 3}, {0, 3, 3}});
}

// The places of the rulers' major ticks on the page: the columns of the top
// ruler (ATop) or the rows of the left ruler where a tick longer than the half
// ticks reaches from the base line.
std::vector<int> MajorTicks(const TSectionPicture& APicture, bool ATop) {
  const TPlotPageLayout& layout = APicture.Layout;
  std::vector<int> ticks;
  const auto dark = [&](int AX, int AY) { return APicture.Image.pixelColor(AX, AY).value() < 128; };
  if (ATop) {
    const int top = layout.Image.Top - layout.TopRulerHeight, bottom = layout.Image.Top, h = bottom - top;
    const int y = static_cast<int>(std::lround((top + 4.0 * bottom) / 5)) - (h / 4 + h / 5) / 2;
    for (int x = layout.Image.Left; x < layout.Image.Right; ++x)
      if (dark(x, y) && (ticks.empty() || ticks.back() < x - 1)) ticks.push_back(x);
  } else {
    const int left = layout.Image.Left - layout.LeftRulerWidth, right = layout.Image.Left, w = right - left;
    const int x = static_cast<int>(std::lround((left + 4.0 * right) / 5)) - (w / 3 + w / 5) / 2;
    for (int y = layout.Image.Top; y < layout.Image.Bottom; ++y)
      if (dark(x, y) && (ticks.empty() || ticks.back() < y - 1)) ticks.push_back(y);
  }
  return ticks;
}

bool NearATick(const std::vector<int>& ATicks, double APixel) {
  return std::any_of(ATicks.begin(), ATicks.end(), [&](int ATick) { return std::fabs(ATick - APixel) <= 2.5; });
}

double HorizontalRulerAt(const TSectionPicture& APicture, double AX);
double VerticalRulerAt(const TSectionPicture& APicture, double AY);

// The rulers give 0 at the cut's corner AOrigin, AAlongValue at the corner
// AAlong to its right and AUpValue at the corner AUp above it, each of the
// three on major ticks of both rulers.
void ExpectRulersMeasure(const TSectionPicture& APicture, const TPixel& AOrigin, const TPixel& AAlong,
                         double AAlongValue, const TPixel& AUp, double AUpValue) {
  EXPECT_NEAR(HorizontalRulerAt(APicture, AOrigin.X), 0.0, 0.02);
  EXPECT_NEAR(HorizontalRulerAt(APicture, AAlong.X), AAlongValue, 0.02);
  EXPECT_NEAR(VerticalRulerAt(APicture, AOrigin.Y), 0.0, 0.02);
  EXPECT_NEAR(VerticalRulerAt(APicture, AUp.Y), AUpValue, 0.02);
  const std::vector<int> columns = MajorTicks(APicture, true), rows = MajorTicks(APicture, false);
  EXPECT_TRUE(NearATick(columns, AOrigin.X) && NearATick(columns, AAlong.X)) << "the horizontal ruler's ends on ticks";
  EXPECT_TRUE(NearATick(rows, AOrigin.Y) && NearATick(rows, AUp.Y)) << "the vertical ruler's ends on ticks";
}

// The length a ruler gives at a place of the page.
double HorizontalRulerAt(const TSectionPicture& APicture, double AX) {
  const TRulerRanges& r = *APicture.Rulers;
  return r.HorizontalMin +
         (AX - APicture.Layout.Image.Left) / APicture.Layout.ImageWidth() * (r.HorizontalMax - r.HorizontalMin);
}
double VerticalRulerAt(const TSectionPicture& APicture, double AY) {
  const TRulerRanges& r = *APicture.Rulers;
  return r.VerticalMax -
         (AY - APicture.Layout.Image.Top) / APicture.Layout.ImageHeight() * (r.VerticalMax - r.VerticalMin);
}

// Inside the convex polygon of the points (either turning), at least AMargin pixels from its edges.
bool InsideConvex(std::vector<TPixel> APoints, double AX, double AY, double AMargin) {
  // The hull by Andrew's monotone chain.
  std::sort(APoints.begin(), APoints.end(),
            [](const TPixel& A, const TPixel& B) { return A.X < B.X || (A.X == B.X && A.Y < B.Y); });
  const auto cross = [](const TPixel& O, const TPixel& A, const TPixel& B) {
    return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X);
  };
  std::vector<TPixel> hull(2 * APoints.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < APoints.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], APoints[i]) <= 0) --k;
    hull[k++] = APoints[i];
  }
  for (std::size_t i = APoints.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], APoints[i - 1]) <= 0) --k;
    hull[k++] = APoints[i - 1];
  }
  hull.resize(k - 1);
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const TPixel &a = hull[i], &b = hull[(i + 1) % hull.size()];
    const double distance = ((b.X - a.X) * (AY - a.Y) - (b.Y - a.Y) * (AX - a.X)) / std::hypot(b.X - a.X, b.Y - a.Y);
    if (distance < AMargin) return false;
  }
  return true;
}

double DistanceToSegment(const TPixel& A, const TPixel& B, double AX, double AY) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double t = std::clamp(((AX - A.X) * dx + (AY - A.Y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(A.X + t * dx - AX, A.Y + t * dy - AY);
}

void ExpectLegendStripInOrder(const TSectionPicture& APicture) {
  const QImage& image = APicture.Image;
  ASSERT_GT(APicture.Layout.LegendWidth, 0);
  ASSERT_GE(APicture.Intervals.size(), 5u);
  const int from = APicture.Layout.Image.Right, to = from + APicture.Layout.LegendWidth;
  int column = -1, most = 0;
  for (int x = from; x < to; ++x) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) count += Saturated(image.pixelColor(x, y)) ? 1 : 0;
    if (count > most) most = count, column = x;
  }
  ASSERT_GE(column, 0);
  std::vector<TColor> strip;
  for (int y = 0; y < image.height(); ++y) {
    const QColor c = image.pixelColor(column, y);
    if (Saturated(c) && (strip.empty() || strip.back() != ColorOf(c))) strip.push_back(ColorOf(c));
  }
  std::vector<TColor> expected;
  for (const TContourInterval& interval : APicture.Intervals) expected.push_back(interval.Color);
  if (APicture.LegendUp) std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(strip, expected);
}

// Around the box the plot is background, but for the axis triad in its lower right corner; the title has text.
// AExcept: pixels the cut may reach beyond the box.
void ExpectBackgroundAroundTheBoxAndATitle(const TSectionPicture& APicture,
                                           const std::function<bool(int, int)>& AExcept = {}) {
  constexpr int kTriadCorner = 250;
  const QImage& image = APicture.Image;
  int outside = 0, notBackground = 0;
  for (int y = APicture.Layout.Image.Top; y < APicture.Layout.Image.Bottom; ++y)
    for (int x = APicture.Layout.Image.Left; x < APicture.Layout.Image.Right; ++x) {
      if (InsideConvex(APicture.BoxCorners, x, y, -6) || (AExcept && AExcept(x, y))) continue;
      ++outside;
      const bool triad =
          x >= APicture.Layout.Image.Right - kTriadCorner && y >= APicture.Layout.Image.Bottom - kTriadCorner;
      if (!triad && image.pixelColor(x, y) != APicture.Background) ++notBackground;
    }
  EXPECT_GT(outside, 100000);
  EXPECT_EQ(notBackground, 0);
  int text = 0;
  for (int y = APicture.Layout.Image.Bottom + 8; y < APicture.Layout.Image.Bottom + APicture.Layout.TitleHeight - 8;
       ++y)
    for (int x = APicture.Layout.Image.Left + 8; x < APicture.Layout.Image.Right - 8; ++x)
      if (image.pixelColor(x, y).value() < 100) ++text;
  EXPECT_GT(text, 1000);
}

TEST_F(CrossSectionPicture, AHorizontalCutIsShadedInsideItsOutlineInTheLegendsColours) {
  const TSectionPicture picture = Horizontal();
  ASSERT_EQ(picture.Image.width(), 1800);
  ASSERT_EQ(picture.Image.height(), 1250);
  ExpectLegendStripInOrder(picture);
  // Well inside the cut's projected outline every pixel is the cut, in a legend colour.
  std::vector<TColor> legend;
  for (const TContourInterval& interval : picture.Intervals) legend.push_back(interval.Color);
  int inside = 0, background = 0, saturated = 0;
  for (int y = picture.Layout.Image.Top; y < picture.Layout.Image.Bottom; y += 2)
    for (int x = picture.Layout.Image.Left; x < picture.Layout.Image.Right; x += 2)
      if (InsideConvex(picture.CutOutline, x, y, 8)) {
        ++inside;
        const QColor c = picture.Image.pixelColor(x, y);
        if (c == picture.Background) ++background;
        if (Saturated(c)) ++saturated;
      }
  EXPECT_GT(inside, 20000);
  EXPECT_EQ(background, 0);
  EXPECT_GT(saturated, inside * 9 / 10);
  ExpectBackgroundAroundTheBoxAndATitle(picture);
}

TEST_F(CrossSectionPicture, ALineCutIsABandedDiagramAlongTheLine) {
  const TSectionPicture picture = Line();
  ExpectLegendStripInOrder(picture);
  // Coloured pixels lie along the projected line, and nowhere far from it inside the plot.
  const TPixel &a = picture.CutOutline[0], &b = picture.CutOutline[1];
  int near = 0, far = 0;
  for (int y = picture.Layout.Image.Top; y < picture.Layout.Image.Bottom; ++y)
    for (int x = picture.Layout.Image.Left; x < picture.Layout.Image.Right - 250; ++x) {
      const QColor c = picture.Image.pixelColor(x, y);
      if (!Saturated(c) || c.hsvHue() > 180) continue;  // the diagram's warm colours, not the blue frame
      if (DistanceToSegment(a, b, x, y) < 40) ++near;
      else ++far;
    }
  EXPECT_GT(near, 2000);
  EXPECT_EQ(far, 0);
  // The diagram stands out of the box beside the line's ends.
  ExpectBackgroundAroundTheBoxAndATitle(picture, [&](int x, int y) { return DistanceToSegment(a, b, x, y) < 40; });
  // Seen across the vertical plane through the line: its distance in plan from the first point, and z.
  ASSERT_TRUE(picture.Rulers.has_value());
  EXPECT_NEAR(HorizontalRulerAt(picture, a.X), 0.0, 0.02);
  EXPECT_NEAR(HorizontalRulerAt(picture, b.X), 6 * std::sqrt(2.0), 0.02);
  EXPECT_NEAR(VerticalRulerAt(picture, a.Y), 0.0, 0.02);
  EXPECT_NEAR(VerticalRulerAt(picture, b.Y), 3.0, 0.02);
  EXPECT_NE(picture.Title[0].find(", line cross section A-A* from (0.000, 0.000, 0.000) to (6.000, 6.000, 3.000) m"),
            std::string::npos)
      << picture.Title[0];
}

// A plane cut is seen face-on and measured in metres along its own axes: the
// horizontal cut's rulers give x and y (0 and 6 at the cut's edges, on major
// ticks), the title names its height, and no colour lies beside the cut.
TEST_F(CrossSectionPicture, AHorizontalCutIsSeenFromAboveWithRulersInMetresAndItsHeightInTheTitle) {
  const TSectionPicture picture = Horizontal();
  ASSERT_TRUE(picture.Rulers.has_value());
  // The cut's corners (0, 0), (6, 0), (6, 6), (0, 6): x to the right, y upwards.
  const TPixel &origin = picture.CutOutline[0], &alongX = picture.CutOutline[1], &alongY = picture.CutOutline[3];
  ExpectRulersMeasure(picture, origin, alongX, 6.0, alongY, 6.0);
  EXPECT_NEAR(origin.Y, alongX.Y, 1.0) << "x runs along the picture";
  EXPECT_NEAR(origin.X, alongY.X, 1.0) << "y runs up the picture";
  EXPECT_GE(MajorTicks(picture, true).size(), 5u);
  EXPECT_NE(picture.Title[0].find(", horizontal cross section A-A* at z = 1.500 m"), std::string::npos)
      << picture.Title[0];
  // The cut alone carries the legend's warm colours: nothing beside it, in the box or around it.
  int beside = 0;
  for (int y = picture.Layout.Image.Top; y < picture.Layout.Image.Bottom; ++y)
    for (int x = picture.Layout.Image.Left; x < picture.Layout.Image.Right - 250; ++x) {
      const QColor c = picture.Image.pixelColor(x, y);
      if (Saturated(c) && c.hsvHue() < 180 && !InsideConvex(picture.CutOutline, x, y, -3)) ++beside;
    }
  EXPECT_EQ(beside, 0);
}

// The vertical cut across the box at y = 3: the distance from its first point
// along it (0 to 6) and z (0 to 3), the title naming its plane.
TEST_F(CrossSectionPicture, AVerticalCutIsSeenFaceOnWithRulersAlongItAndItsPlaneInTheTitle) {
  const TSectionPicture picture = Vertical();
  ASSERT_TRUE(picture.Rulers.has_value());
  const TPixel &foot = picture.CutOutline[0], &end = picture.CutOutline[1], &head = picture.CutOutline[3];
  ExpectRulersMeasure(picture, foot, end, 6.0, head, 3.0);
  EXPECT_NE(picture.Title[0].find(", vertical cross section A-A* from (0.000, 3.000) to (6.000, 3.000) m"),
            std::string::npos)
      << picture.Title[0];
  ExpectLegendStripInOrder(picture);
}

// A cut turned away from the camera has no lengths along the picture's edges: no rulers.
TEST_F(CrossSectionPicture, ACutSeenAtAnAngleHasNoRulers) {
  TOpenedSampleBox& box = SampleBox();
  ASSERT_TRUE(box.Opened.Loaded);
  THeadlessCrossSectionPicture picture(*box.Opened.Manager, ParseCrossSectionText("cstHorizontal 1.5"));
  TPlotWorld& world = *picture.View().PlotWorld();
  world.SetViewPoint(TPlotWorld::kDefaultViewAngle1, TPlotWorld::kDefaultViewAngle2);
  EXPECT_FALSE(picture.View().RulerRanges(world, 1.5).has_value());
}

TEST_F(CrossSectionPicture, ACutOutsideTheModelOrABadTextIsRefused) {
  TOpenedSampleBox& box = SampleBox();
  ASSERT_TRUE(box.Opened.Loaded);
  EXPECT_EQ(
      MessageOf([&] { THeadlessCrossSectionPicture(*box.Opened.Manager, ParseCrossSectionText("cstHorizontal 10")); }),
      "Cross section does not intersect any soil elements.");
  const struct {
    const char* Text;
    const char* Said;
  } cases[] = {{"", "name its kind"},
               {"cstSideways 1", "cstSideways is no kind of section"},
               {"cstNone", "cstNone is no kind of section"},
               {"cst3DLine 0 0 0 6 6", "cst3DLine takes 6 numbers, not 5"},
               {"cstHorizontal 1.5 2", "cstHorizontal takes 1 numbers, not 2"},
               {"cstHorizontal one", "one is not a finite number"},
               {"cstHorizontal 1,5", "1,5 is not a finite number"},
               {"cstVertical 0 0 0 1 1 inf", "inf is not a finite number"}};
  for (const auto& c : cases) {
    const std::string said = MessageOf([&] { ParseCrossSectionText(c.Text); });
    EXPECT_NE(said.find(std::string("\"") + c.Text + "\""), std::string::npos) << said;
    EXPECT_NE(said.find(c.Said), std::string::npos) << said;
  }
  const TCrossSectionPoints line = ParseCrossSectionText("CST3DLINE 0 0 0 6 6 3");
  EXPECT_EQ(line.CSType, TCrossSectionType::cst3DLine);
  EXPECT_EQ(line.P2.Z, 3.0);
  EXPECT_FALSE(line.IsInfinite);
  // Tabs separate words as blanks do (the kind was once read from the whole text).
  const TCrossSectionPoints tabbed = ParseCrossSectionText("cstVertical\t0 0 0\t6 6 3");
  EXPECT_EQ(tabbed.CSType, TCrossSectionType::cstVertical);
  EXPECT_EQ(tabbed.P2.X, 6.0);
  EXPECT_TRUE(tabbed.IsInfinite);
}

TEST_F(CrossSectionPicture, TheCurveFactoryCutsEachStepAndReturnsToTheStepShown) {
  TOpenedSampleBox& box = SampleBox();
  ASSERT_TRUE(box.Opened.Loaded);
  TVistarProjectManager& manager = *box.Opened.Manager;
  const std::int32_t shown = manager.StepNr();
  TVistarVisualizationProject project(manager);
  const auto view = TVisualizationDataCrossSection::Create(
      &project, nullptr, 0, TCrossSectionPoints::Create3DLineCSPoints({0, 0, 0.5}, {6, 6, 2.5}, false));
  const TCrossSectionCurveDataFactory factory = view->CreateCrossSectionCurveDataFactory();
  const TCrossSectionCurveData data = factory(project, *view->DisplayManager(), {1, 99, 3}, TContourType::ctUtot);
  ASSERT_EQ(data.size(), 3u);
  EXPECT_TRUE(data[1].empty());  // no step 99
  double last[2] = {0, 0};
  for (const std::size_t entry : {std::size_t{0}, std::size_t{2}}) {
    ASSERT_EQ(data[entry].size(), 1u);
    const TCrossSectionCurveSegmentGroup& group = data[entry][0];
    ASSERT_FALSE(group.FSegments.empty());
    double largest = 0;
    for (const TCrossSectionCurveSegment& segment : group.FSegments)
      for (const TCrossSectionCurvePoint& point : segment) {
        ASSERT_TRUE(std::isfinite(point.FValue));
        largest = std::max(largest, point.FValue);
      }
    last[entry / 2] = largest;
  }
  // The displacements grow from phase to phase.
  EXPECT_GT(last[1], last[0]);
  EXPECT_EQ(manager.StepNr(), shown);
}

// The box with its structures: a vertical cut across it meets the plate wall in the middle plane of x (x = 3)
// from the foot to the top. Asked to, the picture draws the wall there as thick lines in its structure colour;
// the soil cut alone draws no structure.
TEST(CrossSectionPictureOfStructures, AVerticalCutAcrossTheWallDrawsItWhereTheCutMeetsIt) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedRegistry registry;
  ScopedReportCatalogue catalogue;
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Box = kBox;
  spec.Structures = true;
  const THeadlessOpenResult opened =
      OpenProjectHeadless(WriteSampleProject(folder.Folder(), "box", spec), TProjectRoute::prFiles);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  const TCrossSectionPoints cut = ParseCrossSectionText("cstVertical 0 1.5 0 6 1.5 0");
  // The pipes of the structures layer that lie in the wall's plane: their lowest and highest z.
  const auto wallPipes = [](THeadlessCrossSectionPicture& APicture, double& ALow, double& AHigh) {
    int count = 0;
    ALow = 1e9, AHigh = -1e9;
    for (TPlotRec* record : APicture.View().PlotData()->GetPlotElementList(TPlotRecLayer::layerStructures)) {
      const auto* pipe = dynamic_cast<const TPlotRecPipe*>(record);
      if (!pipe || std::abs(pipe->StartPoint().X - 3) > 1e-9 || std::abs(pipe->EndPoint().X - 3) > 1e-9) continue;
      ++count;
      EXPECT_NEAR(pipe->StartPoint().Y, 1.5, 1e-9);
      ALow = std::min({ALow, pipe->StartPoint().Z, pipe->EndPoint().Z});
      AHigh = std::max({AHigh, pipe->StartPoint().Z, pipe->EndPoint().Z});
    }
    return count;
  };
  double low = 0, high = 0;
  {
    THeadlessCrossSectionPicture soil(*opened.Manager, cut);
    soil.WriteToFile(folder.Path("soil.png"));
    EXPECT_EQ(wallPipes(soil, low, high), 0);
  }
  THeadlessCrossSectionPicture picture(*opened.Manager, cut, THeadlessCrossSectionPicture::kWidth,
                                       THeadlessCrossSectionPicture::kHeight, true);
  const std::string file = folder.Path("wall.png");
  picture.WriteToFile(file);
  EXPECT_GT(wallPipes(picture, low, high), 0);
  EXPECT_NEAR(low, 0, 1e-9);
  EXPECT_NEAR(high, 3, 1e-9);
  // The two pictures differ only where the structures are drawn: the wall is a thin band of columns in the
  // middle of the cut, each changed over a long run of rows (the geogrid behind it changes a few rows only).
  QImage soil, wall;
  ASSERT_TRUE(soil.load(QString::fromStdString(folder.Path("soil.png")), "PNG"));
  ASSERT_TRUE(wall.load(QString::fromStdString(file), "PNG"));
  ASSERT_EQ(soil.size(), wall.size());
  std::vector<int> wallColumns;
  for (int x = 0; x < wall.width(); ++x) {
    int rows = 0;
    for (int y = 0; y < wall.height(); ++y) rows += soil.pixel(x, y) != wall.pixel(x, y) ? 1 : 0;
    if (rows > wall.height() / 4) wallColumns.push_back(x);
  }
  ASSERT_FALSE(wallColumns.empty()) << "no wall down the picture";
  EXPECT_LT(wallColumns.back() - wallColumns.front(), wall.width() / 50) << "one thin wall";
  const double middle = (wallColumns.front() + wallColumns.back()) / 2.0;
  EXPECT_NEAR(middle / wall.width(), 0.5, 0.15);
}

}  // namespace cross_section_picture_test
}  // namespace qvx
