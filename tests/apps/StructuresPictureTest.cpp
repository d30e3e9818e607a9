// The structures view's picture of the samples written with their structures,
// read back as a PNG: the strip's plate and the box's plate wall with the
// result the view opens on (their total displacements), drawn in the legend's
// colours; a project without structures has no such picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <string>

#include "apps/headless/HeadlessProject.h"
#include "apps/headless/HeadlessStructuresPicture.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx {
namespace structures_picture_test {

using namespace qvx::test;

// Members are destroyed in reverse order, so Opened goes first, while the folder holding its files
// and the scoped settings above it still stand. Keep it declared last.
struct TOpenedSample {
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  ScopedRegistry Registry;
  ScopedReportCatalogue Catalogue;
  ScopedTempFolder Folder;
  THeadlessOpenResult Opened;
  TOpenedSample(TSampleKind AKind, bool AStructures) {
    TSampleProjectSpec spec;
    spec.Kind = AKind;
    spec.Box = {2, 2, 2};
    spec.Structures = AStructures;
    Opened = OpenProjectHeadless(WriteSampleProject(Folder.Folder(), "sample", spec), TProjectRoute::prFiles);
  }
};

struct TColours {
  int Red = 0;
  int Blue = 0;
};

// The checks here are EXPECT, since gtest's ASSERT macros cannot return from a function with a
// result. An image that fails to load has width and height 0, so the loops are skipped and both
// counts stay 0, which fails the callers' thresholds too.
TColours WriteAndCount(TOpenedSample& ASample, THeadlessStructuresPicture& APicture) {
  const std::string file = ASample.Folder.Path("structures.png");
  APicture.WriteToFile(file);
  QImage image;
  EXPECT_TRUE(image.load(QString::fromStdString(file), "PNG"));
  EXPECT_EQ(image.width(), 1800);
  EXPECT_EQ(image.height(), 1250);
  TColours colours;
  // Every second pixel both ways, one in four: 900 x 625 samples of an 1800 x 1250 picture.
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QColor c = image.pixelColor(x, y);
      // This must precede the hue tests: Qt gives greys, black and white the hue -1, which would
      // pass as red below 20.
      if (c.hsvSaturation() < 120 || c.value() < 60) continue;
      const int hue = c.hsvHue();
      // Red lies at both ends of the hue circle: 350 and 10 both count, 30 does not.
      if (hue < 20 || hue > 340) ++colours.Red;
      if (hue >= 232 && hue <= 250) ++colours.Blue;
    }
  return colours;
}

TEST(StructuresPicture, TheStripsPlateIsDrawnWithItsDisplacements) {
  TOpenedSample strip(TSampleKind::skStrip, true);
  ASSERT_TRUE(strip.Opened.Loaded) << strip.Opened.Problems;
  THeadlessStructuresPicture picture(*strip.Opened.Manager);
  EXPECT_NE(picture.View().DetermineTitleText()[0].find("Total displacements"), std::string::npos)
      << picture.View().DetermineTitleText()[0];
  const TColours colours = WriteAndCount(strip, picture);
  // The sum lets either colour suffice; 100 samples stand for some 400 pixels.
  EXPECT_GT(colours.Red + colours.Blue, 100);
}

TEST(StructuresPicture, TheBoxsWallIsDrawnAndAProjectWithoutStructuresHasNone) {
  {
    // The block closes the first project and its scoped settings before the second is opened.
    TOpenedSample box(TSampleKind::skBox, true);
    ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
    THeadlessStructuresPicture picture(*box.Opened.Manager);
    EXPECT_FALSE(picture.View().DetermineTitleText()[0].empty());
    const TColours colours = WriteAndCount(box, picture);
    EXPECT_GT(colours.Red + colours.Blue, 200);
  }
  // Same kind and box as above, so only the structures differ.
  TOpenedSample plain(TSampleKind::skBox, false);
  ASSERT_TRUE(plain.Opened.Loaded) << plain.Opened.Problems;
  // Constructing the picture is enough to raise the message; nothing is written.
  EXPECT_EQ(MessageOf([&] { THeadlessStructuresPicture picture(*plain.Opened.Manager); }),
            "The project has no structures.");
}

}  // namespace structures_picture_test
}  // namespace qvx
