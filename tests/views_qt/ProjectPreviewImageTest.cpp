// The open dialog's previews of a phase or project: an enhanced metafile (the
// only picture some projects have) is drawn by its outlines and fills, fitted
// into the preview on white; a metafile that draws nothing gives no picture.
#include "ui/views/qt/ProjectOpenForms.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "objects/QvxGraphics.h"
#include "project/manager/ProjectPreviews.h"
#include "tests/support/EmfRecords.h"
#include "tests/support/WmfRecords.h"

namespace qvx {
namespace {

TEST(ProjectPreviewImage, AnEnhancedMetafileIsDrawnByItsShapes) {
  test::TEmfRecords emf(0, 0, 199, 99);
  emf.Record(39, {1, 0, 0x000000FF, 0});  // a red brush
  emf.Record(37, {1});
  emf.Record(43, {0, 0, 200, 100});       // the whole picture red, outlined black
  emf.Record(39, {2, 0, 0x00FF0000, 0});  // a blue brush
  emf.Record(37, {2});
  emf.Record(42, {150, 40, 190, 60});  // a blue ellipse on the right
  emf.End();
  TMetafile metafile;
  metafile.LoadFromBytes(emf.Bytes());
  const QImage image = PreviewImageOf(metafile);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(320, 240));
  // 200 x 100 fitted into 312 x 232: 312 x 156, centred.
  EXPECT_EQ(image.pixelColor(100, 120), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(4 + 312 * 170 / 200, 120), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(160, 10), QColor(Qt::white));  // above the fitted drawing
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    image.save(QString::fromLocal8Bit(dir) + "/project-preview-metafile.png");

  test::TEmfRecords empty(0, 0, 9, 9);
  empty.End();
  TMetafile nothing;
  nothing.LoadFromBytes(empty.Bytes());
  EXPECT_TRUE(PreviewImageOf(nothing).isNull());
}

// A Windows metafile, here with its placeable header, is drawn as the enhanced one is.
TEST(ProjectPreviewImage, AWindowsMetafileIsDrawnByItsShapes) {
  test::TWmfRecords wmf(test::TWmfRecords::Placeable(0, 0, 200, 100));
  wmf.Record(0x02FC, {0, 0x00FF, 0x0000, 0});  // a red brush in slot 0
  wmf.Record(0x012D, {0});
  wmf.Record(0x041B, {100, 200, 0, 0});        // the whole picture
  wmf.Record(0x02FC, {0, 0x0000, 0x00FF, 0});  // a blue brush in slot 1
  wmf.Record(0x012D, {1});
  wmf.Record(0x0418, {60, 190, 40, 150});  // an ellipse on the right
  wmf.End();
  TMetafile metafile;
  metafile.LoadFromBytes(wmf.Bytes());
  ASSERT_FALSE(metafile.Enhanced());
  const QImage image = PreviewImageOf(metafile);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(100, 120), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(4 + 312 * 170 / 200, 120), QColor(0, 0, 255));
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    image.save(QString::fromLocal8Bit(dir) + "/project-preview-wmf.png");
}

// The project database's picture has no bytes: the preview paints its word in red on white.
TEST(ProjectPreviewImage, TheDatabasesPictureIsPainted) {
  const TDatabasePreviewGraphic database;
  const QImage image = PreviewImageOf(database);
  ASSERT_EQ(image.size(), QSize(256, 256));
  EXPECT_EQ(image.pixelColor(250, 250), QColor(Qt::white));
  int red = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      if (image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80) ++red;
  EXPECT_GT(red, 100) << "the word lies above and left of the centre";
}

}  // namespace
}  // namespace qvx
