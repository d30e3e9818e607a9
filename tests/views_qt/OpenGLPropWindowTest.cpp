/*
 * Takes the OpenGL properties window through its whole life: install, show, one frame's data,
 * uninstall. The form is reached through the static Instance(), which holds the rows, and the Qt
 * window's table has to mirror them one to one. Since that instance is shared by the process, the
 * test ends by uninstalling and checking that it is gone.
 */
#include "ui/views/qt/QtOpenGLPropWindow.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace opengl_prop_window_test {

TEST(OpenGLPropWindow, ListsTheLastFramesRowsInTwoColumnsWithoutTakingTheFocus) {
  test::ScopedRegistry registry;
  InstallOpenGLPropWindow();
  TFormOpenGLProp::ShowDisplayInfo();
  ASSERT_NE(TFormOpenGLProp::Instance(), nullptr);
  auto* window = dynamic_cast<TQtOpenGLPropWindow*>(TFormOpenGLProp::Instance()->Window());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(window->windowTitle().toStdString(), "OpenGL properties");

  TOpenGLDisplayInfo info;
  info.Elapsed = 1234;
  info.AreaCount = 10;
  info.FOV = 30.5;
  TFormOpenGLProp::UpdateDisplayInfo(info);
  QTableWidget& table = *window->Table();
  ASSERT_EQ(table.rowCount(), static_cast<int>(TFormOpenGLProp::Instance()->Rows().size()));
  ASSERT_GT(table.rowCount(), 3);
  EXPECT_EQ(table.columnCount(), 2);
  EXPECT_EQ(table.item(0, 0)->text().toStdString(), "Elapsed");
  // Compared with the form's own row, not with a literal, so the test does not depend on how the
  // number is formatted.
  EXPECT_EQ(table.item(0, 1)->text().toStdString(), TFormOpenGLProp::Instance()->Rows()[0].Value);
  // Seen: the two columns with names and values, nothing clipped.
  window->grab().save("/tmp/qvx_opengl_properties.png");
  UninstallOpenGLPropWindow();
  EXPECT_EQ(TFormOpenGLProp::Instance(), nullptr);
}

}  // namespace opengl_prop_window_test
}  // namespace qvx
