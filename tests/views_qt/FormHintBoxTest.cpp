// The hint box over the hint tool: the tree of a stress point with its Mohr
// circles, the chart hidden again over empty space, and the close box ending
// the tool. On an X server the box is grabbed (QVX_PICTURE_DIR keeps it).
#include "ui/views/qt/FormHintBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QImage>
#include <QLineSeries>
#include <QStandardItemModel>
#include <QTest>
#include <QScrollBar>
#include <QTreeView>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "model/MaterialPoints.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace form_hint_box_test {

TEST(FormHintBoxTest, UnderX_AStressPointShowsItsTreeAndCirclesAndEmptySpaceHidesThem) {
  test::ScopedRegistry registry;
  test::ModelViewSetting box;
  box.Model().SetCallType(static_cast<TCallType>(5));
  TFormHintBox form;
  int closed = 0;
  form.OnClose = [&] { ++closed; };
  THintSource source;
  source.DataModel = &box.Model();
  source.Hit.ComponentType = hit_component::kStressPoint;
  // The hit names its component type and carries the matching pointer; the type decides which
  // pointer the box reads.
  source.Hit.StressPoint = box.Model().StressPoints().Items(0);
  TMaterialProperties material;
  material.SoilPropSinPhi = 0.5;
  source.Material = &material;
  // Stands in for the view's results. Four types have a number and the rest answer NaN, so the box
  // also has to cope with values that do not exist.
  source.Values = [](TContourType AType, std::int32_t) {
    switch (static_cast<int>(AType)) {
      case 205: return -100.0;
      case 206: return -50.0;
      case 207: return -20.0;
      case 213: return 10.0;
      default: return std::numeric_limits<double>::quiet_NaN();
    }
  };
  form.ShowBox();
  // The checks on visibility and the grabbed picture need a box that is really on the screen, so
  // the test stops here if it never gets there.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.ShowHitInformation(source);
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Hint box");
  // At least two top rows are required before item(0) is used, which would be null in an empty
  // tree.
  ASSERT_GE(form.TreeModel()->rowCount(), 2);
  EXPECT_EQ(form.TreeModel()->item(0)->text(), "Stress point data");
  EXPECT_TRUE(form.ChartView()->isVisible());
  // The circles are one series of many short segments, so the point count shows that they were
  // drawn without fixing how finely.
  EXPECT_GT(form.CircleSeries()->count(), 100);
  EXPECT_EQ(form.FailureSeries()->count(), 3) << "a Mohr-Coulomb line";
  const QImage picture = form.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QDir(QString::fromUtf8(dir)).filePath("hint_box.png"));

  // Only the hit is reset. Model, material and values stay as they were, so the empty tree and
  // hidden chart follow from the missing hit alone.
  source.Hit = THitData{};
  form.ShowHitInformation(source);
  EXPECT_EQ(form.TreeModel()->rowCount(), 0);
  EXPECT_FALSE(form.ChartView()->isVisible());

  // The form lives on the stack and outlasts its closing, so it can still be asked whether it is
  // visible. The counter shows that the handler ran exactly once.
  form.close();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(form.isVisible());
}

// A material-point mesh that knows one point, moved by (3, 4, 0).
class TOnePointMesh final : public THintMaterialPoints_Abstract {
public:
  // Each method ignores which point is asked for and reports success. The displacement is 4 - 1, 6
  // - 2 and 3 - 3, that is (3, 4, 0) with length 5.
  bool StartingPosition(const TMaterialPoint&, TQvxPointRec& APosition) const override {
    APosition = {1, 2, 3};
    return true;
  }
  bool CurrentPosition(const TMaterialPoint&, TQvxPointRec& APosition) const override {
    APosition = {4, 6, 3};
    return true;
  }
  // Hands out the address of a member, so the mesh must outlive any source that holds the pointer.
  const TMaterialProperties* Material(const TMaterialPoint&) const override { return &Sand; }
  TMaterialProperties Sand;
};

TEST(FormHintBoxTest, UnderX_AMaterialPointShowsItsPositionsDisplacementAndCircles) {
  test::ScopedRegistry registry;
  test::ModelViewSetting box;
  box.Model().SetCallType(static_cast<TCallType>(5));
  TOnePointMesh mesh;
  mesh.Sand.SoilPropSinPhi = 0.5;
  TMaterialPoint point;
  point.Initialize(12);
  THintSource source;
  source.DataModel = &box.Model();
  source.MaterialPoints = &mesh;
  source.Hit.ComponentType = hit_component::kMaterialPoint;
  source.Hit.MaterialPoint = &point;
  // The hit's location is filled from the mesh itself, so it agrees with the current position (4,
  // 6, 3) the box reads from the same mesh.
  mesh.CurrentPosition(point, source.Hit.Location);
  // The material is looked up through the mesh for this hit rather than set directly, so the chart
  // check below also covers that lookup.
  source.Material = HintMaterial(source.Hit, &mesh);
  source.Values = [](TContourType AType, std::int32_t) {
    const int t = static_cast<int>(AType);
    return t == 205 ? -80.0 : t == 206 ? -40.0 : t == 207 ? -10.0 : std::numeric_limits<double>::quiet_NaN();
  };
  TFormHintBox form;
  form.ShowBox();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.ShowHitInformation(source);
  QApplication::processEvents();
  // An exact count here, as the item(0) to item(2) calls below depend on all three groups being
  // present.
  ASSERT_EQ(form.TreeModel()->rowCount(), 3);
  EXPECT_EQ(form.TreeModel()->item(0)->text(), "MPM point data");
  EXPECT_EQ(form.TreeModel()->item(1)->text(), "MPM point displacement");
  EXPECT_EQ(form.TreeModel()->item(2)->text(), "MPM point values");
  EXPECT_EQ(form.TreeModel()->item(0)->rowCount(), 7) << "number, three original and three current coordinates";
  EXPECT_EQ(form.TreeModel()->item(1)->rowCount(), 4);
  EXPECT_TRUE(form.ChartView()->isVisible()) << "the point's cluster material";
  EXPECT_GT(form.CircleSeries()->count(), 100);
  QApplication::processEvents();
  // The box grew until every row fits.
  EXPECT_FALSE(form.Tree()->verticalScrollBar()->isVisible());
  // The height is kept while the longer material-point tree is showing, to be compared after the
  // stress point's shorter one has replaced it.
  const int grown = form.height();
  source.Hit.ComponentType = hit_component::kStressPoint;
  source.Hit.StressPoint = box.Model().StressPoints().Items(0);
  form.ShowHitInformation(source);
  EXPECT_EQ(form.height(), grown) << "a shorter tree does not shrink the box";
  // Both pointers are still in the hit, so changing the type alone switches back. The picture then
  // shows the material point in the grown box.
  source.Hit.ComponentType = hit_component::kMaterialPoint;
  form.ShowHitInformation(source);
  QApplication::processEvents();
  const QImage picture = form.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QDir(QString::fromUtf8(dir)).filePath("hint_box_material_point.png"));
}

}  // namespace form_hint_box_test
}  // namespace qvx
