// The centre-lines manager over the pile box: the copies a view brings get
// their segments once, a centre line's visibility reaches its copies, a
// deleted centre line takes its copies out of every view, and views without
// visualization data are no concern of it.
#include "features/forces/CenterLinesManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/sections/CenterLine.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/FakeViewWindows.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "ui/views/VistarViewList.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace center_lines_manager_test {

using R = TQvxPointRec;

// A view window over a view of structural forces.
class ForcesWindow final : public test::FakeViewWindow {
public:
  ForcesWindow(test::ViewWindowLog& ALog, std::unique_ptr<TVisualizationData> AData)
      : FakeViewWindow(ALog, "Forces"), FData(std::move(AData)) {}
  TVisualizationData* GetVisualizationData() const override { return FData.get(); }
  void FreeAndNilVisualizationData() override { FData.reset(); }

private:
  std::unique_ptr<TVisualizationData> FData;
};

class CenterLinesManagerTest : public ::testing::Test {
protected:
  test::TPileBox Box;
  test::ScopedReportCatalogue Catalogue;
  test::ScopedRecordingRendererClass Renderer;
  test::TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Model;
  TUniqueIDRegister Ids;
  TQvxObjectManager Objects{&Ids};
  test::ViewWindowLog Log;
  TVistarViewList List{nullptr, nullptr};
  std::unique_ptr<TCenterLinesManager> Manager;

  CenterLinesManagerTest() {
    Model = std::make_unique<TModel>(Box.Project.GetDataModel(), Folder.ProjectDir());
    Box.Project.SetModel(Model.get());
    Manager = std::make_unique<TCenterLinesManager>(&Objects, nullptr, Box.Project.GetDataModel(), &List);
  }
  ~CenterLinesManagerTest() override {
    List.CloseAllViews();
    Manager.reset();
  }

  // A centre line up the pile, of the kind; added to the manager's list unless told.
  TCenterLine* CenterLine(TCenterLineType AType, double AX, bool AAdd = true) {
    TQvxPointRecList points;
    points.Add(R{AX, 1.55, 0});
    points.Add(R{AX, 1.55, 3});
    QvxPtr<TCenterLine> line =
        TCenterLine::CreateWith(&Objects, AType, points, TCenterLineHelper::CreateLocalAxes(points, true));
    TCenterLine* result = line.get();
    if (AAdd) Manager->CenterLines().Add(line.release());
    else FOutside.push_back(std::move(line));
    return result;
  }
  // A view holding copies of the lines, without segments yet; the copies in order.
  std::unique_ptr<TVisualizationDataStructuralForces3D> View(const std::vector<TCenterLine*>& ALines,
                                                             std::vector<TStructuralForcesCenterLine*>& ACopies) {
    auto view = TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&Box.Project, nullptr, nullptr);
    for (TCenterLine* line : ALines) {
      QvxPtr<TStructuralForcesCenterLine> copy = TStructuralForcesCenterLine::CreateFrom(&Objects, *line);
      ACopies.push_back(copy.get());
      view->CenterLineVisualizationData().AddCenterLine(copy.release());
    }
    return view;
  }
  TVisualizationData* Show(std::unique_ptr<TVisualizationData> AView) {
    TVisualizationData* data = AView.get();
    List.AddView(std::make_unique<ForcesWindow>(Log, std::move(AView)));
    return data;
  }

private:
  std::vector<QvxPtr<TCenterLine>> FOutside;
};

TEST_F(CenterLinesManagerTest, AViewsCopiesGetSegmentsOnceWhereTheirCentreLineExists) {
  TCenterLine* manual = CenterLine(TCenterLineType::cltManual, 1.4);
  TCenterLine* automatic = CenterLine(TCenterLineType::cltAutomatic, 1.6);
  TCenterLine* unknown = CenterLine(TCenterLineType::cltManual, 1.5, false);
  EXPECT_EQ(manual->LocalAxes().size(), 1u) << "a line joining the list gets its axes anew";
  std::vector<TStructuralForcesCenterLine*> copies;
  TVisualizationData* data = Show(View({manual, automatic, unknown}, copies));
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_FALSE(copies[0]->Segments().empty());
  EXPECT_FALSE(copies[1]->Segments().empty());
  EXPECT_TRUE(copies[2]->Segments().empty()) << "no centre line of that identity";
  for (TStructuralForcesCenterLine* copy : copies) EXPECT_EQ(Manager->VisualizationDataOf(*copy), data);
  ASSERT_NE(Manager->GetSFCenterLines(*manual), nullptr);
  EXPECT_EQ(*Manager->GetSFCenterLines(*manual), std::vector<TStructuralForcesCenterLine*>{copies[0]});
  EXPECT_EQ(Manager->GetSFCenterLines(*unknown), nullptr);
  // The 3D model is hidden behind the lines.
  EXPECT_FALSE(data->VisibilityManager().Visibilities().GetState(Model->Root()));
  // The automatic line's copy has one segment along the whole line; the manual one one per stretch.
  EXPECT_EQ(copies[1]->Segments().size(), 1u);
  EXPECT_TRUE(Manager->IsAutomaticCenterLine(*copies[1]));
  EXPECT_FALSE(Manager->IsAutomaticCenterLine(*copies[0]));
  EXPECT_FALSE(Manager->IsAutomaticCenterLine(*copies[2]));
  // Added again, segments that exist stay.
  const TStructuralForcesSegment* first = copies[0]->Segments().front().get();
  Manager->VisualizationDataAdded(data);
  EXPECT_EQ(copies[0]->Segments().front().get(), first);
  EXPECT_EQ(Manager->GetSFCenterLines(*manual)->size(), 1u);
  // A copy added later is handled at once.
  QvxPtr<TStructuralForcesCenterLine> later = TStructuralForcesCenterLine::CreateFrom(&Objects, *manual);
  TStructuralForcesCenterLine* laterCopy = later.get();
  data->CenterLineVisualizationData().AddCenterLine(later.release());
  EXPECT_FALSE(laterCopy->Segments().empty());
  EXPECT_EQ(Manager->GetSFCenterLines(*manual)->size(), 2u);
}

TEST_F(CenterLinesManagerTest, VisibilityAndDeletionReachEveryCopyInEveryView) {
  TCenterLine* automatic = CenterLine(TCenterLineType::cltAutomatic, 1.5);
  std::vector<TStructuralForcesCenterLine*> first, second;
  TVisualizationData* one = Show(View({automatic}, first));
  TVisualizationData* two = Show(View({automatic}, second));
  ASSERT_EQ(Manager->GetSFCenterLines(*automatic)->size(), 2u);
  automatic->SetIsVisible(false);
  EXPECT_FALSE(first[0]->IsVisible());
  EXPECT_FALSE(second[0]->IsVisible());
  automatic->SetIsVisible(true);
  EXPECT_TRUE(first[0]->IsVisible());
  // The answer goes by the centre line's identity; once the line is deleted a copy of it is not automatic.
  QvxPtr<TStructuralForcesCenterLine> loose = TStructuralForcesCenterLine::CreateFrom(&Objects, *automatic);
  EXPECT_TRUE(Manager->IsAutomaticCenterLine(*loose));
  Manager->CenterLines().Remove(automatic);
  for (TVisualizationData* data : {one, two})
    EXPECT_EQ(
        dynamic_cast<TStructuralForcesCenterLines*>(data->CenterLineVisualizationData().StructuralForcesCenterLines())
            ->Count(),
        0);
  EXPECT_FALSE(Manager->IsAutomaticCenterLine(*loose));
}

TEST_F(CenterLinesManagerTest, AViewWithoutVisualizationDataAndAViewThatLeavesAreForgotten) {
  TCenterLine* manual = CenterLine(TCenterLineType::cltManual, 1.4);
  auto table = std::make_unique<test::FakeViewWindow>(Log, "Table");
  List.AddView(std::move(table));
  EXPECT_EQ(Manager->GetSFCenterLines(*manual), nullptr);
  std::vector<TStructuralForcesCenterLine*> copies;
  auto window = std::make_unique<ForcesWindow>(Log, View({manual}, copies));
  ForcesWindow* shown = window.get();
  List.AddView(std::move(window));
  ASSERT_EQ(Manager->GetSFCenterLines(*manual)->size(), 1u);
  EXPECT_EQ(Manager->VisualizationDataOf(*copies[0]), shown->GetVisualizationData());
  List.RemoveView(shown);  // the window and its copies go
  EXPECT_TRUE(Manager->GetSFCenterLines(*manual)->empty());
}

TEST_F(CenterLinesManagerTest, TheProjectsFactoryIsInstalledByTheForcesUnit) {
  // The unit's start installed it: the project manager can make one (a null project makes none).
  TVistarCenterLinesManagerFactory installed = SetVistarCenterLinesManagerFactory({});
  ASSERT_TRUE(static_cast<bool>(installed));
  EXPECT_EQ(installed(nullptr), nullptr);
  SetVistarCenterLinesManagerFactory(std::move(installed));
  EXPECT_EQ(Manager->CenterLines().Name(), "CenterLines");
  EXPECT_EQ(Manager->CriteriaObjects().Name(), "CenterLineCriteriaObjects");
}

}  // namespace center_lines_manager_test
}  // namespace qvx
