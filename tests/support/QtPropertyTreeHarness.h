// A property tree on the Qt tree view in a window (QtTreeWindow), for tests and benchmarks:
// one row per property of an object, the caption in a fixed first column and
// the value, drawn by the value renderers, in the second; a value cell of a
// property that is not read-only opens the property's editor (an edit link in
// the view's viewport) by Enter or F2, or when the link's keys travel to it.
//
//   QtPropertyTreeHarness h(fixture.Object.get(), {"Label", "Count", "Depth"}, &fixture.Millimetres);
//   h.Show();
//   h.Focus("Count"); QTest::keyClick(h.View, Qt::Key_Return);   // the editor opens
//   h.Grab("property_tree_editing");                             // PNG in QVX_PICTURE_DIR, if set
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "materials/views/editors/IPValueRenderers.h"
#include "materials/views/editors/PropertyEditLink.h"
#include "materials/views/qt/QtIPEditorControls.h"
#include "objects/QvxIntrinsicProperty.h"
#include "tests/support/QtTreeHarness.h"
#include "ui/explorer/QvxVirtualTree.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"

namespace qvx::test {

// Rows of properties; node n is row n of Properties.
class TPropertyRowsTree : public TQvxVirtualTree {
public:
  TPropertyRowsTree(IModelTreeView* AView, TQvxObservableObject* AOwner) : TQvxVirtualTree(AView), Owner(AOwner) {}

  TQvxObservableObject* Owner;
  std::vector<TQvxIntrinsicProperty*> Properties;
  TSystemOfUnits* Units = nullptr;

  TQvxIntrinsicProperty* PropertyOf(TVirtualNode* ANode) const {
    return ANode && ANode->Index < Properties.size() ? Properties[ANode->Index] : nullptr;
  }
  bool IsCellEditable(TVirtualNode* ANode, int AColumn) override {
    TQvxIntrinsicProperty* property = PropertyOf(ANode);
    return AColumn == 1 && property && !property->ReadOnly();
  }
  // Travel from an open editor opens the editor of the value cell it reaches.
  void FocusChanged(TVirtualNode* ANode, int AColumn) override {
    if (IsCellEditable(ANode, AColumn) && ActiveEditLink() && !View()->IsEditing())
      View()->EditNodeLater(ANode, AColumn);
  }
  void CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink) override {
    TQvxVirtualTree::CreateEditor(ANode, AColumn, AEditLink);
    if (!IsCellEditable(ANode, AColumn)) return;
    auto link = std::make_shared<TIPPropertyEditLink>(PropertyOf(ANode), Owner);
    link->SetSystemOfUnits(Units);
    link->SetNavigationHandler([this](int AKey, unsigned) { PostedKeyDown(AKey); });
    if (!link->PrepareEdit(View(), ANode, AColumn)) return;
    auto* view = dynamic_cast<TQtVirtualTreeView*>(View());
    const QRect cell = view->visualRect(view->IndexOf(ANode, AColumn));
    link->SetUseDirectBoundsRect(true);
    link->SetBounds({cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1});
    link->BeginEdit();
    SetActiveEditLink(link);
    AEditLink = link;
  }
};

// Captions in the first column, values through their renderers in the second.
class TPropertyRowsRenderer : public TQvxVirtualTreeRenderer_Virtual {
public:
  using TQvxVirtualTreeRenderer_Virtual::TQvxVirtualTreeRenderer_Virtual;
  std::string GetText(TVirtualNode* ANode, int AColumn) override {
    TQvxIntrinsicProperty* property = rows()->PropertyOf(ANode);
    if (!property) return {};
    if (AColumn == 0) return property->Name();
    return TIPValueRenderersRegistry::CreateIPRendererFor(property)->GetTextFromIP(property, rows()->Units);
  }
  void DrawNode(const TTreePaintInfo& AInfo) override {
    TQvxIntrinsicProperty* property = rows()->PropertyOf(AInfo.Node);
    if (!property) return;
    if (AInfo.Column == 0) {
      AInfo.Canvas->SetFontColor(0);
      const int top = AInfo.ContentRect.Top + (AInfo.ContentRect.Bottom - AInfo.ContentRect.Top - 13) / 2;
      AInfo.Canvas->DrawFormattedText(AInfo.ContentRect.Left + 2, top, property->Name(), true);
      return;
    }
    TIPValueRenderersRegistry::CreateIPRendererFor(property)->RenderIPToCanvas(property, rows()->Units, *AInfo.Canvas,
                                                                               AInfo.ContentRect, {});
  }
  void MeasureItem(ITreeCanvas&, TVirtualNode* ANode, int& AHeight) override {
    if (TQvxIntrinsicProperty* property = rows()->PropertyOf(ANode))
      AHeight =
          static_cast<int>(18 * TIPValueRenderersRegistry::CreateIPRendererFor(property)->GetRowHeightScaleFactor());
  }

private:
  TPropertyRowsTree* rows() const { return static_cast<TPropertyRowsTree*>(Tree()); }
};

class QtPropertyTreeHarness : public QtTreeWindow {
public:
  QtPropertyTreeHarness(TQvxObservableObject* AOwner, const std::vector<std::string>& ANames,
                        TSystemOfUnits* AUnits = nullptr, int ARepeat = 1)
      : FPrevious(InstallQtIPEditorControls()), Tree(std::make_unique<TPropertyRowsTree>(View, AOwner)) {
    Tree->Units = AUnits;
    for (int r = 0; r < ARepeat; ++r)
      for (const std::string& name : ANames) Tree->Properties.push_back(AOwner->GetIntrinsicPropertyByName(name));
    View->SetTree(Tree.get());
    Tree->SetRenderer(std::make_unique<TPropertyRowsRenderer>(Tree.get()));
    View->SetColumns({{"Property", 150, 0, true}, {"Value", 220, 1}});
    View->BeginUpdate();
    for (std::size_t i = 0; i < Tree->Properties.size(); ++i) View->AddChild(View->RootNode());
    View->EndUpdate();
  }
  ~QtPropertyTreeHarness() {
    Tree->SetActiveEditLink(nullptr);
    View->SetTree(nullptr);
    Tree.reset();
    SetIPEditorControlFactory(std::move(FPrevious));
  }
  QtPropertyTreeHarness(const QtPropertyTreeHarness&) = delete;
  QtPropertyTreeHarness& operator=(const QtPropertyTreeHarness&) = delete;

  TVirtualNode* NodeOf(const std::string& AName) const {
    for (std::size_t i = 0; i < Tree->Properties.size(); ++i)
      if (Tree->Properties[i] && Tree->Properties[i]->Name() == AName) return View->RootNode()->Children[i];
    return nullptr;
  }
  // Focuses the value cell of the property.
  void Focus(const std::string& AName) { View->SetFocusedNodeAndColumn(NodeOf(AName), 1); }

private:
  TIPEditorControlFactory FPrevious;

public:
  std::unique_ptr<TPropertyRowsTree> Tree;
};

}  // namespace qvx::test
