/*
 * Checks the Qt building blocks around a view window: numbered cursors and icons, the splitter,
 * the paint panel and the MDI window base. The splitter tests send mouse events to real widgets
 * laid out by hand and read the resulting geometry back. The window tests hand views to a list,
 * close them and then deliver the deferred deletions themselves, since no event loop runs here.
 * Services and the manipulator screen are shared by the whole program, so whatever a test installs
 * there has to be taken out again before its local objects are gone for good.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeViewWindows.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "ui/views/qt/QvxSplitter.h"
#include "ui/views/qt/VistarImageResources.h"
#include "visualization/core/Canvas.h"

namespace qvx {
namespace view_controls_test {

// --- image resources and cursors --------------------------------------------------------------

TEST(VistarImageResourcesTest, CursorsFourHundredOneToThirteenKeepTheirAlphaBehindAnOpaqueArrow) {
  TVistarImageResources resources;
  // The numbered cursors must be built before they are looked up below.
  resources.BuildManipulatorCursors();
  // The count matches the highest number, not the thirteen cursors built here; number 400 is
  // absent, as checked below.
  EXPECT_EQ(resources.CursorCount(), 413);
  for (int number = 401; number <= 413; ++number) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(resources.Cursors().Has(number));
    const QCursor cursor = resources.Cursors().Cursor(number);
    EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
    EXPECT_EQ(cursor.pixmap().size(), QSize(40, 40));
  }
  EXPECT_FALSE(resources.Cursors().Has(400));
  EXPECT_FALSE(resources.Cursors().Has(414));

  const QImage base = resources.Image(TVistarImageList::ManipulatorIcons, 0);
  const QImage pan = resources.Image(TVistarImageList::ManipulatorIcons, 1);
  ASSERT_EQ(pan.size(), QSize(20, 20));
  const QImage cursor = TVistarImageResources::ComposeCursorImage(base, pan);
  ASSERT_EQ(cursor.size(), QSize(40, 40));
  // The arrow: its tip and body opaque, the key colour around it transparent.
  EXPECT_EQ(qAlpha(cursor.pixel(0, 0)), 255);
  EXPECT_EQ(qAlpha(cursor.pixel(2, 8)), 255);
  // Inside the 40 by 40 picture but outside both the arrow and the icon's area, so nothing may be
  // drawn here.
  EXPECT_EQ(qAlpha(cursor.pixel(25, 2)), 0);
  // The icon below and right of the tip keeps its partial transparency (anti-aliased edges).
  int partial = 0, opaque = 0, clear = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // The icon sits at offset (10, 20): its pixel (0, 0) lands on (10, 20) and (19, 19) on (29,
      // 39). Its alpha must arrive unchanged, neither blended with the arrow nor rounded to on or
      // off.
      const int alpha = qAlpha(cursor.pixel(10 + x, 20 + y));
      EXPECT_EQ(alpha, qAlpha(pan.pixel(x, y)));
      partial += alpha > 0 && alpha < 255;
      opaque += alpha == 255;
      clear += alpha == 0;
    }
  // Without all three kinds in the source icon, the comparison above could pass and prove nothing
  // about partial transparency.
  EXPECT_GT(partial, 0);
  EXPECT_GT(opaque, 0);
  EXPECT_GT(clear, 0);
  // The arrow's own picture: every pixel either fully opaque or fully transparent.
  const QImage arrow = TVistarImageResources::ArrowImage();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_TRUE(qAlpha(arrow.pixel(x, y)) == 0 || qAlpha(arrow.pixel(x, y)) == 255);
}

TEST(VistarImageResourcesTest, IconsByListAndIndex) {
  const TVistarImageResources& resources = GetVistarImageResources();
  EXPECT_EQ(TVistarImageResources::ListInfo(TVistarImageList::MainMenuImages).Count, 73);
  EXPECT_TRUE(TVistarImageResources::ListInfo(TVistarImageList::ManipulatorIcons).GreyWhenDisabled);
  for (int i = 0; i < 14; ++i) EXPECT_FALSE(resources.Icon(TVistarImageList::ManipulatorIcons, i).isNull()) << i;
  // Valid indexes run from 0 to 13; one past the end and a negative one give a null icon instead
  // of failing.
  EXPECT_TRUE(resources.Icon(TVistarImageList::ManipulatorIcons, 14).isNull());
  EXPECT_TRUE(resources.Icon(TVistarImageList::ManipulatorIcons, -1).isNull());
  // The manipulators' buttons: rotate 0, pan 1, zoom window 2.
  EXPECT_FALSE(resources.Image(TVistarImageList::ManipulationImages, 0).isNull());
  EXPECT_EQ(resources.Image(TVistarImageList::ManipulationImages, 2).size(), QSize(20, 20));
  // Pictures of the icon theme are found without a desktop theme and before any main form.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(resources.Icon(TVistarImageList::LockImages, i).pixmap(16).isNull()) << i;
  // Standard numbers stand for the standard shapes.
  EXPECT_EQ(resources.Cursors().Cursor(-21).shape(), Qt::PointingHandCursor);
  EXPECT_EQ(resources.Cursors().Cursor(0).shape(), Qt::ArrowCursor);
}

TEST(VistarImageResourcesTest, TheQtScreenSetsTheTargetsCursorByNumber) {
  TVistarImageResources& resources = GetVistarImageResources();
  // Number 402 is looked up in the shared resources, so these need their cursors built before the
  // screen uses them.
  resources.BuildManipulatorCursors();
  TQtManipulatorScreen& screen = InstallQtManipulatorScreen();
  EXPECT_EQ(&ManipulatorScreen(), &screen);
  QWidget plot;
  screen.SetTarget(&plot);
  ManipulatorScreen().SetCursor(402);
  EXPECT_EQ(ManipulatorScreen().GetCursor(), 402);
  // Qt reports BitmapCursor for a cursor made from a pixmap, which tells the built cursor from a
  // standard shape.
  EXPECT_EQ(plot.cursor().shape(), Qt::BitmapCursor);
  ManipulatorScreen().SetCursor(-21);
  EXPECT_EQ(plot.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(ManipulatorScreen().IsShiftKeyDown());
  // The screen's target is the local plot widget, so the screen must be uninstalled before this
  // test returns.
  UninstallQtManipulatorScreen();
  EXPECT_NE(&ManipulatorScreen(), &screen);
}

// --- splitter ---------------------------------------------------------------------------------

// A parent without layout: a 200 pixel wide panel at the left, the splitter beside it, the client area after.
class SplitterTest : public ::testing::Test {
protected:
  // The three widgets tile the 600 pixels exactly: 0 to 200, 200 to 206 and 206 to 600. Parent
  // owns them through the Qt parent link, so the fixture does not delete them.
  void SetUp() override {
    Parent.resize(600, 300);
    Panel = new QWidget(&Parent);
    Panel->setGeometry(0, 0, 200, 300);
    Splitter = new TQvxSplitter(&Parent, TQvxSplitter::TAlign::alLeft);
    Splitter->setGeometry(200, 0, 6, 300);
    Client = new QWidget(&Parent);
    Client->setGeometry(206, 0, 394, 300);
    // The splitter has to know which widget takes the remaining space, because that widget's
    // minimum width limits how far a drag may go.
    TQvxSplitter::MarkClientAligned(Client);
    Splitter->OnMoved = [this] { ++Moves; };
    Parent.show();
  }
  QPoint Grip() const { return {Splitter->width() / 2, Splitter->height() / 2}; }
  // Presses at y = 10, away from the grip in the middle, so that the gesture drags instead of
  // toggling. The move event is built by hand to carry the left button as held. A positive ADx
  // widens the panel on the left.
  void Drag(int ADx) {
    QTest::mousePress(Splitter, Qt::LeftButton, Qt::NoModifier, {3, 10});
    QMouseEvent move(QEvent::MouseMove, QPointF(3 + ADx, 10), Splitter->mapToGlobal(QPointF(3 + ADx, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Splitter, &move);
    QTest::mouseRelease(Splitter, Qt::LeftButton, Qt::NoModifier, {3 + ADx, 10});
  }

  QWidget Parent;
  QWidget* Panel = nullptr;
  TQvxSplitter* Splitter = nullptr;
  QWidget* Client = nullptr;
  int Moves = 0;
};

TEST_F(SplitterTest, TheGripCollapsesTheNeighbourAndRestoresIt) {
  EXPECT_EQ(Splitter->FindNeighbour(), Panel);
  EXPECT_TRUE(Splitter->Opened());
  EXPECT_EQ(Splitter->ArrowDirection(), 0);
  EXPECT_TRUE(Splitter->IsOnGrip(Grip()));
  // Same x as the grip but y = 10, the height at which Drag() presses.
  EXPECT_FALSE(Splitter->IsOnGrip({Grip().x(), 10}));
  QTest::mouseClick(Splitter, Qt::LeftButton, Qt::NoModifier, Grip());
  EXPECT_EQ(Panel->width(), 0);
  EXPECT_EQ(Splitter->x(), 0);
  EXPECT_FALSE(Splitter->Opened());
  EXPECT_EQ(Splitter->ArrowDirection(), 1);
  // The collapsed neighbour is still found (it counts as wide as the splitter).
  EXPECT_EQ(Splitter->FindNeighbour(), Panel);
  // The second click has to bring back the width from before the collapse, 200, so the splitter
  // must remember it while the panel is 0 wide.
  QTest::mouseClick(Splitter, Qt::LeftButton, Qt::NoModifier, Grip());
  EXPECT_EQ(Panel->width(), 200);
  EXPECT_EQ(Splitter->x(), 200);
  EXPECT_EQ(Moves, 2);
}

TEST_F(SplitterTest, DraggingBelowTheMinimumCollapsesOrStopsAtTheMinimum) {
  // 200 - 180 = 20 lies below the minimum, and a shrinking drag then collapses the panel to 0.
  Drag(-180);  // from 200 towards 20
  EXPECT_EQ(Panel->width(), 0);
  // The same target of 20 reached from the collapsed state opens to the minimum instead; otherwise
  // a short drag could not reopen the panel.
  Drag(20);  // from 0 towards 20
  EXPECT_EQ(Panel->width(), TQvxSplitter::kDefaultMinSize);
  // Starts at the default minimum, so the expected 100 holds only while that minimum is 30.
  Drag(70);
  EXPECT_EQ(Panel->width(), 100);
  // Never beyond the parent minus the splitter and the client area's minimum.
  Client->setMinimumWidth(100);
  // Asks for 1100 and is held at 600 - 6 - 100 = 494.
  Drag(1000);
  EXPECT_EQ(Panel->width(), 600 - 6 - 100);
  // A raised minimum collapses a neighbour now below it.
  Drag(-(Panel->width() - 40));
  EXPECT_EQ(Panel->width(), 40);
  // 40 was allowed under the default minimum but is below 50, so the change itself collapses the
  // panel without a drag.
  Splitter->SetMinSize(50);
  EXPECT_EQ(Panel->width(), 0);
}

TEST_F(SplitterTest, BottomSplittersShowNoGripAndNoNeighbourFiresNothing) {
  TQvxSplitter bottom(&Parent, TQvxSplitter::TAlign::alBottom);
  // The request is ignored for a bottom splitter.
  bottom.SetShowGrip(true);
  EXPECT_FALSE(bottom.ShowGrip());
  EXPECT_EQ(bottom.cursor().shape(), Qt::SplitVCursor);

  QWidget lonely;
  lonely.resize(300, 300);
  // The parent has no other child, so there is nothing to resize: the size reads 0 and both
  // setters below must return without calling OnMoved.
  TQvxSplitter orphan(&lonely, TQvxSplitter::TAlign::alLeft);
  orphan.setGeometry(100, 0, 6, 300);
  int moves = 0;
  orphan.OnMoved = [&] { ++moves; };
  EXPECT_EQ(orphan.FindNeighbour(), nullptr);
  EXPECT_EQ(orphan.SplitSize(), 0);
  orphan.SetSplitSize(80);
  orphan.SetOpened(false);
  EXPECT_EQ(moves, 0);

  // A right splitter resizes the control on its right, keeping that control's right edge.
  QWidget frame;
  frame.resize(500, 200);
  auto* right = new QWidget(&frame);
  right->setGeometry(300, 0, 200, 200);
  TQvxSplitter splitter(&frame, TQvxSplitter::TAlign::alRight);
  splitter.setGeometry(294, 0, 6, 200);
  // The right edge stays at 300 + 200 = 500, so a width of 120 puts the control at 500 - 120 = 380
  // and the splitter 6 pixels before it, at 374.
  splitter.SetSplitSize(120);
  EXPECT_EQ(right->geometry(), QRect(380, 0, 120, 200));
  EXPECT_EQ(splitter.x(), 374);
  EXPECT_TRUE(splitter.Opened());
}

TEST(DrawPanelTest, TheHandlerPaintsTheWholePanelThroughACanvas) {
  TQvxDrawPanel panel;
  panel.resize(80, 40);
  // With this attribute Qt does not clear the background first, so it may be set only once a
  // handler paints the whole panel.
  EXPECT_FALSE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
  int fontSize = 0;
  panel.SetOnPaint([&](TQvxDrawPanel& ASender, TCanvas& ACanvas) {
    fontSize = ACanvas.GetFontSize();
    // The canvas takes colours with red in the lowest byte: 0x0000FF is expected as QColor(255, 0,
    // 0) below.
    ACanvas.SetBrushColor(0x0000FF);
    ACanvas.FillRect({0, 0, ASender.width(), ASender.height()});
    ACanvas.SetPenColor(0);
    ACanvas.Line(0, 20, 80, 20);
  });
  EXPECT_TRUE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
  // grab() renders the panel although it was not shown; this is what runs the handler and fills
  // fontSize.
  const QImage image = panel.grab().toImage();
  EXPECT_EQ(fontSize, 8);
  EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(5, 20), QColor(0, 0, 0));
}

// --- the view window base ---------------------------------------------------------------------

class TTestView final : public TFrmMDIViewBase {
public:
  using TFrmMDIViewBase::TFrmMDIViewBase;
  ~TTestView() override { ++Deletions; }
  std::string GetViewDescription() const override { return "Deformed mesh |u|"; }
  void ReInitializeDisplay() override {}
  void UnitsChanged(const TSystemOfUnits*, const TSystemOfUnits*) override {}
  void PrintDisplay() override {}
  // Static, so that it can be read after the view is gone; SetUp() resets it for each test.
  static inline int Deletions = 0;
};

class MDIViewBaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    initializeViewsQt();
    TTestView::Deletions = 0;
    Area.resize(600, 400);
    Area.show();
  }
  // The order matters. The services go first, as their callbacks capture locals of the finished
  // test. Deletions still queued are then delivered while the views module is initialized, and
  // only after that is it finalized.
  void TearDown() override {
    MDIViewServices() = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    finalizeViewsQt();
  }
  // The list takes ownership; the returned pointer is valid until the view's deferred deletion is
  // delivered. AWithData picks the constructor that also takes view data, which makes the view
  // count in the data list.
  TTestView* AddView(TVistarViewList& AList, bool AWithData) {
    auto view = AWithData ? std::make_unique<TTestView>(nullptr, std::make_unique<test::FakeViewData>(), nullptr)
                          : std::make_unique<TTestView>(nullptr, nullptr);
    TTestView* raw = view.get();
    raw->PlaceInMdiArea(Area);
    EXPECT_TRUE(AList.AddView(std::move(view)));
    return raw;
  }

  QMdiArea Area;
};

TEST_F(MDIViewBaseTest, ClosingRemovesTheViewWhichGoesOnceTheEventLoopRuns) {
  TVistarViewList list(nullptr, nullptr);
  TTestView* view = AddView(list, true);
  AddView(list, false);  // a chart window: nothing in the data list
  EXPECT_EQ(list.VisualisationDataList().size(), 1u);
  // QPointer turns null when its object is deleted, so the test can ask about the window without
  // touching freed memory.
  QPointer<QMdiSubWindow> sub = view->SubWindow();
  ASSERT_TRUE(sub);
  EXPECT_FALSE(sub->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_EQ(view->HandleCommand("anything"), "NYI");

  list.Close(view);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.VisualisationDataList().empty());
  // Still alive inside its close handling; gone after the deferred deletion.
  EXPECT_TRUE(sub);
  EXPECT_EQ(TTestView::Deletions, 0);
  // Deferred deletions wait for an event loop; this call delivers them for all receivers at once.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(sub);
  EXPECT_EQ(TTestView::Deletions, 1);
  EXPECT_EQ(Area.subWindowList().size(), 1);
}

TEST_F(MDIViewBaseTest, APrintJobKeepsTheViewOpenAndListed) {
  TVistarViewList list(nullptr, nullptr);
  TTestView* view = AddView(list, true);
  bool printing = true;
  // Captured by reference, so the test can end the print job later by changing the variable.
  MDIViewServices().IsPrintJobRunning = [&] { return printing; };
  view->SubWindow()->close();
  // If the refused close had queued a deletion, it would strike here and the checks below would
  // notice.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(view->SubWindow()->isVisible());
  printing = false;
  list.CloseAllViews();
  EXPECT_EQ(list.Count(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TTestView::Deletions, 1);
}

TEST_F(MDIViewBaseTest, TheMenuOutlineGoesToTheClipboardAndTheButtonsAreReset) {
  std::vector<std::string> buttons;
  MDIViewServices().SetMainFormButtons = [&](bool AVolumes, bool ACurves) {
    buttons.push_back(std::string(AVolumes ? "shown" : "hidden") + (ACurves ? "/shown" : "/hidden"));
  };
  TVistarViewList list(nullptr, nullptr);
  TTestView* view = AddView(list, false);
  view->FormActivate();
  EXPECT_EQ(buttons, (std::vector<std::string>{"hidden/hidden"}));

  QMenuBar mainMenu;
  QMenu* file = mainMenu.addMenu("&File");
  file->addAction("&Open...");
  file->addSeparator();
  file->addSeparator();
  file->addAction("E&xit");
  mainMenu.addMenu("&Window")->addAction("&Cascade");
  QMenu display("&Display");
  display.addAction("&Legend");
  display.addAction("Hidden")->setVisible(false);
  view->ExportMenu(mainMenu, {&display}, "&Window");
  // The number of plus signs is the menu depth, and lines are joined by CR LF with none at the
  // end. The two separators in a row become one "-", the invisible item is left out, ampersands
  // stay, and the extra Display menu is placed before the menu named in the last argument.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "+&File\r\n++&Open...\r\n++-\r\n++E&xit\r\n+&Display\r\n++&Legend\r\n+&Window\r\n++&Cascade");
}

}  // namespace view_controls_test
}  // namespace qvx
