/*
 * Drives a tree control through an abstract view: keyboard travel, the life of the active cell
 * editor, and a text dump. The view holds nodes, focus and columns, while a renderer owned by the
 * control supplies texts and sizes through event slots that it fills on attaching and empties on
 * detaching. Keys become moves over shown nodes, or over the cells of sibling nodes, until an
 * editable cell is found. An editor that ends is released by a posted call, which a newly set link
 * cancels. Without a view, the travel and editing methods do nothing.
 */
#include "ui/explorer/QvxVirtualTree.h"

#include <algorithm>
#include <vector>

#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

// ---------------------------------------------------------------------------
// The control

TQvxVirtualTree::TQvxVirtualTree(IModelTreeView* AView)
    : FView(AView), FAlive(std::make_shared<TQvxVirtualTree*>(this)) {}

// With a renderer set, this also invalidates the view, so a view that was given must still exist
// here.
TQvxVirtualTree::~TQvxVirtualTree() {
  // The renderer detaches itself while the events still exist.
  SetRenderer(nullptr);
}

void TQvxVirtualTree::SetRenderer(std::unique_ptr<TQvxVirtualTreeRenderer_Virtual> ARenderer) {
  // Letting both pointers own the same object would delete it twice. Null while no renderer is set
  // ends here as well.
  if (ARenderer.get() == FRenderer.get()) {
    (void)ARenderer.release();  // the same object: keep the one owned
    return;
  }
  // The old renderer has to leave first. Slots are filled only when empty, so a new renderer
  // attached earlier would find them taken and be left without handlers after the detach.
  if (FRenderer) FRenderer->DetachFromTree(this);
  FRenderer = std::move(ARenderer);
  if (FRenderer) FRenderer->AttachToTree(this);
  if (FView) FView->Invalidate();
}

void TQvxVirtualTree::SetActiveEditLink(TEditLinkRef AValue) {
  // Cancels a release still in the queue. If editing ends in one cell and starts in the next
  // before the posted call runs, that call finds the flag cleared and leaves the new link alone.
  FReleaseEditLink = false;
  FActiveEditLink = std::move(AValue);
}

void TQvxVirtualTree::SetIsReadOnly(bool AValue) {
  if (FView) FView->SetReadOnly(AValue);
  IsReadOnlyChanged(AValue);
}

bool TQvxVirtualTree::ScrollIntoView(int AColumn, bool ACenter) {
  if (!FView) return false;
  // A fixed column is not scrolled and gives false. An index outside the header skips this test,
  // which would otherwise read a column that does not exist, and is passed on to the view.
  if (AColumn >= 0 && AColumn < FView->ColumnCount() && FView->HeaderColumn(AColumn).Fixed) return false;
  return FView->ScrollColumnIntoView(AColumn, ACenter);
}

// Appends in display order, each node before its children, without ANode itself. A hidden child
// takes its whole subtree with it. The view is used unchecked, so callers must have one.
void TQvxVirtualTree::collectShownNodes(TVirtualNode* ANode, std::vector<TVirtualNode*>& ANodes) {
  for (TVirtualNode* child = FView->FirstChild(ANode); child; child = FView->NextSibling(child)) {
    if (!FView->IsVisible(child)) continue;
    ANodes.push_back(child);
    if (FView->IsExpanded(child)) collectShownNodes(child, ANodes);
  }
}

TVirtualNode* TQvxVirtualTree::NextEditableNode(TVirtualNode* ANode, int AColumn, bool ADown) {
  // The search starts beyond ANode, so the node itself is never the answer, even when its cell is
  // editable.
  if (!FView || !ANode) return nullptr;
  for (TVirtualNode* node = ADown ? GetNextVisible(ANode) : GetPreviousVisible(ANode); node;
       node = ADown ? GetNextVisible(node) : GetPreviousVisible(node))
    if (IsCellEditable(node, AColumn)) return node;
  return nullptr;
}

// The base control offers no editor: it clears the result and the active link. What it does record
// is whether the column is fixed, which TreeScroll needs to know later.
void TQvxVirtualTree::CreateEditor(TVirtualNode*, int AColumn, TEditLinkRef& AEditLink) {
  AEditLink.reset();
  SetActiveEditLink(nullptr);
  FLastEditedColumnWasFixed =
      FView && AColumn >= 0 && AColumn < FView->ColumnCount() && FView->HeaderColumn(AColumn).Fixed;
}

// ---- editing

namespace {

// Sets a flag for the length of a scope, also when the scope is left by an exception.
class TFlagScope {
public:
  explicit TFlagScope(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
  // Ends as false whatever the flag was before, so scopes on one flag must not be nested.
  ~TFlagScope() { FFlag = false; }
  // A copy would clear the flag at its own end, while the first scope is still running.
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
};

}  // namespace

void TQvxVirtualTree::DoEdit() {
  if (!FView) return;
  // Starting an edit can itself scroll the tree; the flag makes TreeScroll ignore that, so the new
  // editor is not shifted.
  TFlagScope scope(FInitializingEdit);
  FView->EditNode(FView->FocusedNode(), FView->FocusedColumn());
}

void TQvxVirtualTree::postReleaseEditLink() {
  if (!FView) return;
  FReleaseEditLink = true;
  // The call may run after the tree is gone. FAlive dies with the tree, so the weak pointer then
  // locks to null and nothing is touched.
  std::weak_ptr<TQvxVirtualTree*> alive = FAlive;
  FView->Post([alive] {
    auto tree = alive.lock();
    // A link set since the release was posted cleared the flag and stays.
    if (tree && (*tree)->FReleaseEditLink) (*tree)->SetActiveEditLink(nullptr);
  });
}

void TQvxVirtualTree::EditEnded(bool AEnded) {
  // An edit that did not end keeps its link.
  if (AEnded) postReleaseEditLink();
}

void TQvxVirtualTree::TreeEditCancelled(int) { postReleaseEditLink(); }

void TQvxVirtualTree::TreeExit() {
  if (!FView) return;
  // The view takes the focus back only when the edit could not be ended.
  if (!FView->EndEditNode() && FView->CanFocus()) FView->SetFocus();
}

void TQvxVirtualTree::TreeScroll(int ADeltaX, int) {
  // An editor in a fixed column stays put while the other columns scroll, and vertical movement
  // does not concern this method.
  if (!FView || !FView->IsEditing() || ADeltaX == 0 || FLastEditedColumnWasFixed || FInitializingEdit) return;
  const int fixedWidth = FView->FixedColumnsWidth();
  if (fixedWidth <= 0 || !FActiveEditLink) return;
  // The position is tracked even while the link is hidden, so that it can reappear in the right
  // place. With 100 pixels of fixed columns and the link at 120, a delta of -30 gives 90 and hides
  // it; a following +15 gives 105 and shows it again.
  const int left = FActiveEditLink->LinkLeft() + ADeltaX;
  FActiveEditLink->SetLinkLeft(left);
  if (left < fixedWidth) {
    FActiveEditLink->SetLinkVisible(false);
  } else {
    FActiveEditLink->SetLinkVisible(true);
    FActiveEditLink->FocusLink();
  }
}

bool TQvxVirtualTree::CanLeaveEditorLeft() const {
  if (!FView || !FView->IsEditing()) return false;
  const TIPVirtualTreeViewEditLink* link = FActiveEditLink.get();
  // The arrow belongs to the editor while the caret can still move left. A link without a caret,
  // or with its whole text selected, lets the key go on to the next cell. CanLeaveEditorRight
  // mirrors this.
  return !link || !link->LinkHasCaret() || link->LinkCaretAtLeft() || link->LinkTextAllSelected();
}

bool TQvxVirtualTree::CanLeaveEditorRight() const {
  if (!FView || !FView->IsEditing()) return false;
  const TIPVirtualTreeViewEditLink* link = FActiveEditLink.get();
  return !link || !link->LinkHasCaret() || link->LinkCaretAtRight() || link->LinkTextAllSelected();
}

void TQvxVirtualTree::PostedKeyDown(int AKey) {
  if (!FView) return;
  const bool editing = FView->IsEditing();
  switch (AKey) {
    case kTreeKeyLeft:
      if (!editing || CanLeaveEditorLeft()) KeyPress_FocusNextNodeHorizontal(false);
      return;
    case kTreeKeyRight:
      if (!editing || CanLeaveEditorRight()) KeyPress_FocusNextNodeHorizontal(true);
      return;
    // Up and down do not ask about the caret. The null node and -1 mean to start from the focused
    // cell.
    case kTreeKeyUp: KeyPress_FocusNextNodeVertical(false, nullptr, -1); return;
    case kTreeKeyDown: KeyPress_FocusNextNodeVertical(true, nullptr, -1); return;
    default: return;
  }
}

// ---- travel

TVirtualNode* TQvxVirtualTree::previousSibling(TVirtualNode* ANode) {
  // Siblings are linked forward only, so this walks from the parent's first child and takes time
  // proportional to the node's place. A first child and a node without parent give null.
  TVirtualNode* parent = FView->NodeParent(ANode);
  if (!parent) return nullptr;
  TVirtualNode* previous = nullptr;
  for (TVirtualNode* child = FView->FirstChild(parent); child && child != ANode; child = FView->NextSibling(child))
    previous = child;
  return previous;
}

TVirtualNode* TQvxVirtualTree::lastChild(TVirtualNode* ANode) {
  TVirtualNode* last = nullptr;
  for (TVirtualNode* child = FView->FirstChild(ANode); child; child = FView->NextSibling(child)) last = child;
  return last;
}

// One step in display order. With A expanded over A1 and A2, followed by B, the steps are A, A1,
// A2, B, null. Passing the root gives the first shown node.
TVirtualNode* TQvxVirtualTree::GetNextVisible(TVirtualNode* ANode) {
  if (!FView || !ANode) return nullptr;
  // Down into the children of a shown, expanded node (the root is always open).
  const bool isRoot = ANode == FView->RootNode();
  if (isRoot || FView->IsExpanded(ANode))
    for (TVirtualNode* child = FView->FirstChild(ANode); child; child = FView->NextSibling(child))
      if (FView->IsVisible(child)) return child;
  // Else the next shown sibling of the node or of its nearest ancestor that has one.
  for (TVirtualNode* node = ANode; node && node != FView->RootNode(); node = FView->NodeParent(node))
    for (TVirtualNode* sibling = FView->NextSibling(node); sibling; sibling = FView->NextSibling(sibling))
      if (FView->IsVisible(sibling)) return sibling;
  return nullptr;
}

// The reverse of GetNextVisible: in the same tree B leads to A2, then A1, then A, then null.
TVirtualNode* TQvxVirtualTree::GetPreviousVisible(TVirtualNode* ANode) {
  if (!FView || !ANode || ANode == FView->RootNode()) return nullptr;
  for (TVirtualNode* sibling = previousSibling(ANode); sibling; sibling = previousSibling(sibling)) {
    if (!FView->IsVisible(sibling)) continue;
    // The last shown descendant of the previous shown sibling.
    TVirtualNode* node = sibling;
    for (;;) {
      // A collapsed node hides whatever lies below it, so it is itself the last shown line of its
      // branch.
      if (!FView->IsExpanded(node)) return node;
      TVirtualNode* deeper = nullptr;
      for (TVirtualNode* child = lastChild(node); child; child = previousSibling(child))
        if (FView->IsVisible(child)) {
          deeper = child;
          break;
        }
      // Expanded, but with no shown child: the node is the last line.
      if (!deeper) return node;
      node = deeper;
    }
  }
  // With no shown sibling before it, the line above is the parent. The root has no line of its own
  // and becomes null.
  TVirtualNode* parent = FView->NodeParent(ANode);
  return parent == FView->RootNode() ? nullptr : parent;
}

// Steps through every shown node from the top, so the cost grows with the length of the tree.
TVirtualNode* TQvxVirtualTree::GetLastVisible() {
  if (!FView) return nullptr;
  TVirtualNode* last = nullptr;
  for (TVirtualNode* node = GetFirstVisible(); node; node = GetNextVisible(node)) last = node;
  return last;
}

// Moves to the next editable cell in a column, going on through further columns by calling itself.
// A given AStartNode marks such an inner call.
void TQvxVirtualTree::KeyPress_FocusNextNodeVertical(bool ADown, TVirtualNode* AStartNode, int AColumnIndex) {
  if (!FView) return;
  const int column = AColumnIndex < 0 ? FView->FocusedColumn() : AColumnIndex;
  TVirtualNode* const focusedNode = FView->FocusedNode();
  const int focusedColumn = FView->FocusedColumn();

  TVirtualNode* node = AStartNode;
  // A start node is itself a candidate, while a search from the focus begins one node further.
  // Without a focused node the search goes straight to the next column.
  if (!node) node = focusedNode ? (ADown ? GetNextVisible(focusedNode) : GetPreviousVisible(focusedNode)) : nullptr;
  bool found = false;
  for (; node; node = ADown ? GetNextVisible(node) : GetPreviousVisible(node))
    if (IsCellEditable(node, column)) {
      FView->SetFocusedNodeAndColumn(node, column);
      found = true;
      break;
    }
  // Of 3 columns, going down past the end of column 1 continues at the top of column 2, and after
  // that stops. The column moves one way only, so the recursion ends at the edge.
  if (!found && column >= 0) {
    // Continue in the next column from the top (or the previous from the bottom).
    if (ADown && column < FView->ColumnCount() - 1) {
      if (TVirtualNode* first = GetFirstVisible()) KeyPress_FocusNextNodeVertical(true, first, column + 1);
    } else if (!ADown && column > 0) {
      if (TVirtualNode* last = GetLastVisible()) KeyPress_FocusNextNodeVertical(false, last, column - 1);
    }
  }
  // Inner calls stop here, so the outermost call alone judges whether the focus moved.
  if (AStartNode) return;
  // An unchanged focus means no column had another editable cell. The focus then leaves for a
  // neighbouring control, provided the view lets the edit end.
  if (FView->FocusedNode() == focusedNode && FView->FocusedColumn() == focusedColumn) {
    if (FView->EndEditNode()) FocusNeighbourControl(ADown);
    FView->Invalidate();
  }
}

// Walks cell by cell through the focused node and its siblings, wrapping at both ends, without
// entering children or leaving the parent.
void TQvxVirtualTree::KeyPress_FocusNextNodeHorizontal(bool ARight) {
  if (!FView) return;
  const int count = FView->ColumnCount();
  TVirtualNode* const focusedNode = FView->FocusedNode();
  const int focusedColumn = FView->FocusedColumn();
  if (!focusedNode || count <= 0) return;
  TVirtualNode* node = focusedNode;
  int column = focusedColumn;
  // Each cell of the siblings is visited at most once.
  int budget = count * (FView->ChildCount(FView->NodeParent(node)) + 1) + 1;
  // The budget bounds the walk even if the starting cell is never met again, for instance when the
  // focused column is no real column. With 3 columns and 4 siblings it is 3 * (4 + 1) + 1 = 16
  // steps.
  while (budget-- > 0) {
    if (ARight) {
      if (++column >= count) {
        column = 0;
        TVirtualNode* next = FView->NextSibling(node);
        // After the last sibling the walk wraps to the first one; going left, it wraps from the
        // first to the last.
        node = next ? next : FView->FirstChild(FView->NodeParent(node));
      }
    } else {
      if (--column < 0) {
        column = count - 1;
        TVirtualNode* previous = previousSibling(node);
        node = previous ? previous : lastChild(FView->NodeParent(node));
      }
    }
    // Back at the starting cell: no other cell is editable, and the edit and focus stay as they
    // were.
    if (!node || (node == focusedNode && column == focusedColumn)) return;
    if (IsCellEditable(node, column)) {
      (void)FView->EndEditNode();
      if (node == focusedNode) FView->SetFocusedColumn(column);
      FView->SetFocusedNodeAndColumn(node, column);
      // DoEdit opens whatever cell has the focus, so the focus has to be moved first.
      DoEdit();
      return;
    }
  }
}

void TQvxVirtualTree::FocusNeighbourControl(bool ADown) {
  if (FView) FView->FocusNeighbourOfParent(ADown);
}

// ---- the text dump

std::vector<int> TQvxVirtualTree::shownColumns() const {
  std::vector<int> columns;
  if (!FView) return columns;
  for (int i = 0; i < FView->ColumnCount(); ++i)
    if (FView->HeaderColumn(i).Visible) columns.push_back(i);
  // Returns column indexes ordered by header position: with positions 2, 0, 1 for columns 0, 1, 2
  // the result is 1, 2, 0. Equal positions keep their index order.
  std::stable_sort(columns.begin(), columns.end(),
                   [&](int a, int b) { return FView->HeaderColumn(a).Position < FView->HeaderColumn(b).Position; });
  return columns;
}

std::string TQvxVirtualTree::ToString() const {
  if (!FView) return {};
  // The column numbers in the dump count places in this list, not the view's own indexes. Those
  // are still what HeaderColumn and GetText are given.
  const std::vector<int> columns = shownColumns();
  std::string text = "HEADER:Heigth=" + std::to_string(FView->HeaderHeight()) +
                     ";ColumnCount=" + std::to_string(columns.size()) + "\r\n";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const TTreeColumn column = FView->HeaderColumn(columns[i]);
    text += "COLUMN:Number=" + std::to_string(i) + ";Width=" + std::to_string(column.Width) + ";Text=\"" +
            column.Caption + "\"\r\n";
  }
  auto* self = const_cast<TQvxVirtualTree*>(this);
  // Visits each node below the root, also hidden ones and those under collapsed parents. Row
  // numbers restart under each parent: two top nodes, the first with one child, print 0, 0, 1.
  std::function<void(TVirtualNode*)> rows = [&](TVirtualNode* AParent) {
    int index = 0;
    for (TVirtualNode* node = FView->FirstChild(AParent); node; node = FView->NextSibling(node), ++index) {
      text += "ROW:Number=" + std::to_string(index) + ";Height=" + std::to_string(FView->NodeHeight(node));
      for (std::size_t i = 0; i < columns.size(); ++i) {
        // Without a renderer the cells are still written, with empty texts.
        const std::string cell = self->FRenderer ? self->FRenderer->GetText(node, columns[i]) : std::string();
        text += ";COLUMN:Number=" + std::to_string(i) + ";Text=\"" + cell + "\"";
      }
      text += "\r\n";
      rows(node);
    }
  };
  rows(FView->RootNode());
  return text;
}

// ---------------------------------------------------------------------------
// The renderer

std::string EscapeTextMarkup(std::string_view AText) {
  std::string out;
  out.reserve(AText.size());
  for (const char c : AText) {
    // The backslash is escaped too, so that one already in the text is not taken for an escape:
    // "L_max" becomes "L\_max".
    if (c == '\\' || c == '^' || c == '_' || c == '@' || c == '#') out += '\\';
    out += c;
  }
  return out;
}

std::string TQvxVirtualTreeRenderer_Virtual::GetAccessibleText(TVirtualNode* ANode, int AColumn) {
  return EscapeTextMarkup(GetText(ANode, AColumn));
}

void TQvxVirtualTreeRenderer_Virtual::BeforePaint(ITreeCanvas& ACanvas) {
  ACanvas.SetFontName(kTreeFontName);
  ACanvas.SetFontSize(kTreeFontSize);
}

void TQvxVirtualTreeRenderer_Virtual::MeasureItem(ITreeCanvas& ACanvas, TVirtualNode* ANode, int& ANodeHeight) {
  IModelTreeView* view = FTree ? FTree->View() : nullptr;
  if (!view) return;
  for (int column = 0; column < view->ColumnCount(); ++column)
    if (!GetText(ANode, column).empty()) {
      // Scales from 96 pixels per inch, rounding up: 18 at 120 gives 2160, and (2160 + 95) / 96 is
      // 23. The wide type keeps the product from overflowing.
      const long long scaled = static_cast<long long>(ANodeHeight) * ACanvas.FontPixelsPerInch();
      ANodeHeight = static_cast<int>((scaled + 95) / 96);
      // One cell with text is enough. Going on would scale the already scaled height again; a row
      // without text keeps its height.
      return;
    }
}

void TQvxVirtualTreeRenderer_Virtual::GetNodeWidth(TVirtualNode*, int AColumn, int& ANodeWidth) {
  IModelTreeView* view = FTree ? FTree->View() : nullptr;
  // For an unknown column, or without a view, the caller's width stays unchanged.
  if (view && AColumn >= 0 && AColumn < view->ColumnCount()) ANodeWidth = view->HeaderColumn(AColumn).Width;
}

int TQvxVirtualTreeRenderer_Virtual::GetNodeDepth(TVirtualNode* ANode) {
  IModelTreeView* view = FTree ? FTree->View() : nullptr;
  int depth = 0;
  if (view)
    for (TVirtualNode* node = view->NodeParent(ANode); node; node = view->NodeParent(node)) ++depth;
  return depth;
}

namespace {

template <typename TSlot, typename F>
void attachSlot(TSlot& ASlot, const void* AOwner, F AHandler) {
  // A handler that is already there wins and keeps its owner; the renderer then goes without that
  // event.
  if (ASlot) return;
  ASlot.Handler = std::move(AHandler);
  ASlot.Owner = AOwner;
}

template <typename TSlot>
void detachSlot(TSlot& ASlot, const void* AOwner) {
  // Clears what this owner attached and nothing else, so handlers set by others survive a change
  // of renderer.
  if (ASlot.Owner != AOwner) return;
  ASlot.Handler = nullptr;
  ASlot.Owner = nullptr;
}

}  // namespace

void TQvxVirtualTreeRenderer_Virtual::AttachToTree(TQvxVirtualTree* ATree) {
  if (!ATree) return;
  // The handlers capture this renderer's address, which also serves as the owner mark. It must
  // therefore be detached from the tree before it is destroyed.
  TTreeEvents& events = ATree->Events();
  attachSlot(events.OnCollapsing, this, [this](TVirtualNode* ANode) { Collapsing(ANode); });
  attachSlot(events.OnExpanding, this, [this](TVirtualNode* ANode) { Expanding(ANode); });
  attachSlot(events.OnBeforePaint, this, [this](ITreeCanvas& ACanvas) { BeforePaint(ACanvas); });
  attachSlot(events.OnDrawNode, this, [this](const TTreePaintInfo& AInfo) { DrawNode(AInfo); });
  attachSlot(events.OnBeforeCellPaint, this, [this](const TTreePaintInfo& AInfo) { BeforeCellPaint(AInfo); });
  attachSlot(events.OnAfterCellPaint, this, [this](const TTreePaintInfo& AInfo) { AfterCellPaint(AInfo); });
  attachSlot(events.OnMeasureItem, this,
             [this](ITreeCanvas& ACanvas, TVirtualNode* ANode, int& AHeight) { MeasureItem(ACanvas, ANode, AHeight); });
  attachSlot(events.OnGetNodeWidth, this,
             [this](TVirtualNode* ANode, int AColumn, int& AWidth) { GetNodeWidth(ANode, AColumn, AWidth); });
}

void TQvxVirtualTreeRenderer_Virtual::DetachFromTree(TQvxVirtualTree* ATree) {
  if (!ATree) return;
  // Has to name the same slots as AttachToTree; one left out would keep a handler that points to a
  // renderer no longer attached.
  TTreeEvents& events = ATree->Events();
  detachSlot(events.OnCollapsing, this);
  detachSlot(events.OnExpanding, this);
  detachSlot(events.OnBeforePaint, this);
  detachSlot(events.OnDrawNode, this);
  detachSlot(events.OnBeforeCellPaint, this);
  detachSlot(events.OnAfterCellPaint, this);
  detachSlot(events.OnMeasureItem, this);
  detachSlot(events.OnGetNodeWidth, this);
}

}  // namespace qvx
