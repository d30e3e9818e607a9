// Click and window selection over the selection model (two tetrahedra with a
// beam, plates, an interface and anchors) seen from far above z = 0 through the
// picking renderer's plane mapping: (x, y) lies at pixel (100 + 100 x, 300 - 100 y).
#include "ui/views/SelectionManipulators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/PickingRenderer.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace selection_manipulators_test {

using enum TManMouseButton;
using enum TShiftStateItem;

// A 3D project with a selection manager and one model view whose renderer answers picks from
// placed objects. Member order matters: Selection takes the addresses of Pre and Post, and View is
// filled in the constructor body, when the setting, the picking renderer class and the world all
// exist. On destruction the view goes first and the setting last.
struct SelectionFixture {
  SelectionFixture() {
    Setting.Project().SetSelectionManager(&Selection);
    Selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
    View = Setting.MakeView();
    View->SwitchPlotWorld(&World);
  }
  // Selection is destroyed before Setting, so the project has to let go of the manager here or it
  // would keep a pointer to a dead object.
  ~SelectionFixture() { Setting.Project().SetSelectionManager(nullptr); }

  static test::ModelViewSetting::TBuild Build() {
    return [](TDataModel& AModel) {
      test::BuildSelectionModel(AModel);
      AModel.SetIs3D(true);
    };
  }
  TDataModel& Model() { return Setting.Model(); }
  TStructure& Structure(TStructureType AType, std::int32_t AID) {
    return *Model().StructureList().FindElement(AType, AID);
  }
  // The list's IndexOf takes a non-const pointer; the cast only serves the lookup and nothing is
  // written through it.
  std::int32_t IndexOf(const TStructure& AStructure) {
    return Model().StructureList().IndexOf(const_cast<TStructure*>(&AStructure));
  }
  test::TPickingRenderer& Renderer() { return test::PickingRendererOf(*View); }
  TStateAccessor& Visible() { return View->VisibilityManager().Visibilities(); }
  TModelComponentSet SelectedTypes() const { return Selection.GetSelectedElementTypes(); }

  test::ModelViewSetting Setting{Build(), TProjectType::ptQuelto3DComplete, 3};
  // After the setting, whose recording renderer it replaces.
  test::ScopedPickingRendererClass Picking;
  TNodeStressPointList Pre{&Model().Nodes(), &Model().StressPoints(), &Model().StructureList()};
  TNodeStressPointList Post{&Model().Nodes(), &Model().StressPoints(), &Model().StructureList()};
  TSelectionManager Selection{&Model(), nullptr, &Pre, &Post};
  test::TFarEyeWorld World;
  std::unique_ptr<TVisualizationDataModel> View;
};

// A structural element record of the structure.
struct StructureRecord {
  StructureRecord(SelectionFixture& F, TStructure& AStructure)
      : Side(T3DElemSide::CreateDummyStructuralElementSide(&AStructure, F.IndexOf(AStructure))), Record(Side.get()) {}
  // Record is built from Side.get(), and members are initialised in the order of their
  // declaration, so Side has to stay above Record.
  std::unique_ptr<T3DElemSide> Side;
  test::TSideRecord Record;
};

// A press on a picked node toggles its curve points at once and leaves the mouse button at
// mmbNone. A press that finds no usable node becomes a navigation drag, which the button value
// shows until the release.
TEST(SelectionManipulatorsTest, TheNodeSelectorTogglesPickedPointsAndOtherwiseNavigates) {
  SelectionFixture f;
  TManipulatorNodeStressPointSelector selector(f.View.get(), &f.Selection);
  TPlotRecSymbolNode node;
  node.SetNode(f.Model().Nodes().Items(0));
  TPlotRecSymbolNode orphan;  // a symbol whose node is gone
  // Pixel (100, 300) is the world point (0, 0); the orphan at x = 300 lies 200 pixels to the
  // right, so the two picks cannot be confused.
  f.Renderer().PlaceAt(&node, 100, 300);
  f.Renderer().PlaceAt(&orphan, 300, 300);

  selector.MouseDown(mmbLeft, {}, 100, 300);
  EXPECT_EQ(selector.MouseButton(), mmbNone) << "a toggle starts no drag";
  selector.MouseUp(100, 300);
  // The node as soil point and as point of each structure using it.
  const std::int32_t entries = f.Selection.ActiveCurvePoints().Count();
  // The exact count depends on how many structures share the node, so it is kept in entries and
  // serves as the reference for the checks below.
  EXPECT_GT(entries, 0);
  EXPECT_EQ(ManipulatorScreen().GetCursor(), kNodeSelectorCursor);

  // Empty space and a symbol without its node start a navigation drag and toggle nothing.
  for (const std::int32_t x : {250, 300}) {
    selector.MouseDown(mmbLeft, {}, x, 300);
    EXPECT_EQ(selector.MouseButton(), mmbLeft) << x;
    selector.MouseUp(x, 300);
  }
  // The middle button navigates (the inverted middle button is off).
  selector.MouseDown(mmbMiddle, {}, 100, 300);
  EXPECT_EQ(selector.MouseButton(), mmbMiddle);
  selector.MouseUp(100, 300);
  // The same count as after the first click shows that neither the left drags nor the middle press
  // on the node itself toggled anything.
  EXPECT_EQ(f.Selection.ActiveCurvePoints().Count(), entries);

  selector.MouseDown(mmbLeft, {}, 100, 300);
  selector.MouseUp(100, 300);
  EXPECT_EQ(f.Selection.ActiveCurvePoints().Count(), 0) << "a second click deselects";
}

// Activate remembers which of the two groups were hidden before it shows them, and DeActivate
// hides just those. The test starts with nodes hidden and stress points visible, so one run covers
// both outcomes.
TEST(SelectionManipulatorsTest, TheNodeSelectorShowsNodesWhileActiveAndHidesOnlyWhatItShowed) {
  SelectionFixture f;
  TModel& model = f.Setting.EntityModel();
  ASSERT_NE(model.NodesEntity(), nullptr);
  f.Visible().SetStateByClass<TNodeGroupEntity>(false);
  f.Visible().SetStateByClass<TStressPointGroupEntity>(true);
  TManipulatorNodeStressPointSelector selector(f.View.get(), &f.Selection);
  selector.Activate();
  // The check rules out sFalse instead of asking for one particular state, so a group that is not
  // entirely hidden counts as shown.
  EXPECT_NE(f.Visible().GetTriState(model.NodesEntity()), TTriState::sFalse);
  selector.DeActivate();
  EXPECT_EQ(f.Visible().GetTriState(model.NodesEntity()), TTriState::sFalse);
  EXPECT_NE(f.Visible().GetTriState(model.StressPointsEntity()), TTriState::sFalse) << "was visible, stays so";
  // A second round remembers afresh.
  f.Visible().SetStateByClass<TNodeGroupEntity>(true);
  selector.Activate();
  selector.DeActivate();
  EXPECT_NE(f.Visible().GetTriState(model.NodesEntity()), TTriState::sFalse);
}

// The modifier keys choose how much one click takes: Ctrl the single element, Ctrl+Shift all
// visible elements of its type, no key the group it belongs to. The steps build on each other,
// since each one starts from the selection the last one left.
TEST(SelectionManipulatorsTest, StructureClicksFollowTheShiftStateTable) {
  SelectionFixture f;
  TManipulatorStructureSelection tool(f.View.get(), &f.Selection);
  TStructure& plate1 = f.Structure(TStructureType::fsPlate, 1);
  TStructure& plate4 = f.Structure(TStructureType::fsPlate, 4);
  TStructure& beam = f.Structure(TStructureType::fsBeam, 1);
  StructureRecord plate(f, plate1);
  StructureRecord beamRecord(f, beam);
  // Pixel (150, 250) is the world point (0.5, 0.5), and (100, 300) is (0, 0).
  f.Renderer().PlaceAt(&plate.Record, 150, 250);
  f.Renderer().PlaceAt(&beamRecord.Record, 100, 300);
  // A press and a release at the same pixel with no move between them, so no window or camera drag
  // can take part.
  const auto click = [&](std::int32_t X, std::int32_t Y, TShiftState AShift) {
    tool.MouseDown(mmbLeft, AShift, X, Y);
    tool.MouseUp(X, Y);
  };

  // Ctrl toggles the element alone.
  click(100, 300, {ssCtrl});
  EXPECT_TRUE(f.Selection.IsElementSelected(beamRecord.Side.get()));
  click(100, 300, {ssCtrl});
  EXPECT_EQ(f.Selection.ElementCount(), 0);

  // Ctrl+Shift: the previous selection goes, every visible plate comes.
  click(100, 300, {ssCtrl});
  // Hiding has to come before the click, because visibility is looked at when the plates are
  // gathered: four plates less the hidden one give the count of 3.
  f.Visible().SetState(&plate4, false);
  click(150, 250, {ssCtrl, ssShift});
  EXPECT_FALSE(f.Selection.IsElementSelected(beamRecord.Side.get()));
  EXPECT_EQ(f.SelectedTypes(), TModelComponentSet{TModelComponentType::esPlate});
  EXPECT_EQ(f.Selection.ElementCount(), 3) << "plates 1 to 3; plate 4 is hidden";

  // A plain click: a new selection of the curved group.
  click(100, 300, {});
  EXPECT_TRUE(f.Selection.IsElementSelected(beamRecord.Side.get()));
  EXPECT_EQ(f.SelectedTypes(), TModelComponentSet{TModelComponentType::esBeam});

  // Anything but a structure starts a drag and selects nothing.
  tool.MouseDown(mmbLeft, {}, 300, 100);
  EXPECT_EQ(tool.MouseButton(), mmbLeft);
  tool.MouseUp(300, 100);
  EXPECT_EQ(f.SelectedTypes(), TModelComponentSet{TModelComponentType::esBeam});
}

// This tool works on visibility and not on the selection, which is why it gets no selection
// manager. OnFinished fires when a click has hidden something, and a plain click, being
// navigation, must not fire it.
TEST(SelectionManipulatorsTest, PartialGeometryHidesByModifiedClicksAndPlainClicksNavigate) {
  SelectionFixture f;
  TManipulatorPartialGeometry tool(f.View.get());
  int finished = 0;
  tool.SetOnFinished([&](TManipulatorBase*, TObject*) { ++finished; });
  TSoilElem& element = *f.Model().SoilElementList().Items(0);
  auto side = T3DElemSide::CreateDummySoilSide(&element, static_cast<TModelComponentType>(4));
  test::TSideRecord soil(side.get());
  // The pick returns the side record, but what gets hidden is the soil element the side belongs
  // to; that is why the checks below ask for the state of element.
  f.Renderer().PlaceAt(&soil, 150, 250);

  tool.MouseDown(mmbLeft, {}, 150, 250);
  EXPECT_EQ(tool.MouseButton(), mmbLeft) << "a plain press navigates";
  tool.MouseUp(150, 250);
  EXPECT_TRUE(f.Visible().GetState(&element));
  EXPECT_EQ(finished, 0);

  tool.MouseDown(mmbLeft, {ssCtrl}, 150, 250);
  tool.MouseUp(150, 250);
  EXPECT_FALSE(f.Visible().GetState(&element));
  EXPECT_EQ(finished, 1);

  // In another kind of view modified clicks do nothing.
  test::ViewSetting otherSetting;
  auto other = otherSetting.MakeView();
  TManipulatorPartialGeometry elsewhere(other.get());
  elsewhere.MouseDown(mmbLeft, {ssCtrl}, 150, 250);
  // mmbNone here means that the press was swallowed: with Ctrl held it does not fall back to
  // navigation, even though there is nothing to hide.
  EXPECT_EQ(elsewhere.MouseButton(), mmbNone);
}

// The planes turn a pixel rectangle into a region of world space, so that points can be tested
// without projecting each of them.
TEST(SelectionManipulatorsTest, WindowPlanesHoldForTheWindowInWorldSpace) {
  SelectionFixture f;
  // The rectangle is left, top, right, bottom. With x = (pixel - 100) / 100 and y = (300 - pixel)
  // / 100 it covers x from -0.1 to 0.6 and y from -0.1 to 1.1.
  const TWindowPlanes planes = MakeWindowPlanes(f.View.get(), {90, 190, 160, 310});
  EXPECT_TRUE(planes.IsInside({0, 0, 0}));
  // z = 1 tests a point off the plane z = 0; the eye is so far away that the height hardly moves
  // it on the screen.
  EXPECT_TRUE(planes.IsInside({0.5, 1, 1}));
  // x = 1 lies beyond the right edge at 0.6, and in the next line y = 1.2 lies beyond the top edge
  // at 1.1.
  EXPECT_FALSE(planes.IsInside({1, 0, 0}));
  EXPECT_FALSE(planes.IsInside({0, 1.2, 0}));
  const std::vector<TQvxPointRec> crossing{{0, 0, 0}, {1, 0, 0}};
  const std::vector<TQvxPointRec> outside{{1, 0, 0}, {1, 1, 0}};
  // One point in and one out makes a crossing. The second list has both points at x = 1, so none
  // is in.
  EXPECT_EQ(planes.Classify(crossing), TWindowClass::wcCrossing);
  EXPECT_EQ(planes.Classify(outside), TWindowClass::wcOutside);
  // Both ends lie outside, at x = -1 and x = 2, yet the line at y = 0.5 passes through the window.
  // Testing end points alone would miss it; at y = 1.5 the line runs above the top edge.
  EXPECT_TRUE(planes.SegmentCrosses({-1, 0.5, 0}, {2, 0.5, 0}));
  EXPECT_FALSE(planes.SegmentCrosses({-1, 1.5, 0}, {2, 1.5, 0}));
  // A 2D view's eye stands above each point: the same planes.
  test::ModelViewSetting strip(test::ModelViewSetting::Strip(), TProjectType::ptQuelto2DX, 2);
  // Declared after strip and before MakeView, because a setting brings its own recording renderer
  // and the view takes the class that is in force when it is made.
  const test::ScopedPickingRendererClass picking;
  auto view2D = strip.MakeView();
  const TWindowPlanes planes2D = MakeWindowPlanes(view2D.get(), {90, 190, 160, 310});
  EXPECT_TRUE(planes2D.IsInside({0, 0, 0}));
  EXPECT_FALSE(planes2D.IsInside({1, 0, 0}));
}

// Dragging rightwards takes elements that lie wholly inside the window, dragging leftwards also
// takes those it cuts. Without Ctrl the taken elements are hidden; with Ctrl they stay and the
// others are hidden. So part, which ends at pixel 160 and cuts the element, gives opposite results
// for the two directions, and Ctrl turns each result round.
TEST(SelectionManipulatorsTest, SoilWindowsHideByDirectionAndCtrl) {
  // Element 1 (the active one) spans pixels 100 to 200 both ways.
  struct Case {
    TRect Window;
    bool Rightwards;
    bool Ctrl;
    bool Hidden;
  };
  const TRect whole{90, 190, 210, 310}, part{90, 190, 160, 310}, away{300, 10, 400, 100};
  // The last window would cut the element and hide it leftwards, but it is 1 pixel wide (151 -
  // 150) and therefore counts as no window.
  const Case cases[] = {
      {whole, true, false, true}, {part, true, false, false},
      {part, false, false, true}, {whole, false, true, false},
      {away, true, true, true},   {part, true, true, true},
      {part, false, true, false}, {{150, 250, 151, 300}, false, false, false},  // under 2 pixels wide
  };
  for (const Case& c : cases) {
    // Each case gets its own fixture, since an element hidden by one case would falsify the next.
    SelectionFixture f;
    TManipulatorSoilSelectRect tool(f.View.get());
    int updates = 0;
    tool.SetOnUpdate([&](TManipulatorBase*, TObject*) { ++updates; });
    // The direction is just the order of the two x values; y runs from top to bottom in all cases.
    const std::int32_t x0 = c.Rightwards ? c.Window.Left : c.Window.Right;
    const std::int32_t x1 = c.Rightwards ? c.Window.Right : c.Window.Left;
    tool.MouseDown(mmbLeft, c.Ctrl ? TShiftState{ssCtrl} : TShiftState{}, x0, c.Window.Top);
    tool.MouseMove(x1, c.Window.Bottom);
    tool.MouseUp(x1, c.Window.Bottom);
    TSoilElem& element = *f.Model().SoilElementList().Items(0);
    EXPECT_EQ(!f.Visible().GetState(&element), c.Hidden)
        << c.Window.Left << " " << c.Window.Right << " right " << c.Rightwards << " ctrl " << c.Ctrl;
    // The update is reported once for each finished drag, also when nothing was hidden or the
    // window was too narrow.
    EXPECT_EQ(updates, 1);
  }
}

struct StructureWindowFixture : SelectionFixture {
  StructureWindowFixture() {
    Previous = SetStructureTypeChooser([this](TStructureTypeSet ATypes) {
      Offered.push_back(ATypes);
      return Answer;
    });
    Tool.SetOnSelection([this](TObject*) { ++Selections; });
    Tool.SetOnFinished([this](TManipulatorBase*, TObject*) { ++Finished; });
  }
  // The chooser is shared by all tools and its lambda holds this fixture's address, so the
  // previous one has to be put back before the fixture goes.
  ~StructureWindowFixture() { SetStructureTypeChooser(Previous); }
  void Drag(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1) {
    Tool.MouseDown(mmbLeft, {}, X0, Y0);
    Tool.MouseMove(X1, Y1);
    Tool.MouseUp(X1, Y1);
  }
  // The base class constructor has already made View by the time this initialiser runs.
  TManipulatorStructureSelectRect Tool{View.get()};
  TStructureChoice Answer;
  std::vector<TStructureTypeSet> Offered;
  TStructureTypeChooser Previous;
  int Selections = 0;
  int Finished = 0;
};

TEST(SelectionManipulatorsTest, AStructureWindowOverSeveralTypesAsksWhichToTake) {
  using enum TStructureType;
  // Around (0, 0) from the left: the beam and the node-to-node anchor lie inside.
  {
    StructureWindowFixture f;
    f.Answer = {TStructureChoiceAction::scCancel, fsNone};
    // The window reaches 5 pixels around (100, 300), which is 0.05 to each side of the world
    // origin, too small to hold an element that ends elsewhere.
    f.Drag(95, 295, 105, 305);
    ASSERT_EQ(f.Offered.size(), 1u);
    EXPECT_EQ(f.Offered[0], (TStructureTypeSet{fsBeam, fsNodeToNodeAnchor}));
    EXPECT_EQ(f.Selection.ElementCount(), 0) << "Cancel selects nothing";
    // Finished is reported for a cancelled choice too, whereas OnSelection is not.
    EXPECT_EQ(f.Finished, 1);
    EXPECT_EQ(f.Selections, 0);
  }
  {
    StructureWindowFixture f;
    f.Answer = {TStructureChoiceAction::scView, fsBeam};
    f.Drag(95, 295, 105, 305);
    EXPECT_EQ(f.SelectedTypes(), TModelComponentSet{TModelComponentType::esBeam});
    EXPECT_TRUE(f.Tool.NewView());
    EXPECT_EQ(f.Selections, 1) << "View opens the structures view";
    // A second window over everything adds only beams, without asking.
    f.Answer = {TStructureChoiceAction::scSelect, fsPlate};
    f.Drag(90, 190, 210, 310);
    EXPECT_EQ(f.Offered.size(), 1u);
    EXPECT_EQ(f.SelectedTypes(), TModelComponentSet{TModelComponentType::esBeam});
  }
}

TEST(SelectionManipulatorsTest, AStructureCrossingTheWindowIsTakenOnlyLeftwards) {
  using enum TStructureType;
  // x = 0 between y = 0.65 and 0.85: the grout body from (0, 0) to (0, 1) and
  // two plates cross it with no node inside.
  StructureWindowFixture f;
  f.Answer = {TStructureChoiceAction::scSelect, fsAnchorGroutBody};
  f.Drag(95, 215, 105, 235);
  // With no structure wholly inside there is nothing to choose from, so the chooser is not called
  // at all.
  EXPECT_TRUE(f.Offered.empty());
  EXPECT_EQ(f.Selection.ElementCount(), 0) << "rightwards takes only what lies inside";
  // The same rectangle with the x values swapped: only the direction differs from the drag above.
  f.Drag(105, 215, 95, 235);
  ASSERT_EQ(f.Offered.size(), 1u);
  // Membership is tested type by type, because other structures may cross the strip as well; the
  // answer then narrows the selection to the grout body.
  EXPECT_TRUE(f.Offered[0].Contains(fsAnchorGroutBody));
  EXPECT_TRUE(f.Offered[0].Contains(fsPlate));
  EXPECT_FALSE(f.Offered[0].Contains(fsBeam));
  EXPECT_EQ(f.SelectedTypes(), TModelComponentSet{TModelComponentType::esAnchorGroutBody});
}

}  // namespace selection_manipulators_test
}  // namespace qvx

namespace qvx {
namespace selection_manipulators_test {

// Every soil node is given the same displacement, so the element is drawn in its own shape but
// moved along x. A window has to find it at the drawn place and not at the place stored in the
// mesh.
TEST(SelectionManipulatorsTest, AWindowInADeformedMeshViewTestsTheDeformedPositions) {
  SelectionFixture f;
  const TQvxPointRec u{100, 0, 0};
  f.Setting.Results().SoilNodeVector = [u](TContourType, const TSoilElem*, const TNode&) { return u; };
  auto view = f.Setting.MakeView(&f.Setting.Catalogue()->DeformedMesh());
  view->SwitchPlotWorld(&f.World);
  view->DisplayManager()->AllowScaledDeformedMesh(true);
  ASSERT_TRUE(view->DisplayManager()->IsDeformedMesh());
  // The view's own scaling is asked for the drawn distance, so the test does not depend on a
  // particular scale factor.
  const double shift = view->DisplayManager()->ScaleDeformationUsingStorageMeshDistance(u).X;
  // The first window ends at x = 1.1 in world terms. A shift above 1.5 puts the whole element
  // clear of it, without which the first check would prove nothing.
  ASSERT_GT(shift, 1.5);
  TSoilElem& element = *f.Model().SoilElementList().Items(0);
  TStateAccessor& visible = view->VisibilityManager().Visibilities();
  TManipulatorSoilSelectRect tool(view.get());
  // Called with the smaller x first, so both drags go rightwards and take only what lies wholly
  // inside.
  const auto drag = [&](std::int32_t ALeft, std::int32_t ARight) {
    tool.MouseDown(TManMouseButton::mmbLeft, {}, ALeft, 190);
    tool.MouseMove(ARight, 310);
    tool.MouseUp(ARight, 310);
  };
  // Over the element's undeformed place: nothing lies inside any more.
  drag(90, 210);
  EXPECT_TRUE(visible.GetState(&element));
  // Over where the view draws it.
  const auto at = static_cast<std::int32_t>(std::lround(100 * shift));
  drag(90 + at, 210 + at);
  EXPECT_FALSE(visible.GetState(&element));
}

}  // namespace selection_manipulators_test
}  // namespace qvx
