// The property tree control and its renderer, as the model tree and the
// material trees build on them, without widgets: a control over a tree view
// (IModelTreeView) that owns its renderer, keeps the edit link of the editor in
// use and finds the next editable cell for keyboard travel; a renderer whose
// handlers the widget calls around painting. Also the value renderers that draw
// a property's value into a cell (filled by the material views; empty here),
// and the flags they take.
//
// The widget adapter calls the handlers in the order the tree view's events
// come: BeforePaint once, then per cell BeforeCellPaint, DrawNode and
// AfterCellPaint.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ClassesTypes.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "ui/explorer/ModelTreeView.h"
#include "ui/explorer/TreeCanvas.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxIntrinsicPropertyClass;
class TSystemOfUnits;
class TQvxVirtualTreeRenderer_Virtual;

#define QVX_RENDERING_FLAG(X) \
  X(rfTextLeft)               \
  X(rfTextRight)              \
  X(rfTextCenter) X(rfDisabled) X(rfHighLighted) X(rfTextFormatted) X(rfMixed) X(rfNoUnit) X(rfAlwaysEnabled)
QVX_ENUM(TRenderingFlag, std::uint8_t, QVX_RENDERING_FLAG)
#undef QVX_RENDERING_FLAG
using enum TRenderingFlag;
using TRenderingFlags = EnumSet<TRenderingFlag>;

// Draws one property's value into a rectangle.
class TIPValueRenderer {
public:
  virtual ~TIPValueRenderer() = default;
  virtual void RenderIPToCanvas(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, ITreeCanvas& ACanvas,
                                const TRect& ARect, TRenderingFlags AFlags) = 0;
};

using TIPValueRendererMaker = std::function<std::unique_ptr<TIPValueRenderer>()>;

// The value renderers by property class, filled at start by the material views.
class TIPValueRenderersRegistry {
public:
  // Replaces a maker registered for the class.
  static void RegisterRenderer(const TQvxIntrinsicPropertyClass* AClass, TIPValueRendererMaker AMaker);
  static void UnregisterRenderer(const TQvxIntrinsicPropertyClass* AClass);
  // A new renderer (the caller's) made for the property's class or its nearest
  // registered ancestor; null for none.
  static std::unique_ptr<TIPValueRenderer> CreateIPRendererFor(const TQvxIntrinsicProperty* AIP);
  static int Count();
  static void Clear();
};

// The edit link of the property editor open in a cell.
class TIPVirtualTreeViewEditLink {
public:
  virtual ~TIPVirtualTreeViewEditLink() = default;
};
using TEditLinkRef = std::shared_ptr<TIPVirtualTreeViewEditLink>;

// What a renderer gets of the cell it paints.
struct TTreePaintInfo {
  ITreeCanvas* Canvas = nullptr;
  TVirtualNode* Node = nullptr;
  int Column = 0;
  TRect ContentRect;
};

class TQvxVirtualTree : public TObject {
public:
  explicit TQvxVirtualTree(IModelTreeView* AView) : FView(AView) {}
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
  // The tree owns the renderer.
  void SetRenderer(std::unique_ptr<TQvxVirtualTreeRenderer_Virtual> ARenderer);
  const TEditLinkRef& ActiveEditLink() const { return FActiveEditLink; }
  void SetActiveEditLink(TEditLinkRef AValue) { FActiveEditLink = std::move(AValue); }

  // Whether keyboard travel may stop at the cell: false here.
  virtual bool IsCellEditable(TVirtualNode* ANode, int AColumn) { return false; }
  // The shown node after (or before) ANode whose cell in the column is
  // editable, in the order the rows are shown; null when none is.
  TVirtualNode* KeyPress_FocusNextNodeVertical(TVirtualNode* ANode, int AColumn, bool ADown);
  // The handler of the view's editor request: no edit link, and none active.
  virtual void CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink);
  // A change of the focused cell, after the view's own handling: nothing here.
  virtual void FocusChanged(TVirtualNode* ANode, int AColumn) {}

protected:
  // The nodes in the order they are shown (children only below expanded nodes).
  void collectShownNodes(TVirtualNode* ANode, std::vector<TVirtualNode*>& ANodes);

private:
  IModelTreeView* FView = nullptr;
  std::string FName;
  std::unique_ptr<TQvxVirtualTreeRenderer_Virtual> FRenderer;
  TEditLinkRef FActiveEditLink;
};

class TQvxVirtualTreeRenderer_Virtual : public TObject {
public:
  explicit TQvxVirtualTreeRenderer_Virtual(TQvxVirtualTree* AOwner) : FTree(AOwner) {}
  ~TQvxVirtualTreeRenderer_Virtual() override = default;
  std::string ClassName() const override { return "TQvxVirtualTreeRenderer_Virtual"; }
  TQvxVirtualTreeRenderer_Virtual(const TQvxVirtualTreeRenderer_Virtual&) = delete;
  TQvxVirtualTreeRenderer_Virtual& operator=(const TQvxVirtualTreeRenderer_Virtual&) = delete;

  TQvxVirtualTree* Tree() const { return FTree; }

  // The font of the tree: the program's pinned face, size 8.
  virtual void BeforePaint(ITreeCanvas& ACanvas);
  virtual void DrawNode(const TTreePaintInfo& APaintInfo) {}
  virtual void BeforeCellPaint(const TTreePaintInfo& APaintInfo) {}
  virtual void AfterCellPaint(const TTreePaintInfo& APaintInfo) {}
  virtual std::string GetText(TVirtualNode* ANode, int AColumn) { return {}; }

private:
  TQvxVirtualTree* FTree = nullptr;
};

// The face every tree draws with (the fonts the program pins).
inline constexpr const char* kTreeFontName = "DejaVu Sans";
inline constexpr int kTreeFontSize = 8;

}  // namespace qvx
