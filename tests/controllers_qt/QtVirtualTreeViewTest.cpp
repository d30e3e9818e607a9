// The property tree on its Qt tree view, driven by QTest.
#include "ui/explorer/qt/QtVirtualTreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/SystemColors.h"
#include "ui/explorer/QvxVirtualTree.h"
#include "ui/explorer/qt/QtTreeCanvas.h"

namespace qvx::test {
namespace {

// A tree whose editable cells are listed by the test; an edit opens a plain link.
class TQtListedCellsTree : public TQvxVirtualTree {
public:
  using TQvxVirtualTree::TQvxVirtualTree;
  // Looks the pair up by node address and column without reading the node, so an entry whose node
  // has been deleted does no harm here.
  bool IsCellEditable(TVirtualNode* ANode, int AColumn) override { return Editable.count({ANode, AColumn}) > 0; }
  void CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink) override {
    // The base runs first, and for a cell that is not listed its result stands. For a listed cell
    // the link is stored in the tree and handed out from there, so ActiveEditLink() and the
    // caller's link are the same object.
    TQvxVirtualTree::CreateEditor(ANode, AColumn, AEditLink);
    if (!IsCellEditable(ANode, AColumn)) return;
    SetActiveEditLink(std::make_shared<TIPVirtualTreeViewEditLink>());
    AEditLink = ActiveEditLink();
  }
  std::set<std::pair<TVirtualNode*, int>> Editable;
};

// Cells "Row <n>" and "<n>.<column>"; editable cells on a pale yellow ground.
class TQtCellRenderer : public TQvxVirtualTreeRenderer_Virtual {
public:
  using TQvxVirtualTreeRenderer_Virtual::TQvxVirtualTreeRenderer_Virtual;
  // Index counts within the node's parent, not over the whole tree: the third child of B in column
  // 2 gives "2.2", and the second child of A and the second child of B both give "Row 1".
  std::string GetText(TVirtualNode* ANode, int AColumn) override {
    const std::string row = std::to_string(ANode->Index);
    return AColumn == 0 ? "Row " + row : row + "." + std::to_string(AColumn);
  }
  void BeforeCellPaint(const TTreePaintInfo& AInfo) override {
    // The cast holds because the fixture creates this renderer for a TQtListedCellsTree; a tree of
    // another class must not be paired with it.
    auto* tree = static_cast<TQtListedCellsTree*>(Tree());
    if (!tree->IsCellEditable(AInfo.Node, AInfo.Column)) return;
    // Blue 0x80, green 0xFF and red 0xFF, which the painting test reads back as QColor(255, 255,
    // 128).
    AInfo.Canvas->SetBrushColor(0x80FFFF);  // 0x00BBGGRR
    // Without a pen the rectangle is a fill with no outline of another colour at its edges.
    AInfo.Canvas->SetPenStyle(TPenStyle::psClear);
    AInfo.Canvas->Rectangle(AInfo.ContentRect);
  }
  void DrawNode(const TTreePaintInfo& AInfo) override {
    // Black text is what the tests count as dark pixels, so a lighter colour here would make those
    // counts fail.
    AInfo.Canvas->SetFontColor(0);
    AInfo.Canvas->DrawFormattedText(AInfo.ContentRect.Left + 2, AInfo.ContentRect.Top + 2,
                                    GetText(AInfo.Node, AInfo.Column), true);
  }
};

// A window with the tree and a button after it; two parents with three children each.
class QtVirtualTreeViewTest : public ::testing::Test {
protected:
  // Window is the Qt parent of both buttons and the view and deletes them, hence the raw pointers.
  // The widgets are created in the order Before, View, After, which is also Qt's default tab
  // order; the keyboard test needs it to find the neighbours of the view.
  QWidget Window;
  QPushButton* Before = new QPushButton("Before", &Window);
  TQtVirtualTreeView* View = new TQtVirtualTreeView(&Window);
  QPushButton* After = new QPushButton("After", &Window);
  // Declared after View, because the tree is constructed on it and members are initialized in
  // order of declaration.
  std::unique_ptr<TQtListedCellsTree> Tree = std::make_unique<TQtListedCellsTree>(View);
  TVirtualNode* A = nullptr;
  TVirtualNode* B = nullptr;
  std::vector<TVirtualNode*> AKids, BKids;

  QtVirtualTreeViewTest() {
    auto* layout = new QVBoxLayout(&Window);
    layout->addWidget(Before);
    layout->addWidget(View);
    layout->addWidget(After);
    Window.resize(420, 300);
    // The view is tied to its tree before the renderer, the columns and the nodes are added.
    View->SetTree(Tree.get());
    Tree->SetRenderer(std::make_unique<TQtCellRenderer>(Tree.get()));
    View->SetColumns({{"Property", 140, 0, true}, {"Value", 120, 1}, {"Unit", 80, 2}});
    A = View->AddChild(View->RootNode());
    B = View->AddChild(View->RootNode());
    for (int i = 0; i < 3; ++i) AKids.push_back(View->AddChild(A));
    for (int i = 0; i < 3; ++i) BKids.push_back(View->AddChild(B));
    View->SetExpanded(A, true);
    View->SetExpanded(B, true);
  }
  ~QtVirtualTreeViewTest() override {
    // The view lives until Window is destroyed, which happens after this body. It has to let go of
    // the tree first, or it would be left pointing at a deleted one.
    View->SetTree(nullptr);
    Tree.reset();
  }
  void ShowWindow() {
    Window.show();
    Window.activateWindow();
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  }
};

TEST_F(QtVirtualTreeViewTest, RowsAndColumnsArePaintedThroughTheRenderer) {
  Tree->Editable = {{AKids[1], 1}};
  ShowWindow();
  EXPECT_EQ(View->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "Value");
  // The model gives the renderer's text: BKids[2] has index 2 under B, and column 2 makes it
  // "2.2".
  EXPECT_EQ(View->model()->data(View->IndexOf(BKids[2], 2)).toString().toStdString(), "2.2");
  // The viewport is grabbed rather than the whole view because visualRect() answers in viewport
  // coordinates, so cell positions can be used on the image directly.
  const QImage image = View->viewport()->grab().toImage();
  // Pictures are written only when the environment variable names a directory; a normal run leaves
  // no files.
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    Window.grab().save(QString::fromUtf8(dir) + "/property_tree.png");
  const QRect editable = View->visualRect(View->IndexOf(AKids[1], 1));
  ASSERT_FALSE(editable.isEmpty());
  const qreal ratio = image.devicePixelRatio();
  // A point just inside the bottom right corner shows the cell's ground, away from the text that
  // starts at the top left. The product with the ratio turns widget coordinates into image pixels
  // on scaled screens.
  const QPoint corner = (editable.bottomRight() - QPoint(3, 2)) * ratio;
  EXPECT_EQ(QColor(image.pixel(corner)), QColor(255, 255, 128)) << "the renderer's ground of an editable cell";
  const QRect plain = View->visualRect(View->IndexOf(AKids[2], 1));
  EXPECT_NE(QColor(image.pixel((plain.bottomRight() - QPoint(3, 2)) * ratio)), QColor(255, 255, 128));
  // Some dark text pixels in a cell the renderer wrote in.
  int dark = 0;
  // Counts pixels with a grey value below 100 of 255. The pale yellow ground is far brighter, so
  // only text can reach the count.
  for (int y = editable.top(); y <= editable.bottom(); ++y)
    for (int x = editable.left(); x <= editable.right(); ++x)
      if (qGray(image.pixel(QPoint(x, y) * ratio)) < 100) ++dark;
  EXPECT_GT(dark, 5);
  // The dump reads the widget's header and rows.
  const std::string dump = Tree->ToString();
  EXPECT_NE(dump.find("ColumnCount=3\r\nCOLUMN:Number=0;Width=140;Text=\"Property\"\r\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("ROW:Number=1;Height=18;COLUMN:Number=0;Text=\"Row 1\";COLUMN:Number=1;Text=\"1.1\""),
            std::string::npos);
}

TEST_F(QtVirtualTreeViewTest, TheSelectedCellIsPaintedOnTheHighlightAndTheOthersOnTheBase) {
  ShowWindow();
  const QModelIndex selected = View->IndexOf(BKids[0], 1);
  // Selecting through the selection model marks this one cell and leaves the current index where
  // it was.
  View->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
  const QImage image = View->viewport()->grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  const auto groundOf = [&](TVirtualNode* ANode) {
    return QColor(image.pixel((View->visualRect(View->IndexOf(ANode, 1)).bottomRight() - QPoint(3, 2)) * ratio));
  };
  const QPalette palette = View->palette();
  // The expected colours come from the view's own palette, not from constants, so the check holds
  // under any colour scheme. The active group is the one expected for both cells.
  EXPECT_EQ(groundOf(BKids[0]), palette.color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(groundOf(BKids[1]), palette.color(QPalette::Active, QPalette::Base));
}

TEST_F(QtVirtualTreeViewTest, PostedKeysTravelBetweenEditableCellsAndLeaveForTheNextControl) {
  // The two editable cells lie under different parents, so one key down has to pass AKids[1],
  // AKids[2], B and BKids[0] before it reaches BKids[1].
  Tree->Editable = {{AKids[0], 1}, {BKids[1], 1}};
  ShowWindow();
  // The focus widget is that of the active window: on an X server the window becomes active some time after
  // it is exposed.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  View->setFocus();
  View->SetFocusedNodeAndColumn(AKids[0], 1);
  // DoEdit works on the focused cell, so the focus has to be set before it. The link checked below
  // is the one made by CreateEditor.
  Tree->DoEdit();
  EXPECT_TRUE(View->IsEditing());
  ASSERT_NE(Tree->ActiveEditLink(), nullptr);
  Tree->PostedKeyDown(kTreeKeyDown);
  EXPECT_EQ(View->FocusedNode(), BKids[1]);
  EXPECT_EQ(View->FocusedColumn(), 1);
  // The link is released by a posted call, not inside the key handling, so it can be checked for
  // null only after the events have run.
  QApplication::processEvents();
  EXPECT_EQ(Tree->ActiveEditLink(), nullptr) << "the ended edit's link is released after the event";
  // Nothing editable below (and no later column): the focus moves on to the button.
  Tree->PostedKeyDown(kTreeKeyDown);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), After);
  View->setFocus();
  // AKids[0] is the first editable cell, so a key up finds nothing above it and the focus goes
  // back to the control before the tree.
  View->SetFocusedNodeAndColumn(AKids[0], 1);
  Tree->PostedKeyDown(kTreeKeyUp);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), Before);
}

TEST_F(QtVirtualTreeViewTest, ExpandingByKeyFiresTheEventOnceAndHiddenRowsStayHidden) {
  int expanded = 0, collapsed = 0;
  // The handlers are set after the fixture has expanded both parents, so those expansions are not
  // counted. The comparison adds 1 for A and 0 for any other node.
  View->SetOnExpanded([&](IModelTreeView*, TVirtualNode* ANode) { expanded += ANode == A; });
  View->SetOnCollapsed([&](IModelTreeView*, TVirtualNode* ANode) { collapsed += ANode == A; });
  ShowWindow();
  View->setFocus();
  View->setCurrentIndex(View->IndexOf(A, 0));
  // A starts expanded, so the left key has to come first: it collapses A, and the right key then
  // opens it again, giving one event of each kind.
  QTest::keyClick(View, Qt::Key_Left);
  EXPECT_FALSE(View->IsExpanded(A));
  QTest::keyClick(View, Qt::Key_Right);
  EXPECT_TRUE(View->IsExpanded(A));
  EXPECT_EQ(expanded, 1);
  EXPECT_EQ(collapsed, 1);
  View->SetVisible(AKids[1], false);
  EXPECT_TRUE(View->isRowHidden(1, View->IndexOf(A, 0)));
  // From A the first key goes to AKids[0]; the second would reach AKids[1], which is hidden, and
  // so lands on AKids[2].
  QTest::keyClick(View, Qt::Key_Down);
  QTest::keyClick(View, Qt::Key_Down);
  EXPECT_EQ(View->FocusedNode(), AKids[2]) << "the hidden row is passed over";
}

TEST_F(QtVirtualTreeViewTest, SortingKeepsTheFocusedNodeAndLateCallsOnGoneNodesAreSkipped) {
  View->SetFocusedNodeAndColumn(AKids[0], 0);
  // Reverse the children: rank 0, 1, 2 as added, sorted by falling rank.
  auto rank = [&](TVirtualNode* ANode) {
    // AKids keeps the order of adding whatever the tree does, so a node's rank does not change
    // while the tree is being sorted.
    return static_cast<int>(std::find(AKids.begin(), AKids.end(), ANode) - AKids.begin());
  };
  // A positive result puts the first node after the second: for AKids[0] and AKids[2] it is 2 - 0
  // = 2, so AKids[0] moves to the end, row 2, and takes the focus with it.
  View->Sort(A, [&](TVirtualNode* a, TVirtualNode* b) { return rank(b) - rank(a); });
  EXPECT_EQ(View->FocusedNode(), AKids[0]);
  EXPECT_EQ(A->Children.front(), AKids[2]);
  EXPECT_EQ(View->IndexOf(AKids[0]).row(), 2);

  Tree->Editable = {{AKids[1], 1}};
  // The edit is only queued here. The node is deleted before the events run, so the queued call
  // has to notice that its node is gone and start nothing.
  View->EditNodeLater(AKids[1], 1);
  View->DeleteNode(AKids[1]);
  QApplication::processEvents();
  EXPECT_FALSE(View->IsEditing());
  EXPECT_EQ(View->model()->rowCount(View->IndexOf(A)), 2);
}

// An edit link that keeps the position and visibility the tree gives it.
class TPlacedLink : public TIPVirtualTreeViewEditLink {
public:
  int Left = 0;
  bool Visible = true;
  int LinkLeft() const override { return Left; }
  void SetLinkLeft(int ALeft) override { Left = ALeft; }
  void SetLinkVisible(bool AVisible) override { Visible = AVisible; }
};

TEST_F(QtVirtualTreeViewTest, FixedColumnsStayWhileTheRestScrollsAndTheEditorFollowsTheScroll) {
  // The columns take 140 + 220 + 220 = 580 pixels, far more than the window's 260, so there is
  // something to scroll horizontally.
  Window.resize(260, 300);
  View->SetColumns({{"Property", 140, 0, true}, {"Value", 220, 1}, {"Unit", 220, 2}});
  ShowWindow();
  // Only "Property" sets the last flag in its column description, and it is the one column this
  // second view shows, at its full width of 140.
  QTreeView* frozen = View->FrozenColumnsView();
  ASSERT_NE(frozen, nullptr);
  EXPECT_TRUE(frozen->isVisible());
  EXPECT_EQ(frozen->width(), 140);
  EXPECT_TRUE(frozen->isColumnHidden(1));
  EXPECT_FALSE(frozen->isColumnHidden(0));
  // New columns keep the expanded rows, in both trees.
  EXPECT_TRUE(View->isExpanded(View->IndexOf(B, 0)));
  // The second view takes indexes made by the main view, which works because both show the same
  // model.
  EXPECT_TRUE(frozen->isExpanded(View->IndexOf(B, 0)));

  // An edit in the third column: the tree moves its editor with the scroll.
  Tree->Editable = {{AKids[1], 2}};
  View->SetFocusedNodeAndColumn(AKids[1], 2);
  auto link = std::make_shared<TPlacedLink>();
  // The link starts at the left edge of its cell, as a real editor would, so that the tree's moves
  // keep it on the cell.
  link->Left = View->visualRect(View->IndexOf(AKids[1], 2)).left();
  Tree->DoEdit();
  ASSERT_TRUE(View->IsEditing());
  // DoEdit has installed the plain link from CreateEditor; it is replaced by one that records what
  // the tree tells it.
  Tree->SetActiveEditLink(link);
  QScrollBar* bar = View->horizontalScrollBar();
  // With no scroll range the checks below would pass or fail without showing anything about the
  // editor.
  ASSERT_GT(bar->maximum(), 0);
  // Focusing the cell scrolled it into view; back to the left edge, the editor with it.
  bar->setValue(0);
  QApplication::processEvents();
  const int start = link->Left;
  EXPECT_EQ(start, View->visualRect(View->IndexOf(AKids[1], 2)).left());
  bar->setValue(60);
  QApplication::processEvents();
  // Scrolling right by 60 moves the contents, and the editor with them, 60 pixels to the left.
  EXPECT_EQ(link->Left, start - 60);
  EXPECT_TRUE(link->Visible);
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  EXPECT_EQ(link->Left, start - bar->maximum());
  // The fixed column covers the first 140 pixels. An editor whose left edge falls below that would
  // lie over it and has to be hidden; at exactly 140 it stays visible.
  EXPECT_EQ(link->Visible, link->Left >= 140);

  // The fixed column is still at the left edge, showing its rows; the scrolled one went left.
  EXPECT_LT(View->visualRect(View->IndexOf(AKids[0], 0)).left(), 0);
  EXPECT_EQ(frozen->visualRect(frozen->model()->index(0, 0, View->IndexOf(A, 0))).left() >= 0, true);
  const QImage image = Window.grab().toImage();
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    image.save(QString::fromUtf8(dir) + "/property_tree_scrolled.png");
  const QRect cell = frozen->visualRect(View->IndexOf(AKids[0], 0));
  // The image shows the whole window, so the cell's place in the fixed view is converted to window
  // coordinates before pixels are read.
  const QPoint origin = frozen->viewport()->mapTo(&Window, cell.topLeft());
  int dark = 0;
  const qreal ratio = image.devicePixelRatio();
  for (int y = origin.y(); y < origin.y() + cell.height(); ++y)
    for (int x = origin.x(); x < origin.x() + 60; ++x)
      if (qGray(image.pixel(QPoint(x, y) * ratio)) < 100) ++dark;
  EXPECT_GT(dark, 5) << "the fixed column's text is drawn at the left";
  // Vertical scrolling moves both.
  View->verticalScrollBar()->setValue(View->verticalScrollBar()->maximum());
  EXPECT_EQ(frozen->verticalScrollBar()->value(), View->verticalScrollBar()->value());
}

TEST(QtVirtualTreeViewLifetime, CallsPostedToAViewThatIsGoneDoNotRun) {
  // Declared outside the block, so that it still exists when the events run and a call that came
  // through would be seen.
  bool ran = false;
  {
    TQtVirtualTreeView view;
    TQtListedCellsTree tree(&view);
    view.SetTree(&tree);
    view.Post([&] { ran = true; });
    tree.SetActiveEditLink(std::make_shared<TIPVirtualTreeViewEditLink>());
    // Ending an edit posts the release of its link, so a second call is waiting besides the one
    // posted by the test.
    tree.EditEnded(true);
    // The tree is destroyed before the view, being declared after it, so the view has to let go of
    // it here. Both are gone by the time the events are processed.
    view.SetTree(nullptr);
  }
  QApplication::processEvents();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace qvx::test

namespace qvx {
namespace qt_tree_canvas_colour_test {

// System colours reach the painter as the scheme's colours, not as their index bytes.
TEST(QtTreeCanvasColours, SystemColoursAreResolvedAndPlainOnesKept) {
  // The left half takes the system colour and the right half a plain one, so a single image
  // answers for both.
  QImage image(4, 2, QImage::Format_ARGB32);
  image.fill(Qt::black);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&image);
    TQtTreeCanvas canvas(painter);
    canvas.SetBrushColor(clWindow);
    canvas.FillRect({0, 0, 2, 2});
    canvas.SetBrushColor(0x00FF00);
    canvas.FillRect({2, 0, 4, 2});
  }
  const TColor window = ColorToRGB(clWindow);
  // TColor keeps red in the lowest byte, then green, then blue, hence the shifts by 0, 8 and 16.
  EXPECT_EQ(image.pixelColor(0, 0), QColor(window & 0xFF, (window >> 8) & 0xFF, (window >> 16) & 0xFF));
  // This is the colour that would appear if the index 5 of clWindow were taken for a red value.
  EXPECT_NE(image.pixelColor(0, 0), QColor(5, 0, 0));
  EXPECT_EQ(image.pixelColor(3, 1), QColor(0, 255, 0));
}

// A caption with markup ("γ_unsat#") is drawn formatted unless plain text is asked for: its codes take no room
// and the picture differs from the plain one, which shows the codes as they stand.
TEST(QtTreeCanvasMarkup, FormattedCaptionsDrawTheirSubscriptsAndPlainOnesTheirCodes) {
  // The two escaped bytes are the UTF-8 form of the Greek letter; the underscore is no hexadecimal
  // digit and so ends the second escape.
  const std::string caption = "\xCE\xB3_unsat#";
  QImage formatted(120, 30, QImage::Format_RGB32), plain(120, 30, QImage::Format_RGB32);
  int formattedWidth = 0, plainWidth = 0;
  // The tuples hold pointers, so each pass fills the image and the width declared above. Font,
  // size and position are the same in both passes, which leaves the markup as the only difference.
  for (auto [image, isPlain, width] : {std::tuple<QImage*, bool, int*>{&formatted, false, &formattedWidth},
                                       std::tuple<QImage*, bool, int*>{&plain, true, &plainWidth}}) {
    image->fill(Qt::white);
    QPainter painter(image);
    TQtTreeCanvas canvas(painter);
    canvas.SetFontName("DejaVu Sans");
    canvas.SetFontSize(9);
    canvas.SetFontColor(0);
    canvas.DrawFormattedText(2, 2, caption, isPlain);
    *width = canvas.FormattedTextWidth(caption, isPlain);
  }
  EXPECT_LT(formattedWidth, plainWidth);
  EXPECT_NE(formatted, plain);
  // Something is drawn.
  const auto lowest = [](const QImage& AImage) {
    // Searches from the bottom row upwards and gives the first row with a dark pixel, or -1 for an
    // image left white.
    for (int y = AImage.height() - 1; y >= 0; --y)
      for (int x = 0; x < AImage.width(); ++x)
        if (qGray(AImage.pixel(x, y)) < 128) return y;
    return -1;
  };
  EXPECT_GE(lowest(formatted), 0);
  // The result of saving is not checked, so a failure to write the picture does not fail the test.
  formatted.save("/tmp/qvx_tree_canvas_markup.png");
}

}  // namespace qt_tree_canvas_colour_test
}  // namespace qvx
