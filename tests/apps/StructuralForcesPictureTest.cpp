// The structural-forces picture of the sample box: a vertical centre line
// through the box, whose compressed soil gives a one-signed normal force, read
// back as a PNG: along the line's projected axis the diagram lies in the
// negative forces' colour on one side only, and nothing in the positive one;
// the title names the force; lines that miss the soil or are mistyped are
// refused before anything is drawn.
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
  TOpenedForcesBox() {
    TSampleProjectSpec spec;
    spec.Box = {4, 4, 4};
    Opened = OpenProjectHeadless(WriteSampleProject(Folder.Folder(), "box", spec), TProjectRoute::prFiles);
  }
};

// Reddish (the negative forces) and bluish (the positive ones), saturated.
bool Reddish(const QColor& AColor) {
  const int hue = AColor.hsvHue();
  return AColor.hsvSaturation() > 120 && AColor.value() > 60 && (hue < 20 || hue > 340);
}
bool Bluish(const QColor& AColor) {
  return AColor.hsvSaturation() > 120 && AColor.value() > 60 && AColor.hsvHue() > 200 && AColor.hsvHue() < 260;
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
  const std::string file = box.Folder.Path("forces.png");
  picture.WriteToFile(file);
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(file), "PNG"));
  EXPECT_EQ(image.width(), 1800);
  EXPECT_EQ(image.height(), 1250);

  const TPlotWorld& world = *view.PlotWorld();
  const TPlotPageLayout& layout = picture.Layout();
  const auto onPage = [&](const R& APoint) {
    const R p = world.ProjectOnClientRect(APoint);
    return R{layout.Image.Left + p.X, layout.Image.Top + p.Y, 0};
  };
  // Across the projected axis, at five heights: red on one side, none on the other, next to no blue.
  const R foot = onPage({1.5, 2.5, 0.8}), head = onPage({1.5, 2.5, 3.2});
  const double length = std::hypot(head.X - foot.X, head.Y - foot.Y);
  ASSERT_GT(length, 50);
  const R across{-(head.Y - foot.Y) / length, (head.X - foot.X) / length, 0};
  int left = 0, right = 0, blue = 0;
  for (int k = 0; k <= 4; ++k) {
    const double t = k / 4.0;
    const R at{foot.X + t * (head.X - foot.X), foot.Y + t * (head.Y - foot.Y), 0};
    for (int d = 3; d <= 16; ++d)
      for (const int side : {-1, 1}) {
        const int x = static_cast<int>(std::lround(at.X + side * d * across.X));
        const int y = static_cast<int>(std::lround(at.Y + side * d * across.Y));
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
        const QColor color = image.pixelColor(x, y);
        if (Reddish(color)) (side < 0 ? left : right) += 1;
        blue += Bluish(color);
      }
  }
  EXPECT_GT(std::max(left, right), 20) << left << " " << right;
  EXPECT_EQ(std::min(left, right), 0) << left << " " << right;
  // The box's blue outline crosses the axis once: a few pixels, where a positive diagram would give dozens.
  EXPECT_LE(blue, 4);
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
