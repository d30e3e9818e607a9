/*
 * Drives the tree control through a fake view and checks keyboard travel between editable cells,
 * the life of the edit link, the text dump and the handlers of a renderer. The tests put focus,
 * column and editing state straight into the fake, call the tree as an event would, and read back
 * what the fake recorded. Work that the tree posts runs only when a test calls RunPosted, which
 * lets a test place other events before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FakeTreeView.h"
#include "tests/support/RecordingTreeCanvas.h"
#include "ui/explorer/QvxVirtualTree.h"

namespace qvx::test {
namespace {

// A tree whose editable cells are listed by the test.
class TListedCellsTree : public TQvxVirtualTree {
public:
  using TQvxVirtualTree::TQvxVirtualTree;
  // Node and column must both match, so with an empty set no cell is editable.
  bool IsCellEditable(TVirtualNode* ANode, int AColumn) override { return Editable.count({ANode, AColumn}) > 0; }
  std::set<std::pair<TVirtualNode*, int>> Editable;
};

// A link that answers the caret questions as told and records its moves.
class TProbeLink : public TIPVirtualTreeViewEditLink {
public:
  bool LinkHasCaret() const override { return HasCaret; }
  bool LinkCaretAtLeft() const override { return AtLeft; }
  bool LinkCaretAtRight() const override { return AtRight; }
  bool LinkTextAllSelected() const override { return AllSelected; }
  int LinkLeft() const override { return Left; }
  void SetLinkLeft(int ALeft) override { Left = ALeft; }
  void SetLinkVisible(bool AVisible) override { Visible = AVisible; }
  void FocusLink() override { ++Focused; }
  bool HasCaret = false, AtLeft = false, AtRight = false, AllSelected = false, Visible = true;
  int Left = 0, Focused = 0;
};

// Two parents, each with three children, all expanded; three columns.
struct TravelFixture {
  // The view comes before the tree because the tree is built with its address. Members are
  // destroyed in reverse order, so the tree goes before the view it points to.
  FakeTreeView view;
  TListedCellsTree tree{&view};
  TVirtualNode* a = nullptr;
  TVirtualNode* b = nullptr;
  std::vector<TVirtualNode*> aKids, bKids;

  TravelFixture() {
    // Name is marked as a fixed column by the last value, which is why scrolling treats column 0
    // differently from the other two.
    view.Columns = {{"Name", 120, 0, true}, {"Value", 80, 1}, {"Unit", 40, 2}};
    a = view.AddChild(view.RootNode());
    b = view.AddChild(view.RootNode());
    for (int i = 0; i < 3; ++i) aKids.push_back(view.AddChild(a));
    for (int i = 0; i < 3; ++i) bKids.push_back(view.AddChild(b));
    view.SetExpanded(a, true);
    view.SetExpanded(b, true);
  }
  // Writes the fake's fields directly, so placing the focus runs none of the tree's own travel or
  // edit code.
  void focus(TVirtualNode* ANode, int AColumn, bool AEditing = true) {
    view.Focused = ANode;
    view.Column = AColumn;
    view.Editing = AEditing;
  }
};

TEST(QvxVirtualTreeTravel, VerticalTravelFindsTheNextEditableCellOrLeavesTheTree) {
  TravelFixture f;
  // Vertical travel sees one sequence, column by column and from top to bottom within each: b/0,
  // aKids[0]/1, bKids[1]/1, aKids[2]/2. Each case below takes one step along it, and a step off
  // either end leaves the tree.
  f.tree.Editable = {{f.aKids[0], 1}, {f.bKids[1], 1}, {f.aKids[2], 2}, {f.b, 0}};
  struct Case {
    const char* name;
    TVirtualNode* from;
    int column;
    bool down;
    TVirtualNode* to;  // null: the focus leaves the tree
    int toColumn;
  };
  const Case cases[] = {
      {"down skips rows without an editable cell", f.aKids[0], 1, true, f.bKids[1], 1},
      {"up skips them too", f.bKids[1], 1, false, f.aKids[0], 1},
      {"down from the last of column 1 continues in column 2 from the top", f.bKids[1], 1, true, f.aKids[2], 2},
      {"up from the first of column 2 continues in column 1 from the bottom", f.aKids[2], 2, false, f.bKids[1], 1},
      {"down from the last of the last column leaves the tree", f.aKids[2], 2, true, nullptr, -1},
      {"up from the first of column 0 leaves the tree", f.b, 0, false, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.view.NeighbourMoves.clear();
    f.focus(c.from, c.column);
    f.tree.KeyPress_FocusNextNodeVertical(c.down, nullptr, -1);
    if (c.to) {
      EXPECT_EQ(f.view.Focused, c.to);
      EXPECT_EQ(f.view.Column, c.toColumn);
      EXPECT_TRUE(f.view.NeighbourMoves.empty());
    } else {
      EXPECT_EQ(f.view.Focused, c.from);
      EXPECT_FALSE(f.view.Editing) << "the edit ends before the focus leaves";
      EXPECT_EQ(f.view.NeighbourMoves, std::vector<bool>{c.down});
    }
  }
}

TEST(QvxVirtualTreeTravel, FocusStaysWhenTheEditorRefusesToCloseAndHiddenRowsAreSkipped) {
  TravelFixture f;
  f.tree.Editable = {{f.aKids[0], 1}, {f.aKids[1], 1}, {f.bKids[0], 1}};
  // Hiding aKids[1] and collapsing b takes two of the three editable cells out of the walk. With
  // no stop left below aKids[0] the focus would pass to a neighbour of the tree, and only the
  // refused end of the edit prevents that.
  f.view.SetVisible(f.aKids[1], false);
  f.view.SetExpanded(f.b, false);
  f.focus(f.aKids[0], 1);
  f.view.RefuseEndEdit = true;
  f.tree.KeyPress_FocusNextNodeVertical(true, nullptr, -1);
  EXPECT_EQ(f.view.Focused, f.aKids[0]) << "hidden and collapsed rows are no stops";
  EXPECT_TRUE(f.view.NeighbourMoves.empty()) << "an editor that refuses to close keeps the focus";
  // The walk of shown rows: previous of b is the last shown child of a.
  EXPECT_EQ(f.tree.GetPreviousVisible(f.b), f.aKids[2]);
  EXPECT_EQ(f.tree.GetNextVisible(f.aKids[0]), f.aKids[2]);
  EXPECT_EQ(f.tree.GetNextVisible(f.b), nullptr);
  EXPECT_EQ(f.tree.GetPreviousVisible(f.a), nullptr);
}

TEST(QvxVirtualTreeTravel, HorizontalTravelWrapsAmongSiblingsAndStartsTheEdit) {
  TravelFixture f;
  f.tree.Editable = {{f.aKids[0], 1}, {f.aKids[2], 2}, {f.bKids[0], 0}};
  // Right from the last cell of the last sibling wraps to the first sibling.
  f.focus(f.aKids[2], 2);
  // Column 2 is the last one, so the search wraps from aKids[2] to aKids[0] and takes the first
  // editable column there, which is 1.
  f.tree.KeyPress_FocusNextNodeHorizontal(true);
  EXPECT_EQ(f.view.Focused, f.aKids[0]);
  EXPECT_EQ(f.view.Column, 1);
  ASSERT_EQ(f.view.Edited.size(), 1u);
  EXPECT_EQ(f.view.Edited.back(), std::make_pair(f.aKids[0], 1));
  // Left from there wraps back to the last sibling, never to b's children.
  f.tree.KeyPress_FocusNextNodeHorizontal(false);
  EXPECT_EQ(f.view.Focused, f.aKids[2]);
  EXPECT_EQ(f.view.Column, 2);
  // A single editable cell among the siblings: travel comes back and does nothing.
  f.tree.Editable = {{f.aKids[1], 1}};
  f.focus(f.aKids[1], 1, false);
  // Comparing with the earlier count shows that coming back to the starting cell opens no edit.
  const std::size_t edits = f.view.Edited.size();
  f.tree.KeyPress_FocusNextNodeHorizontal(true);
  EXPECT_EQ(f.view.Focused, f.aKids[1]);
  EXPECT_EQ(f.view.Edited.size(), edits);
  // No focused node, or no columns: nothing.
  f.view.Focused = nullptr;
  f.tree.KeyPress_FocusNextNodeHorizontal(true);
  EXPECT_EQ(f.view.Edited.size(), edits);
}

TEST(QvxVirtualTreeTravel, PostedArrowKeysLeaveTheEditorOnlyAtItsEdges) {
  TravelFixture f;
  f.tree.Editable = {{f.aKids[0], 1}, {f.aKids[0], 2}, {f.aKids[1], 1}};
  auto link = std::make_shared<TProbeLink>();
  link->HasCaret = true;
  f.tree.SetActiveEditLink(link);
  f.focus(f.aKids[0], 1);
  f.tree.PostedKeyDown(kTreeKeyRight);
  EXPECT_EQ(f.view.Column, 1) << "a caret inside the text keeps Right in the editor";
  link->AtRight = true;
  f.tree.PostedKeyDown(kTreeKeyRight);
  EXPECT_EQ(f.view.Column, 2);
  f.focus(f.aKids[0], 2);
  // AtRight is still set from the step before, but Left asks about the left edge and stays in the
  // editor. Selecting the whole text then lets Left out, although AtLeft is still false.
  f.tree.PostedKeyDown(kTreeKeyLeft);
  EXPECT_EQ(f.view.Column, 2);
  link->AllSelected = true;
  f.tree.PostedKeyDown(kTreeKeyLeft);
  EXPECT_EQ(f.view.Column, 1);
  f.focus(f.aKids[0], 1);
  f.tree.PostedKeyDown(kTreeKeyDown);
  EXPECT_EQ(f.view.Focused, f.aKids[1]);
  f.tree.PostedKeyDown(kTreeKeyUp);
  EXPECT_EQ(f.view.Focused, f.aKids[0]);
  f.tree.PostedKeyDown(13);  // any other key is ignored
  EXPECT_EQ(f.view.Focused, f.aKids[0]);
}

TEST(QvxVirtualTreeTravel, KeysOnATreeWithoutEditableCellsOrNodesDoNothingHarmful) {
  FakeTreeView view;
  TListedCellsTree tree(&view);
  for (int key : {kTreeKeyLeft, kTreeKeyRight, kTreeKeyUp, kTreeKeyDown}) tree.PostedKeyDown(key);
  tree.TreeScroll(10, 0);
  tree.TreeExit();
  // Posted work is run as well, so a failure that was merely put off would show here.
  view.RunPosted();
  EXPECT_TRUE(view.Edited.empty());
}

TEST(QvxVirtualTreeEditLink, ALateReleaseKeepsTheNewLinkAndAReleaseAfterTheTreeIsGoneIsHarmless) {
  FakeTreeView view;
  {
    TListedCellsTree tree(&view);
    auto first = std::make_shared<TProbeLink>();
    tree.SetActiveEditLink(first);
    tree.EditEnded(true);
    EXPECT_EQ(tree.ActiveEditLink(), first) << "released only after the current event";
    view.RunPosted();
    EXPECT_EQ(tree.ActiveEditLink(), nullptr);

    tree.SetActiveEditLink(first);
    tree.TreeEditCancelled(1);
    auto second = std::make_shared<TProbeLink>();
    // A new edit begins before the posted release has run. That release may clear the link only if
    // it is still the one it was posted for; clearing whatever is active would take away the new
    // editor.
    tree.SetActiveEditLink(second);
    view.RunPosted();
    EXPECT_EQ(tree.ActiveEditLink(), second);

    tree.EditEnded(false);
    view.RunPosted();
    EXPECT_EQ(tree.ActiveEditLink(), second) << "an edit that did not end keeps its link";
    // Leaves a release pending while the tree is destroyed at the end of the block. The view
    // outlives the tree and runs the release afterwards, which by then must not touch the tree.
    tree.EditEnded(true);
  }
  view.RunPosted();  // the tree is gone
  SUCCEED();
}

TEST(QvxVirtualTreeEditLink, ScrollingHidesTheEditorUnderFixedColumnsAndShowsItAgain) {
  TravelFixture f;
  f.view.FixedWidth = 120;
  auto link = std::make_shared<TProbeLink>();
  link->Left = 150;
  TEditLinkRef none;
  // Tells the tree which column is being edited; the probe then takes the place of a real editor
  // as the active link.
  f.tree.CreateEditor(f.aKids[0], 1, none);
  f.tree.SetActiveEditLink(link);
  f.view.Editing = true;
  // 150 - 40 = 110 lies left of the 120 taken by the fixed columns, so the editor would cover them
  // and is hidden. Scrolling back to 150 shows it again and gives it the focus once.
  f.tree.TreeScroll(-40, 0);
  EXPECT_EQ(link->Left, 110);
  EXPECT_FALSE(link->Visible);
  f.tree.TreeScroll(40, 0);
  EXPECT_EQ(link->Left, 150);
  EXPECT_TRUE(link->Visible);
  EXPECT_EQ(link->Focused, 1);
  // The editor of a fixed column stays where it is.
  f.tree.CreateEditor(f.aKids[0], 0, none);
  f.tree.SetActiveEditLink(link);
  f.tree.TreeScroll(-100, 0);
  EXPECT_EQ(link->Left, 150);
}

TEST(QvxVirtualTreeEditLink, ExitTakesTheFocusBackWhileTheEditorRefusesToClose) {
  FakeTreeView view;
  TListedCellsTree tree(&view);
  view.Editing = true;
  view.RefuseEndEdit = true;
  tree.TreeExit();
  EXPECT_EQ(view.FocusRequests, 1);
  view.RefuseEndEdit = false;
  // This time the edit can close, so no further focus request is made and the count stays at 1.
  tree.TreeExit();
  EXPECT_EQ(view.FocusRequests, 1);
}

// A view whose editor fails to open.
class TThrowingEditView : public FakeTreeView {
public:
  void EditNode(TVirtualNode*, int) override { throw std::runtime_error("no editor"); }
};

TEST(QvxVirtualTreeEditLink, TheStartingEditMarkIsClearedAlsoWhenOpeningFails) {
  TThrowingEditView view;
  TListedCellsTree tree(&view);
  // The mark has to be cleared while the exception passes through DoEdit. Otherwise
  // InitializingEdit would stay true with no edit under way.
  EXPECT_THROW(tree.DoEdit(), std::runtime_error);
  EXPECT_FALSE(tree.InitializingEdit());
}

TEST(QvxVirtualTreeControl, FixedColumnsAreNotScrolledIntoViewAndReadOnlyReachesTheView) {
  TravelFixture f;
  EXPECT_FALSE(f.tree.ScrollIntoView(0, false));
  EXPECT_TRUE(f.view.ScrolledTo.empty());
  EXPECT_TRUE(f.tree.ScrollIntoView(-1, false));
  EXPECT_TRUE(f.tree.ScrollIntoView(1, true));
  EXPECT_EQ(f.view.ScrolledTo, (std::vector<int>{-1, 1}));
  f.tree.SetIsReadOnly(true);
  EXPECT_TRUE(f.tree.IsReadOnly());
}

// Cell texts "<row>/<column>" by the node's index among its siblings.
class TTextRenderer : public TQvxVirtualTreeRenderer_Virtual {
public:
  using TQvxVirtualTreeRenderer_Virtual::TQvxVirtualTreeRenderer_Virtual;
  std::string GetText(TVirtualNode* ANode, int AColumn) override {
    if (Blank.count(ANode)) return {};
    return std::to_string(ANode->Index) + "/" + std::to_string(AColumn);
  }
  std::set<TVirtualNode*> Blank;
};

TEST(QvxVirtualTreeDump, TheDumpListsHeaderShownColumnsInDisplayOrderAndRows) {
  FakeTreeView view;
  TListedCellsTree tree(&view);
  // The third value is the display position: Value, at position 0, is written as Number=0 although
  // its index is 2. GetText receives the index, hence the text 0/2 in the first written column of
  // each row.
  view.Columns = {{"Name", 120, 1}, {"Hidden", 10, 2, false, false}, {"Value", 80, 0}};
  EXPECT_EQ(tree.ToString(),
            "HEADER:Heigth=20;ColumnCount=2\r\n"
            "COLUMN:Number=0;Width=80;Text=\"Value\"\r\n"
            "COLUMN:Number=1;Width=120;Text=\"Name\"\r\n");
  TVirtualNode* top = view.AddChild(view.RootNode());
  // The test never expands top, yet the dump is expected to hold its child's row. Both rows have
  // the same texts because each node is the first among its siblings.
  view.AddChild(top);
  tree.SetRenderer(std::make_unique<TTextRenderer>(&tree));
  EXPECT_EQ(tree.ToString(),
            "HEADER:Heigth=20;ColumnCount=2\r\n"
            "COLUMN:Number=0;Width=80;Text=\"Value\"\r\n"
            "COLUMN:Number=1;Width=120;Text=\"Name\"\r\n"
            "ROW:Number=0;Height=18;COLUMN:Number=0;Text=\"0/2\";COLUMN:Number=1;Text=\"0/0\"\r\n"
            "ROW:Number=0;Height=18;COLUMN:Number=0;Text=\"0/2\";COLUMN:Number=1;Text=\"0/0\"\r\n");
}

class TScaledCanvas : public TRecordingTreeCanvas {
public:
  int FontPixelsPerInch() override { return 120; }
};

TEST(QvxVirtualTreeRenderer, AttachingKeepsAssignedHandlersAndDetachingClearsOnlyItsOwn) {
  FakeTreeView view;
  TListedCellsTree tree(&view);
  int ownPaints = 0;
  // Set before a renderer exists and without touching Owner. Attaching fills OnMeasureItem, which
  // is still empty, and marks it with the renderer as Owner; detaching clears that one and must
  // leave this handler in place.
  tree.Events().OnBeforePaint.Handler = [&](ITreeCanvas&) { ++ownPaints; };
  tree.SetRenderer(std::make_unique<TTextRenderer>(&tree));
  TRecordingTreeCanvas canvas;
  tree.Events().OnBeforePaint.Handler(canvas);
  EXPECT_EQ(ownPaints, 1) << "an assigned handler stays";
  ASSERT_TRUE(tree.Events().OnMeasureItem);
  EXPECT_EQ(tree.Events().OnMeasureItem.Owner, tree.Renderer());
  EXPECT_GE(view.Invalidations, 1);
  tree.SetRenderer(nullptr);
  EXPECT_FALSE(tree.Events().OnMeasureItem);
  EXPECT_TRUE(tree.Events().OnBeforePaint) << "the tree's own handler outlives the renderer";
}

TEST(QvxVirtualTreeRenderer, RowsWithTextScaleWithTheFontAndWidthsAndDepthsFollowTheTree) {
  FakeTreeView view;
  TListedCellsTree tree(&view);
  view.Columns = {{"Name", 120, 0}, {"Value", 80, 1}};
  TVirtualNode* top = view.AddChild(view.RootNode());
  TVirtualNode* child = view.AddChild(top);
  auto renderer = std::make_unique<TTextRenderer>(&tree);
  renderer->Blank.insert(child);
  // Ownership passes to the tree on the next line, so this pointer is valid only while the tree
  // keeps the renderer.
  TTextRenderer* r = renderer.get();
  tree.SetRenderer(std::move(renderer));
  TScaledCanvas canvas;
  int height = 18;
  // The height is passed in and changed in place: 18 * 1.25 = 22.5, rounded up to 23. It is set
  // back to 18 before the next call, which would otherwise start from 23.
  tree.Events().OnMeasureItem.Handler(canvas, top, height);
  EXPECT_EQ(height, 23) << "18 * 120 / 96 rounded up";
  height = 18;
  tree.Events().OnMeasureItem.Handler(canvas, child, height);
  EXPECT_EQ(height, 18) << "a row without text keeps its height";
  int width = 0;
  tree.Events().OnGetNodeWidth.Handler(top, 1, width);
  EXPECT_EQ(width, 80);
  // The variable still holds 80 from the call before, so unchanged means 80 here and not 0.
  tree.Events().OnGetNodeWidth.Handler(top, -1, width);
  EXPECT_EQ(width, 80) << "no column: unchanged";
  EXPECT_EQ(r->GetNodeDepth(top), 1);
  EXPECT_EQ(r->GetNodeDepth(child), 2);
}

}  // namespace
}  // namespace qvx::test
