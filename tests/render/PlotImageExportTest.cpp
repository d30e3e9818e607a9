// A plot's exported picture drawn by the OpenGL renderer on Mesa's software
// renderer: the two tetrahedra's |u| shadings on the page with title, legend and rulers.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/UniqueID.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Streams.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/ScopedTempFolder.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {
namespace plot_image_export_test {

// Pixels of strong colour: the shaded model and the legend's bands, not text, rulers or the white page.
int ColouredPixels(const QImage& AImage, int AFromX, int AToX) {
  int count = 0;
  for (int y = 0; y < AImage.height(); ++y)
    for (int x = AFromX; x < AToX; ++x) {
      const QColor c = AImage.pixelColor(x, y);
      if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 120) ++count;
    }
  return count;
}

TEST(PlotImageExport, TheShadedModelAndItsLegendAreOnTheExportedPicture) {
  test::ModelViewSetting setting(test::ModelViewSetting::TwoTetrahedra(), TProjectType::ptQuelto3DComplete, 3, false);
  auto view = setting.MakeView(&setting.Catalogue()->TotalDisplacements());
  TUniqueIDRegister ids;
  TQvxObjectManager objects(&ids);
  // As a script sets it: shadings, no frame.
  QvxPtr<TObservablePlot> plot = test::ModelViewSetting::MakeShadingsPlot(*view, &objects, 600, 420);

  test::ScopedTempFolder folder;
  const std::string file = folder.Path("u.png");
  ASSERT_TRUE(plot->ExportImage(file, 600, 420));
  if (const char* keep = std::getenv("QVX_KEEP_TEST_PICTURE")) QImage(QString::fromStdString(file)).save(keep);
  QImage picture;
  ASSERT_TRUE(picture.load(QString::fromStdString(file), "PNG"));
  EXPECT_EQ(picture.width(), 600);
  EXPECT_EQ(picture.height(), 420);
  EXPECT_FALSE(picture.hasAlphaChannel());
  // The model fills part of the plot area at the left; the legend's bands lie at the right.
  EXPECT_GT(ColouredPixels(picture, 0, 450), 2000);
  EXPECT_GT(ColouredPixels(picture, 500, 600), 200);
  EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::white));
}

}  // namespace plot_image_export_test
}  // namespace qvx
