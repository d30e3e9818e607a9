// Drawing manual centre lines: the points window's caption and its typed
// points, the tunnel designer's file, imports that end each line with a
// separator, and the manipulator's ways to finish (Enter, OK, a double click,
// Cancel) with the points it hands on.
#include "features/forces/ManipulatorCenterLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "features/forces/VisualizationDataStructuralForces.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "features/sections/CenterLine.h"
#include "model/datamodel/EntityModel.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/RecordingInterpreter.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace manipulator_center_line_test {

using R = TQvxPointRec;

TEST(CenterLinePointsModel, TheCaptionCountsTheNextPointAndAddSendsTheTypedPoint) {
  // Without a project directory and a view the model still has to work; the unit then stays a
  // placeholder text.
  TCenterLinePointsModel model(nullptr, nullptr);
  EXPECT_EQ(model.GroupCaption(), "Point #1");
  EXPECT_EQ(model.Unit(), "^[Unit]");
  // The first argument is the number of points already present, so 3 makes the caption announce
  // the fourth.
  model.UpdateCoord(3, R{1.25, -2.5, 7});
  EXPECT_EQ(model.GroupCaption(), "Point #4");
  EXPECT_DOUBLE_EQ(model.X(), 1.25);
  EXPECT_DOUBLE_EQ(model.Y(), -2.5);
  std::vector<std::pair<R, bool>> added;
  model.OnAddPoint = [&](const R& APoint, bool ARedraw) { added.emplace_back(APoint, ARedraw); };
  model.SetX(4);
  model.SetY(5);
  model.Add();
  ASSERT_EQ(added.size(), 1u);
  // The typed point has Z = 0: the 7 from UpdateCoord above is not carried over into it.
  EXPECT_EQ(added[0].first, (R{4, 5, 0}));
  // The flag asks for a redraw, since a typed point should show up at once.
  EXPECT_TRUE(added[0].second);
  EXPECT_FALSE(model.TunnelDesignerEnabled()) << "no project";
}

TEST(CenterLinePointsModel, TheTunnelDesignersFileIsTheOtnlOneBeforeTheTnlOne) {
  test::ScopedTempFolder folder;
  test::TProjectFolder project(folder.Folder(), "tunnel");
  TProjectDir dir(project.ProjectFile(), "", omNormal);
  // The model keeps a pointer to the directory object, so that object is declared first and
  // outlives it.
  TCenterLinePointsModel model(&dir, nullptr);
  EXPECT_FALSE(model.TunnelDesignerEnabled());
  const std::string tnl = project.WriteDataFile(".tnl");
  // The same model finds files written after it was made, so the lookup happens at the call and is
  // not remembered from construction. The .tnl file serves only as long as no .otnl file exists
  // beside it.
  EXPECT_EQ(model.TunnelDesignerFile(), tnl);
  const std::string otnl = project.WriteDataFile(".otnl");
  EXPECT_EQ(model.TunnelDesignerFile(), otnl);
}

// Members are destroyed in reverse order, so the manipulator goes before the view it points to,
// and the view before the entity model and the project in Strip. Keep this order when adding
// members.
struct ManualCenterLine : ::testing::Test {
  test::TWallStrip Strip{TAnalysisType::atPlaneStrain};
  test::ScopedReportCatalogue Catalogue;
  test::ScopedRecordingRendererClass Renderer;
  test::TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Model;
  std::unique_ptr<TVisualizationDataStructuralForces2D> View;
  std::unique_ptr<TManipulatorCenterLine> Manipulator;
  std::vector<std::vector<R>> Finished;

  ManualCenterLine() {
    Model = std::make_unique<TModel>(Strip.Project.GetDataModel(), Folder.ProjectDir());
    // The project needs its entity model before the view is created from it.
    Strip.Project.SetModel(Model.get());
    View = TVisualizationData::Create<TVisualizationDataStructuralForces2D>(&Strip.Project, nullptr, nullptr);
    Manipulator = std::make_unique<TManipulatorCenterLine>(View.get());
    Manipulator->SetOnFinished([this](TManipulatorBase*, TObject* APoints) {
      // The points are copied, so what the manipulator does with its own list after finishing does
      // not change the record. The cast to a reference throws if another type of object is handed
      // on.
      Finished.push_back(dynamic_cast<TCenterLinePoints&>(*APoints).Points);
    });
  }
};

TEST_F(ManualCenterLine, EnterWithNoPointFinishesWithNoneAndCancelDropsThePoints) {
  TVirtualKey enter = 13, other = 65;
  Manipulator->KeyDown(nullptr, other, {});
  EXPECT_TRUE(Finished.empty()) << "other keys are ignored";
  Manipulator->KeyDown(nullptr, enter, {});
  // Enter without points still reports back, with an empty list, so the receiver has to cope with
  // no points.
  ASSERT_EQ(Finished.size(), 1u);
  EXPECT_TRUE(Finished[0].empty());
  Manipulator->PointsModel().SetX(1);
  Manipulator->PointsModel().Add();
  // The same point is added twice on purpose of the count: repeats are not merged, and the caption
  // moves on to the third point.
  Manipulator->PointsModel().Add();
  EXPECT_EQ(Manipulator->PointsModel().GroupCaption(), "Point #3");
  Manipulator->PointsModel().Cancel();
  // Cancel also calls the finish handler, with an empty list, so the receiver sees the same as for
  // Enter without points. The manipulator's own list is emptied too.
  ASSERT_EQ(Finished.size(), 2u);
  EXPECT_TRUE(Finished[1].empty());
  EXPECT_TRUE(Manipulator->Points().empty());
}

TEST_F(ManualCenterLine, ImportedLinesEndWithSeparatorsAndTypedPointsJoinTheFirst) {
  test::ScopedTempFolder folder;
  const std::string file = folder.WriteFile(
      "two.json",
      R"([{"type": "polyline", "points": [[1, 0], [1, 1]]}, {"type": "polyline", "points": [[2, 0], [2, 1]]}])");
  Manipulator->PointsModel().SetX(1);
  Manipulator->PointsModel().SetY(-1);
  // The typed point is added before the import and gets no separator after it, so it becomes the
  // start of the first imported line.
  Manipulator->PointsModel().Add();
  std::string error;
  ASSERT_TRUE(Manipulator->PointsModel().ImportFile(file, error)) << error;
  Manipulator->PointsModel().OK();
  ASSERT_EQ(Finished.size(), 1u);
  const std::vector<R>& points = Finished[0];
  // One typed point plus two lines of two points and a separator each: 1 + 3 + 3 = 7. The
  // separators sit at 3 and 6.
  ASSERT_EQ(points.size(), 7u);
  EXPECT_EQ(points[0], (R{1, -1, 0}));
  EXPECT_EQ(points[1], (R{1, 0, 0}));
  // A separator is a point with NaN coordinates. It needs isnan, because NaN compares unequal even
  // to itself.
  EXPECT_TRUE(std::isnan(points[3].X)) << "a separator after each imported line";
  EXPECT_TRUE(std::isnan(points[6].X));
  // A file that cannot be imported adds nothing and says why.
  const std::string bad = folder.WriteFile("bad.json", "{ not json");
  // Counted after OK, so the check holds whatever finishing left in the list.
  const std::size_t before = Manipulator->Points().size();
  EXPECT_FALSE(Manipulator->PointsModel().ImportFile(bad, error));
  // Only the start of the message is compared; the text after it may vary with the cause.
  EXPECT_EQ(error.rfind("An error occurred while importing the centerline.", 0), 0u);
  EXPECT_EQ(Manipulator->Points().size(), before);
}

TEST_F(ManualCenterLine, ADoubleClickFinishes) {
  Manipulator->HandleAddPoint(R{1, 2, 0}, false);
  // The position of the double click, 3 and 4, is not added as a point: the list handed on holds
  // only the point from before.
  Manipulator->MouseDoubleClick(TManMouseButton::mmbLeft, {}, 3, 4);
  ASSERT_EQ(Finished.size(), 1u);
  EXPECT_EQ(Finished[0], (std::vector<R>{R{1, 2, 0}}));
}

}  // namespace manipulator_center_line_test
}  // namespace qvx

namespace qvx {
namespace manipulator_center_line_test {

TEST(MakeManualCenterLines, EveryRunBetweenSeparatorsIsOneLineAddedToThePlot) {
  TUniqueIDRegister ids;
  TQvxObjectManager objects(&ids);
  test::RecordingInterpreter interpreter;
  std::vector<int> pointCounts;
  // The executor stands in for the plot and records the length of each line it is sent. A
  // parameter that is not a centre line is recorded as -1, which fails the comparison below
  // instead of dereferencing null.
  interpreter.Executor = [&](const std::string& ACommand, const TConstArray& AParameters) {
    EXPECT_EQ(ACommand, "add");
    auto* line = dynamic_cast<const TCenterLine*>(AParameters[1].VObject());
    pointCounts.push_back(line ? line->Count() : -1);
    return true;
  };
  const double nan = std::nan("");
  // Splitting at the separators gives runs of 2, 0, 3 and 1 points. The empty run between the two
  // neighbouring separators and the single point at the end make no line, which leaves lines of 2
  // and 3 points. The last run needs no separator to close it.
  const std::vector<R> points = {{0, 0, 0}, {0, 1, 0}, {nan, nan, nan}, {nan, nan, nan}, {1, 0, 0},
                                 {1, 1, 0}, {1, 2, 0}, {nan, nan, nan}, {5, 5, 0}};
  EXPECT_EQ(MakeManualCenterLines(interpreter, &objects, nullptr, points, false), 2) << "a lone point makes no line";
  EXPECT_EQ(pointCounts, (std::vector<int>{2, 3}));
  EXPECT_EQ(MakeManualCenterLines(interpreter, &objects, nullptr, {}, false), 0);
}

}  // namespace manipulator_center_line_test
}  // namespace qvx
