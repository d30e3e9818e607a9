// The measuring tool's information window as the tables' start installs it:
// the tree of two points of the two tetrahedra in the tree form, with and
// without results. Under the X server the window is grabbed
// (QVX_PICTURE_DIR keeps the picture).
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QTreeView>

#include <cstdlib>

#include "features/tables/base/qt/InfoForms.h"
#include "features/tables/qt/FrmResultTable.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeVisualizationProject.h"
#include "ui/views/qt/ViewFactoryMakers.h"

namespace qvx {
namespace distance_measurement_form_test {

struct TwoPoints {
  TwoPoints() {
    First.PointType = TModelComponentType::esNode;
    First.PointNr = 1;
    First.Position = {0, 0, 0};
    First.PosDeformed = {0, 0, 0};
    Second.PointType = TModelComponentType::esNode;
    Second.PointNr = 2;
    Second.Position = {1, 0, 0};
    Second.PosDeformed = {0.9, 0, 0.1};
  }
  TDistPoint First, Second;
};

}  // namespace distance_measurement_form_test

using namespace distance_measurement_form_test;

TEST(DistanceMeasurementForm, EndToEnd_TheMeasuringToolsHookShowsTheTreeOfTheTwoPoints) {
  initializeTablesQt();
  ASSERT_TRUE(static_cast<bool>(DistanceMeasurementHook()));
  test::FakeVisualizationProject project;
  TwoPoints points;
  QWidget* shown = DistanceMeasurementHook()(nullptr, &project, points.First, points.Second, true, true);
  auto* form = dynamic_cast<TTreeDataForm*>(shown);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Root().Description(), "Distance measurements information");
  EXPECT_EQ(form->Root().ChildCount(), 2);  // "General" and "Measurements"
  form->resize(640, 520);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  form->TreeMain().expandAll();
  QTest::qWait(50);
  const QImage picture = form->grab().toImage();
  EXPECT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QDir(QString::fromUtf8(dir)).filePath("distance_measurement_information.png"));
  delete form;
  // Without results only "General".
  std::unique_ptr<QWidget> plain(
      DistanceMeasurementHook()(nullptr, &project, points.First, points.Second, true, false));
  EXPECT_EQ(dynamic_cast<TTreeDataForm&>(*plain).Root().ChildCount(), 1);
  finalizeTablesQt();
  EXPECT_FALSE(static_cast<bool>(DistanceMeasurementHook()));
}

}  // namespace qvx
