// Fixtures of the model tree: a source translator whose controller list a test
// fills itself, a root object whose children are a plain list of objects (with
// its accessor, registered for the fixture's life), and a model tree control
// over an in-memory view that records the editors it is asked for.
//
//   ModelTreeControl c;                       // the explorer model under a root
//   c.Paint();                                // translates and fills the view
//   c.tree.MouseDown(false, c.CaptionX(node), c.view.RowTop(node), c.HitOn(node), nullptr);
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/OAQvxObservable.h"
#include "objects/ObjectAccessors.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/FakeTreeView.h"
#include "tests/support/RecordingInterpreter.h"
#include "tests/support/RecordingTreeCanvas.h"
#include "ui/explorer/ControllerToTree.h"
#include "ui/explorer/ModelTreeRenderer.h"
#include "ui/explorer/ModelTreeVirtual.h"

namespace qvx::test {

class TTestControllerSource : public TCTToControllers_Virtual {
public:
  const TQvxObjectClass* GetControllerClass() const override { return &TControllerBasic::StaticClassType(); }
  const TQvxObjectListClass* GetControllerListClass() const override {
    return &TControllerListBasic::StaticClassType();
  }
  bool GetAllowsPhase() const override { return FAllowsPhase; }
  bool FAllowsPhase = true;
};

class TTreeTestRoot : public TQvxObservableObject {
  QVX_METACLASS(TTreeTestRoot, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TreeTestRoot"; }
  std::vector<TQvxObservableObject*> Items;
};

class TTreeTestRootAccessor : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TTreeTestRootAccessor, TOAQvxObservableObject)

public:
  explicit TTreeTestRootAccessor(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TTreeTestRoot::StaticClassType(); }

protected:
  int DoGetSubgroupCount(TObject* AObject) const override {
    return static_cast<int>(static_cast<TTreeTestRoot*>(AObject)->Items.size());
  }
  TObject* DoGetSubgroup(TObject* AObject, int AIndex) const override {
    return static_cast<TTreeTestRoot*>(AObject)->Items[static_cast<std::size_t>(AIndex)];
  }
  int DoGetIntrinsicPropertyCount(TQvxObservableObject*, TQvxIntrinsicPropertyConfig) const override { return 0; }
};

// The root accessor, registered while it lives.
class ScopedTreeTestRootAccessor {
public:
  ScopedTreeTestRootAccessor()
      : FAccessor(TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TTreeTestRootAccessor>())) {}
  ~ScopedTreeTestRootAccessor() { TObjectAccessors::UnregisterAccessor(FAccessor); }
  ScopedTreeTestRootAccessor(const ScopedTreeTestRootAccessor&) = delete;
  ScopedTreeTestRootAccessor& operator=(const ScopedTreeTestRootAccessor&) = delete;

private:
  TBaseObjectAccessor* FAccessor;
};

// A model tree whose editors are empty edit links, each request recorded.
class TTestModelTree : public TModelTree_Virtual {
public:
  using TModelTree_Virtual::TModelTree_Virtual;
  std::string ClassName() const override { return "TTestModelTree"; }
  TEditLinkRef CreateEditLink(TQvxIntrinsicProperty* AIP, TQvxObservableObject* AOwner) override {
    Links.emplace_back(AIP, AOwner);
    return std::make_shared<TIPVirtualTreeViewEditLink>();
  }
  std::vector<std::pair<TQvxIntrinsicProperty*, TQvxObservableObject*>> Links;
};

// The explorer model shown in a model tree: the root's children are the
// objects of Items (by default Soil_1, Plate_1 and the staged feature), each
// with a controller in the source's list (which keeps phase check states); the
// tree's interpreter records the commands, and its eyes come from "eyes".
struct ModelTreeControl {
  ExplorerModel m;
  ScopedTreeTestRootAccessor rootAccessor;
  FakeTreeView view;
  TTestControllerSource source;
  QvxPtr<TTreeTestRoot> root = TTreeTestRoot::Create(nullptr);
  TController* rootController = nullptr;
  RecordingInterpreter interpreter;
  TRecordingTreeCanvas canvas;
  TTreeImageList eyes{"eyes", 16, 16};
  TTestModelTree tree{&view,
                      [](TModelTree_Virtual* ATree) { return std::make_unique<TModelTreeRenderer_Virtual>(ATree); }};

  explicit ModelTreeControl(std::vector<TQvxObservableObject*> AItems = {}) {
    root->SetName("Root");
    root->Items = AItems.empty() ? std::vector<TQvxObservableObject*>{m.Soil[0], m.Plate[0], m.Staged} : AItems;
    for (TQvxObservableObject* item : root->Items) AddController(*source.Controllers(), item);
    rootController = AddController(*source.Controllers(), root.get());
    source.Controllers()->CreateInternalControllerPhaseCheckStateList();
    tree.ClassTranslator()->SetSourceControllers(&source);
    tree.SetRootObject(root.get());
    tree.SetInterpreter(&interpreter);
    tree.SetImageList(&eyes);
  }
  ~ModelTreeControl() {
    tree.ClassTranslator()->SetTree(nullptr);
    source.Controllers()->Clear();
  }
  ModelTreeControl(const ModelTreeControl&) = delete;
  ModelTreeControl& operator=(const ModelTreeControl&) = delete;

  TModelTreeRenderer_Virtual* Renderer() { return tree.ModelTreeRenderer(); }
  // A paint: the renderer's preparation, which brings the view up to date.
  void Paint() { Renderer()->BeforePaint(canvas); }
  TController* ControllerOf(const TQvxObservableObject* AObject) {
    return source.Controllers()->ControllerOfGeometryObject(AObject);
  }
  // The node of the view showing the object's controller (null when none does).
  TVirtualNode* NodeOf(const TQvxObservableObject* AObject) {
    TController* controller = ControllerOf(AObject);
    for (TVirtualNode* node : view.ShownNodes())
      if (GetController(view.NodeData(node)) == controller) return node;
    return nullptr;
  }
  int Level(TVirtualNode* ANode) { return view.NodeData(ANode)->Level(); }
  // The x of a point in front of the node's text: the start of its row at its level, plus AOffset.
  int RowX(TVirtualNode* ANode, int AOffset) { return (Level(ANode) + 1) * view.Indent() + AOffset; }
  // The eye starts 4 pixels into the row, the checkbox after the eye, the caption after both.
  int EyeX(TVirtualNode* ANode) { return RowX(ANode, 4 + 5); }
  int CheckboxX(TVirtualNode* ANode) { return RowX(ANode, 4 + tree.GetEyeWidth() + 8); }
  int CaptionX(TVirtualNode* ANode) {
    return RowX(ANode, 4 + tree.GetEyeWidth() + (tree.DrawCheckboxes() ? 20 : 0) + 10);
  }
  THitInfo HitOn(TVirtualNode* ANode) { return view.GetHitTestInfoAt(0, view.RowTop(ANode)); }
  // A press and a release of the left button at the point.
  void Click(int X, TVirtualNode* ANode, bool ACtrl = false) {
    tree.MouseDown(ACtrl, X, view.RowTop(ANode), HitOn(ANode), nullptr);
    tree.MouseUp(X, view.RowTop(ANode), HitOn(ANode), nullptr);
  }
  // Draws the node into a cell of 300 by 18 pixels.
  void DrawNode(TVirtualNode* ANode) {
    canvas.Clear();
    Renderer()->DrawNode({&canvas, ANode, 0, {0, 0, 300, 18}});
  }
};

}  // namespace qvx::test
