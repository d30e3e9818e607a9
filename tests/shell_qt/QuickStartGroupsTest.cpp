// The start page's items, groups, news group and dropped files.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include "tests/shell_qt/ShellPictures.h"
#include "ui/shell/LinkService.h"
#include "ui/shell/qt/QuickStartGroups.h"

namespace qvx {
namespace quick_start_groups_test {

// The link service off, with sites of the test's own.
class QuickStartGroupsFixture : public ::testing::Test {
protected:
  // The settings live in the static server interface and so outlast a test. They are copied out
  // before the test's own replace them, or TearDown would have nothing to put back.
  void SetUp() override {
    FSettings = TLokarServerInterface::Settings();
    TLinkServiceSettings sites;
    sites.ServiceAddress.clear();
    sites.CommunitySite = "https://community.test";
    TLokarServerInterface::SetSettings(sites);
  }
  // Google Test runs this even when an ASSERT ended the test early, so the next test starts from
  // the former settings and with the failure state reset.
  void TearDown() override {
    TLokarServerInterface::SetSettings(FSettings);
    TLokarServerInterface::ResetServiceFailed();
  }
  TLinkServiceSettings FSettings;
};

TEST_F(QuickStartGroupsFixture, ItemsAreClickedOnlyWhenPressedAndReleasedOnThem) {
  QWidget form;
  form.resize(400, 300);
  // Declared after its parent form and so destroyed first, which takes it off the form's child
  // list. In the other order the form would try to delete an object on the stack.
  TfrQuickStartGroup group(&form, "Start");
  int opened = 0, recent = 0;
  TfrQuickStartGroupItem* open =
      group.AddItem("Open an existing project", "Browse for a project", {}, [&] { ++opened; });
  TfrQuickStartGroupItem* last = group.AddItem("box.q3d", "", {}, [&] { ++recent; });
  form.show();
  // A child widget counts as not visible until its window is shown, so the visibility check on the
  // extra text means something only from here on.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(open->height(), 58);
  EXPECT_EQ(last->height(), 38);  // no extra text: the caption beside the icon
  EXPECT_FALSE(last->lbExtraInfo->isVisible());
  EXPECT_EQ(last->y(), open->y() + 58);
  // QRect's bottom() is the last row inside the rectangle, hence the + 1: the group ends right
  // under its last item, with no space left over.
  EXPECT_EQ(group.height(), last->geometry().bottom() + 1);
  EXPECT_EQ(last->objectName().toStdString(), "Frame1");

  QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(100, 20));
  EXPECT_EQ(opened, 1);
  // Pressed elsewhere and released over the item: nothing.
  QTest::mousePress(open, Qt::LeftButton, {}, QPoint(-5, -5));
  QTest::mouseRelease(open, Qt::LeftButton, {}, QPoint(100, 20));
  EXPECT_EQ(opened, 1);
  // Disabled: no click; enabled again: clicks.
  last->setEnabled(false);
  // QTest hands the event straight to the widget, so it is the disabled state that has to hold the
  // click back.
  QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(recent, 0);
  last->setEnabled(true);
  QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(recent, 1);
}

TEST_F(QuickStartGroupsFixture, ShowMoreNeverNavigatesAndNewsLinksOpenOutside) {
  TfrNewsGroup news(nullptr, "News");
  int more = 0;
  std::vector<QUrl> opened;
  news.OnShowMoreNews = [&] { ++more; };
  // Links are recorded instead of opened, so the test can see which addresses would have left the
  // page.
  news.OpenLink = [&](const QUrl& AUrl) { opened.push_back(AUrl); };
  news.Pages().GetSimpleNewsHandler = [](int AIndex) {
    return AIndex == 0 ? TSimpleNewsRec{"Dam", "06 Mar 2024", "https://c.test/dam"} : TSimpleNewsRec{};
  };
  // The 12 is over nine and is shown as "9+" in the page's text.
  news.RenderNews(true, 12, false);
  QTest::qWait(50);
  EXPECT_NE(news.wbBrowser->toPlainText().toStdString().find("9+"), std::string::npos)
      << news.wbBrowser->toPlainText().toStdString();
  // Built from the settings that SetUp put in place, so it matches the address the page compares
  // with.
  const std::string showMore = LokarFallbackURL(llQueltoFeedEvents, TLokarServerInterface::Settings(), "");
  // Emitting the signal by hand runs the page's handler before the next line, so the counters can
  // be read at once.
  Q_EMIT news.wbBrowser->anchorClicked(QUrl(QString::fromStdString(showMore)));
  EXPECT_EQ(more, 1);
  EXPECT_TRUE(opened.empty());
  Q_EMIT news.wbBrowser->anchorClicked(QUrl(QStringLiteral("https://c.test/dam")));
  // ASSERT rather than EXPECT, because the next line reads the first element and must not run on
  // an empty vector.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString().toStdString(), "https://c.test/dam");
}

TEST(DragDropFilesHandlerTest, DropsKeepTheirOrderAndReplaceTheLast) {
  TDragDropFilesHandler handler;
  EXPECT_EQ(handler.HandleDrop(
                {QUrl::fromLocalFile(QStringLiteral("/p/b.q3d")), QUrl::fromLocalFile(QStringLiteral("/p/a.q3d"))}),
            2);
  EXPECT_EQ(handler.GetDroppedFile(0), "/p/b.q3d");
  EXPECT_EQ(handler.GetDroppedFile(1), "/p/a.q3d");
  // Of the two addresses only the local file is taken, so the result is 1. It stands at index 0,
  // where "/p/b.q3d" stood: a drop replaces the list and does not add to it.
  EXPECT_EQ(handler.HandleDrop(
                {QUrl(QStringLiteral("https://x.test/c.q3d")), QUrl::fromLocalFile(QStringLiteral("/p/c.q3d"))}),
            1);
  EXPECT_EQ(handler.GetDroppedFile(0), "/p/c.q3d");
}

TEST_F(QuickStartGroupsFixture, GroupsPicturedUnderX) {
  QWidget form;
  form.resize(380, 330);
  QPalette white = form.palette();
  white.setColor(QPalette::Window, Qt::white);
  form.setPalette(white);
  form.setAutoFillBackground(true);
  TfrQuickStartGroup group(&form, "Start");
  group.move(10, 10);
  // Only the width is chosen here. The height follows the items added below.
  group.resize(358, group.height());
  QPixmap icon(32, 32);
  // A new QPixmap has undefined contents until it is filled.
  icon.fill(QColor(0, 120, 200));
  group.AddItem("Open an existing project", "Browse for a project file on this computer", icon, [] {});
  group.AddItem("Recover a project", "", icon, [] {})->setEnabled(false);
  TfrNewsGroup news(&form, "News");
  news.setGeometry(10, 150, 358, 170);
  news.Pages().GetSimpleNewsHandler = [](int AIndex) {
    const TSimpleNewsRec items[] = {{"Dam safety in practice", "06 Mar 2024", "https://c.test/dam"},
                                    {"Tunnel linings", "04 Mar 2024", "https://c.test/tunnel"},
                                    {"Webinar: staged construction", "01 Mar 2024", "https://c.test/webinar"}};
    return items[AIndex];
  };
  news.RenderNews(true, 5, false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(100);
  // Even with no picture folder set this checks something: every third pixel is sampled each way,
  // and at least four colours must turn up.
  test::GrabWindowPicture(form, "quick-start-groups");
}

}  // namespace quick_start_groups_test
}  // namespace qvx
