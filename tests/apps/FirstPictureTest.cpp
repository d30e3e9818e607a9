// The first picture of the sample box (6 × 6 × 3 cells, its linear field at the
// step shown) made in this process as the program makes it: its PNG form, the
// legend strip, the shaded model against the legend and the analytic |u|, the
// background around it and the title; the driver, probed for the picture and
// not for the openings before it; and the failures that leave no file.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apps/headless/HeadlessPicture.h"
#include "apps/headless/HeadlessProject.h"
#include "core/QvxPoint.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/gl/GLProbe.h"
#include "tests/apps/OpenedBox.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedOpenGLSupport.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx {
namespace first_picture_test {

using namespace qvx::test;

// The box and the step the picture shows (the last step of the last phase).
constexpr canonical::TBoxSize kBox{6, 6, 3};
constexpr std::int32_t kStepShown = 5;

// A pixel of the page and a colour as the drawing code writes it (0x00BBGGRR).
struct TPixel {
  int X = 0;
  int Y = 0;
};
TColor ColorOf(const QColor& AColor) {
  return static_cast<TColor>(AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16));
}
QColor QColorOf(TColor AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }
bool Saturated(const QColor& AColor) { return AColor.hsvSaturation() > 120 && AColor.value() > 60; }

// A point of a visible face of the box: where the camera puts it on the page and its |u|.
struct TFaceSample {
  TPixel Page;
  double Utot = 0;
};

// The picture of the box and what the view knew while it made it.
struct TBoxPicture {
  std::string PngBytes;
  QImage Image;
  TPlotPageLayout Layout;
  TContourIntervalArray Intervals;
  bool LegendUp = true;
  TColor Background = 0;
  // The box's eight corners and every node of its visible faces on the page.
  std::vector<TPixel> Corners;
  std::vector<TPixel> FaceNodes;
  std::vector<TFaceSample> Samples;
};

double Length(const canonical::TPoint& AVector) {
  return std::sqrt(AVector.X * AVector.X + AVector.Y * AVector.Y + AVector.Z * AVector.Z);
}

// The box's faces: a corner and the two edges spanning it, ordered so that
// their cross product points out of the box.
struct TFace {
  canonical::TPoint Origin, U, V;
};
std::array<TFace, 6> BoxFaces() {
  const double x = kBox.NX, y = kBox.NY, z = kBox.NZ;
  return {{{{0, 0, 0}, {0, y, 0}, {x, 0, 0}},
           {{0, 0, z}, {x, 0, 0}, {0, y, 0}},
           {{0, 0, 0}, {x, 0, 0}, {0, 0, z}},
           {{0, y, 0}, {0, 0, z}, {x, 0, 0}},
           {{0, 0, 0}, {0, 0, z}, {0, y, 0}},
           {{x, 0, 0}, {0, y, 0}, {0, 0, z}}}};
}

TBoxPicture MakeBoxPicture() {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedRegistry registry;
  ScopedReportCatalogue catalogue;
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Box = kBox;
  const std::string project = WriteSampleProject(folder.Folder(), "box", spec);
  THeadlessOpenResult opened = OpenProjectHeadless(project, TProjectRoute::prFiles);
  if (!opened.Loaded) throw std::runtime_error(opened.Problems);
  if (opened.Manager->DataModel()->StepNr() != kStepShown) throw std::runtime_error("another step is shown");
  THeadlessPicture picture(*opened.Manager);
  const std::string file = folder.Path("box.png");
  picture.WriteToFile(file);

  TBoxPicture result;
  std::ifstream stream(file, std::ios::binary);
  result.PngBytes.assign(std::istreambuf_iterator<char>(stream), {});
  if (const char* keep = std::getenv("QVX_KEEP_TEST_PICTURE")) std::filesystem::copy_file(file, keep);
  result.Image.loadFromData(reinterpret_cast<const uchar*>(result.PngBytes.data()),
                            static_cast<int>(result.PngBytes.size()), "PNG");
  result.Layout = picture.Layout();
  const TLegendData& legend = picture.View().DisplayManager()->LegendData();
  result.Intervals = legend.ContourIntervalArray();
  result.LegendUp = legend.Up();
  result.Background = picture.View().ProjectManager()->GetColorManager().GetColor(clPrintBackground);

  const TPlotWorld& world = *picture.View().PlotWorld();
  const auto onPage = [&](const canonical::TPoint& APoint) {
    const TQvxPointRec p = world.ProjectOnClientRect({APoint.X, APoint.Y, APoint.Z});
    return TPixel{result.Layout.Image.Left + static_cast<int>(std::lround(p.X)),
                  result.Layout.Image.Top + static_cast<int>(std::lround(p.Y))};
  };
  for (int corner = 0; corner < 8; ++corner)
    result.Corners.push_back(onPage(
        {(corner & 1) ? 1.0 * kBox.NX : 0.0, (corner & 2) ? 1.0 * kBox.NY : 0.0, (corner & 4) ? 1.0 * kBox.NZ : 0.0}));
  for (const TFace& face : BoxFaces()) {
    const canonical::TPoint u1 = face.U, v1 = face.V;
    const auto at = [&](double AS, double AT) {
      return canonical::TPoint{face.Origin.X + AS * u1.X + AT * v1.X, face.Origin.Y + AS * u1.Y + AT * v1.Y,
                               face.Origin.Z + AS * u1.Z + AT * v1.Z};
    };
    // Seen from the camera, a face whose outward normal faces it keeps its turning sense; page rows run down.
    const TPixel o = onPage(at(0, 0)), a = onPage(at(1, 0)), b = onPage(at(0, 1));
    const double turning = 1.0 * (a.X - o.X) * (b.Y - o.Y) - 1.0 * (a.Y - o.Y) * (b.X - o.X);
    if (turning >= 0) continue;
    const double lengthU = Length(u1), lengthV = Length(v1);
    for (double s = 0; s <= lengthU + 1e-9; s += 0.5)
      for (double t = 0; t <= lengthV + 1e-9; t += 0.5)
        result.FaceNodes.push_back(onPage(at(s / lengthU, t / lengthV)));
    // Eight points of each unit cell of the face, off its mesh lines (cell edges and diagonals) and nodes.
    constexpr double offsets[8][2] = {{0.3, 0.1}, {0.7, 0.1}, {0.1, 0.3}, {0.1, 0.7},
                                      {0.3, 0.9}, {0.7, 0.9}, {0.9, 0.3}, {0.9, 0.7}};
    for (int i = 0; i < static_cast<int>(lengthU); ++i)
      for (int j = 0; j < static_cast<int>(lengthV); ++j)
        for (const auto& offset : offsets) {
          const canonical::TPoint p = at((i + offset[0]) / lengthU, (j + offset[1]) / lengthV);
          result.Samples.push_back({onPage(p), Length(SampleDisplacement(p, kStepShown, 3))});
        }
  }
  return result;
}

const TBoxPicture& BoxPicture() {
  static const TBoxPicture picture = MakeBoxPicture();
  return picture;
}

// The legend colour nearest in hue (the shading's light changes brightness, not hue).
std::size_t NearestIntervalByHue(const TContourIntervalArray& AIntervals, const QColor& AColor) {
  std::size_t nearest = 0;
  int best = 361;
  for (std::size_t i = 0; i < AIntervals.size(); ++i) {
    const int difference = std::abs(QColorOf(AIntervals[i].Color).hsvHue() - AColor.hsvHue());
    const int distance = std::min(difference, 360 - difference);
    if (distance < best) best = distance, nearest = i;
  }
  return nearest;
}

// The interval whose values hold AValue (a shared bound belongs to the upper one); -1 for none.
int IntervalOf(const TContourIntervalArray& AIntervals, double AValue) {
  int found = -1;
  for (std::size_t i = 0; i < AIntervals.size(); ++i)
    if (AValue >= AIntervals[i].Low && AValue <= AIntervals[i].High) found = static_cast<int>(i);
  return found;
}

// On or beside the dot of a node of a visible face.
bool NearANode(const TBoxPicture& APicture, int AX, int AY) {
  return std::any_of(APicture.FaceNodes.begin(), APicture.FaceNodes.end(),
                     [&](const TPixel& ANode) { return std::hypot(ANode.X - AX, ANode.Y - AY) < 10; });
}

// Inside the convex hull of the points, at least AMargin pixels from its edges
// (a negative margin: within that far outside).
bool InsideHull(const std::vector<TPixel>& APoints, double AX, double AY, double AMargin) {
  // The hull by Andrew's monotone chain, counter-clockwise in page coordinates.
  std::vector<TPixel> points = APoints;
  std::sort(points.begin(), points.end(),
            [](const TPixel& A, const TPixel& B) { return A.X < B.X || (A.X == B.X && A.Y < B.Y); });
  const auto cross = [](const TPixel& O, const TPixel& A, const TPixel& B) {
    return 1.0 * (A.X - O.X) * (B.Y - O.Y) - 1.0 * (A.Y - O.Y) * (B.X - O.X);
  };
  std::vector<TPixel> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const TPixel& a = hull[i];
    const TPixel& b = hull[(i + 1) % hull.size()];
    const double edge = std::hypot(b.X - a.X, b.Y - a.Y);
    // The signed distance from the edge, positive inside.
    const double distance = ((b.X - a.X) * (AY - a.Y) - (b.Y - a.Y) * (AX - a.X)) / edge;
    if (distance < AMargin) return false;
  }
  return true;
}

TEST(FirstPicture, IsAnRGBPngOfEightBitsAChannelAndThePageSize) {
  const std::string& png = BoxPicture().PngBytes;
  ASSERT_GT(png.size(), 33u);
  ASSERT_EQ(png.substr(1, 3), "PNG");
  const auto byte = [&](std::size_t AIndex) { return static_cast<unsigned char>(png[AIndex]); };
  // The header chunk: width and height (big-endian), bit depth, colour type 2 (RGB, no alpha).
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19), THeadlessPicture::kWidth);
  EXPECT_EQ((byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23), THeadlessPicture::kHeight);
  EXPECT_EQ(byte(24), 8);
  EXPECT_EQ(byte(25), 2);
}

TEST(FirstPicture, TheLegendStripShowsEveryIntervalColourOfTheViewsLegendInOrder) {
  const TBoxPicture& picture = BoxPicture();
  const QImage& image = picture.Image;
  ASSERT_GT(picture.Layout.LegendWidth, 0);
  ASSERT_GE(picture.Intervals.size(), 5u);
  // The strip is the legend area's column with the most coloured pixels.
  const int from = picture.Layout.Image.Right, to = from + picture.Layout.LegendWidth;
  int column = -1, most = 0;
  for (int x = from; x < to; ++x) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) count += Saturated(image.pixelColor(x, y)) ? 1 : 0;
    if (count > most) most = count, column = x;
  }
  ASSERT_GE(column, 0);
  // Its colours from top to bottom, each run once.
  std::vector<TColor> strip;
  for (int y = 0; y < image.height(); ++y) {
    const QColor c = image.pixelColor(column, y);
    if (Saturated(c) && (strip.empty() || strip.back() != ColorOf(c))) strip.push_back(ColorOf(c));
  }
  std::vector<TColor> expected;
  for (const TContourInterval& interval : picture.Intervals) expected.push_back(interval.Color);
  // The largest values at the top of a legend that runs upwards.
  if (picture.LegendUp) std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(strip, expected);
}

TEST(FirstPicture, TheModelInsideTheBoxsOutlineFormsTheLegendsBandsAsTheDisplacementGrows) {
  const TBoxPicture& picture = BoxPicture();
  const QImage& image = picture.Image;
  const QColor background = QColorOf(picture.Background);
  // Every pixel well inside the outline of the box's corners is model, none background.
  int inside = 0, backgroundInside = 0;
  for (int y = picture.Layout.Image.Top; y < picture.Layout.Image.Bottom; ++y)
    for (int x = picture.Layout.Image.Left; x < picture.Layout.Image.Right; ++x)
      if (InsideHull(picture.Corners, x, y, 6)) {
        ++inside;
        if (image.pixelColor(x, y) == background) ++backgroundInside;
      }
  EXPECT_GT(inside, 100000);
  EXPECT_EQ(backgroundInside, 0);

  // Points of the visible faces, taken to the nearest legend colour by hue, lie
  // in the band of their |u|: off the nodes' dots, the mesh lines (grey) and the
  // bands' edges.
  const TContourIntervalArray& intervals = picture.Intervals;
  const double width = intervals.front().High - intervals.front().Low;
  std::set<int> bands;
  int compared = 0, wrong = 0;
  for (const TFaceSample& sample : picture.Samples) {
    const bool nearNode = NearANode(picture, sample.Page.X, sample.Page.Y);
    const int band = IntervalOf(intervals, sample.Utot);
    ASSERT_GE(band, 0) << "|u| " << sample.Utot << " lies beyond the legend";
    const TContourInterval& interval = intervals[static_cast<std::size_t>(band)];
    const bool nearEdge = std::min(sample.Utot - interval.Low, interval.High - sample.Utot) < 0.1 * width;
    const QColor c = image.pixelColor(sample.Page.X, sample.Page.Y);
    if (nearNode || nearEdge || !Saturated(c)) continue;
    ++compared;
    bands.insert(band);
    if (static_cast<int>(NearestIntervalByHue(intervals, c)) != band && wrong++ < 5)
      ADD_FAILURE() << "at (" << sample.Page.X << ", " << sample.Page.Y << ") |u| " << sample.Utot << " of band "
                    << band << " shows band " << NearestIntervalByHue(intervals, c);
  }
  EXPECT_GT(compared, 300);
  EXPECT_EQ(wrong, 0);
  // |u| grows from 0.137 to 0.271 over the box: the bands between are all seen.
  EXPECT_GE(bands.size(), 6u);
}

TEST(FirstPicture, AroundTheModelThePlotIsBackgroundAndTheTitleAreaHoldsText) {
  // Outside the outline but for the dots of the nodes on it and the axis triad
  // in the plot's lower right corner.
  constexpr int kTriadCorner = 250;
  const TBoxPicture& picture = BoxPicture();
  const QImage& image = picture.Image;
  const QColor background = QColorOf(picture.Background);
  int outside = 0, notBackground = 0, triad = 0;
  for (int y = picture.Layout.Image.Top; y < picture.Layout.Image.Bottom; ++y)
    for (int x = picture.Layout.Image.Left; x < picture.Layout.Image.Right; ++x)
      if (!InsideHull(picture.Corners, x, y, -6)) {
        ++outside;
        if (image.pixelColor(x, y) == background || NearANode(picture, x, y)) continue;
        const bool inTriadCorner =
            x >= picture.Layout.Image.Right - kTriadCorner && y >= picture.Layout.Image.Bottom - kTriadCorner;
        ++(inTriadCorner ? triad : notBackground);
      }
  EXPECT_GT(outside, 100000);
  EXPECT_EQ(notBackground, 0);
  EXPECT_GT(triad, 500);
  // Dark pixels of text inside the title block's frame, below the plot image.
  int text = 0;
  for (int y = picture.Layout.Image.Bottom + 8; y < picture.Layout.Image.Bottom + picture.Layout.TitleHeight - 8; ++y)
    for (int x = picture.Layout.Image.Left - picture.Layout.LeftRulerWidth + 8; x < picture.Layout.Image.Right - 8; ++x)
      if (image.pixelColor(x, y).value() < 100) ++text;
  EXPECT_GT(text, 1000);
}

TEST(FirstPicture, WithoutAReportCatalogueOrADriverThereIsNoPictureAndNoPlotLeft) {
  TOpenedBox box(1);
  ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
  TVistarProjectManager& manager = *box.Opened.Manager;
  const std::int32_t plots = manager.Plots()->Count();
  {
    // Whatever catalogue the units installed is put aside.
    std::unique_ptr<TReportInfoManager_Abstract> installed = SetReportInfoManager(nullptr);
    const std::string message = MessageOf([&] { THeadlessPicture picture(manager); });
    SetReportInfoManager(std::move(installed));
    EXPECT_EQ(message, "No report catalogue is installed.");
  }
  ScopedReportCatalogue catalogue;
  {
    ScopedOpenGLSupport driver(NoDriverFacts());
    const std::string message = MessageOf([&] { THeadlessPicture picture(manager); });
    EXPECT_NE(message.find("No usable OpenGL driver"), std::string::npos) << message;
    EXPECT_NE(message.find("no EGL display"), std::string::npos) << message;
  }
  EXPECT_EQ(manager.Plots()->Count(), plots);
}

TEST(FirstPicture, OpeningsHeadlessLoadNoGLDriverAndTheFirstPictureProbesItOnce) {
  ScopedGLDriverProbe probe;  // the machine's driver, counted
  TOpenedBox box;
  ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
  TVistarProjectManager& manager = *box.Opened.Manager;
  ASSERT_EQ(manager.SetStepNr(1), ceNone);
  EXPECT_EQ(probe.Probes(), 0);

  ScopedReportCatalogue catalogue;
  THeadlessPicture picture(manager);
  picture.WriteToFile(box.Folder.Path("box.png"));
  EXPECT_TRUE(std::filesystem::exists(box.Folder.Path("box.png")));
  EXPECT_EQ(probe.Probes(), 1);
  // The view got the driver's own facts, and the settings are reduced by them.
  const TGLDriverFacts facts = ProbeGLDriver();
  const TOpenGLSupport& support = GetOpenGLSupport();
  EXPECT_EQ(support.Facts().Renderer, facts.Renderer);
  EXPECT_EQ(support.Facts().VersionText, facts.VersionText);
  EXPECT_EQ(support.Facts().Extensions, facts.Extensions);
  const std::int32_t mode = support.SupportVBO() ? TOpenGLRenderSettings::kVertexBufferHardwareMode
                                                 : TOpenGLRenderSettings::kClientArrayHardwareMode;
  EXPECT_EQ(manager.RenderSettings()->HardwareMode(), mode);
  EXPECT_EQ(manager.RenderSettings()->AAMode() == TAAModes::aa4x, support.SupportedAA().Contains(TAAModes::aa4x));
  EXPECT_EQ(probe.Probes(), 1);
}

TEST(FirstPicture, APictureIntoAFolderThatDoesNotExistNamesTheFolderAndWritesNothing) {
  TOpenedBox box(1);
  ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
  ScopedReportCatalogue catalogue;
  THeadlessPicture picture(*box.Opened.Manager);
  const std::string missing = box.Folder.Path("missing");
  const std::string message = MessageOf([&] { picture.WriteToFile(missing + "/box.png"); });
  EXPECT_EQ(message, "The folder of the picture does not exist: " + missing);
  EXPECT_FALSE(std::filesystem::exists(missing));
  // The plot goes with the picture.
  const std::int32_t plots = box.Opened.Manager->Plots()->Count();
  { THeadlessPicture another(*box.Opened.Manager); }
  EXPECT_EQ(box.Opened.Manager->Plots()->Count(), plots);
}

// The same box open a second time, on the database route, after the step of
// the first opening changed: the first opening's picture is made as it would
// be alone.
TEST(FirstPicture, APictureOfABoxOpenAlsoOnTheDatabaseRouteIsWritten) {
  TOpenedBox box;
  ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
  TVistarProjectManager& manager = *box.Opened.Manager;
  ASSERT_EQ(manager.SetStepNr(1), ceNone);
  const std::string project = box.Folder.Path("box.q3d");
  ASSERT_TRUE(std::filesystem::exists(project));
  const THeadlessOpenResult second = OpenProjectHeadless(project, TProjectRoute::prDatabase);
  ASSERT_TRUE(second.Loaded) << second.Problems;
  ScopedReportCatalogue catalogue;
  THeadlessPicture picture(manager);
  const std::string file = box.Folder.Path("box.png");
  EXPECT_EQ(MessageOf([&] { picture.WriteToFile(file); }), "");
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(manager.DataModel()->StepNr(), 1);
}

}  // namespace first_picture_test
}  // namespace qvx
