// Manipulators: the life cycle and events of the base, the shared mouse and
// wheel handling (zoom about the cursor, pan by pixels, double-click
// selection of structures) and the list that keeps one manipulator active.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureGroups.h"
#include "project/manager/SelectionManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/Manipulators.h"
#include "visualization/core/PlotRec.h"

namespace qvx {
namespace manipulators_test {

using enum TManMouseButton;

// A manipulator with pan and rotate opened up, that counts its activations.
class TTestManipulator : public TManipulatorUserIO {
public:
  using TManipulatorUserIO::TManipulatorUserIO;
  using TManipulatorUserIO::PanByPixels;
  using TManipulatorUserIO::RotateByPixels;
  std::int32_t GetImageIndex() const override { return 7; }
  std::string GetHintDescription() const override { return "Test"; }
  // Counts before calling the base, so an activation that raises is counted too.
  void Activate() override {
    ++Activations;
    TManipulatorUserIO::Activate();
  }
  void DeActivate() override {
    ++DeActivations;
    TManipulatorUserIO::DeActivate();
  }
  int Activations = 0;
  int DeActivations = 0;
};
// Adds nothing but a type of its own: a search for TTestManipulator matches both classes, a search
// for TOtherManipulator only this one.
class TOtherManipulator : public TTestManipulator {
public:
  using TTestManipulator::TTestManipulator;
};

// The screen with a cursor and a Shift key the test sets.
class TFakeScreen final : public TManipulatorScreen_Abstract {
public:
  // Installs itself as the screen for as long as it lives and keeps the one it displaced, which
  // the destructor puts back. Two of these must therefore end in the reverse order of their
  // creation.
  TFakeScreen() : FPrevious(SetManipulatorScreen(this)) {}
  ~TFakeScreen() override { SetManipulatorScreen(FPrevious); }
  std::int16_t GetCursor() const override { return Cursor; }
  void SetCursor(std::int16_t ACursor) override { Cursor = ACursor; }
  bool IsShiftKeyDown() const override { return Shift; }
  std::int16_t Cursor = 0;
  bool Shift = false;

private:
  TManipulatorScreen_Abstract* FPrevious;
};

// A 3D camera that notes its pans.
class TPanRecordingWorld final : public TPlotWorldGimbleLock {
public:
  using TPlotWorldGimbleLock::TPlotWorldGimbleLock;
  // The pan is noted and then carried out, so the camera state stays real for the code that goes
  // on to use it.
  void Pan(double X, double Y) override {
    Pans.push_back({X, Y});
    TPlotWorldGimbleLock::Pan(X, Y);
  }
  // Rotations are only noted; the camera itself does not turn.
  void Rotate(double X, double Y) override { Rotations.push_back({X, Y}); }
  std::vector<std::pair<double, double>> Pans;
  std::vector<std::pair<double, double>> Rotations;
};

// A view over the two tetrahedra with a 200 × 100 drawing, and a manipulator on it.
struct ViewFixture {
  ViewFixture() {
    View = Setting.MakeView();
    // With width and height different, a mix-up of the two shows: 50 pixels are 0.25 of the width
    // but would be 0.5 of the height.
    World.SetDrawingWidth(200);
    World.SetDrawingHeight(100);
    // The view works on this camera from here on, so tests can read from World what a manipulator
    // did to the view.
    View->SwitchPlotWorld(&World);
    Manipulator.SetOnCameraChanged([this](TObject*) { ++CameraChanges; });
  }
  test::ViewSetting Setting;
  std::unique_ptr<test::TTestVisualizationData> View;
  TPanRecordingWorld World{nullptr};
  TTestManipulator Manipulator{nullptr};
  int CameraChanges = 0;
  TFakeScreen Screen;
};

TEST(ManipulatorBaseTest, ActivateAlwaysFiresDeActivateNeverAndEnabledLeavesActivity) {
  TFakeScreen screen;
  TTestManipulator m(nullptr);
  std::vector<TObject*> senders;
  // The handler fires on every Activate, also on a manipulator that is already active, so two
  // calls give two senders.
  m.OnActivate = [&](TObject* ASender) { senders.push_back(ASender); };
  EXPECT_TRUE(m.Enabled());
  EXPECT_FALSE(m.IsActive());
  m.Activate();
  m.Activate();
  EXPECT_EQ(senders, (std::vector<TObject*>{&m, &m}));
  // Enabling and activity are independent: disabling does not deactivate, and enabling again
  // further down does not activate.
  m.SetEnabled(false);
  EXPECT_TRUE(m.IsActive());
  m.DeActivate();
  EXPECT_FALSE(m.IsActive());
  EXPECT_EQ(senders.size(), 2U);
  m.SetEnabled(true);
  EXPECT_FALSE(m.IsActive());
}

TEST(ManipulatorBaseTest, ReplacingOnFinishedReleasesThePreviousCallback) {
  TTestManipulator m(nullptr);
  auto context = std::make_shared<int>(0);
  std::weak_ptr<int> watch = context;
  m.SetOnFinished([context](TManipulatorBase*, TObject*) { ++*context; });
  // After this the callback holds the only strong reference, so the weak pointer expires exactly
  // when the manipulator lets go of the callback.
  context.reset();
  EXPECT_FALSE(watch.expired());
  m.SetOnFinished([](TManipulatorBase*, TObject*) {});
  EXPECT_TRUE(watch.expired());
}

TEST(ManipulatorUserIOTest, CursorFollowsActivationAndRejectsIdsBeyondSixteenBits) {
  TFakeScreen screen;
  TTestManipulator m(nullptr);
  m.SetDefaultCursor(-21);
  m.Activate();
  EXPECT_EQ(screen.Cursor, -21);
  // Presses a button first, so that the reset of MouseButton by DeActivate can be seen.
  m.MouseDown(mmbLeft, {}, 1, 2);
  m.DeActivate();
  EXPECT_EQ(screen.Cursor, 0);
  EXPECT_EQ(m.MouseButton(), mmbNone);
  m.MouseMove(5, 6);  // puts the cursor back on a default screen
  EXPECT_EQ(screen.Cursor, -21);
  EXPECT_EQ(m.PreviousMousePos(), (TManPoint{5, 6}));

  // The first values on either side of the 16-bit range from -32768 to 32767. Narrowed without a
  // check, 32768 would turn into -32768, another cursor.
  for (std::int32_t id : {32768, -32769}) {
    TTestManipulator wide(nullptr);
    // The setter accepts the value; the range is checked only when the cursor is put on the
    // screen.
    wide.SetDefaultCursor(id);
    EXPECT_THROW(wide.Activate(), ERangeError) << id;
    // MouseMove sets the cursor when the screen shows the default one, so the screen is put back
    // to 0 to be certain that the check is reached.
    screen.Cursor = 0;
    EXPECT_THROW(wide.MouseMove(0, 0), ERangeError) << id;
  }
}

TEST(ManipulatorUserIOTest, MouseDownAndUpMarkTheCameraAsBeingManipulated) {
  ViewFixture f;
  TTestManipulator m(f.View.get());
  TShiftState shift;
  shift.Include(TShiftStateItem::ssCtrl);
  // A press marks the camera as being manipulated and records button, modifiers and start position
  // together; the release undoes the first three.
  m.MouseDown(mmbMiddle, shift, 30, 40);
  EXPECT_TRUE(f.World.IsBeingManipulated());
  EXPECT_EQ(m.MouseButton(), mmbMiddle);
  EXPECT_EQ(m.ShiftState(), shift);
  EXPECT_EQ(m.StartMousePos(), (TManPoint{30, 40}));
  m.MouseMove(31, 41);
  // Moving must not shift the start position, which stays where the button went down.
  EXPECT_EQ(m.StartMousePos(), (TManPoint{30, 40}));
  m.MouseUp(99, 99);
  EXPECT_FALSE(f.World.IsBeingManipulated());
  EXPECT_EQ(m.MouseButton(), mmbNone);
  EXPECT_TRUE(m.ShiftState().Empty());
}

TEST(ManipulatorUserIOTest, PanAndRotateByPixelsAreFractionsOfTheDrawing) {
  ViewFixture f;
  TTestManipulator m(f.View.get());
  int changes = 0;
  m.SetOnCameraChanged([&](TObject* ASender) {
    // The sender is the manipulator itself, not the camera or the view.
    EXPECT_EQ(ASender, &m);
    ++changes;
  });
  // Divided by the drawing of 200 by 100: 50 / 200 = 0.25 and -25 / 100 = -0.25. The rotation
  // below gives -100 / 200 = -0.5 and 10 / 100 = 0.1.
  m.PanByPixels(50, -25);
  m.RotateByPixels(-100, 10);
  EXPECT_EQ(f.World.Pans, (std::vector<std::pair<double, double>>{{0.25, -0.25}}));
  EXPECT_EQ(f.World.Rotations, (std::vector<std::pair<double, double>>{{-0.5, 0.1}}));
  EXPECT_EQ(changes, 2);

  // A zero move, or a drawing of no extent, moves nothing and notifies nobody.
  m.PanByPixels(0, 0);
  // One missing extent is enough to stop both operations, although the width is still 200;
  // dividing by the height would not give a finite fraction.
  f.World.SetDrawingHeight(0);
  m.PanByPixels(3, 3);
  m.RotateByPixels(3, 3);
  EXPECT_EQ(f.World.Pans.size(), 1U);
  EXPECT_EQ(f.World.Rotations.size(), 1U);
  EXPECT_EQ(changes, 2);
}

TEST(ManipulatorUserIOTest, WheelWithShiftChangesOnlyTheZoomFactor) {
  ViewFixture f;
  TTestManipulator m(f.View.get());
  int changes = 0;
  m.SetOnCameraChanged([&](TObject*) { ++changes; });
  // MouseWheel takes no modifiers, so the key state comes from the screen and not from an earlier
  // MouseDown.
  f.Screen.Shift = true;
  const double before = f.World.ZoomInfo().Factor();
  m.MouseWheel(-120);
  EXPECT_NE(f.World.ZoomInfo().Factor(), before);
  // Without Shift the wheel pans twice around the zoom, as the next test shows; with it the camera
  // is not panned at all.
  EXPECT_TRUE(f.World.Pans.empty());
  EXPECT_TRUE(m.ShiftState().Contains(TShiftStateItem::ssShift));
  EXPECT_TRUE(f.World.IsZoomOutAvailable());  // the previous zoom was backed up
  EXPECT_EQ(changes, 1);

  // A drawing of no extent: nothing at all.
  f.World.SetDrawingWidth(0);
  const double factor = f.World.ZoomInfo().Factor();
  // The length of the history is compared as well, since a backup of the zoom would show there
  // even with the factor unchanged.
  const std::int32_t history = f.World.ZoomInfoList().Count();
  m.MouseWheel(-120);
  EXPECT_EQ(f.World.ZoomInfo().Factor(), factor);
  EXPECT_EQ(f.World.ZoomInfoList().Count(), history);
  EXPECT_EQ(changes, 1);
}

TEST(ManipulatorUserIOTest, WheelKeepsThePointUnderTheCursorIn3DAndPansBackFullyIn2D) {
  for (bool is3D : {true, false}) {
    ViewFixture f;
    f.Setting.Model().SetIs3D(is3D);
    TTestManipulator m(f.View.get());
    // The wheel zooms about the last mouse position. (150, 25) lies 50 pixels right of and 25
    // above the centre (100, 50), a quarter of the drawing in both directions.
    m.MouseMove(150, 25);
    const double f0 = f.World.ZoomInfo().Factor();
    m.MouseWheel(-120);
    const double f1 = f.World.ZoomInfo().Factor();
    // With equal factors the ratio would be 1 in 3D too, and the two cases could not be told
    // apart.
    ASSERT_NE(f0, f1);
    // The first pan brings the point under the cursor to the centre, the second takes it back
    // after the zoom. In 3D the way back is scaled by the old factor over the new one; in 2D it is
    // the full 0.25.
    const double k = is3D ? f0 / f1 : 1.0;
    ASSERT_EQ(f.World.Pans.size(), 2U) << is3D;
    EXPECT_DOUBLE_EQ(f.World.Pans[0].first, -0.25);
    EXPECT_DOUBLE_EQ(f.World.Pans[0].second, 0.25);
    EXPECT_DOUBLE_EQ(f.World.Pans[1].first, 0.25 * k) << is3D;
    EXPECT_DOUBLE_EQ(f.World.Pans[1].second, -0.25 * k) << is3D;
  }
}

TEST(ManipulatorUserIOTest, NullManipulatorIgnoresMouseAndWheel) {
  TFakeScreen screen;
  TManipulatorNull null;
  int changes = 0;
  null.SetOnCameraChanged([&](TObject*) { ++changes; });
  null.MouseDown(mmbLeft, {}, 1, 1);
  // The press is not even recorded, unlike with an ordinary manipulator.
  EXPECT_EQ(null.MouseButton(), mmbNone);
  null.MouseWheel(120);
  null.MouseDoubleClick(mmbLeft, {}, 1, 1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(null.ImageIndex(), 0);
  EXPECT_EQ(null.HintDescription(), "");
}

// A picked record of a model element side; a kind given answers that kind.
class TPickedRec final : public TModelPlotRec {
public:
  // esNone serves as "no kind given", in which case GetSide falls back on the kind the base class
  // finds from the side.
  TPickedRec(T3DElemSide* ASide, TModelComponentType AKind = TModelComponentType::esNone)
      : TModelPlotRec(ASide), FKind(AKind) {}
  TModelComponentType GetSide() const override {
    return FKind == TModelComponentType::esNone ? TModelPlotRec::GetSide() : FKind;
  }
  void DoExpandBoundingBox(TBox&) const override {}

private:
  TModelComponentType FKind;
};

// The view of ViewFixture with a selection manager and the structures of one
// type ("plates" here) in groups: the small group the first alone, the large
// and curved one all of them.
struct SelectionFixture : ViewFixture {
  SelectionFixture() {
    // Has to come before the loop, which reads the structure lists by type.
    Model().FillStructureTypeList();
    Setting.Project().SetSelectionManager(&Selection);
    // The first structure type of the model with two structures or more.
    for (TStructureType type : {TStructureType::fsPlate, TStructureType::fsInterface,
                                TStructureType::fsNodeToNodeAnchor, TStructureType::fsDiscontinuity3D}) {
      auto& structures = Model().GetStructureTypeList(type);
      // At least two structures are needed to tell a selection of the first alone from one of the
      // whole group.
      if (structures.Count() < 2) continue;
      for (std::int32_t i = 0; i < structures.Count(); ++i) Plates.push_back(structures.Items(i));
      break;
    }
    Small = std::make_unique<TStructureGroup>(Plates[0]);
    Large = std::make_unique<TStructureGroup>(Plates[0]);
    // Starts at 1 because the constructor of the group was already given the first structure.
    for (std::size_t i = 1; i < Plates.size(); ++i) Large->AddStructure(Plates[i]);
    for (TStructure* plate : Plates) {
      plate->SetSmallGroup(Small.get());
      plate->SetLargeGroup(Large.get());
      // The large group doubles as the curved one, so a click without modifiers and one with Alt
      // both expect all plates.
      plate->SetCurvedGroup(Large.get());
    }
    // The fixture owns the side and the record only gets a pointer to it. Side is declared before
    // Record and so outlives it.
    Side = T3DElemSide::CreateDummyStructuralElementSide(Plates[0], 0);
    Record = std::make_unique<TPickedRec>(Side.get());
    Manipulator.SetOnSelection([this](TObject*) { ++Selections; });
  }
  TDataModel& Model() { return Setting.Model(); }
  // The cast is valid only while the view of the setting is built with a recording renderer.
  test::TRecordingRenderer& Renderer() { return static_cast<test::TRecordingRenderer&>(*View->Renderer()); }
  // The position 4, 5 is fixed; what lies there is decided by SetPicked and not by geometry.
  void Click(std::vector<TShiftStateItem> AKeys, TManMouseButton AButton = mmbLeft) {
    TShiftState shift;
    for (TShiftStateItem key : AKeys) shift.Include(key);
    Manipulator.MouseDoubleClick(AButton, shift, 4, 5);
  }
  // Both lists come before Selection, which takes their addresses. Model() can be called this
  // early because Setting belongs to the base struct and is already built.
  TNodeStressPointList Pre{&Model().Nodes(), &Model().StressPoints(), &Model().StructureList()};
  TNodeStressPointList Post{&Model().Nodes(), &Model().StressPoints(), &Model().StructureList()};
  TSelectionManager Selection{&Model(), nullptr, &Pre, &Post};
  // Hides the manipulator of ViewFixture, which has no view; double clicks need this one, which is
  // bound to the view.
  TTestManipulator Manipulator{View.get()};
  std::vector<TStructure*> Plates;
  std::unique_ptr<TStructureGroup> Small;
  std::unique_ptr<TStructureGroup> Large;
  std::unique_ptr<T3DElemSide> Side;
  std::unique_ptr<TPickedRec> Record;
  int Selections = 0;
};

TEST(ManipulatorDoubleClickTest, ModifiersChooseWhatIsSelected) {
  using enum TShiftStateItem;
  struct Case {
    const char* Name;
    std::vector<TShiftStateItem> Keys;
    bool Preselected;
    bool AllPlates;  // else only the first
    bool FirstSelected;
  };
  const Case cases[] = {
      {"no modifier: the curved group", {}, false, true, true},
      {"Shift: the small group", {ssShift}, false, false, true},
      {"Shift on a selected element removes the group", {ssShift}, true, false, false},
      {"Ctrl toggles the element on", {ssCtrl}, false, false, true},
      {"Ctrl toggles the element off", {ssCtrl}, true, false, false},
      {"Alt: the large group", {ssAlt}, false, true, true},
      {"Shift and Ctrl: every visible plate", {ssShift, ssCtrl}, false, true, true},
      {"Shift, Ctrl and Alt act as Shift", {ssShift, ssCtrl, ssAlt}, false, false, true},
  };
  for (const Case& c : cases) {
    // Each case gets a new fixture, so no selection carries over from the case before.
    SelectionFixture f;
    ASSERT_GE(f.Plates.size(), 2U);
    f.Renderer().SetPicked({f.Record.get()});
    if (c.Preselected) f.Selection.AddElement(f.Side.get());
    f.Click(c.Keys);
    EXPECT_EQ(f.Selection.IsElementSelected(f.Side.get()), c.FirstSelected) << c.Name;
    // If the first plate ends up unselected, nothing at all may be left; otherwise the count is
    // the whole group or one.
    const std::int32_t expected = c.FirstSelected ? (c.AllPlates ? static_cast<std::int32_t>(f.Plates.size()) : 1) : 0;
    EXPECT_EQ(f.Selection.ElementCount(), expected) << c.Name;
    // A click raises one event, however many elements it adds, and also when it removes them.
    EXPECT_EQ(f.Selections, 1) << c.Name;
  }
}

TEST(ManipulatorDoubleClickTest, EmptySpaceClearsPointSupportIsSelectedAloneOtherButtonsDoNothing) {
  SelectionFixture f;
  // Empty space: the selection is cleared, no selection event.
  f.Selection.AddElement(f.Side.get());
  // No record has been set as picked yet, so the renderer reports empty space at the click.
  f.Click({});
  EXPECT_EQ(f.Selection.ElementCount(), 0);
  EXPECT_EQ(f.Selections, 0);
  EXPECT_EQ(f.Renderer().Calls().back(), "PlotRecsAt 4 5 1");

  // A point support replaces the selection with its side, whatever the modifiers.
  auto other = T3DElemSide::CreateDummyStructuralElementSide(f.Plates[1], 0);
  // Another element is selected beforehand, so that replacing (count 1) differs from the toggling
  // Ctrl would otherwise do (count 2).
  f.Selection.AddElement(other.get());
  TPickedRec support(f.Side.get(), TModelComponentType::esPointSupport);
  f.Renderer().SetPicked({&support});
  f.Click({TShiftStateItem::ssCtrl});
  EXPECT_EQ(f.Selection.ElementCount(), 1);
  EXPECT_TRUE(f.Selection.IsElementSelected(f.Side.get()));
  EXPECT_EQ(f.Selections, 1);

  // The right button and components that are no structures leave everything alone.
  f.Click({}, mmbRight);
  TPickedRec drain(f.Side.get(), TModelComponentType::esDrain);
  f.Renderer().SetPicked({&drain});
  f.Click({});
  // Still the one side from the support click: neither click cleared the selection, as a click on
  // empty space would have done.
  EXPECT_EQ(f.Selection.ElementCount(), 1);
  EXPECT_EQ(f.Selections, 1);
}

TEST(ManipulatorListTest, FirstAddedBecomesActiveSilentlyAndSwitchingNotifies) {
  TFakeScreen screen;
  TManipulatorList list;
  EXPECT_EQ(list.ActiveManipulator(), list.NullManipulator());
  std::vector<TObject*> notified;
  int a = 0;
  // The address of the int only identifies the subscriber for a later removal; its value is not
  // used.
  list.AddNotifyChangeHandler(&a, [&](TObject* ASender) { notified.push_back(ASender); });
  // The raw pointers are kept for the checks while the list takes ownership in Add; they are valid
  // as long as the list lives.
  auto* first = new TTestManipulator(nullptr);
  auto* second = new TOtherManipulator(nullptr);
  EXPECT_EQ(list.Add(std::unique_ptr<TManipulatorBase>(first)), 0);
  EXPECT_EQ(list.Add(std::unique_ptr<TManipulatorBase>(second)), 1);
  EXPECT_EQ(list.ActiveManipulator(), first);
  // The first manipulator becomes the active one without its Activate being called and without a
  // notification.
  EXPECT_EQ(first->Activations, 0);
  EXPECT_TRUE(notified.empty());

  list.SetActiveManipulator(second);
  EXPECT_EQ(first->DeActivations, 1);
  EXPECT_EQ(second->Activations, 1);
  EXPECT_TRUE(second->IsActive());
  list.SetActiveManipulator(second);  // unchanged: nothing
  EXPECT_EQ(second->Activations, 1);
  EXPECT_EQ(notified, (std::vector<TObject*>{second}));

  // A manipulator of another list activates the null one.
  TManipulatorList otherList;
  auto* stranger = new TTestManipulator(nullptr);
  otherList.Add(std::unique_ptr<TManipulatorBase>(stranger));
  list.SetActiveManipulator(stranger);
  EXPECT_EQ(list.ActiveManipulator(), list.NullManipulator());
  EXPECT_TRUE(list.NullManipulator()->IsActive());
  EXPECT_FALSE(second->IsActive());
  // The list does not touch a manipulator it does not own; it deactivates its own and falls back
  // on the null one.
  EXPECT_EQ(stranger->Activations, 0);
  EXPECT_EQ(notified.back(), list.NullManipulator());

  // With two entries the valid indices are 0 and 1, so 2 is the first one past the end.
  EXPECT_THROW(list.GetManipulator(2), ERangeError);
  EXPECT_THROW(list.GetManipulator(-1), ERangeError);
}

TEST(ManipulatorListTest, ByTypeOperationsAndHandlerRemoval) {
  TFakeScreen screen;
  TManipulatorList list;
  auto* base = new TTestManipulator(nullptr);
  auto* derived = new TOtherManipulator(nullptr);
  list.Add(std::unique_ptr<TManipulatorBase>(base));
  list.Add(std::unique_ptr<TManipulatorBase>(derived));
  std::vector<std::string> calls;
  int a = 0, b = 0;
  list.AddNotifyChangeHandler(&a, [&](TObject* ASender) { calls.push_back(ASender ? "a" : "a nil"); });
  list.AddNotifyChangeHandler(&b, [&](TObject*) { calls.push_back("b"); });
  // A second handler for the same target is added beside the first and does not replace it.
  list.AddNotifyChangeHandler(&a, [&](TObject*) { calls.push_back("a2"); });

  // Derived classes match; the last match in list order ends active.
  EXPECT_TRUE(list.HasManipulatorType<TOtherManipulator>());
  // The null manipulator of the list is not counted among its entries.
  EXPECT_FALSE(list.HasManipulatorType<TManipulatorNull>());
  list.ActivateManipulatorType<TTestManipulator>();
  EXPECT_EQ(list.ActiveManipulator(), derived);

  // The activations above notified the handlers, so their entries are dropped first.
  calls.clear();
  list.EnableManipulatorByType<TTestManipulator>(true);  // unchanged: nobody hears of it
  EXPECT_TRUE(calls.empty());
  list.EnableManipulatorByType<TTestManipulator>(false);
  EXPECT_FALSE(base->Enabled());
  EXPECT_FALSE(derived->Enabled());
  // Disabling leaves the active manipulator active, in line with the base class.
  EXPECT_EQ(list.ActiveManipulator(), derived);
  // Two manipulators changed, yet each handler is called once, in order of registration and with a
  // null sender.
  EXPECT_EQ(calls, (std::vector<std::string>{"a nil", "b", "a2"}));

  // Removal takes the first handler of the target only.
  EXPECT_TRUE(list.RemoveNotifyChangeHandler(&a));
  calls.clear();
  // The remaining handler of a still answers, now after b, since the order of the others is kept.
  list.NotifyChange(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a2"}));
  int c = 0;
  // An unknown target is reported by the return value and raises nothing.
  EXPECT_FALSE(list.RemoveNotifyChangeHandler(&c));
}

}  // namespace manipulators_test
}  // namespace qvx
