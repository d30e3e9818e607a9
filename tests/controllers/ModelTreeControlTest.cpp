/*
 * Drives a model tree against a fake view, canvas and command interpreter, so that mouse input,
 * painting, editing and drops can be checked without a window. The usual path is to register
 * controllers, push objects to the root's items, call Paint to build the nodes, and then look up a
 * node and click, draw or edit it. Edits go through the view's queue and take effect once
 * RunPosted runs. Objects created by a test go before the tree in the fixture does, so several
 * tests and the edit fixture clear the controllers first. Value renderers and object accessors are
 * registered in shared registries and are taken out again by the tests that add them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/QvxComplexCommandParameters.h"
#include "model/AccessStrategyIP_Model.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "core/SystemColors.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "runtime/FormatSettings.h"
#include "tests/support/ExplorerRelations.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelTreeFixtures.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/ControllerVisibility.h"
#include "ui/explorer/MaterialPlaceholder.h"

namespace qvx {
namespace model_tree_control_test {

using test::ModelTreeControl;

// ---------------------------------------------------------------------------
// Objects with every kind of property a tree shows.

class TShowcaseTable : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TShowcaseTable, TIPAdvancedTableTwoDoubles)

public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override {
    // Both columns are lengths. With two columns, the six values set in the edit fixture make the
    // three rows that the drawing test expects.
    ADeclaration.Reset(AColumnNr == 0 ? "X" : "Y", "", {}, qtLength, 0.0, 0.0);
  }
};

// A Boolean renderer that records the cell and flags it decorates.
class RecordingBooleanRenderer : public TIPValueRenderer {
public:
  // Returns a reference to a static pointer, so a test switches recording on by assigning the
  // address of its own vector. Null means no recording. The pointer must be set back to null
  // before that vector goes out of scope, or a later draw would write to a dead object.
  static std::vector<std::pair<TRect, TRenderingFlags>>*& Calls() {
    static std::vector<std::pair<TRect, TRenderingFlags>>* calls = nullptr;
    return calls;
  }
  static const TIPValueRendererClass& StaticClassType() {
    // The class object ties the renderer to TIPBoolean. Being a static, it has one address, which
    // serves for both registering and unregistering.
    static const TIPValueRendererClassOf<RecordingBooleanRenderer> info("RecordingBooleanRenderer", nullptr,
                                                                        TIPBoolean::StaticClassType());
    return info;
  }
  const TIPValueRendererClass& RendererClass() const override { return StaticClassType(); }
  std::string GetTextFromIP(TQvxIntrinsicProperty*, TSystemOfUnits*, const TValue&) override { return {}; }

protected:
  void DrawDecoration(TQvxIntrinsicProperty*, TSystemOfUnits*, const std::string&, ITreeCanvas&, const TRect& ARect,
                      TRenderingFlags AFlags, const TValue&) override {
    if (Calls()) Calls()->emplace_back(ARect, AFlags);
  }
};

// Never readable in any phase.
class TASIP_NeverReadable : public TASIP_Model {
  QVX_ACCESS_STRATEGY(TASIP_NeverReadable, TASIP_Model)

public:
  bool DoGetIsValidForReadingInPhase(TQvxIntrinsicProperty*, TQvxBasePhase*) const override { return false; }
};

class TShowcase : public TQvxObservableObject {
  QVX_METACLASS(TShowcase, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Showcase"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    // The inherited declarations come first and the showcase adds its own to the same list. Depth
    // leads the additions, and the keyboard travel test relies on it being the first editable
    // property. Depth also carries a quantity and so can show a unit, while Secret is a bare
    // integer that shows none.
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Depth", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength,
                                                             "Depth", -1));
    list->Add("Note", &TIPText::StaticClassType(), {}, "Note");
    list->Add("Label", &TIPText::StaticClassType(), {ipkReadOnly}, "Label");
    list->Add("Colour", &TIPColor::StaticClassType(), {}, "Colour");
    list->Add("Enabled", &TIPBoolean::StaticClassType(), {}, "Enabled");
    list->Add("Curve", &TShowcaseTable::StaticClassType(), {}, "Curve");
    list->Add("Secret", &TIPInteger::StaticClassType(), {}, "Secret");
    return list;
  }
  TIPDoubleWithUnit* Depth() { return Property<TIPDoubleWithUnit>("Depth"); }
  TIPText* Note() { return Property<TIPText>("Note"); }
};

// A controller whose automatic state resolves to invisible.
class TAutoHiddenDetermination : public TControllerVisibilityDeterminationBasic {
  QVX_VISIBILITY_DETERMINATION_CLASS(TAutoHiddenDetermination, TControllerVisibilityDeterminationBasic)

public:
  // The stored state stays vsAuto. This answer appears when the resolved state is asked for, which
  // lets a test tell the two apart.
  TVisibilityState ResolveAutoState() override { return vsInvisible; }
};

class TAutoHiddenController : public TControllerBasic {
  QVX_METACLASS(TAutoHiddenController, TControllerBasic)

public:
  const TControllerVisibilityDeterminationClass* GetVisibilityDeterminationClass() const override {
    return &TAutoHiddenDetermination::StaticClassType();
  }
};

// Material classes told by name, as the drop tells them.
class TQvxMaterial : public TQvxObservableObject {
  // Two separate families follow, TQvxMaterial with TMatSoil and TQvxMaterialX with
  // TQvxSoilMaterialX, which share no material base class. As the names decide what a drop
  // accepts, renaming one of these classes changes the outcome of the drop test.
  QVX_METACLASS(TQvxMaterial, TQvxObservableObject)
};
class TMatSoil : public TQvxMaterial {
  QVX_METACLASS(TMatSoil, TQvxMaterial)
};
class TQvxMaterialX : public TQvxObservableObject {
  QVX_METACLASS(TQvxMaterialX, TQvxObservableObject)
};
class TQvxSoilMaterialX : public TQvxMaterialX {
  QVX_METACLASS(TQvxSoilMaterialX, TQvxMaterialX)
};

// A model object that takes "setmaterial" with anything.
class TDropTarget : public TQvxObservableObject {
  QVX_METACLASS(TDropTarget, TQvxObservableObject)
};

// Gives TDropTarget the one thing a drop looks for, a command named "setmaterial". The handler is
// empty because the test watches the drop through OnExecuteDropCommand instead.
class TDropTargetAccessor : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TDropTargetAccessor, TOAQvxObservableObject)

public:
  explicit TDropTargetAccessor(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TDropTarget::StaticClassType(); }
  void ComSetMaterial(TObject*, TCommandParameterList*, TCommandOutput&, bool) {}

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    static const TCommandName name{"setmaterial", "", ""};
    auto own = std::make_unique<TEasyCommandList>(false);
    // The greedy parameter matches whatever follows the command name, so acceptance of a drop does
    // not hinge on the type of the argument here.
    own->AddExternal(name, {&TComParGreedyMatchEverything::StaticClassType()},
                     TCommandClassMethodWithPrediction(this, &TDropTargetAccessor::ComSetMaterial));
    // Merging keeps the commands of the observable-object accessor next to the new one. Returning
    // the own list alone would lose them.
    return MergeCommandLists(TOAQvxObservableObject::CreateCommands(), std::move(own));
  }
};

// ---------------------------------------------------------------------------

struct ModelTreeControlTest : testing::Test {
  ModelTreeControl c;
  // Makes every non-null object selectable. By default a soil is not, so the selection test needs
  // this before it clicks on one.
  void SelectAll() {
    c.tree.SetCustomIsSelectableFunction([](TQvxObject* AObject) { return AObject != nullptr; });
  }
};

TEST_F(ModelTreeControlTest, TheCheckboxSwitchesTheObjectByItsCheckStateOnReleaseOverTheSameNode) {
  struct Case {
    TQvxObservableObject* Object;
    TQvxBasePhase* Phase;
    TControllerCheckState State;
    std::string Command;
  };
  // The staged feature is off in Phase1 and on in Phase2, which gives both directions of the
  // switch. The soil has no children to sum up, and its box still leads to "deactivate", so of
  // these three states the unchecked one alone activates.
  const std::vector<Case> cases = {
      {c.m.Staged, c.m.Phase1, ccsUnchecked, "activate"},
      {c.m.Staged, c.m.Phase2, ccsChecked, "deactivate"},
      {c.m.Soil[0], c.m.Phase1, ccsNoChildren, "deactivate"},
  };
  for (const Case& k : cases) {
    // The tree and the controllers each get the phase before painting, since the check state is
    // read for the tree's phase from controllers prepared for that same phase.
    c.tree.SetCurrentPhase(k.Phase);
    c.source.Controllers()->InitializeForPhase(k.Phase);
    c.Paint();
    TVirtualNode* node = c.NodeOf(k.Object);
    ASSERT_NE(node, nullptr);
    TController* controller = c.ControllerOf(k.Object);
    ASSERT_EQ(c.tree.ControllerStateInActivePhase(controller), k.State) << k.Command;
    c.interpreter.Made.clear();
    // The press merely captures the box and its controller. The command is made on release, which
    // is why the list of made commands is cleared before the press and counted after the release.
    c.tree.MouseDown(false, c.CheckboxX(node), c.view.RowTop(node), c.HitOn(node), nullptr);
    EXPECT_TRUE(c.tree.CapturedCheckbox());
    EXPECT_EQ(c.tree.CapturedController(), controller);
    // The pressed box is drawn while captured.
    c.DrawNode(node);
    ASSERT_EQ(c.canvas.Images.size(), 2u);  // eye and checkbox
    // The second argument asks for the pressed image, so the box must look pressed between press
    // and release.
    EXPECT_EQ(c.canvas.Images[1].Index, CheckStateImageIndex(k.State, true));
    c.tree.MouseUp(c.CheckboxX(node), c.view.RowTop(node), c.HitOn(node), nullptr);
    ASSERT_EQ(c.interpreter.Made.size(), 1u) << k.Command;
    EXPECT_EQ(c.interpreter.Made[0].Command, k.Command);
    // The command carries the object first and the phase second. Swapping them would break
    // whatever reads the parameters by position.
    EXPECT_EQ(c.interpreter.Made[0].Parameters.at(0).VObject(), k.Object);
    EXPECT_EQ(c.interpreter.Made[0].Parameters.at(1).VObject(), k.Phase);
    EXPECT_EQ(c.interpreter.Interpreted.size(), 1u);
    EXPECT_FALSE(c.tree.CapturedCheckbox());
    // Made is emptied at the top of the loop and Interpreted here, so that the expected count of 1
    // holds in every round.
    c.interpreter.Interpreted.clear();
  }
}

TEST_F(ModelTreeControlTest, AMixedGroupIsSwitchedOffAndAReleaseElsewhereCancels) {
  test::ScopedExplorerAccessors accessors;
  c.m.Model.Manager()->LockRevert();
  TStagedUserFeature* always = c.m.Model.AddStaged(c.m.Plate[1]->GetUserFeature(0));
  // This feature is active from the initial phase on, whereas c.m.Staged is inactive in Phase1.
  // Together they give the group one active and one inactive member, hence ccsMixed.
  always->SetActive(c.m.Model.Tree.Initial, true);
  QvxPtr<test::TExplorerGroupObject> group = test::TExplorerGroupObject::Create(c.m.Model.Manager());
  group->SetName("Group");
  c.m.Model.Manager()->UnlockRevert();
  group->Members = {c.m.Staged, always};
  test::AddController(*c.source.Controllers(), always);
  test::AddController(*c.source.Controllers(), group.get());
  c.root->Items.push_back(group.get());
  c.tree.SetCurrentPhase(c.m.Phase1);
  c.source.Controllers()->InitializeForPhase(c.m.Phase1);
  // The root's items were changed behind the translator's back, so its translation is marked
  // invalid to have the next paint build a node for the group.
  c.tree.ClassTranslator()->SetTranslationValid(false);
  c.Paint();
  TVirtualNode* node = c.NodeOf(group.get());
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(c.tree.ControllerStateInActivePhase(c.ControllerOf(group.get())), ccsMixed);

  // Pressed on the group's box, released over the soil: nothing happens.
  TVirtualNode* soil = c.NodeOf(c.m.Soil[0]);
  c.tree.MouseDown(false, c.CheckboxX(node), c.view.RowTop(node), c.HitOn(node), nullptr);
  ASSERT_TRUE(c.tree.CapturedCheckbox());
  // Ending over another node makes no command but must still drop the capture. Otherwise a later
  // release could act on the old press.
  c.tree.MouseUp(c.CheckboxX(soil), c.view.RowTop(soil), c.HitOn(soil), nullptr);
  EXPECT_TRUE(c.interpreter.Made.empty());
  EXPECT_FALSE(c.tree.CapturedCheckbox());

  c.Click(c.CheckboxX(node), node);
  ASSERT_EQ(c.interpreter.Made.size(), 1u);
  EXPECT_EQ(c.interpreter.Made[0].Command, "deactivate");
  // The group is a local and is released before the fixture's tree and controllers, so the
  // controllers go first.
  c.source.Controllers()->Clear();
}

TEST_F(ModelTreeControlTest, WithoutAPhaseNoCheckboxIsDrawnHitOrSwitched) {
  c.Paint();
  TVirtualNode* node = c.NodeOf(c.m.Staged);
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(c.tree.DrawCheckboxes());
  // The offset is 30 pixels: past the eye's 18 and the gap of 4, and 8 more into what follows.
  // With no phase the caption is there, so the click must neither capture nor command anything.
  c.Click(c.RowX(node, 4 + 18 + 8), node);
  EXPECT_FALSE(c.tree.CapturedCheckbox());
  EXPECT_TRUE(c.interpreter.Made.empty());
  // The eye alone, centred in the row; the text starts 4 pixels after it.
  c.DrawNode(node);
  ASSERT_EQ(c.canvas.Images.size(), 1u);
  EXPECT_EQ(c.canvas.Images[0].List, "eyes");
  EXPECT_EQ(c.canvas.Images[0].At, (TPoint{0, 1}));
  ASSERT_FALSE(c.canvas.TextsDrawn().empty());
  EXPECT_EQ(c.canvas.LastText().At.X, 18 + 4);
  // Without an image list no eye is drawn, though it keeps its place.
  c.tree.SetImageList(nullptr);
  c.DrawNode(node);
  EXPECT_TRUE(c.canvas.Images.empty());
  // The text still starts at 22. Removing the images must not shift the captions.
  EXPECT_EQ(c.canvas.LastText().At.X, 18 + 4);
}

TEST_F(ModelTreeControlTest, TheEyeMakesAnAutomaticallyHiddenObjectVisibleAndASecondClickReturnsToAuto) {
  QvxPtr<TAutoHiddenController> controller = TAutoHiddenController::Create(nullptr);
  // release() empties the smart pointer when the controller is handed to the list, so a plain
  // pointer is kept for the checks below.
  TController* soil2 = controller.get();
  soil2->SetModelObject(c.m.Soil[1]);
  soil2->SetName("Soil_2");
  soil2->SetControllerList(c.source.Controllers());
  c.source.Controllers()->Add(controller.release());
  c.root->Items.push_back(c.m.Soil[1]);
  c.Paint();
  TVirtualNode* node = c.NodeOf(c.m.Soil[1]);
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(soil2->GetVisibilityState(false), vsAuto);
  // The argument chooses between the stored state (false) and the resolved one (true). The first
  // click acts on an object that is stored as automatic but resolves to hidden, and so makes it
  // fully visible.
  ASSERT_EQ(soil2->GetVisibilityState(true), vsInvisible);
  c.Click(c.EyeX(node), node);
  EXPECT_EQ(soil2->GetVisibilityState(false), vsFullyVisible);
  c.Click(c.EyeX(node), node);
  EXPECT_EQ(soil2->GetVisibilityState(false), vsAuto);
  // A release on another node than the press leaves the eye alone.
  TVirtualNode* other = c.NodeOf(c.m.Soil[0]);
  c.tree.MouseDown(false, c.EyeX(node), c.view.RowTop(node), c.HitOn(node), nullptr);
  // Neither the pressed node nor the one under the release may change, so both controllers are
  // checked.
  c.tree.MouseUp(c.EyeX(other), c.view.RowTop(other), c.HitOn(other), nullptr);
  EXPECT_EQ(soil2->GetVisibilityState(false), vsAuto);
  EXPECT_EQ(c.ControllerOf(c.m.Soil[0])->GetVisibilityState(false), vsAuto);
}

TEST_F(ModelTreeControlTest, CtrlTogglesOneSelectionAndAPlainCaptionClickDeselectsTheOthers) {
  SelectAll();
  c.Paint();
  TVirtualNode* soil = c.NodeOf(c.m.Soil[0]);
  TVirtualNode* plate = c.NodeOf(c.m.Plate[0]);
  TVirtualNode* staged = c.NodeOf(c.m.Staged);
  // The last argument holds Ctrl down. Two such clicks build up a selection of two, and repeating
  // the first one removes the soil and leaves the plate alone.
  c.Click(c.CaptionX(soil), soil, true);
  c.Click(c.CaptionX(plate), plate, true);
  EXPECT_TRUE(c.ControllerOf(c.m.Soil[0])->Selected());
  EXPECT_TRUE(c.ControllerOf(c.m.Plate[0])->Selected());
  c.Click(c.CaptionX(soil), soil, true);
  EXPECT_FALSE(c.ControllerOf(c.m.Soil[0])->Selected());
  EXPECT_TRUE(c.ControllerOf(c.m.Plate[0])->Selected());

  c.Click(c.CaptionX(staged), staged);
  EXPECT_TRUE(c.ControllerOf(c.m.Staged)->Selected());
  EXPECT_FALSE(c.ControllerOf(c.m.Plate[0])->Selected());
  // The count covers every controller, so it would also catch a selection left on an object not
  // named above.
  EXPECT_EQ(c.source.Controllers()->SelectedCount(), 1);
  // A press on the eye selects nothing.
  c.Click(c.EyeX(soil), soil);
  EXPECT_FALSE(c.ControllerOf(c.m.Soil[0])->Selected());
  // Without a custom function only groups, features and objects that declare it are selectable.
  c.tree.SetCustomIsSelectableFunction(nullptr);
  EXPECT_TRUE(c.tree.IsSelectable(c.m.Staged));
  EXPECT_TRUE(c.tree.IsSelectable(c.m.Plates.get()));
  EXPECT_FALSE(c.tree.IsSelectable(c.m.Soil[0]));
}

TEST_F(ModelTreeControlTest, SelectingAGroupTogglesItsMembersButFeaturesWhoseParentIsAmongThem) {
  test::ScopedExplorerAccessors accessors;
  QvxPtr<test::TExplorerGroupObject> group = test::TExplorerGroupObject::Create(nullptr);
  group->SetName("Group");
  group->Members = {c.m.Plate[0], c.m.Soil[0]};
  TController* groupController = test::AddController(*c.source.Controllers(), group.get());
  test::AddController(*c.source.Controllers(), c.m.PlateFeature);
  // Refuses the group itself and the soil, leaving the plate as the one member that may be
  // selected. The filter captures the local group by reference.
  c.tree.SetCustomIsSelectableFunction(
      [&](TQvxObject* AObject) { return AObject && AObject != group.get() && AObject != c.m.Soil[0]; });
  // The soil starts out selected although the filter refuses it. After the toggle it is expected
  // to be unselected, so an earlier selection must not outlast the call.
  c.ControllerOf(c.m.Soil[0])->SetSelected(true);
  c.tree.ToggleControllerSelection(groupController);
  EXPECT_TRUE(c.ControllerOf(c.m.Plate[0])->Selected());
  // PlateFeature has its own controller, so a missing one is not the reason it stays unselected.
  // Its parent, Plate[0], is a member of the group and is selected in its place.
  EXPECT_FALSE(c.ControllerOf(c.m.PlateFeature)->Selected()) << "its parent carries the selection";
  EXPECT_FALSE(c.ControllerOf(c.m.Staged)->Selected());
  EXPECT_FALSE(c.ControllerOf(c.m.Soil[0])->Selected()) << "not selectable";
  EXPECT_FALSE(groupController->Selected());
  // The second toggle finds the plate selected and turns it off, so two calls return the plate to
  // where it was.
  c.tree.ToggleControllerSelection(groupController);
  EXPECT_FALSE(c.ControllerOf(c.m.Plate[0])->Selected());
  c.source.Controllers()->Clear();
}

TEST_F(ModelTreeControlTest, APaintRaisingTwiceWithinHalfASecondRecoversOnce) {
  double now = 45000.0;
  // The clock counts in days, which is why the steps below are divided by SecsPerDay. Time stands
  // still unless the test moves it, so the half-second limit is met exactly and without waiting.
  c.tree.Clock = [&] { return now; };
  c.Paint();
  ASSERT_GT(c.view.NodeCount(), 0);
  const auto failing = [] { throw Exception("race"); };
  c.tree.Paint(failing);
  // Recovery throws away all nodes and invalidates the translation, and the exception does not
  // leave Paint.
  EXPECT_EQ(c.view.NodeCount(), 0);
  EXPECT_FALSE(c.tree.ClassTranslator()->TranslationValid());
  EXPECT_EQ(c.tree.LastFailureTime(), now);
  c.Paint();  // the next paint rebuilds everything
  const int rebuilt = c.view.NodeCount();
  EXPECT_GT(rebuilt, 0);
  now += 0.4 / SecsPerDay;
  c.tree.Paint(failing);
  // Only 0.4 seconds have passed since the recovery, so this failure is swallowed and the rebuilt
  // nodes stay. This keeps a paint that fails repeatedly from clearing the tree each time.
  EXPECT_EQ(c.view.NodeCount(), rebuilt);
  now += 0.2 / SecsPerDay;
  // A failure in the renderer's synchronisation recovers the same way.
  c.tree.OnBeforePaint = [](TObject*) { throw Exception("race"); };
  c.Paint();
  // This is 0.6 seconds after the first failure but 0.2 after the second. That it recovers shows
  // that the swallowed failure did not restart the half-second period; had it done so, the nodes
  // would still be there.
  EXPECT_EQ(c.view.NodeCount(), 0);
  EXPECT_EQ(c.tree.LastFailureTime(), now);
}

// Adds one expanded object with properties of many kinds to the tree. The later tests rely on the
// values set here, such as 2.5 for Depth and six numbers for Curve.
struct ModelTreeEditTest : ModelTreeControlTest {
  QvxPtr<TShowcase> showcase;
  TVirtualNode* showcaseNode = nullptr;

  void SetUp() override {
    c.m.Model.Manager()->LockRevert();
    showcase = TShowcase::Create(c.m.Model.Manager());
    showcase->SetName("Showcase");
    showcase->Depth()->SetValue(2.5);
    showcase->Note()->SetValue("first");
    showcase->Property<TIPColor>("Colour")->SetValue(0x00FF00);
    showcase->Property<TShowcaseTable>("Curve")->SetValues({1, 2, 3, 4, 5, 6});
    c.m.Model.Manager()->UnlockRevert();
    test::AddController(*c.source.Controllers(), showcase.get());
    c.root->Items.push_back(showcase.get());
    c.Paint();
    showcaseNode = c.NodeOf(showcase.get());
    ASSERT_NE(showcaseNode, nullptr);
    // The showcase's node exists only after the first paint. Expanding it and painting again makes
    // its property nodes available to PropertyNode.
    c.view.SetExpanded(showcaseNode, true);
    c.Paint();
    // A queued edit opens only if the tree or an editor inside it has the focus, so focus is the
    // starting point for the edit tests.
    c.view.ControlHasFocus = true;
  }
  // The showcase is a member of this derived fixture and is therefore destroyed before the base's
  // tree. Its controller has to be gone by then.
  void TearDown() override { c.source.Controllers()->Clear(); }
  // The property node of the showcase of that name.
  TVirtualNode* PropertyNode(const std::string& AName) {
    // Looks at direct children only and passes over nodes that hold no intrinsic property. The
    // result is null if the name is absent or the showcase is not expanded.
    for (TVirtualNode* child = c.view.FirstChild(showcaseNode); child; child = c.view.NextSibling(child))
      if (TQvxIntrinsicProperty* property = GetIntrinsicProperty(c.view.NodeData(child));
          property && property->Name() == AName)
        return child;
    return nullptr;
  }
};

TEST_F(ModelTreeEditTest, FocusingAPropertyNodeOpensItsEditorAfterTheQueuedCall) {
  TVirtualNode* note = PropertyNode("Note");
  ASSERT_NE(note, nullptr);
  c.tree.FocusChanged(note, 1);
  EXPECT_TRUE(c.view.Edited.empty()) << "not before the queued call runs";
  c.view.RunPosted();
  ASSERT_EQ(c.view.Edited.size(), 1u);
  // The queued call keeps the column given to FocusChanged, here 1, whereas StartEditAt further
  // down asks for column -1.
  EXPECT_EQ(c.view.Edited[0], std::make_pair(note, 1));

  // The editor is made for the property and its owner, and becomes the active link.
  TEditLinkRef link;
  c.tree.CreateEditor(note, 1, link);
  ASSERT_EQ(c.tree.Links.size(), 1u);
  EXPECT_EQ(c.tree.Links[0].first, showcase->Note());
  EXPECT_EQ(c.tree.Links[0].second, showcase.get());
  EXPECT_EQ(link, c.tree.ActiveEditLink());

  // StartEditAt closes an open editor first and opens the node's after the queued call.
  c.view.Edited.clear();
  c.view.Editing = true;
  c.tree.StartEditAt(0, c.view.RowTop(note));
  // The open editor is cancelled at once, while the new one has to wait for the queue. The order
  // matters, because the two would otherwise be open together.
  EXPECT_EQ(c.view.Cancels, 1);
  c.view.RunPosted();
  EXPECT_EQ(c.view.Edited, (std::vector<std::pair<TVirtualNode*, int>>{{note, -1}}));
  c.view.ControlHasFocus = false;
  c.tree.FocusChanged(note, 1);
  c.view.RunPosted();
  // The count is still 1 from the StartEditAt edit. Focus is tested when the queued call runs, so
  // FocusChanged by itself raises no objection.
  EXPECT_EQ(c.view.Edited.size(), 1u) << "not without the focus";
  c.view.FocusInside = true;  // an editor inside the tree has it
  c.tree.FocusChanged(note, 1);
  c.view.RunPosted();
  EXPECT_EQ(c.view.Edited.size(), 2u);

  // An object node does not start an edit; neither does a node gone before the call.
  c.view.Edited.clear();
  c.tree.FocusChanged(showcaseNode, 0);
  EXPECT_TRUE(c.view.Posted.empty());
  c.tree.PostDelayedEditNode(note, 0);
  c.view.SetExpanded(showcaseNode, false);
  // Deleting the showcase's node takes the note's node with it while an edit for that node is
  // queued. The call must notice that its node has gone and not use the stale pointer.
  c.view.DeleteNode(showcaseNode);
  c.view.RunPosted();
  EXPECT_TRUE(c.view.Edited.empty());
}

TEST_F(ModelTreeEditTest, NamesAreSkippedByKeyboardTravelAndTablesAreNeverEditedInPlace) {
  TVirtualNode* curve = PropertyNode("Curve");
  TVirtualNode* label = PropertyNode("Label");
  ASSERT_NE(curve, nullptr);
  EXPECT_FALSE(c.tree.CanEdit(curve, 0));
  EXPECT_FALSE(c.tree.CanEdit(label, 0)) << "read-only";
  EXPECT_TRUE(c.tree.CanEdit(PropertyNode("Note"), 0));
  // An object node edits its name, but travel passes over it.
  EXPECT_TRUE(c.tree.CanEdit(showcaseNode, 0));
  // CanEdit answers whether an edit may be opened at all, and IsCellEditable whether keyboard
  // travel stops at the cell. An object's name passes the first and fails the second.
  EXPECT_FALSE(c.tree.IsCellEditable(showcaseNode, 0));
  EXPECT_TRUE(c.tree.IsCellEditable(PropertyNode("Note"), 0));
  // From the top row down, the first stop is the showcase's first editable property.
  TVirtualNode* top = c.view.ShownNodes().front();
  TVirtualNode* first = c.tree.NextEditableNode(top, 0, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(c.view.NodeParent(first), showcaseNode);
  EXPECT_EQ(GetIntrinsicProperty(c.view.NodeData(first))->Name(), "Depth");
  // Going back up from Depth meets only object nodes, whose names are no stops, so there is
  // nothing to return and the result is null.
  EXPECT_EQ(c.tree.NextEditableNode(first, 0, false), nullptr);
  // Focusing a table posts an edit that does not open.
  c.tree.FocusChanged(curve, 0);
  c.view.RunPosted();
  EXPECT_TRUE(c.view.Edited.empty());
  // A model group is not edited either.
  EXPECT_TRUE(c.tree.HasRenamableControllerAt(c.ControllerOf(showcase.get()), 0, c.view.RowTop(showcaseNode)));
  // The controller must be the one at the given point. The soil's controller is asked about at the
  // showcase's row and is turned down.
  EXPECT_FALSE(c.tree.HasRenamableControllerAt(c.ControllerOf(c.m.Soil[0]), 0, c.view.RowTop(showcaseNode)));
}

TEST_F(ModelTreeEditTest, APressOnACaptionMayStartAnEditAndAPropertyPressIsRemembered) {
  TVirtualNode* note = PropertyNode("Note");
  std::vector<THitInfo> handed;
  // Collects the hit info that the tree hands on to the inherited handler, so the test sees the
  // positions after the tree has adjusted them.
  const auto inherited = [&](const THitInfo& AHit) { handed.push_back(AHit); };
  c.tree.MouseDown(false, c.CaptionX(showcaseNode), c.view.RowTop(showcaseNode), c.HitOn(showcaseNode), inherited);
  c.tree.MouseDown(false, c.EyeX(showcaseNode), c.view.RowTop(showcaseNode), c.HitOn(showcaseNode), inherited);
  c.tree.MouseDown(false, c.RowX(note, 0), c.view.RowTop(note), c.HitOn(note), inherited);
  ASSERT_EQ(handed.size(), 3u);
  EXPECT_TRUE(handed[0].HitPositions.Contains(hiOnItemLabel));
  // The eye lies in the same row as the caption but must not count as label, or toggling
  // visibility could also start an edit of the name.
  EXPECT_FALSE(handed[1].HitPositions.Contains(hiOnItemLabel));
  EXPECT_TRUE(handed[2].HitPositions.Contains(hiOnItemLabel));
  TPoint at;
  EXPECT_TRUE(c.tree.IsLastMouseDownAt(showcase->Note(), 0, at));
  // The point returned is where the press happened, at the very coordinates passed to MouseDown.
  EXPECT_EQ(at, (TPoint{c.RowX(note, 0), c.view.RowTop(note)}));
  c.tree.ClearLastMouseDownIPInfo();
  EXPECT_FALSE(c.tree.IsLastMouseDownAt(showcase->Note(), 0, at));
  // After clearing, the out parameter is still written, with (-1, -1), so a caller that ignores
  // the result does not keep the old point.
  EXPECT_EQ(at, (TPoint{-1, -1}));
  // A tree without the focus takes it on a press.
  c.view.ControlHasFocus = false;
  // Passing no inherited handler is allowed, and the focus is taken regardless.
  c.tree.MouseDown(false, 0, c.view.RowTop(note), c.HitOn(note), nullptr);
  EXPECT_TRUE(c.view.ControlHasFocus);
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(ModelTreeEditTest, PropertyRowsShowNameValueAndUnitOfThePresentationSystem) {
  TVirtualNode* depth = PropertyNode("Depth");
  // The value 2.5 is shown with three decimals. The separator comes from the user's settings, so
  // the expected text is put together from them rather than written out.
  const std::string shown = "2" + UserFormatSettings().DecimalSeparator + "500";  // the user's numbers
  c.DrawNode(depth);
  EXPECT_EQ(c.canvas.TextsDrawn(), (std::vector<std::string>{"Depth: ", shown}));
  TSystemOfUnits units;
  c.Renderer()->SetPresentationSystemOfUnits(&units);
  EXPECT_EQ(c.Renderer()->GetPresentationSystemOfUnits(), &units);
  c.DrawNode(depth);
  const std::vector<std::string> texts = c.canvas.TextsDrawn();
  ASSERT_EQ(texts.size(), 2u);
  // Setting a presentation system is what brings in the unit. Before that the same node showed the
  // bare number.
  EXPECT_EQ(texts[1], shown + " m");
  EXPECT_FALSE(c.canvas.Texts.back().Plain) << "numbers may carry formatting";
  // A quantity without unit shows none.
  c.DrawNode(PropertyNode("Secret"));
  EXPECT_EQ(c.canvas.TextsDrawn(), (std::vector<std::string>{"Secret: ", "0"}));
  // A table shows its row count.
  c.DrawNode(PropertyNode("Curve"));
  EXPECT_EQ(c.canvas.LastText().Text, "3 rows");
  // The name and the value share one vertical centre; the value follows the name.
  c.DrawNode(PropertyNode("Note"));
  ASSERT_EQ(c.canvas.Texts.size(), 2u);
  EXPECT_EQ(c.canvas.Texts[0].At, (TPoint{0, 1}));
  // The fake canvas measures 7 pixels a character, and "Note: " has six, so the value begins at
  // 42.
  EXPECT_EQ(c.canvas.Texts[1].At, (TPoint{7 * 6, 1}));
  EXPECT_TRUE(c.canvas.Texts[1].Plain) << "texts are drawn as they stand";
}

TEST_F(ModelTreeEditTest, LongValuesAreElidedAndTheEditedValueIsNotDrawn) {
  c.m.Model.Manager()->LockRevert();
  showcase->Note()->SetValue(std::string(214, 'x'));
  c.m.Model.Manager()->UnlockRevert();
  TVirtualNode* note = PropertyNode("Note");
  c.DrawNode(note);
  // The limit is 5 * 300 = 1500 pixels. At 7 pixels a character 214 of them take 1498 and fit.
  EXPECT_EQ(c.canvas.LastText().Text, std::string(214, 'x')) << "five times the 300 pixels hold 214 characters";
  c.m.Model.Manager()->LockRevert();
  showcase->Note()->SetValue(std::string(215, 'x'));
  c.m.Model.Manager()->UnlockRevert();
  c.DrawNode(note);
  // One character more takes 1505 pixels, which is over the limit, and the whole value is replaced
  // rather than cut short.
  EXPECT_EQ(c.canvas.LastText().Text, "[...]");

  c.view.Editing = true;
  c.view.Focused = note;
  c.DrawNode(note);
  EXPECT_EQ(c.canvas.TextsDrawn(), (std::vector<std::string>{"Note: "}));
  // While the renderer paints the cell the view's own editing mark is lifted, and put back after.
  c.view.Editing = false;
  // Editing is off here, so what hides the value is the mark that the renderer found and
  // remembered in BeforeCellPaint.
  c.view.EditingMark = true;
  TTreePaintInfo info{&c.canvas, note, 0, {0, 0, 300, 18}};
  c.Renderer()->BeforeCellPaint(info);
  EXPECT_FALSE(c.view.EditingMark);
  EXPECT_TRUE(c.tree.IsEditingWhileDrawing());
  c.canvas.Clear();
  c.Renderer()->DrawNode(info);
  EXPECT_EQ(c.canvas.TextsDrawn(), (std::vector<std::string>{"Note: "}));
  // Must follow every BeforeCellPaint. Without it the view would lose its editing mark while the
  // editor is still open.
  c.Renderer()->AfterCellPaint(info);
  EXPECT_TRUE(c.view.EditingMark);
}

TEST_F(ModelTreeEditTest, PropertiesThatCannotBeReadOrWrittenAreGreyedAndUnreadableOnesLoseTheirButton) {
  c.DrawNode(PropertyNode("Label"));
  EXPECT_EQ(c.canvas.LastText().FontColor, kGreyedTextColor);
  c.DrawNode(PropertyNode("Note"));
  EXPECT_EQ(c.canvas.LastText().FontColor, clWindowText);
  // Label has been drawn by now, so this also shows that a read-only property keeps its button.
  // Greying and losing the button are separate decisions.
  EXPECT_TRUE(c.view.WithoutButton.empty());
  showcase->Note()->SetAccessStrategyClass(&TASIP_NeverReadable::StaticClassType());
  c.DrawNode(PropertyNode("Note"));
  EXPECT_EQ(c.canvas.LastText().FontColor, kGreyedTextColor);
  EXPECT_EQ(c.view.WithoutButton, std::vector<TVirtualNode*>{PropertyNode("Note")});
}

TEST_F(ModelTreeEditTest, ASelectedCaptionIsRedAndBoldExceptForAnAggregate) {
  c.DrawNode(showcaseNode);
  EXPECT_EQ(c.canvas.LastText().Text, "Showcase");
  EXPECT_EQ(c.canvas.LastText().FontColor, clWindowText);
  c.ControllerOf(showcase.get())->SetSelected(true);
  c.DrawNode(showcaseNode);
  EXPECT_EQ(c.canvas.LastText().FontColor, kEmphasisedTextColor);
  EXPECT_TRUE(c.canvas.LastText().FontStyle.Contains(TFontStyle::fsBold));

  QvxPtr<TAggregateList> aggregate = TAggregateList::Create(nullptr);
  TController* aggregateController = test::AddController(*c.source.Controllers(), aggregate.get());
  aggregateController->SetSelected(true);
  // The aggregate is not among the root's items, so its node is put in by hand with the controller
  // as its data.
  TVirtualNode* node = c.view.AddChild(c.view.RootNode());
  TTreeNodeDataValue value;
  value.SetAsController(aggregateController);
  c.view.NodeData(node)->SetValue(value);
  c.DrawNode(node);
  ASSERT_FALSE(c.canvas.TextsDrawn().empty());
  // The controller is selected just as the showcase's was, so the plain colour and weight come
  // from the object being an aggregate list.
  EXPECT_EQ(c.canvas.LastText().FontColor, clWindowText);
  EXPECT_FALSE(c.canvas.LastText().FontStyle.Contains(TFontStyle::fsBold));
  c.view.DeleteNode(node);
}

TEST_F(ModelTreeEditTest, ColoursGetASwatchBooleansABoxAndAControllerOnANonReferenceRaises) {
  c.DrawNode(PropertyNode("Colour"));
  EXPECT_EQ(c.canvas.TextsDrawn(), (std::vector<std::string>{"Colour: "}));
  ASSERT_EQ(c.canvas.Rectangles.size(), 1u);
  const int left = 7 * 8 + 4;
  // "Colour: " has 8 characters, 56 pixels, and a gap of 4 puts the swatch at 60. It is 10 pixels
  // square, with 4 pixels free above and below in the 18-pixel row.
  EXPECT_EQ(c.canvas.Rectangles[0].Rect, (TRect{left, 4, left + 10, 14}));
  EXPECT_EQ(c.canvas.Rectangles[0].BrushColor, 0x00FF00);
  EXPECT_EQ(c.canvas.Rectangles[0].PenColor, 0);

  // Without a value renderer the Boolean's value text stands in the box.
  TVirtualNode* enabled = PropertyNode("Enabled");
  c.DrawNode(enabled);
  EXPECT_EQ(c.canvas.TextsDrawn(), (std::vector<std::string>{"Enabled: ", "False"}));
  std::vector<std::pair<TRect, TRenderingFlags>> calls;
  RecordingBooleanRenderer::Calls() = &calls;
  TIPValueRenderersRegistry::RegisterAssociationClass(&RecordingBooleanRenderer::StaticClassType());
  c.DrawNode(enabled);
  c.view.IsEnabled = false;
  c.DrawNode(enabled);
  c.view.Editing = true;
  c.DrawNode(enabled);  // nothing while an edit is open
  // The registry and the pointer outlive this test, so both are reset before the first fatal
  // assertion that follows. An ASSERT that fails leaves the function at once and would skip a
  // reset placed after it.
  TIPValueRenderersRegistry::UnregisterAssociationClass(&RecordingBooleanRenderer::StaticClassType());
  RecordingBooleanRenderer::Calls() = nullptr;
  // Three draws but two calls: the normal and the disabled one are recorded, and the one during an
  // edit is not.
  ASSERT_EQ(calls.size(), 2u);
  const int boxLeft = 7 * 9;
  // "Enabled: " has 9 characters, so the box begins at 63 and reaches to 81, with no extra gap
  // such as the swatch has.
  EXPECT_EQ(calls[0].first, (TRect{boxLeft, 1, boxLeft + 18, 18}));
  EXPECT_TRUE(calls[0].second.Empty());
  EXPECT_EQ(calls[1].second, TRenderingFlags{rfDisabled});

  // A property node without a shown child does not expand; an object node does.
  EXPECT_FALSE(c.tree.Expanding(PropertyNode("Depth")));
  EXPECT_TRUE(c.tree.Expanding(showcaseNode));

  // An object-reference row with a controller names the referenced object.
  TVirtualNode* reference = c.view.AddChild(c.view.RootNode());
  TTreeNodeDataValue referenceValue;
  referenceValue.SetAsIntrinsicPropertyWithAdditionalController(c.m.PlateFeature->Property<TIPQvxObject>("Material"),
                                                                c.ControllerOf(showcase.get()));
  c.view.NodeData(reference)->SetValue(referenceValue);
  c.DrawNode(reference);
  // The Material property refers to nothing yet, so the placeholder text appears even though the
  // row's data carries the showcase's controller. The name shown therefore depends on the
  // reference and not on the controller.
  EXPECT_EQ(c.canvas.TextsDrawn(), (std::vector<std::string>{"Material: ", "<not assigned>"}));
  c.m.Model.Manager()->LockRevert();
  c.m.PlateFeature->SetMaterial(showcase.get());
  c.m.Model.Manager()->UnlockRevert();
  c.DrawNode(reference);
  EXPECT_EQ(c.canvas.LastText().Text, "Showcase");
  c.view.DeleteNode(reference);

  // A controller node over a property that refers to no object.
  TVirtualNode* node = c.view.AddChild(c.view.RootNode());
  TTreeNodeDataValue value;
  // Note is a text property, so pairing it with a controller makes node data that cannot be drawn
  // as a reference. Drawing raises instead of showing something misleading.
  value.SetAsIntrinsicPropertyWithAdditionalController(showcase->Note(), c.ControllerOf(showcase.get()));
  c.view.NodeData(node)->SetValue(value);
  EXPECT_EQ(test::MessageOf([&] { c.DrawNode(node); }), "Intrinsic property is not an object");
  c.view.DeleteNode(node);
}

TEST_F(ModelTreeControlTest, ATreeThatGoesLeavesNoQueryFunctionAndItsQueuedEditsDoNothing) {
  // The registry is shared with the fixture's own renderer and others, so the checks compare with
  // this starting count and not with zero.
  const int before = TSystemOfUnitsQueryFunctionsRegistry::Count();
  TSystemOfUnits first, second;
  {
    test::FakeTreeView view;
    test::TTestModelTree tree(
        &view, [](TModelTree_Virtual* ATree) { return std::make_unique<TModelTreeRenderer_Virtual>(ATree); });
    TModelTreeRenderer_Virtual* renderer = tree.ModelTreeRenderer();
    EXPECT_EQ(renderer->GetPresentationSystemOfUnits(), nullptr);
    renderer->SetPresentationSystemOfUnits(&first);
    renderer->SetPresentationSystemOfUnits(&second);
    // Two calls to the setter add a single query function. The second replaces the system that is
    // answered and does not register again.
    EXPECT_EQ(TSystemOfUnitsQueryFunctionsRegistry::Count(), before + 1);
    EXPECT_EQ(renderer->GetPresentationSystemOfUnits(), &second);
    EXPECT_EQ(c.Renderer()->GetPresentationSystemOfUnits(), nullptr) << "another renderer's context";
    // Nil falls through to functions of lower priority.
    const std::int32_t low = TSystemOfUnitsQueryFunctionsRegistry::AddQueryFunctionWithLowestPriority(
        [&](TObject*) -> TSystemOfUnits* { return &first; });
    renderer->SetPresentationSystemOfUnits(nullptr);
    EXPECT_EQ(renderer->GetPresentationSystemOfUnits(), &first);
    TSystemOfUnitsQueryFunctionsRegistry::RemoveQueryFunction(low);
    // A delayed edit still queued when the tree goes.
    tree.PostDelayedEditNode(view.AddChild(view.RootNode()), 0);
    // With the focus set, a missing focus cannot be what stops the edit later.
    view.ControlHasFocus = true;
    ASSERT_EQ(view.Posted.size(), 1u);
    std::function<void()> pending = view.Posted.front();
    view.Posted.clear();
    // The queued call is moved to the fixture's view, which outlives the inner block. It can then
    // run after its own tree and view have been destroyed.
    c.view.Post(pending);
  }
  // The renderer's query function must be taken out when the tree is destroyed. One left behind
  // would be called later for a renderer that no longer exists.
  EXPECT_EQ(TSystemOfUnitsQueryFunctionsRegistry::Count(), before);
  c.view.RunPosted();  // runs after the tree and its view have gone: nothing happens
  EXPECT_TRUE(c.view.Edited.empty());
}

// ---------------------------------------------------------------------------
// Phases and drops

TEST_F(ModelTreeControlTest, AForcedPhaseHoldsUntilItIsFreedAndTheOwnersPhaseReturns) {
  std::vector<TQvxBasePhase*> told;
  c.tree.OnInitializeCurrentPhase = [&](TQvxBasePhase* APhase) { told.push_back(APhase); };
  c.tree.SetCurrentPhase(c.m.Phase1);
  c.tree.SetForcedCurrentPhase(c.m.Phase2);
  // This phase is stored but not announced, since the forced one is still in effect. It therefore
  // appears once in the list checked below, at the moment the forced phase is freed.
  c.tree.SetCurrentPhase(c.m.Model.Tree.Initial);  // the owner's phase waits
  EXPECT_EQ(c.tree.CurrentPhase(), c.m.Phase2);
  EXPECT_EQ(c.tree.ClassTranslator()->CurrentPhase(), c.m.Phase2);
  EXPECT_TRUE(c.tree.IsForcedCurrentPhase());
  // Freeing the phase is enough to end the forcing. The tree must let go of it by itself, as no
  // one calls SetForcedCurrentPhase again.
  c.m.Phase2->FreeWithUndo();
  EXPECT_FALSE(c.tree.IsForcedCurrentPhase());
  EXPECT_EQ(c.tree.CurrentPhase(), c.m.Model.Tree.Initial);
  EXPECT_EQ(c.tree.ClassTranslator()->CurrentPhase(), c.m.Model.Tree.Initial);
  EXPECT_EQ(told, (std::vector<TQvxBasePhase*>{c.m.Phase1, c.m.Phase2, c.m.Model.Tree.Initial}));
  c.m.Model.Manager()->Undo();
}

TEST_F(ModelTreeControlTest, OnlyASoilMaterialDroppedOnAControllerWhoseObjectTakesItIsAssigned) {
  TBaseObjectAccessor* accessor = TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TDropTargetAccessor>());
  c.m.Model.Manager()->LockRevert();
  QvxPtr<TDropTarget> target = TDropTarget::Create(c.m.Model.Manager());
  target->SetName("Target");
  QvxPtr<TMatSoil> soil = TMatSoil::Create(c.m.Model.Manager());
  QvxPtr<TQvxMaterial> plain = TQvxMaterial::Create(c.m.Model.Manager());
  QvxPtr<TQvxSoilMaterialX> soilX = TQvxSoilMaterialX::Create(c.m.Model.Manager());
  c.m.Model.Manager()->UnlockRevert();
  test::AddController(*c.source.Controllers(), target.get());
  c.root->Items.push_back(target.get());
  c.tree.SetCurrentPhase(c.m.Phase1);
  c.Paint();
  TVirtualNode* node = c.NodeOf(target.get());
  ASSERT_NE(node, nullptr);
  const int y = c.view.RowTop(node);
  std::vector<TObject*> targets;
  // TCommandExecuteEvent takes an object and a member function, so a small struct stands in for
  // the handler and notes the target of each executed command.
  struct TRecorder {
    std::vector<TObject*>* Targets;
    void Execute(TQvxCommand*, TObject* ATarget, TCommandParameterList*) { Targets->push_back(ATarget); }
  } recorder{&targets};
  c.tree.OnExecuteDropCommand = TCommandExecuteEvent(&recorder, &TRecorder::Execute);

  int effect = kDropEffectNone;
  c.tree.SetDropObject(plain.get());
  EXPECT_FALSE(c.tree.DragOver(0, y, effect)) << "no soil material";
  c.tree.SetDropObject(soil.get());
  EXPECT_FALSE(c.tree.DragOver(0, c.view.RowTop(c.NodeOf(c.m.Soil[0])), effect)) << "an object without the command";
  // 5000 lies below the last row, so there is no node under the pointer.
  EXPECT_FALSE(c.tree.DragOver(0, 5000, effect)) << "no node";
  // The three refusals left the effect as it was passed in.
  EXPECT_EQ(effect, kDropEffectNone);
  EXPECT_TRUE(c.tree.DragOver(0, y, effect));
  EXPECT_EQ(effect, kDropEffectMove);
  EXPECT_TRUE(targets.empty()) << "dragging over executes nothing";
  // Reset so that the check after DragDrop sees the value set by the drop and not the one left
  // from DragOver.
  effect = kDropEffectNone;
  EXPECT_TRUE(c.tree.DragDrop(0, y, effect));
  EXPECT_EQ(effect, kDropEffectMove);
  EXPECT_EQ(targets, std::vector<TObject*>{target.get()});
  c.tree.SetDropObject(soilX.get());
  EXPECT_TRUE(c.tree.DragOver(0, y, effect)) << "a framework soil material";
  EXPECT_TRUE(TSoilMaterialPlaceholder(soil.get()).Assigned());
  EXPECT_EQ(TMaterialPlaceholder(soil.get()).AsObservableObject(), soil.get());
  // The plain material is an observable object like the others, but its class is not a soil, so
  // the soil placeholder stays empty. DragOver refused the same object above.
  EXPECT_FALSE(TSoilMaterialPlaceholder(plain.get()).Assigned());

  // The target is a local, so its controller goes before it does. The accessor sits in a shared
  // registry and would otherwise stay on for later tests.
  c.source.Controllers()->Clear();
  TObjectAccessors::UnregisterAccessor(accessor);
}

TEST_F(ModelTreeEditTest, ADropOnAPropertyOrOnAnObjectWithoutObservableAccessorIsRefused) {
  TBaseObjectAccessor* accessor =
      TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<test::TSelectionSetterAccessor>());
  c.m.Model.Manager()->LockRevert();
  QvxPtr<TMatSoil> soil = TMatSoil::Create(c.m.Model.Manager());
  QvxPtr<test::TSelectionSetter> setter = test::TSelectionSetter::Create(c.m.Model.Manager());
  c.m.Model.Manager()->UnlockRevert();
  c.tree.SetDropObject(soil.get());
  int effect = kDropEffectNone;
  // The row belongs to a property, whose node carries no controller to drop on, even though its
  // parent object has one.
  EXPECT_FALSE(c.tree.DragOver(0, c.view.RowTop(PropertyNode("Note")), effect)) << "no controller";
  // A controller whose object's accessor is no observable-object accessor.
  TVirtualNode* node = c.view.AddChild(c.view.RootNode());
  TTreeNodeDataValue value;
  // Here there is a controller, so the refusal has to come from the accessor. The node is added by
  // hand because the object is not among the root's items.
  value.SetAsController(test::AddController(*c.source.Controllers(), setter.get()));
  c.view.NodeData(node)->SetValue(value);
  EXPECT_FALSE(c.tree.DragOver(0, c.view.RowTop(node), effect));
  EXPECT_EQ(effect, kDropEffectNone);
  c.view.DeleteNode(node);
  c.source.Controllers()->Clear();
  TObjectAccessors::UnregisterAccessor(accessor);
}

TEST_F(ModelTreeControlTest, TheRightButtonAsksForAPopupWithTheControllerOrObject) {
  c.Paint();
  TVirtualNode* node = c.NodeOf(c.m.Soil[0]);
  std::vector<TObject*> asked;
  c.tree.OnSummonPopupMenu = [&](TObject* ATarget, TQvxObject* AEnvironment, int, int) {
    EXPECT_EQ(AEnvironment, nullptr);
    asked.push_back(ATarget);
  };
  bool inherited = false;
  c.tree.RightMouseDown(0, c.view.RowTop(node), [&] { inherited = true; });
  // Beyond the last row the popup is still asked for, with a null target. This call also passes no
  // inherited handler, which must be accepted.
  c.tree.RightMouseDown(0, 5000, nullptr);
  EXPECT_TRUE(inherited);
  EXPECT_EQ(asked, (std::vector<TObject*>{c.ControllerOf(c.m.Soil[0]), nullptr}));
}

}  // namespace model_tree_control_test
}  // namespace qvx
