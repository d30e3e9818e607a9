// The autocompletion pop-up on Qt's platform: what closes it and what it tells,
// the keys and clicks, where it stands, and its rows as drawn.
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/commandline/qt/AutoCompletePopup.h"

namespace qvx {
namespace {

// AMatches and AInfos are paired by position, so both lists need the same length. AFixed stands
// for the part already typed, which the rows draw bold.
TAutoCompleteResults Results(std::vector<std::string> AMatches, std::vector<std::string> AInfos,
                             std::string AFixed = "ph") {
  TAutoCompleteResults results;
  results.FixedText = std::move(AFixed);
  results.Matches = std::move(AMatches);
  results.Infos = std::move(AInfos);
  return results;
}

// Every test starts with the pop-up shown, three rows loaded and the first one current. Both
// handlers write to one log, so a test can check the order of the calls as well as their number.
class AutoCompletePopupQt : public ::testing::Test {
protected:
  AutoCompletePopupQt() {
    FWindow.resize(800, 400);
    FWindow.show();
    FPopup = new TFrmAutoComplete(&FWindow);
    FPopup->SetOnSelectMatchHandler([this](const std::string& AName) { FLog.push_back("select " + AName); });
    FPopup->SetOnCloseHandler([this] { FLog.push_back("close"); });
    FPopup->UpdatePopupData(Results({"Phase_1", "Phase_2", "InitialPhase_1"}, {"Phase", "Phase", "Phase"}));
    // The point is in the window's coordinates and marks the pop-up's bottom left corner: with a
    // height of 75 the top would lie at 300 - 75 = 225.
    FPopup->PopupAt(QPoint(100, 300));
    FPopup->FocusDefaultControl();
  }
  QWidget FWindow;
  TFrmAutoComplete* FPopup = nullptr;  // the window's child
  std::vector<std::string> FLog;
};

// Down moves from row 0 to row 1 without closing, so Enter takes Phase_2. The choice is told
// before the close, and SelectedMatch still answers once the pop-up is hidden.
TEST_F(AutoCompletePopupQt, EnterTakesTheRowOtherKeysOnlyCloseAndResultsWithoutMatchesClose) {
  ASSERT_TRUE(FPopup->isVisible());
  EXPECT_EQ(FPopup->CurrentRow(), 0);
  QTest::keyClick(FPopup->List(), Qt::Key_Down);
  EXPECT_TRUE(FPopup->isVisible());
  QTest::keyClick(FPopup->List(), Qt::Key_Return);
  EXPECT_EQ(FLog, (std::vector<std::string>{"select Phase_2", "close"}));
  EXPECT_FALSE(FPopup->isVisible());
  EXPECT_EQ(FPopup->SelectedMatch(), "Phase_2");

  // The previous key closed the pop-up, so each round shows it again and clears the log first. A
  // letter closes it just as Escape does, with no selection told.
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_A}) {
    FLog.clear();
    FPopup->ShowAndResize(QPoint(100, 300));
    QTest::keyClick(FPopup->List(), key);
    EXPECT_EQ(FLog, (std::vector<std::string>{"close"})) << key;
  }
  FLog.clear();
  FPopup->ShowAndResize(QPoint(100, 300));
  FPopup->UpdatePopupData(Results({}, {}));
  EXPECT_FALSE(FPopup->isVisible());
  EXPECT_EQ(FLog, (std::vector<std::string>{"close"}));
  // Tab's forwarding without a selected row tells nothing.
  FLog.clear();
  FPopup->SetCurrentRow(-1);
  FPopup->SelectCurrentMatch();
  EXPECT_TRUE(FLog.empty());
}

// Tab, wherever the focus is, takes the shown pop-up's chosen row; without one it passes on.
TEST_F(AutoCompletePopupQt, TabAnywhereTakesTheChosenRow) {
  // Row -1 means that no row is chosen. The keys go to the window and not to the list, and pending
  // events are processed before the log is read, so that a selection told late would count too.
  FPopup->SetCurrentRow(-1);
  QTest::keyClick(&FWindow, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(FLog.empty());
  FPopup->SetCurrentRow(2);
  QTest::keyClick(&FWindow, Qt::Key_Tab);
  QApplication::processEvents();
  // Only the selection is logged here, whereas Enter and a click log a close after it.
  EXPECT_EQ(FLog, (std::vector<std::string>{"select InitialPhase_1"}));
}

TEST_F(AutoCompletePopupQt, ALeftClickTakesTheRowUnderItARightClickNothing) {
  QListView& list = *FPopup->List();
  // RowRect counts in the coordinates of the list's viewport, which is why the clicks go to the
  // viewport and not to the list. The right click comes first because the left one closes the
  // pop-up.
  const QPoint second = FPopup->RowRect(1).center();
  QTest::mouseClick(list.viewport(), Qt::RightButton, {}, second);
  EXPECT_TRUE(FLog.empty());
  EXPECT_TRUE(FPopup->isVisible());
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
  EXPECT_EQ(FLog, (std::vector<std::string>{"select Phase_2", "close"}));
}

TEST_F(AutoCompletePopupQt, ItStandsAboveThePositionAndWithinTheParentsRightEdge) {
  const QPoint placed = FPopup->pos();
  EXPECT_EQ(placed, FWindow.mapToGlobal(QPoint(100, 300 - FPopup->height())));
  EXPECT_GE(FPopup->width(), 150);
  EXPECT_GE(FPopup->height(), 75);
  FPopup->PopupAt(QPoint(10, 50));  // shown: keeps its place
  EXPECT_EQ(FPopup->pos(), placed);
  // Near the right edge: the left edge stops at the parent's width minus the
  // pop-up's width from before the new rows.
  const int widthBefore = FPopup->width();
  // The width has to be read before this call, since the long information text widens the pop-up.
  // Had it been 150 wide, the left edge asked for at 790 would stop at 800 - 150 = 650.
  FPopup->UpdatePopupData(Results({"Plate_1"}, {std::string(120, 'x')}));
  FPopup->ShowAndResize(QPoint(790, 300));
  EXPECT_EQ(FPopup->pos().x(), FWindow.mapToGlobal(QPoint(800 - widthBefore, 0)).x());
  // 500 is the width reached with an information text of 120 characters.
  EXPECT_EQ(FPopup->width(), 500);
}

TEST_F(AutoCompletePopupQt, RowsShowTheTypedPartBoldTheRestNavyAndTheInformationGrey) {
  // Without a current row no selection colours mix with the text colours counted below.
  FPopup->SetCurrentRow(-1);
  QApplication::processEvents();
  const QImage picture = FPopup->grab().toImage();
  int black = 0, navy = 0, grey = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      // The three counts cannot overlap for black and navy: black needs blue below 60, navy needs
      // it above 90. Navy (0, 0, 128) therefore counts once, and a white background (255) stays
      // above the grey range of 150 to 215.
      if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++black;
      if (c.blue() > 90 && c.red() < 70 && c.green() < 70) ++navy;
      if (std::abs(c.red() - c.green()) < 8 && c.red() > 150 && c.red() < 215) ++grey;
    }
  EXPECT_GT(black, 10) << "the typed part";
  EXPECT_GT(navy, 20) << "the rest of the names";
  EXPECT_GT(grey, 10) << "the information texts";
  // The picture is kept only when the environment variable names a folder; the checks above do not
  // depend on it.
  const QByteArray folder = qgetenv("QVX_PICTURE_DIR");
  if (!folder.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(folder));
    picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/autocomplete-popup.png"));
  }
}

}  // namespace
}  // namespace qvx
