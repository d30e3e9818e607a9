// The scan line, polyline, distance and ruler tools over the two tetrahedra's
// model view with the picking renderer's plane mapping ((x, y) at pixel
// (100 + 100 x, 300 - 100 y)).
#include "ui/views/DrawingManipulators.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/datamodel/DataPoint.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/PickingRenderer.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {
namespace drawing_manipulators_test {

using enum TManMouseButton;

// The screen with a Shift key the test sets.
class TShiftScreen final : public TManipulatorScreen_Abstract {
public:
  // Puts itself in place as the manipulators' screen and keeps the one before, which the
  // destructor puts back. Two of these must therefore end in the reverse order of their making.
  TShiftScreen() : FPrevious(SetManipulatorScreen(this)) {}
  ~TShiftScreen() override { SetManipulatorScreen(FPrevious); }
  std::int16_t GetCursor() const override { return Cursor; }
  void SetCursor(std::int16_t ACursor) override { Cursor = ACursor; }
  bool IsShiftKeyDown() const override { return Shift; }
  std::int16_t Cursor = 0;
  bool Shift = false;

private:
  TManipulatorScreen_Abstract* FPrevious;
};

struct DrawingFixture {
  DrawingFixture() {
    // Made in the body and not in an initialiser, so that the picking renderer class and the
    // test's screen are already in place when the view is built.
    View = Setting.MakeView();
    View->SwitchPlotWorld(&World);
  }
  test::TPickingRenderer& Renderer() { return test::PickingRendererOf(*View); }
  TDisplayManager& Display() { return *View->DisplayManager(); }
  // Counts what the tools have drawn in the interaction layer, which is how the tests see the
  // effect of Paint.
  std::int32_t InteractionRecords() {
    return View->PlotData()->GetPlotElementList(TPlotRecLayer::layerInteraction).Count();
  }

  // The order matters: members are destroyed from the last to the first, so the view goes before
  // the world it was switched to and before the setting that made it.
  test::ModelViewSetting Setting;
  test::ScopedPickingRendererClass Picking;
  test::TFarEyeWorld World;
  std::unique_ptr<TVisualizationDataModel> View;
  TShiftScreen Screen;
};

TEST(DrawingManipulatorsTest, AScanLineIsStoredFromLeftToRightAndOnlyALeftDragDrawsIt) {
  DrawingFixture f;
  TManipulatorScanline tool(f.View.get());
  int finished = 0;
  tool.SetOnFinished([&](TManipulatorBase*, TObject*) { ++finished; });
  tool.Activate();

  // The middle button draws nothing and leaves the scan line as it was.
  tool.MouseDown(mmbMiddle, {}, 300, 100);
  tool.MouseMove(100, 300);
  tool.Paint();
  EXPECT_EQ(f.InteractionRecords(), 0);
  tool.MouseUp(100, 300);
  EXPECT_EQ(f.Display().UserScanline().Count(), 0);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(tool.MouseButton(), mmbNone);

  // Right to left: stored left to right.
  tool.MouseDown(mmbLeft, {}, 300, 100);
  EXPECT_EQ(f.Screen.Cursor, kScanlineCursor);
  tool.MouseMove(100, 300);
  tool.Paint();
  EXPECT_EQ(f.InteractionRecords(), 1);
  tool.MouseUp(100, 300);
  ASSERT_EQ(f.Display().UserScanline().Count(), 2);
  const TDataPoint& first = *f.Display().UserScanline().Items(0);
  const TDataPoint& second = *f.Display().UserScanline().Items(1);
  EXPECT_DOUBLE_EQ(first.X(), 0);
  EXPECT_DOUBLE_EQ(first.Y(), 0);
  EXPECT_DOUBLE_EQ(second.X(), 2);
  EXPECT_DOUBLE_EQ(second.Y(), 2);
  EXPECT_EQ(first.ID(), -4);
  EXPECT_EQ(second.ID(), -4);
  EXPECT_EQ(f.Display().ScanLineType(), TScanLineType::sltUser);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(f.Screen.Cursor, 0);
}

// A polyline whose Finish is counted.
class TCountingPolyLine final : public TManipulatorPolyLine {
public:
  using TManipulatorPolyLine::TManipulatorPolyLine;
  // Stands in for the tool's own finishing, so the points stay after the last click and can be
  // checked.
  void Finish() override { ++Finishes; }
  std::int32_t GetImageIndex() const override { return 0; }
  std::string GetHintDescription() const override { return {}; }
  int Finishes = 0;
};

TEST(DrawingManipulatorsTest, APolyLineFinishesAtItsLastDistinctPointAndRestoresTheCamera) {
  DrawingFixture f;
  TCountingPolyLine line(f.View.get());
  // The second distinct point is the last one and calls Finish.
  line.SetMaxPoints(2);
  // Set before Activate, because the tool remembers the camera as it is at that moment.
  f.World.SetXAngle(0.25);
  line.Activate();
  const auto click = [&](std::int32_t X, std::int32_t Y) {
    line.MouseDown(mmbLeft, {}, X, Y);
    line.MouseUp(X, Y);
  };
  click(100, 300);
  // A repeated press on the same spot must not use up the second of the two points, or a double
  // click would finish a line without length.
  click(100, 300);
  EXPECT_EQ(line.Points().size(), 1u) << "the same spot twice is one point";
  EXPECT_FALSE(line.IsValid());
  EXPECT_EQ(line.Finishes, 0);
  click(200, 300);
  EXPECT_EQ(line.Points().size(), 2u);
  EXPECT_EQ(line.Finishes, 1);
  EXPECT_TRUE(line.IsValid());
  EXPECT_EQ(line.Points()[1].Point, (TQvxPointRec{1, 0, 0}));

  // A Ctrl press navigates and adds nothing; leaving puts the camera back.
  line.MouseDown(mmbLeft, {TShiftStateItem::ssCtrl}, 150, 250);
  line.MouseUp(150, 250);
  EXPECT_EQ(line.Points().size(), 2u);
  // Stands for a turn of the view while the tool is active. DeActivate must bring back the angle
  // from before Activate, not this one.
  f.World.SetXAngle(1.0);
  line.DeActivate();
  EXPECT_TRUE(line.Points().empty());
  EXPECT_DOUBLE_EQ(f.World.XAngle(), 0.25);
}

TEST(DrawingManipulatorsTest, SnappingWithShiftFollowsTheFortyFiveDegreeRule) {
  struct Case {
    std::int32_t X, Y;
    TQvxPointRec Expected;
  };
  // From the last point (0, 0) at pixel (100, 300).
  const Case cases[] = {
      {200, 280, {1, 0, 0}},    // flatter than 45 degrees: horizontal
      {120, 150, {0, 1.5, 0}},  // steeper: vertical
      {100, 250, {0, 0.5, 0}},  // straight up (dx = 0): vertical
      {150, 250, {0, 0.5, 0}},  // exactly 45 degrees: vertical
  };
  for (const Case& c : cases) {
    // A new view and tool for each case, so there is exactly one point, at (0, 0), to snap to.
    DrawingFixture f;
    TCountingPolyLine line(f.View.get());
    line.SetEnableSnapping(true);
    line.Activate();
    line.MouseDown(mmbLeft, {}, 100, 300);
    line.MouseUp(100, 300);
    // Shift is held both on the screen and in the state of the press below, so the two sources
    // agree. It goes down after the first click, since snapping is measured from the last point.
    f.Screen.Shift = true;
    line.MouseDown(mmbLeft, {TShiftStateItem::ssShift}, c.X, c.Y);
    line.MouseUp(c.X, c.Y);
    ASSERT_EQ(line.Points().size(), 2u) << c.X << " " << c.Y;
    // Pixel (200, 280) is (1, 0.2): the width is larger, so the height is dropped and (1, 0, 0) is
    // left. Pixel (150, 250) is (0.5, 0.5): with both equal the width is dropped, which gives (0,
    // 0.5, 0).
    EXPECT_EQ(line.Points()[1].Point, c.Expected) << c.X << " " << c.Y;
  }
}

// The cut-line tool: a drag or two clicks give the cut's two ends, handed on once the mouse action is over; a
// left drag draws the rubber band and never turns the view.
TEST(DrawingManipulatorsTest, ACutLineIsDraggedOrClickedAndHandedOnAfterTheMouseAction) {
  DrawingFixture f;
  TManipulatorCrossSectionLine tool(f.View.get(), TCrossSectionDrawing::csdVertical);
  std::vector<TDrawnCrossSection> cuts;
  // The view goes back to its default tool as it hears of the cut, as the model view does.
  tool.SetOnFinished([&](TManipulatorBase*, TObject*) {
    cuts.push_back(tool.Cut());
    tool.DeActivate();
  });
  f.World.SetXAngle(0.25);
  tool.Activate();
  tool.MouseDown(mmbLeft, {}, 100, 300);
  // Goes through (0.5, 0.5), (1, 1) and (1.5, 1.5) to (2, 2). Several steps are needed, as a view
  // that turned with the drag would show it between them.
  for (const std::int32_t step : {150, 200, 250, 300}) tool.MouseMove(step, 400 - step);
  EXPECT_DOUBLE_EQ(f.World.XAngle(), 0.25) << "a left drag does not turn the view";
  tool.Paint();
  EXPECT_EQ(f.InteractionRecords(), 1) << "the rubber band from the press to the pointer";
  EXPECT_TRUE(cuts.empty());
  // The release ends the drag and gives the second end. Until then no cut was handed on.
  tool.MouseUp(300, 100);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].Kind, TCrossSectionDrawing::csdVertical);
  EXPECT_EQ(cuts[0].Start, (TQvxPointRec{0, 0, 0}));
  EXPECT_EQ(cuts[0].End, (TQvxPointRec{2, 2, 0}));
  EXPECT_TRUE(tool.Points().empty());

  // Clicked: the same spot twice is one end; the second end finishes.
  tool.Activate();
  const auto click = [&](std::int32_t X, std::int32_t Y) {
    tool.MouseDown(mmbLeft, {}, X, Y);
    tool.MouseUp(X, Y);
  };
  click(150, 250);
  click(150, 250);
  // Still the dragged cut alone: the second click on the same spot did not count as the other end.
  EXPECT_EQ(cuts.size(), 1u);
  click(350, 250);
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_EQ(cuts[1].Start, (TQvxPointRec{0.5, 0.5, 0}));
  EXPECT_EQ(cuts[1].End, (TQvxPointRec{2.5, 0.5, 0}));

  // A right press navigates and adds no end.
  tool.Activate();
  tool.MouseDown(mmbRight, {}, 100, 300);
  tool.MouseUp(200, 300);
  EXPECT_TRUE(tool.Points().empty());
  EXPECT_EQ(cuts.size(), 2u);
}

TEST(DrawingManipulatorsTest, EachCutLineKindHasItsPictureAndHint) {
  struct Case {
    TCrossSectionDrawing Kind;
    std::int32_t Image;
    const char* FirstLine;
  };
  const Case cases[] = {
      {TCrossSectionDrawing::csdVertical, 13, "Draw vertical cross section"},
      {TCrossSectionDrawing::csdLine3D, 14, "Line cross section through two points"},
      {TCrossSectionDrawing::csdLine2D, 13, "Draw line cross section"},
  };
  DrawingFixture f;
  for (const Case& c : cases) {
    // The tool is not activated here: picture, hint and kind come from the constructor's argument.
    const TManipulatorCrossSectionLine tool(f.View.get(), c.Kind);
    EXPECT_EQ(tool.GetImageIndex(), c.Image) << c.FirstLine;
    // The hint's lines end with a carriage return, and the text before the first one is compared.
    // For a hint of one line find gives npos and the whole text is taken.
    EXPECT_EQ(tool.GetHintDescription().substr(0, tool.GetHintDescription().find('\r')), c.FirstLine);
    EXPECT_EQ(tool.Cut().Kind, c.Kind);
  }
}

struct DistanceFixture : DrawingFixture {
  // Replaces the function that shows the distance by one that records the two ends, so no window
  // is needed. It is set for the whole program, so the destructor has to put the earlier one back.
  DistanceFixture() {
    Previous =
        SetDistanceInfoShower([this](TVisualizationData*, const TDistanceEnds& AEnds) { Shown.push_back(AEnds); });
    Tool.SetOnFinished([this](TManipulatorBase*, TObject*) { ++Finished; });
    Node.SetNode(Setting.Model().Nodes().Items(0));
    Stress.SetStressPoint(Setting.Model().StressPoints().Items(0));
    // Places the node at pixel (100, 300) and the stress point at (200, 300). A click elsewhere
    // hits nothing.
    Renderer().PlaceAt(&Node, 100, 300);
    Renderer().PlaceAt(&Stress, 200, 300);
    Tool.Activate();
  }
  ~DistanceFixture() { SetDistanceInfoShower(Previous); }
  void Click(std::int32_t X, std::int32_t Y) {
    Tool.MouseDown(mmbLeft, {}, X, Y);
    Tool.MouseUp(X, Y);
  }
  // The base class is complete before this member is made, so View already holds the view.
  TManipulatorDistanceMes Tool{View.get()};
  TPlotRecSymbolNode Node;
  TPlotRecSymbolStressPoint Stress;
  std::vector<TDistanceEnds> Shown;
  TDistanceInfoShower Previous;
  int Finished = 0;
};

TEST(DrawingManipulatorsTest, ADistanceFromANodeToAStressPointIsShownOnceAndEndsTheTool) {
  DistanceFixture f;
  f.Tool.MouseDown(mmbLeft, {}, 300, 100);  // empty space navigates and takes no point
  EXPECT_EQ(f.Tool.MouseButton(), mmbLeft);
  f.Tool.MouseUp(300, 100);
  EXPECT_TRUE(f.Tool.WaitsForFirstPoint());
  f.Click(100, 300);
  EXPECT_FALSE(f.Tool.WaitsForFirstPoint());
  EXPECT_EQ(f.Tool.MouseButton(), mmbNone) << "a taken point starts no drag";
  f.Tool.MouseMove(150, 300);
  // With one point taken and the pointer moved, Paint draws the line from that point to the
  // pointer.
  f.Tool.Paint();
  EXPECT_EQ(f.InteractionRecords(), 1);
  f.Click(200, 300);
  ASSERT_EQ(f.Shown.size(), 1u);
  // The ends are handed on in the order of the clicks, each with its own kind, so a node and a
  // stress point can be mixed.
  EXPECT_EQ(f.Shown[0].FirstType, T3DElemSide::NodeSide);
  EXPECT_EQ(f.Shown[0].First, f.Setting.Model().Nodes().Items(0).ID());
  EXPECT_EQ(f.Shown[0].SecondType, T3DElemSide::StressPointSide);
  EXPECT_EQ(f.Finished, 1);
  EXPECT_EQ(f.Screen.Cursor, kDistanceCursor);
}

TEST(DrawingManipulatorsTest, ADoubleClickAfterTheFirstPointEndsWithoutAWindow) {
  DistanceFixture f;
  f.Click(100, 300);
  // The first point is given up: the tool ends, and no distance from the point to itself is shown.
  f.Tool.MouseDoubleClick(mmbLeft, {}, 100, 300);
  EXPECT_TRUE(f.Shown.empty());
  EXPECT_EQ(f.Finished, 1);
  // The middle button takes no points.
  f.Tool.DeActivate();
  f.Tool.Activate();
  f.Tool.MouseDown(mmbMiddle, {}, 100, 300);
  EXPECT_TRUE(f.Tool.WaitsForFirstPoint());
}

TEST(DrawingManipulatorsTest, TheRulerIsANiceLengthWithFiveTicksEachWay) {
  // The result is the next 1, 2 or 5 times a power of ten strictly above the value: 4.99 gives 5,
  // but 1 gives 2 and 5 gives 10. So the ruler is longer than the largest value it has to show.
  const std::pair<double, double> nice[] = {{9.6, 10}, {0.012, 0.02}, {1, 2}, {4.99, 5}, {5, 10}, {123, 200}};
  for (const auto& [x, expected] : nice) EXPECT_DOUBLE_EQ(NiceRulerLength(x), expected) << x;

  struct Case {
    double Min, Max, Length, Step;
    std::int32_t First, Last;
  };
  // The larger absolute value sets the length: 8 gives 10, and a fifth of that is the step, 2.
  // Tick i covers i * Step to (i + 1) * Step, so -5 to 4 runs from -10 to 10 and the last tick is
  // one less than the end.
  const Case cases[] = {
      {-3, 8, 10, 2, -5, 4},    // both signs: -10 to 10
      {0, 8, 10, 2, 0, 4},      // all positive: 0 to 10
      {-8, -1, 10, 2, -5, -1},  // all negative: -10 to 0
  };
  for (const Case& c : cases) {
    const TRulerLayout ruler = RulerLayout(c.Min, c.Max);
    EXPECT_DOUBLE_EQ(ruler.Length, c.Length) << c.Min << " " << c.Max;
    EXPECT_DOUBLE_EQ(ruler.Step, c.Step);
    EXPECT_EQ(ruler.FirstTick, c.First);
    EXPECT_EQ(ruler.LastTick, c.Last);
  }
}

TEST(DrawingManipulatorsTest, TheRulerDrawsOnlyOverAModelObject) {
  DrawingFixture f;
  // The values -3 to 8 are the first case of the layout test, with ticks from -5 to 4, hence the
  // ten pipes expected below.
  f.Display().SetMinMaxValues(-3, 8, 1, 2, 1, 2, TMeshPointType::mptNode, TMeshPointType::mptNode);
  TManipulatorIRuler ruler(f.View.get());
  ruler.Activate();
  EXPECT_EQ(f.Screen.Cursor, kRulerCursor);
  ruler.MouseMove(300, 100);
  ruler.Paint();
  EXPECT_EQ(f.InteractionRecords(), 0);
  TPlotRecSymbolNode node;
  node.SetNode(f.Setting.Model().Nodes().Items(0));
  f.Renderer().PlaceAt(&node, 100, 300);
  // The pointer is now over the placed node, so the same calls that drew nothing over empty space
  // draw the ruler.
  ruler.MouseMove(100, 300);
  EXPECT_EQ(ruler.HitData().ComponentType, 29);
  ruler.Paint();
  // Ten pipes from -10 to 10 and two end labels (and the value label).
  EXPECT_GE(f.InteractionRecords(), 12);
}

}  // namespace drawing_manipulators_test
}  // namespace qvx
