// The "Stored views" form over the fixture's stored-views file: its lines, what
// "Open view" and a double click open, and the hidden buttons. Under X the form
// is also grabbed (QVX_PICTURE_DIR keeps the picture).
#include "ui/views/qt/StoredViewsForm.h"

#include <QDir>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/StoredViewFiles.h"
#include "ui/views/StoredViews.h"
#include "visualization/core/StoredView.h"
#include "visualization/scene/SceneInit.h"

namespace qvx {
namespace stored_views_form_test {

// Members are built in the order declared and destroyed in reverse, so Form, which holds a pointer
// to List and a callback into this fixture, goes before the list it shows.
class StoredViewsFormTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { initializeScene(); }
  static void TearDownTestSuite() { finalizeScene(); }

  // The file text is made from Setting and parsed back against the same project. The callback
  // stands in for opening a window: it notes which data base it was handed and reports success.
  StoredViewsFormTest() {
    const std::string text = test::StoredViewsFileText(Setting);
    List.LoadFromBuffer(text.data(), text.size(), &Setting.Project());
    Form.SetStoredViews(&List, [this](const TVisualizationDataBase& AData) {
      Opened.push_back(&AData);
      return true;
    });
  }

  test::ScopedRegistry Registry;
  test::ScopedPrompts Prompts;
  test::ViewSetting Setting;
  TStoredViewList List;
  TStoredViewsForm Form{nullptr};
  // Addresses, not copies: the tests compare identity with what List holds.
  std::vector<const TVisualizationDataBase*> Opened;
};

TEST_F(StoredViewsFormTest, TheLinesShowEachViewAndOpenViewOpensTheSelectedOnesInListOrder) {
  QListWidget& views = *Form.Views();
  ASSERT_EQ(views.count(), 3);
  EXPECT_EQ(Form.windowTitle(), "Stored views");
  // The form is not shown here, so isVisible() would be false for any child; isVisibleTo() tells
  // whether the button itself was hidden.
  EXPECT_FALSE(Form.DeleteButton()->isVisibleTo(&Form));
  EXPECT_FALSE(Form.DeleteButton()->isEnabled());
  EXPECT_FALSE(Form.LoadButton()->isVisibleTo(&Form));
  EXPECT_FALSE(Form.SaveButton()->isVisibleTo(&Form));
  EXPECT_EQ(views.selectionMode(), QAbstractItemView::ExtendedSelection);
  // A row holds three text lines plus 4 pixels: with h = 15 it would be 49 high.
  const int h = QFontMetrics(views.font()).boundingRect("Wg").height();
  EXPECT_EQ(views.visualItemRect(views.item(0)).height(), 3 * h + 4);

  // Selected last first: still opened in list order, and the list is unchanged.
  views.item(2)->setSelected(true);
  views.item(0)->setSelected(true);
  Form.RestoreButton()->click();
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[0], List.StoredViews(0)->VisualizationDataBase());
  EXPECT_EQ(Opened[1], List.StoredViews(2)->VisualizationDataBase());
  // The same view again: opened once more.
  views.clearSelection();
  views.item(1)->setSelected(true);
  // Two clicks without selecting again: the first must leave the selection in place, taking Opened
  // from 2 to 4.
  Form.RestoreButton()->click();
  Form.RestoreButton()->click();
  ASSERT_EQ(Opened.size(), 4u);
  EXPECT_EQ(Opened[2], Opened[3]);
  EXPECT_EQ(List.Count(), 3);
  EXPECT_TRUE(Prompts.Service().Requests().empty());
}

TEST_F(StoredViewsFormTest, DeleteFreesTheSelectedViewsAndRefillsTheLines) {
  Form.Views()->item(0)->setSelected(true);
  Form.Views()->item(1)->setSelected(true);
  // Called directly because the button is disabled, and click() does nothing on a disabled button.
  Form.DeleteSelectedViews();
  ASSERT_EQ(List.Count(), 1);
  // The count alone would not tell which view stayed; the former third one must now be at index 0.
  EXPECT_EQ(List.StoredViews(0)->StepPhaseDescription(), "Step 0 (phase 0)");
  EXPECT_EQ(Form.Views()->count(), 1);
}

TEST_F(StoredViewsFormTest, UnderX_TheFormShowsIconsAndThreeLinesPerView) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  QListWidget& views = *Form.Views();
  // visualItemRect() works in viewport coordinates, hence the mouse events go to the viewport
  // rather than to the list widget.
  const QPoint second = views.visualItemRect(views.item(1)).center();
  QTest::mouseClick(views.viewport(), Qt::LeftButton, {}, second);
  QTest::mouseDClick(views.viewport(), Qt::LeftButton, {}, second);
  // One entry after a click and a double click: the plain click may select but must not open, and
  // the double click must open once.
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], List.StoredViews(1)->VisualizationDataBase());
  const QImage picture = Form.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  // The first line's icon is drawn (not only the list's background).
  const QRect first = views.visualItemRect(views.item(0)).translated(views.viewport()->mapTo(&Form, QPoint()));
  // Samples 20 by 20 pixels at the row's left end against one background pixel near its top right
  // corner; more than 20 of the 400 must differ.
  int coloured = 0;
  for (int y = first.center().y() - 10; y < first.center().y() + 10; ++y)
    for (int x = first.left() + 2; x < first.left() + 22; ++x)
      if (picture.pixelColor(x, y) != picture.pixelColor(first.right() - 2, first.top() + 1)) ++coloured;
  EXPECT_GT(coloured, 20);
  EXPECT_GE(Form.RestoreButton()->width(), Form.RestoreButton()->sizeHint().width());
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QDir(QString::fromUtf8(dir)).filePath("stored_views_form.png"));
}

}  // namespace stored_views_form_test
}  // namespace qvx
