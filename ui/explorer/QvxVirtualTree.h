// The property tree control and its renderer, as the model tree and the
// material trees build on them, without widgets: a control over a tree view
// (IModelTreeView) that owns its renderer, keeps the edit link of the editor in
// use and finds the next editable cell for keyboard travel; a renderer whose
// handlers the widget calls around painting. The value renderers that draw a
// property's value into a cell are in IPValueRenderer.h.
//
// The widget adapter calls the handlers in the order the tree view's events
// come: BeforePaint once, then per cell BeforeCellPaint, DrawNode and
// AfterCellPaint.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassesTypes.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "ui/explorer/IPValueRenderer.h"
#include "ui/explorer/ModelTreeView.h"
#include "ui/explorer/TreeCanvas.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxIntrinsicPropertyClass;
class TSystemOfUnits;
class TQvxVirtualTreeRenderer_Virtual;

// The edit link of the property editor open in a cell, as the tree asks it
// about its caret and moves it while the columns scroll.
class TIPVirtualTreeViewEditLink {
public:
  virtual ~TIPVirtualTreeViewEditLink() = default;
  virtual bool LinkHasCaret() const { return false; }
  virtual bool LinkCaretAtLeft() const { return false; }
  virtual bool LinkCaretAtRight() const { return false; }
  virtual bool LinkTextAllSelected() const { return false; }
  // The left edge of the editor in the tree's client area.
  virtual int LinkLeft() const { return 0; }
  virtual void SetLinkLeft(int ALeft) {}
  virtual void SetLinkVisible(bool AVisible) {}
  virtual void FocusLink() {}
  // The view ends the edit: the value is committed; false while the editor may not close.
  virtual bool EndLinkEdit() { return true; }
};
using TEditLinkRef = std::shared_ptr<TIPVirtualTreeViewEditLink>;

// What a renderer gets of the cell it paints.
struct TTreePaintInfo {
  ITreeCanvas* Canvas = nullptr;
  TVirtualNode* Node = nullptr;
  int Column = 0;
  TRect ContentRect;
};

// The keys the edit link posts to the tree for navigation.
inline constexpr int kTreeKeyLeft = 37;
inline constexpr int kTreeKeyUp = 38;
inline constexpr int kTreeKeyRight = 39;
inline constexpr int kTreeKeyDown = 40;

// The paint and measure events of the tree; a renderer fills those still empty.
struct TTreeEvents {
  template <typename F>
  struct TSlot {
    F Handler;
    const void* Owner = nullptr;  // the renderer that set it; null when set by others
    explicit operator bool() const { return static_cast<bool>(Handler); }
  };
  TSlot<std::function<void(TVirtualNode*)>> OnCollapsing;
  TSlot<std::function<void(TVirtualNode*)>> OnExpanding;
  TSlot<std::function<void(ITreeCanvas&)>> OnBeforePaint;
  TSlot<std::function<void(const TTreePaintInfo&)>> OnDrawNode;
  TSlot<std::function<void(const TTreePaintInfo&)>> OnBeforeCellPaint;
  TSlot<std::function<void(const TTreePaintInfo&)>> OnAfterCellPaint;
  // (canvas, node, in/out height); the canvas gives the font's pixels per inch.
  TSlot<std::function<void(ITreeCanvas&, TVirtualNode*, int&)>> OnMeasureItem;
  TSlot<std::function<void(TVirtualNode*, int, int&)>> OnGetNodeWidth;
};

class TQvxVirtualTree : public TObject {
public:
  explicit TQvxVirtualTree(IModelTreeView* AView);
  // Frees the renderer.
  ~TQvxVirtualTree() override;
  TQvxVirtualTree(const TQvxVirtualTree&) = delete;
  TQvxVirtualTree& operator=(const TQvxVirtualTree&) = delete;

  std::string ClassName() const override { return "TQvxVirtualTree"; }
  // The component name the owner gives the control.
  const std::string& Name() const { return FName; }
  void SetName(const std::string& AValue) { FName = AValue; }
  IModelTreeView* View() const { return FView; }

  TQvxVirtualTreeRenderer_Virtual* Renderer() const { return FRenderer.get(); }
  // The tree owns the renderer; a new one is attached and the tree repainted.
  void SetRenderer(std::unique_ptr<TQvxVirtualTreeRenderer_Virtual> ARenderer);
  TTreeEvents& Events() { return FEvents; }

  const TEditLinkRef& ActiveEditLink() const { return FActiveEditLink; }
  // Also cancels a release posted before.
  void SetActiveEditLink(TEditLinkRef AValue);
  bool ReleaseEditLinkPosted() const { return FReleaseEditLink; }
  bool InitializingEdit() const { return FInitializingEdit; }

  bool IsReadOnly() const { return FView && FView->IsReadOnly(); }
  void SetIsReadOnly(bool AValue);
  // False without scrolling for a fixed column.
  bool ScrollIntoView(int AColumn, bool ACenter);

  // Whether keyboard travel may stop at the cell: false here.
  virtual bool IsCellEditable(TVirtualNode* ANode, int AColumn) { return false; }
  // The shown node after (or before) ANode whose cell in the column is
  // editable, in the order the rows are shown; null when none is.
  TVirtualNode* NextEditableNode(TVirtualNode* ANode, int AColumn, bool ADown);
  // The handler of the view's editor request: no edit link, and none active;
  // remembers whether the column is fixed.
  virtual void CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink);
  // A change of the focused cell, after the view's own handling: nothing here.
  virtual void FocusChanged(TVirtualNode* ANode, int AColumn) {}
  // Asked before the focus moves to the cell; false keeps it where it was. True here.
  virtual bool FocusChanging(TVirtualNode* AOldNode, TVirtualNode* ANewNode, int AOldColumn, int ANewColumn) {
    return true;
  }

  // ---- editing, as the view reports it
  // Opens the editor of the focused cell.
  void DoEdit();
  // The view ended the edit (AEnded: it did); the link is released later.
  virtual void EditEnded(bool AEnded);
  void TreeEditCancelled(int AColumn);
  // The tree lost the focus: takes it back while an editor refuses to close.
  void TreeExit();
  // The columns scrolled by ADeltaX while editing.
  void TreeScroll(int ADeltaX, int ADeltaY);
  // A navigation key posted by the edit link.
  void PostedKeyDown(int AKey);
  bool CanLeaveEditorLeft() const;
  bool CanLeaveEditorRight() const;

  // ---- keyboard travel between editable cells
  virtual void FocusNeighbourControl(bool ADown);
  virtual void IsReadOnlyChanged(bool AReadOnly) {}
  virtual void KeyPress_FocusNextNodeHorizontal(bool ARight);
  // A negative column means the focused one; with AStartNode the walk begins at it.
  virtual void KeyPress_FocusNextNodeVertical(bool ADown, TVirtualNode* AStartNode, int AColumnIndex);

  TVirtualNode* GetNextVisible(TVirtualNode* ANode);
  TVirtualNode* GetPreviousVisible(TVirtualNode* ANode);
  TVirtualNode* GetFirstVisible() { return GetNextVisible(FView->RootNode()); }
  TVirtualNode* GetLastVisible();

  // Header, columns and rows as text (CR LF lines, ";" between fields).
  std::string ToString() const override;

protected:
  // The nodes in the order they are shown (children only below expanded nodes).
  void collectShownNodes(TVirtualNode* ANode, std::vector<TVirtualNode*>& ANodes);

private:
  void postReleaseEditLink();
  TVirtualNode* previousSibling(TVirtualNode* ANode);
  TVirtualNode* lastChild(TVirtualNode* ANode);
  std::vector<int> shownColumns() const;

  IModelTreeView* FView = nullptr;
  std::string FName;
  std::unique_ptr<TQvxVirtualTreeRenderer_Virtual> FRenderer;
  TTreeEvents FEvents;
  TEditLinkRef FActiveEditLink;
  bool FReleaseEditLink = false;
  bool FInitializingEdit = false;
  bool FLastEditedColumnWasFixed = false;
  // Posted calls hold it weakly: a call that arrives after the tree is gone does nothing.
  std::shared_ptr<TQvxVirtualTree*> FAlive;
};

class TQvxVirtualTreeRenderer_Virtual : public TObject {
public:
  explicit TQvxVirtualTreeRenderer_Virtual(TQvxVirtualTree* AOwner) : FTree(AOwner) {}
  ~TQvxVirtualTreeRenderer_Virtual() override = default;
  std::string ClassName() const override { return "TQvxVirtualTreeRenderer_Virtual"; }
  TQvxVirtualTreeRenderer_Virtual(const TQvxVirtualTreeRenderer_Virtual&) = delete;
  TQvxVirtualTreeRenderer_Virtual& operator=(const TQvxVirtualTreeRenderer_Virtual&) = delete;

  TQvxVirtualTree* Tree() const { return FTree; }

  virtual void Collapsing(TVirtualNode* ANode) {}
  virtual void Expanding(TVirtualNode* ANode) {}
  // The font of the tree: the program's pinned face, size 8.
  virtual void BeforePaint(ITreeCanvas& ACanvas);
  virtual void DrawNode(const TTreePaintInfo& APaintInfo) {}
  virtual void BeforeCellPaint(const TTreePaintInfo& APaintInfo) {}
  virtual void AfterCellPaint(const TTreePaintInfo& APaintInfo) {}
  // Rows with text in some column grow with the font's pixels per inch (96: as they are).
  virtual void MeasureItem(ITreeCanvas& ACanvas, TVirtualNode* ANode, int& ANodeHeight);
  // The width of the column.
  virtual void GetNodeWidth(TVirtualNode* ANode, int AColumn, int& ANodeWidth);
  // Ancestors of the node, the root included (a top-level node: 1).
  virtual int GetNodeDepth(TVirtualNode* ANode);
  virtual std::string GetText(TVirtualNode* ANode, int AColumn) { return {}; }
  // The cell as the accessibility interface (and so a screen reader) reads it, in the text markup (the view
  // reads it as readable text: "u_x#" reads "ux"): by default its text as it stands, escaped.
  virtual std::string GetAccessibleText(TVirtualNode* ANode, int AColumn);

  // Fills the tree's events still empty with this renderer's handlers; detaching clears only those.
  virtual void AttachToTree(TQvxVirtualTree* ATree);
  virtual void DetachFromTree(TQvxVirtualTree* ATree);

private:
  TQvxVirtualTree* FTree = nullptr;
};

// The text with each code of the text markup escaped ("a_b" gives "a\\_b"), so that it reads as it stands.
std::string EscapeTextMarkup(std::string_view AText);

// The face every tree draws with (the fonts the program pins).
inline constexpr const char* kTreeFontName = "DejaVu Sans";
inline constexpr int kTreeFontSize = 8;

}  // namespace qvx
