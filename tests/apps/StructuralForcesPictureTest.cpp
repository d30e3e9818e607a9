// The structural-forces picture of the sample box, read back as a PNG: a
// vertical centre line through the box, whose compressed soil gives a
// one-signed normal force, lies along the line's projected axis in the
// negative forces' colour on one side only, and nothing in the positive one;
// a centre line through the box's pile, compressed at its foot and pulled at
// its head, shows the negative colour on one side and the positive on the
// other. The title names the force; lines that miss the soil or are mistyped
// are refused before anything is drawn.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <filesystem>
#include <string>

#include "apps/headless/HeadlessProject.h"
#include "apps/headless/HeadlessStructuralForcesPicture.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "features/sections/MeshCrossSection.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace structural_forces_picture_test {

using namespace qvx::test;
using R = TQvxPointRec;

struct TOpenedForcesBox {
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  ScopedRegistry Registry;
  ScopedReportCatalogue Catalogue;
  ScopedTempFolder Folder;
  THeadlessOpenResult Opened;
  explicit TOpenedForcesBox(TSamplePile APile = {}) {
    TSampleProjectSpec spec;
    spec.Box = {4, 4, 4};
    spec.Pile = APile;
    Opened = OpenProjectHeadless(WriteSampleProject(Folder.Folder(), "box", spec), TProjectRoute::prFiles);
  }
};

// Reddish (the negative forces and the diagrams' outline) and bluish (the positive forces), saturated.
bool Reddish(const QColor& AColor) {
  const int hue = AColor.hsvHue();
  return AColor.hsvSaturation() > 120 && AColor.value() > 60 && (hue < 20 || hue > 340);
}
// The positive forces' blue (hue 240) apart from the outlines' lighter blue (hue 225).
bool Bluish(const QColor& AColor) {
  return AColor.hsvSaturation() > 120 && AColor.value() > 60 && AColor.hsvHue() >= 232 && AColor.hsvHue() <= 250;
}

// The saturated pixels beside a vertical centre line at (AX, AY) in the written
// picture, counted on either side of its projected axis, 3 to 16 pixels off
// it, at 21 heights from AFoot to AHead: in the lower and the upper 45 % apart
// and in all.
struct TDiagramSides {
  int Red[2] = {0, 0};
  int Blue[2] = {0, 0};
  int LowerRed[2] = {0, 0};
  int UpperBlue[2] = {0, 0};
};

TDiagramSides WriteAndCountSides(TOpenedForcesBox& ABox, THeadlessStructuralForcesPicture& APicture, double AX,
                                 double AY, double AFoot, double AHead) {
  TDiagramSides sides;
  const std::string file = ABox.Folder.Path("forces.png");
  APicture.WriteToFile(file);
  QImage image;
  EXPECT_TRUE(image.load(QString::fromStdString(file), "PNG"));
  EXPECT_EQ(image.width(), 1800);
  EXPECT_EQ(image.height(), 1250);

  const TPlotWorld& world = *APicture.View().PlotWorld();
  const TPlotPageLayout& layout = APicture.Layout();
  const auto onPage = [&](const R& APoint) {
    const R p = world.ProjectOnClientRect(APoint);
    return R{layout.Image.Left + p.X, layout.Image.Top + p.Y, 0};
  };
  const R foot = onPage({AX, AY, AFoot}), head = onPage({AX, AY, AHead});
  const double length = std::hypot(head.X - foot.X, head.Y - foot.Y);
  EXPECT_GT(length, 50);
  const R across{-(head.Y - foot.Y) / length, (head.X - foot.X) / length, 0};
  for (int k = 0; k <= 20; ++k) {
    const double t = k / 20.0;
    const R at{foot.X + t * (head.X - foot.X), foot.Y + t * (head.Y - foot.Y), 0};
    for (int d = 3; d <= 16; ++d)
      for (const int side : {0, 1}) {
        const double sign = side == 0 ? -1.0 : 1.0;
        const int x = static_cast<int>(std::lround(at.X + sign * d * across.X));
        const int y = static_cast<int>(std::lround(at.Y + sign * d * across.Y));
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
        const QColor color = image.pixelColor(x, y);
        sides.Red[side] += Reddish(color);
        sides.Blue[side] += Bluish(color);
        if (t < 0.45) sides.LowerRed[side] += Reddish(color);
        if (t > 0.55) sides.UpperBlue[side] += Bluish(color);
      }
  }
  return sides;
}

TEST(StructuralForcesPicture, AOneSignedForceLiesOnOneSideOfTheLine) {
  TOpenedForcesBox box;
  ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
  THeadlessStructuralForcesPicture picture(*box.Opened.Manager,
                                           ParseStructuralForcesLine("1.5 2.5 0.1 1.5 2.5 3.9", true));
  TVisualizationDataStructuralForces& view = picture.View();
  ASSERT_EQ(view.GetCenterLines()->Count(), 1);
  EXPECT_TRUE(view.GetCenterLines()->Items(0)->IsCalculated());
  EXPECT_NE(view.DetermineTitleText()[0].find(" N"), std::string::npos) << view.DetermineTitleText()[0];
  const TDiagramSides sides = WriteAndCountSides(box, picture, 1.5, 2.5, 0.8, 3.2);
  // Red on one side, none on the other.
  EXPECT_GT(std::max(sides.Red[0], sides.Red[1]), 20) << sides.Red[0] << " " << sides.Red[1];
  EXPECT_EQ(std::min(sides.Red[0], sides.Red[1]), 0) << sides.Red[0] << " " << sides.Red[1];
  // No positive part: where one would give hundreds of pixels.
  EXPECT_LE(sides.Blue[0] + sides.Blue[1], 2);
}

TEST(StructuralForcesPicture, ASignChangeLiesOnBothSidesOfTheLine) {
  // The pile of the cells 1 to 2 along x and y: its axis at x = y = 2.
  TOpenedForcesBox box({1, 1, 2});
  ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
  THeadlessStructuralForcesPicture picture(*box.Opened.Manager, ParseStructuralForcesLine("2 2 0.1 2 2 3.9", true));
  TStructuralForcesCenterLines& lines = *picture.View().GetCenterLines();
  ASSERT_EQ(lines.Count(), 1);
  ASSERT_TRUE(lines.Items(0)->IsCalculated());
  // Compressed at the foot, pulled at the head, by about the pile's 4 m² times 1200 kN/m² at the last step.
  double lowest = 0, highest = 0;
  lines.CalcMinMax(lowest, highest);
  EXPECT_LT(lowest, -3000);
  EXPECT_GT(highest, 3000);
  const TDiagramSides sides = WriteAndCountSides(box, picture, 2, 2, 0.3, 3.7);
  // The negative lower part on one side of the axis, the positive upper part on the other.
  const int red = sides.LowerRed[0] > sides.LowerRed[1] ? 0 : 1;
  EXPECT_GT(sides.LowerRed[red], 20) << sides.LowerRed[0] << " " << sides.LowerRed[1];
  EXPECT_EQ(sides.LowerRed[1 - red], 0) << sides.LowerRed[0] << " " << sides.LowerRed[1];
  EXPECT_GT(sides.UpperBlue[1 - red], 20) << sides.UpperBlue[0] << " " << sides.UpperBlue[1];
  EXPECT_LE(sides.UpperBlue[red], 2) << sides.UpperBlue[0] << " " << sides.UpperBlue[1];
}

// Along the pile's axis typed from its foot to its head, every sample of the picture's line carries the writer's
// normal force, 4 m² times σ'zz: -4800 kN at the foot, +4800 kN at the head at the last step.
TEST(StructuralForcesPicture, ThePilesForcesAreTheWritersFieldFromFootToHead) {
  TOpenedForcesBox box({1, 1, 2});
  ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
  THeadlessStructuralForcesPicture picture(*box.Opened.Manager, ParseStructuralForcesLine("2 2 0 2 2 4", true));
  const std::int32_t last = SamplePhases().back().LastStep;
  double lowest = 10, highest = -10;
  int samples = 0;
  picture.View().GetCenterLines()->WalkSegments([&](TStructuralForcesSegment& ASegment) {
    for (const TCrossSectionSoilElem* polygon : ASegment.CrossSection()->CrossSectionSoilElemList())
      for (int i = 0; i < polygon->NrPoints(); ++i) {
        const R p = polygon->GetPoint(i)->Coord();
        lowest = std::min(lowest, p.Z);
        highest = std::max(highest, p.Z);
        ++samples;
        EXPECT_NEAR(polygon->GetPoint(i)->GetValue(0), 4.0 * SamplePileEffectiveStress({p.X, p.Y, p.Z}, last, 4)[2],
                    0.5)
            << p.Z;
      }
  });
  EXPECT_GE(samples, 9);
  EXPECT_NEAR(lowest, 0, 1e-9);
  EXPECT_NEAR(highest, 4, 1e-9);
}

TEST(StructuralForcesPicture, LinesThatMissTheSoilOrAreMistypedAreRefused) {
  TOpenedForcesBox box;
  ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
  EXPECT_EQ(MessageOf([&] {
              THeadlessStructuralForcesPicture(*box.Opened.Manager, ParseStructuralForcesLine("10 10 1 10 10 2", true));
            }),
            "The structural-forces line lies outside every soil element.");
  EXPECT_EQ(MessageOf([] { ParseStructuralForcesLine("1 2 3 4", true); }),
            "The structural-forces line \"1 2 3 4\" needs 6 numbers in a 3D project, not 4");
  EXPECT_EQ(ParseStructuralForcesLine("1 2 3 4", false)[1].X, 3);
}

}  // namespace structural_forces_picture_test
}  // namespace qvx
