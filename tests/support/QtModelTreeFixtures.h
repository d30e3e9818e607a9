// The explorer fixture's model tree on the Qt tree view, in a window: the
// root's children are Soil_1, Plate_1 and the editor fixture's object
// "Edited" (a property of each kind the editors serve, a real interpreter and
// lengths shown in mm), each with a controller. Its tree makes real edit
// links: the property's editor over the value of the row, its keys travelling
// the tree, its value committed through the object's interpreter.
//
//   QtModelTreeControl c;
//   ASSERT_TRUE(c.Show());                            // translated at the first paint
//   c.Expand(c.e.Object.get());
//   c.Focus(c.PropertyNode("Count"));                 // the editor opens after the queued call
//   QTest::keyClicks(QtTreeWindow::Focused(), "7");
//   QTest::keyClick(QtTreeWindow::Focused(), Qt::Key_Return);
#pragma once

#include <QFontMetrics>
#include <QHeaderView>

#include <memory>
#include <string>
#include <vector>

#include "materials/views/editors/IPValueRenderers.h"
#include "materials/views/editors/PropertyEditLink.h"
#include "materials/views/qt/QtIPEditorControls.h"
#include "tests/support/ModelTreeFixtures.h"
#include "tests/support/PropertyEditorFixtures.h"
#include "tests/support/QtTreeHarness.h"
#include "ui/explorer/ModelTreeRenderer.h"

namespace qvx::test {

// A model tree whose property nodes open the property's editor over the value
// of the row (right of the caption), as the program's trees do.
class TQtEditableModelTree : public TModelTree_Virtual {
public:
  using TModelTree_Virtual::TModelTree_Virtual;
  std::string ClassName() const override { return "TQtEditableModelTree"; }

  // The interpreter the edits are committed through (none: the strategy stores them).
  TQvxInterpreter_Virtual* EditInterpreter = nullptr;
  TSystemOfUnits* Units = nullptr;
  int LinksMade = 0;

  TEditLinkRef CreateEditLink(TQvxIntrinsicProperty* AIP, TQvxObservableObject* AOwner) override {
    auto link = std::make_shared<TIPPropertyEditLink>(AIP, AOwner);
    link->SetInterpreter(EditInterpreter);
    link->SetSystemOfUnits(Units);
    link->SetNavigationHandler([this](int AKey, unsigned) { PostedKeyDown(AKey); });
    ++LinksMade;
    return link;
  }
  void CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink) override {
    TModelTree_Virtual::CreateEditor(ANode, AColumn, AEditLink);
    auto link = std::dynamic_pointer_cast<TIPPropertyEditLink>(AEditLink);
    auto* view = dynamic_cast<TQtVirtualTreeView*>(View());
    if (!link || !view) return;
    if (!link->PrepareEdit(View(), ANode, AColumn)) {
      SetActiveEditLink(nullptr);
      AEditLink = nullptr;
      return;
    }
    const QRect cell = view->visualRect(view->IndexOf(ANode, 0));
    link->SetUseDirectBoundsRect(true);
    link->SetBounds({cell.left() + ValueLeft(ANode), cell.top(), cell.right() + 1, cell.bottom() + 1});
    link->BeginEdit();
  }

private:
  // Where the value starts: after the caption and its separator, in the tree's face.
  int ValueLeft(TVirtualNode* ANode) const {
    TModelTreeNodeData* data = View()->NodeData(ANode);
    TQvxIntrinsicProperty* property = data ? GetIntrinsicProperty(data) : nullptr;
    if (!property || HasController(data)) return 0;
    const QFontMetrics metrics(QFont(QString::fromLatin1(kTreeFontName), kTreeFontSize));
    std::string caption = property->PropertyCaption();
    if (caption.empty()) caption = property->GetName();
    return metrics.horizontalAdvance(QString::fromStdString(caption + ": "));
  }
};

struct QtModelTreeControl {
  ExplorerModel m;
  EditorFixture e;
  ScopedTreeTestRootAccessor rootAccessor;
  TTestControllerSource source;
  QvxPtr<TTreeTestRoot> root = TTreeTestRoot::Create(nullptr);
  RecordingInterpreter interpreter;  // the checkboxes' commands
  TTreeImageList eyes{"eyes", 16, 16};
  TIPEditorControlFactory previousControls = InstallQtIPEditorControls();
  QtTreeWindow w{460, 420};
  std::unique_ptr<TQtEditableModelTree> tree = std::make_unique<TQtEditableModelTree>(
      w.View, [](TModelTree_Virtual* ATree) { return std::make_unique<TModelTreeRenderer_Virtual>(ATree); });

  QtModelTreeControl() {
    root->SetName("Root");
    root->Items = {m.Soil[0], m.Plate[0], e.Object.get()};
    for (TQvxObservableObject* item : root->Items) AddController(*source.Controllers(), item);
    AddController(*source.Controllers(), root.get());
    source.Controllers()->CreateInternalControllerPhaseCheckStateList();
    w.View->SetColumns({{"Model", 440, 0}});
    w.View->header()->hide();
    w.View->SetTree(tree.get());
    tree->ClassTranslator()->SetSourceControllers(&source);
    tree->SetRootObject(root.get());
    tree->SetInterpreter(&interpreter);
    tree->SetImageList(&eyes);
    tree->EditInterpreter = e.Interpreter.get();
    tree->Units = &e.Millimetres;
    tree->ModelTreeRenderer()->SetPresentationSystemOfUnits(&e.Millimetres);
    tree->SetName("ExplorerTree");
    // The left button goes to the tree first, as in the explorer.
    w.View->SetOnMouseDown([this](bool ACtrl, int X, int Y, const THitInfo& AHit, const auto& AInherited) {
      if (tree) tree->MouseDown(ACtrl, X, Y, AHit, AInherited);
    });
    w.View->SetOnMouseUp([this](bool, int X, int Y, const THitInfo& AHit, const auto& AInherited) {
      if (tree) tree->MouseUp(X, Y, AHit, AInherited);
    });
  }
  ~QtModelTreeControl() { Close(); }
  QtModelTreeControl(const QtModelTreeControl&) = delete;
  QtModelTreeControl& operator=(const QtModelTreeControl&) = delete;

  // Frees the tree (an open editor with it) while the window stays; a second call does nothing.
  void Close() {
    if (!tree) return;
    w.View->SetTree(nullptr);
    w.View->SetOnExpanded(nullptr);
    w.View->SetOnCollapsed(nullptr);
    w.View->SetOnMouseDown(nullptr);
    w.View->SetOnMouseUp(nullptr);
    tree->SetActiveEditLink(nullptr);
    tree->ClassTranslator()->SetTree(nullptr);
    tree.reset();
    source.Controllers()->Clear();
    SetIPEditorControlFactory(std::move(previousControls));
  }

  bool Show() {
    const bool shown = w.Show();
    w.View->RunBeforePaint();
    w.Settle();
    return shown;
  }
  TController* ControllerOf(const TQvxObservableObject* AObject) {
    return source.Controllers()->ControllerOfGeometryObject(AObject);
  }
  // The view's node of the object's controller (null when none shows it).
  TVirtualNode* NodeOf(const TQvxObservableObject* AObject) {
    TController* controller = ControllerOf(AObject);
    std::vector<TVirtualNode*> pending{w.View->RootNode()};
    while (!pending.empty()) {
      TVirtualNode* node = pending.back();
      pending.pop_back();
      if (node != w.View->RootNode() && GetController(w.View->NodeData(node)) == controller) return node;
      for (TVirtualNode* child : node->Children) pending.push_back(child);
    }
    return nullptr;
  }
  // Expands the object's node and brings its property rows in.
  void Expand(const TQvxObservableObject* AObject) {
    w.View->SetExpanded(NodeOf(AObject), true);
    w.View->RunBeforePaint();
    w.Settle();
  }
  // The property row of the editor fixture's object of that name.
  TVirtualNode* PropertyNode(const std::string& AName) {
    TVirtualNode* parent = NodeOf(e.Object.get());
    if (!parent) return nullptr;
    for (TVirtualNode* child : parent->Children)
      if (TQvxIntrinsicProperty* property = GetIntrinsicProperty(w.View->NodeData(child));
          property && property->Name() == AName)
        return child;
    return nullptr;
  }
  std::string PropertyOfFocused() {
    TModelTreeNodeData* data = w.View->NodeData(w.View->FocusedNode());
    TQvxIntrinsicProperty* property = data ? GetIntrinsicProperty(data) : nullptr;
    return property ? property->Name() : std::string();
  }
  void Focus(TVirtualNode* ANode) {
    w.View->SetFocusedNodeAndColumn(ANode, 0);
    w.Settle();
  }
};

}  // namespace qvx::test
