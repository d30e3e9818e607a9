#include "ui/commandline/qt/MainFormTabStrip.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "ui/commandline/qt/CustomTabsFrame.h"

namespace qvx {
namespace main_form_tab_strip_test {

TEST(MainFormTabStripTest, TheProgramsTabsStandInThePaintedStrip) {
  QWidget parent;
  std::unique_ptr<IMainFormTabStripWidget> strip = CreateMainFormTabStrip(&parent);
  ASSERT_NE(strip->Widget(), nullptr);
  EXPECT_EQ(strip->Widget()->parent(), &parent);
  EXPECT_EQ(strip->Widget()->objectName().toStdString(), "frCustomTabs");
  EXPECT_TRUE(SetUpMainFormTabs(*strip, TOpenMode::smAutomation));
  auto& frame = static_cast<TMainFormTabStrip&>(*strip).Frame();
  ASSERT_EQ(frame.Strip().TabsCount(), 3);
  EXPECT_EQ(strip->TabCaption(0), "Vistar");
  EXPECT_EQ(frame.Strip().GetCustomTab(0).NormalDrawingOptions().Color(), kVistarTabColor);
  EXPECT_FALSE(frame.Strip().GetCustomTab(1).IsSelectable());
  EXPECT_EQ(frame.Strip().GetCustomTab(2).ActiveDrawingOptions().Color(), kCloseTabColor);
  EXPECT_EQ(strip->ActiveTabIndex(), 0);
  EXPECT_TRUE(strip->IsStripVisible());
  MarkMainFormTabsForUpdate(*strip);
  EXPECT_EQ(strip->TabCaption(2), "Update");
  strip->SetStripVisible(false);
  EXPECT_FALSE(strip->IsStripVisible());
}

TEST(MainFormTabStripTest, UnderX_TheStripShowsItsTabsAboveTheViews) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  layout->setContentsMargins(0, 0, 0, 0);
  std::unique_ptr<IMainFormTabStripWidget> strip = CreateMainFormTabStrip(&form);
  layout->addWidget(strip->Widget());
  auto* views = new QWidget(&form);
  views->setMinimumHeight(60);
  layout->addWidget(views, 1);
  SetUpMainFormTabs(*strip, TOpenMode::smAutomation);
  form.resize(400, 100);
  form.show();
  const QImage picture = static_cast<TMainFormTabStrip&>(*strip).Frame().Picture();
  ASSERT_FALSE(picture.isNull());
  // Orange under the first caption's band, green under the last tab.
  bool orange = false, green = false;
  for (int x = 0; x < picture.width(); ++x) {
    const QColor c = picture.pixelColor(x, picture.height() / 2);
    orange = orange || (c.red() > 200 && c.green() > 100 && c.green() < 170 && c.blue() < 80);
    green = green || (c.green() > 160 && c.red() < 150 && c.blue() < 100);
  }
  EXPECT_TRUE(orange);
  EXPECT_TRUE(green);
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    form.grab().save(QString::fromStdString(std::string(dir) + "/main_form_tab_strip.png"));
}

}  // namespace main_form_tab_strip_test
}  // namespace qvx
