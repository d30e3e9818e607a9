// Editing the radii of a 2D view's centre-line segments: which radius a press
// picks, the drag's sign and its floor at 0, quads only while active and only
// for the lines that get them, the highlight following the cursor, and the
// quads and the highlight following lines that are added and deleted.
#include "features/forces/ManipulatorEditRadii.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "features/forces/CenterLineHelpers.h"
#include "features/forces/EditRadiiModel.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/forces/VisualizationSoilStructureForces.h"
#include "features/sections/CenterLine.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/EntityModel.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace manipulator_edit_radii_test {

using R = TQvxPointRec;

// The segment runs from x = 0 to 3, so its thirds meet at 1 and 2: below 1 gives index 0 (start),
// above 2 gives 1 (end), and 1 to 2 with both limits gives 2 (both radii). Points beyond the ends,
// such as -1 and 4, count to the nearer end.
TEST(RadiusRules, APressPicksTheStartTheEndOrBothRadii) {
  const R s{0, 0, 0}, e{3, 0, 0};
  const struct {
    double X;
    int Index;
  } cases[] = {{0, 0}, {0.99, 0}, {1, 2}, {1.5, 2}, {2, 2}, {2.01, 1}, {3, 1}, {-1, 0}, {4, 1}};
  // Each point lies 0.7 off the axis, which must not matter: only the position along the segment
  // picks the index.
  for (const auto& c : cases) EXPECT_EQ(RadiusIndexAt(s, e, R{c.X, 0.7, 0}), c.Index) << c.X;
  EXPECT_EQ(RadiusIndexAt(s, s, R{1, 1, 0}), 2) << "a segment of no length changes both";
}

// The delta is the change in distance from the axis' plane, measured along the normal. From 1.2 to
// 1.0 the distance to 1.5 goes from 0.3 to 0.5, so the radius grows by 0.2 although x falls.
// Movement along the axis, as from y = 0.5 to 0.2 in the first case, adds nothing.
TEST(RadiusRules, ADragCountsAwayFromTheAxisOnItsStartingSide) {
  const R n{1, 0, 0}, p0{1.5, 0, 0};
  // Started right of the axis: moving right grows; started left: moving left grows.
  EXPECT_DOUBLE_EQ(RadiusDragDelta(n, p0, R{1.7, 0.5, 0}, R{1.7, 0.5, 0}, R{1.9, 0.2, 0}), 0.2);
  EXPECT_DOUBLE_EQ(RadiusDragDelta(n, p0, R{1.2, 0.5, 0}, R{1.2, 0.5, 0}, R{1.0, 0.5, 0}), 0.5 - 0.3);
  EXPECT_DOUBLE_EQ(RadiusDragDelta(n, p0, R{1.5, 0.5, 0}, R{1.5, 0.5, 0}, R{2.5, 0.5, 0}), 0) << "on the axis' plane";
}

// The manipulator with the screen mapped straight onto the plane (x / 100, y / 100)
// and picking answered by the quads' corners.
class TestableEditRadii final : public TManipulatorEditRadii {
public:
  using TManipulatorEditRadii::TManipulatorEditRadii;
  // Keyed by the exact screen position: a cursor one pixel off an entry picks nothing. The
  // segments are borrowed from the view's lines.
  std::map<std::pair<int, int>, TStructuralForcesSegment*> Picks;

protected:
  // One pixel is 0.01 in the plane, so a move of 20 pixels is a drag of 0.2.
  TQvxPointRec WorldAt(std::int32_t X, std::int32_t Y) override { return {X / 100.0, Y / 100.0, 0}; }
  TStructuralForcesSegment* PickedSegment(std::int32_t X, std::int32_t Y) override {
    const auto found = Picks.find({X, Y});
    return found == Picks.end() ? nullptr : found->second;
  }
};

// Members are destroyed in reverse order, so the view goes before the object manager, the model
// and the project it was made from. Ids has to stay ahead of Objects, which takes its address, and
// Folder ahead of Model, whose constructor call reads the folder's path.
struct EditRadii : ::testing::Test {
  test::TWallStrip Strip{TAnalysisType::atPlaneStrain};
  test::ScopedReportCatalogue Catalogue;
  test::ScopedRecordingRendererClass Renderer;
  test::TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Model;
  TUniqueIDRegister Ids;
  TQvxObjectManager Objects{&Ids};
  std::unique_ptr<TVisualizationDataStructuralForces2D> View;

  EditRadii() {
    // The project gets its model before the view is created from that project.
    Model = std::make_unique<TModel>(Strip.Project.GetDataModel(), Folder.ProjectDir());
    Strip.Project.SetModel(Model.get());
    View = TVisualizationData::Create<TVisualizationDataStructuralForces2D>(&Strip.Project, nullptr, nullptr);
  }
  // Lists a copy of a line at x = 1.5 from y = 0 to 1 in the view. The view takes the copy over,
  // so the returned pointer is borrowed and good only until that line is deleted.
  TStructuralForcesCenterLine* AddWallLine() {
    TQvxPointRecList points;
    points.Add(R{1.5, 0, 0});
    points.Add(R{1.5, 1, 0});
    auto line = TCenterLine::CreateWith(&Objects, TCenterLineType::cltManual, points,
                                        TCenterLineHelper::CreateLocalAxes(points, false));
    auto copy =
        TStructuralForcesCenterLine::CreateFrom(&Objects, &Strip.Project, *line, false, &Strip.Filter, &Strip.Filter);
    // The pointer is read before release() gives the copy away.
    TStructuralForcesCenterLine* result = copy.get();
    View->CenterLineVisualizationData().AddCenterLine(copy.release());
    return result;
  }
  // Collected anew at each call, because activating, adding and deleting change the set. A radii
  // item of another class would appear as a null entry, so the size still counts it.
  std::vector<TCenterLineSegmentRadiiQuad*> Quads() {
    std::vector<TCenterLineSegmentRadiiQuad*> quads;
    ForEachCenterLineSegmentRadiiItem(*View->Visualization(), [&](TVisualizationItemCenterLineSegmentRadii& AItem) {
      quads.push_back(dynamic_cast<TCenterLineSegmentRadiiQuad*>(&AItem));
    });
    return quads;
  }
};

TEST_F(EditRadii, OtherViewsAreRefused) {
  auto view3D = TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&Strip.Project, nullptr, nullptr);
  EXPECT_THROW(TManipulatorEditRadii manipulator(view3D.get()), EInvalidCast);
  EXPECT_THROW(TManipulatorEditRadii manipulator(nullptr), EInvalidCast);
}

TEST_F(EditRadii, QuadsShowOnlyWhileActiveAndFollowAddedAndDeletedLines) {
  TStructuralForcesCenterLine* line = AddWallLine();
  ASSERT_FALSE(line->Segments().empty());
  TestableEditRadii manipulator(View.get());
  // Constructing the manipulator adds no quads; Activate() does.
  EXPECT_TRUE(Quads().empty());
  manipulator.Activate();
  ASSERT_EQ(Quads().size(), line->Segments().size());
  TStructuralForcesSegment& segment = *line->Segments()[0];
  // The quad: two transparent one-sided triangles, half-widths the radii along the normal, green.
  TCenterLineSegmentRadiiQuad& quad = *Quads()[0];
  quad.VisualizeData();
  ASSERT_EQ(quad.PlotRecCount(), 2);
  auto* first = dynamic_cast<const TPlotRecTriangle*>(quad.PlotRecs()[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsTransparent());
  EXPECT_FALSE(first->IsTwoSided());
  // The triangle leads back to its segment through the linked item of its element side.
  EXPECT_EQ(first->ElemSide()->LinkedItem(), &segment);
  const R n = segment.CrossSection()->Normal();
  // The first corner is the segment's start moved against the normal by the start radius, hence
  // index 0 in both checks below.
  const R s = segment.SegmentStartPoint();
  EXPECT_NEAR(first->P1().X, s.X - segment.GetRadius(0) * n.X, 1e-12);
  EXPECT_NEAR(first->P1().Y, s.Y - segment.GetRadius(0) * n.Y, 1e-12);
  // A second line while active gets its quads; deleting the first drops its quads.
  AddWallLine();
  // Both lines come from the same points and have equally many segments, so twice the first line's
  // count is expected.
  EXPECT_EQ(Quads().size(), 2 * line->Segments().size());
  manipulator.SetSelectedSegment(&segment);
  // Deletes the line that owns the highlighted segment. From here on line, segment and quad must
  // not be used, which is why the expected count below is read from the line that has moved up to
  // index 0.
  View->GetCenterLines()->Delete(0);
  EXPECT_EQ(manipulator.SelectedSegment(), nullptr) << "the deleted line's segment is no longer highlighted";
  EXPECT_EQ(Quads().size(), View->GetCenterLines()->Items(0)->Segments().size());
  manipulator.DeActivate();
  EXPECT_TRUE(Quads().empty());
}

TEST_F(EditRadii, HoverHighlightsAndADragChangesTheRadiiButNeverBelowZero) {
  TStructuralForcesCenterLine* line = AddWallLine();
  TestableEditRadii manipulator(View.get());
  manipulator.Activate();
  TStructuralForcesSegment& segment = *line->Segments()[0];
  const R s = segment.SegmentStartPoint(), e = segment.SegmentEndPoint();
  const R n = segment.CrossSection()->Normal();
  // The screen positions below shift x alone, which leads away from the axis only if the normal
  // runs along x.
  ASSERT_NEAR(std::abs(n.X), 1, 1e-9) << "the wall's segments run along y, their normal along x";
  // Screen positions: the start third and the middle, right of the axis.
  const int startY = static_cast<int>((s.Y + (e.Y - s.Y) * 0.1) * 100), middleY = static_cast<int>((s.Y + e.Y) * 50);
  // With the axis at x = 1.5 this is about pixel 160 or 140, depending on the normal's sign: 0.1
  // off the axis on the side the normal points to.
  const int rightX = static_cast<int>((s.X + 0.1 * n.X) * 100);
  manipulator.Picks[{rightX, startY}] = &segment;
  manipulator.MouseMove(rightX, startY);
  EXPECT_EQ(manipulator.SelectedSegment(), &segment);
  EXPECT_TRUE(Quads()[0]->IsHighlighted());
  // This position has no entry in Picks, so the move has to clear the highlight set by the one
  // before.
  manipulator.MouseMove(rightX + 1, startY + 1);
  EXPECT_EQ(manipulator.SelectedSegment(), nullptr) << "off every quad, nothing is highlighted";
  EXPECT_FALSE(Quads()[0]->IsHighlighted());
  // The middle button never drags a radius.
  manipulator.MouseMove(rightX, startY);
  manipulator.MouseDown(TManMouseButton::mmbMiddle, {}, rightX, startY);
  EXPECT_EQ(manipulator.PointIndex(), -1);
  manipulator.MouseUp(rightX, startY);
  // Press in the start third, drag 0.2 outwards: the start radius grows by 0.2, the end one stays.
  segment.SetRadius(0, 0.3);
  segment.SetRadius(1, 0.4);
  manipulator.MouseMove(rightX, startY);
  manipulator.MouseDown(TManMouseButton::mmbLeft, {}, rightX, startY);
  EXPECT_EQ(manipulator.PointIndex(), 0);
  // Twenty pixels towards the side pressed on, whichever way the normal points.
  const int outwards = n.X > 0 ? 20 : -20;
  // The new position is not in Picks, yet the radius changes: a running drag keeps the segment it
  // began on.
  manipulator.MouseMove(rightX + outwards, startY);
  EXPECT_NEAR(segment.GetRadius(0), 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(segment.GetRadius(1), 0.4);
  // Far towards the axis and beyond: 0, and back out it grows again from 0.
  manipulator.MouseMove(rightX - 10 * outwards, startY);
  EXPECT_DOUBLE_EQ(segment.GetRadius(0), 0);
  // The cursor is still far across the axis but has moved 0.1 back outwards. The radius grows at
  // once, so a drag counts from the previous position and not from the press; otherwise it would
  // stay 0 until the cursor had made up the whole way.
  manipulator.MouseMove(rightX - 10 * outwards + outwards / 2, startY);
  EXPECT_GT(segment.GetRadius(0), 0);
  manipulator.MouseUp(rightX, startY);
  EXPECT_EQ(manipulator.PointIndex(), -1);
  // A press in the middle changes both.
  manipulator.Picks[{rightX, middleY}] = &segment;
  // Moving there first puts the highlight on the segment before the button goes down.
  manipulator.MouseMove(rightX, middleY);
  manipulator.MouseDown(TManMouseButton::mmbLeft, {}, rightX, middleY);
  EXPECT_EQ(manipulator.PointIndex(), 2);
  manipulator.MouseUp(rightX, middleY);
  // A press on an empty place navigates.
  manipulator.MouseMove(0, 0);
  manipulator.MouseDown(TManMouseButton::mmbLeft, {}, 0, 0);
  EXPECT_EQ(manipulator.PointIndex(), -1);
  manipulator.MouseUp(0, 0);
}

TEST_F(EditRadii, ADoubleClickOpensTheDialogForTheSegmentUnderTheCursor) {
  TStructuralForcesCenterLine* line = AddWallLine();
  TestableEditRadii manipulator(View.get());
  manipulator.Activate();
  TStructuralForcesSegment* shown = nullptr;
  // The dialog hook is static and thus shared by all manipulators, and the lambda refers to a
  // local variable. It has to be taken out again before the test ends.
  TManipulatorEditRadii::SetRadiiDialog([&](TStructuralForcesSegment& ASegment, TVisualizationData&) {
    shown = &ASegment;
    return false;
  });
  // Nothing is picked at (5, 5) yet, so the dialog must stay closed.
  manipulator.MouseDoubleClick(TManMouseButton::mmbLeft, {}, 5, 5);
  EXPECT_EQ(shown, nullptr);
  manipulator.Picks[{5, 5}] = line->Segments()[0].get();
  manipulator.MouseDoubleClick(TManMouseButton::mmbLeft, {}, 5, 5);
  EXPECT_EQ(shown, line->Segments()[0].get());

  // With the debugging toggle, Shift and Ctrl (no Alt) open a cross-section view of each secondary cut instead.
  using enum TShiftStateItem;
  std::vector<TCrossSectionPoints> opened;
  TManipulatorEditRadii::SetCutViewOpener(
      [&](const TCrossSectionPoints& ASource, TVisualizationData&) { opened.push_back(ASource); });
  shown = nullptr;
  // The key combination alone changes nothing: without the toggle the double click still opens the
  // dialog.
  manipulator.MouseDoubleClick(TManMouseButton::mmbLeft, TShiftState{ssShift, ssCtrl}, 5, 5);
  EXPECT_TRUE(opened.empty()) << "not without the toggle";
  EXPECT_NE(shown, nullptr);
  TManipulatorEditRadii::SetStructuralForcesDebugging(true);
  shown = nullptr;
  manipulator.MouseDoubleClick(TManMouseButton::mmbLeft, TShiftState{ssShift, ssCtrl, ssAlt}, 5, 5);
  EXPECT_TRUE(opened.empty()) << "not with Alt";
  EXPECT_NE(shown, nullptr);
  shown = nullptr;
  manipulator.MouseDoubleClick(TManMouseButton::mmbLeft, TShiftState{ssShift, ssCtrl}, 5, 5);
  // The cut views replace the dialog; they do not open in addition to it.
  EXPECT_EQ(shown, nullptr);
  const std::size_t cuts = line->Segments()[0]->SecondaryCrossSectionCount();
  // Without at least one cut the size comparison below would hold even if nothing had been opened.
  EXPECT_GT(cuts, 0u);
  EXPECT_EQ(opened.size(), cuts);
  // The toggle and both hooks are static and would carry over into later tests. The checks above
  // are all EXPECTs, so a failed one does not skip this cleanup.
  TManipulatorEditRadii::SetStructuralForcesDebugging(false);
  TManipulatorEditRadii::SetCutViewOpener({});
  TManipulatorEditRadii::SetRadiiDialog({});
}

}  // namespace manipulator_edit_radii_test
}  // namespace qvx

namespace qvx {
namespace manipulator_edit_radii_test {

// Accept() writes both radii whatever their values, and a negative one ends as 0: (-1, 2) leaves 0
// and 2.
TEST_F(EditRadii, TheDialogsModelWritesBothRadiiAndNoNegativeOne) {
  TStructuralForcesSegment& segment = *AddWallLine()->Segments()[0];
  segment.SetRadius(0, 0.25);
  segment.SetRadius(1, 0.5);
  TEditRadiiModel model(segment, nullptr);
  EXPECT_DOUBLE_EQ(model.StartRadius(), 0.25);
  EXPECT_DOUBLE_EQ(model.EndRadius(), 0.5);
  int invalidations = 0;
  // Attached after the two SetRadius calls above, so that only what Accept() causes is counted.
  auto counter = TMulticastEventNoArgs::MakeAnonymousHandler([&] { ++invalidations; });
  segment.OnInvalidated().AddHandler(counter);
  model.Accept(0.25, 0.5);
  EXPECT_EQ(invalidations, 2) << "unchanged values still invalidate the segment twice";
  model.Accept(-1, 2);
  EXPECT_DOUBLE_EQ(segment.GetRadius(0), 0);
  EXPECT_DOUBLE_EQ(segment.GetRadius(1), 2);
  // The handler refers to a local counter, while the segment lives on in the fixture's view, so it
  // must be detached here.
  segment.OnInvalidated().RemoveHandler(counter);
}

}  // namespace manipulator_edit_radii_test
}  // namespace qvx
