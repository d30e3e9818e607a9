// A plot's "add": a centre line not yet the project's is listed as a copy and
// reaches the plot's view, whose copy the manager gives segments; a listed one
// is not listed twice; a criteria object of the project's container becomes
// the plot's, one of another container is refused.
#include "features/forces/ObservablePlotCenterLineCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/QvxCommandParameters.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/CenterLinesManager.h"
#include "features/forces/ElementsFilters.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/sections/CenterLine.h"
#include "model/datamodel/EntityModel.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/FakeViewWindows.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "ui/views/VistarViewList.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {
namespace observable_plot_center_line_commands_test {

using R = TQvxPointRec;

class ForcesWindow final : public test::FakeViewWindow {
public:
  ForcesWindow(test::ViewWindowLog& ALog, std::unique_ptr<TVisualizationData> AData)
      : FakeViewWindow(ALog, "Forces"), FData(std::move(AData)) {}
  TVisualizationData* GetVisualizationData() const override { return FData.get(); }
  void FreeAndNilVisualizationData() override { FData.reset(); }

private:
  std::unique_ptr<TVisualizationData> FData;
};

struct PlotAdd : ::testing::Test {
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
  TVisualizationData* Data = nullptr;
  QvxPtr<TObservablePlot> Plot;
  TCenterLinesManagerLookup Previous;

  PlotAdd() {
    Model = std::make_unique<TModel>(Box.Project.GetDataModel(), Folder.ProjectDir());
    Box.Project.SetModel(Model.get());
    Manager = std::make_unique<TCenterLinesManager>(&Objects, nullptr, Box.Project.GetDataModel(), &List);
    Previous = SetCenterLinesManagerLookup([this](TVisualizationProject_Abstract*) { return Manager.get(); });
    auto view = TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&Box.Project, nullptr, nullptr);
    Data = view.get();
    List.AddView(std::make_unique<ForcesWindow>(Log, std::move(view)));
    TDisplayManager& display = *Data->DisplayManager();
    display.SetPlotTypes();
    Plot = TObservablePlot::CreateFor(&Objects, Data, nullptr, display.DisplayType().GetLeadingContourType(),
                                      TStructureType::fsSoil, {display.PlotTypeSet(), display.PlotType()});
  }
  ~PlotAdd() override {
    Plot.reset();
    List.CloseAllViews();
    Manager.reset();
    SetCenterLinesManagerLookup(std::move(Previous));
  }
  struct TResult {
    bool Error = false;
    std::vector<TObject*> Objects;
  };
  TResult Add(TObject* AObject) {
    TCommandParameterList parameters(true);
    parameters.Add(new TComParObject(AObject));
    TCommandOutput output;
    TObjectAccessors::GetAccessorCoupling(Plot.get()).ExecuteCommand("add", &parameters, output, false);
    TResult result{output.HasError(), {}};
    for (int i = 0; i < output.GetResultObjectsCount(); ++i) result.Objects.push_back(output.GetResultObject(i));
    return result;
  }
  // A vertical manual line through the box at x = AX.
  QvxPtr<TCenterLine> Line(double AX) {
    TQvxPointRecList points;
    points.Add(R{AX, 1.5, 0});
    points.Add(R{AX, 1.5, 3});
    return TCenterLine::CreateWith(&Objects, TCenterLineType::cltManual, points,
                                   TCenterLineHelper::CreateLocalAxes(points, true));
  }
  TStructuralForcesCenterLines& Copies() {
    return *dynamic_cast<TStructuralForcesCenterLines*>(
        Data->CenterLineVisualizationData().StructuralForcesCenterLines());
  }
};

TEST_F(PlotAdd, ACentreLineIsListedOnceAndReachesThePlotsViewWithSegments) {
  TQvxPointRecList points;
  points.Add(R{1.5, 1.5, 0});
  points.Add(R{1.5, 1.5, 3});
  QvxPtr<TCenterLine> drawn = TCenterLine::CreateWith(&Objects, TCenterLineType::cltManual, points,
                                                      TCenterLineHelper::CreateLocalAxes(points, true));
  const TResult first = Add(drawn.get());
  ASSERT_FALSE(first.Error);
  ASSERT_EQ(Manager->CenterLines().Count(), 1);
  auto* listed = dynamic_cast<TCenterLine*>(Manager->CenterLines().GetItem(0));
  EXPECT_NE(listed, drawn.get()) << "the caller keeps what it holds";
  EXPECT_EQ(first.Objects, std::vector<TObject*>{listed});
  ASSERT_EQ(Copies().Count(), 1);
  EXPECT_EQ(Copies().Items(0)->CenterLineUniqueID(), listed->UniqueID());
  EXPECT_FALSE(Copies().Items(0)->Segments().empty());
  // A listed line is not listed again; the view gets another copy.
  ASSERT_FALSE(Add(listed).Error);
  EXPECT_EQ(Manager->CenterLines().Count(), 1);
  EXPECT_EQ(Copies().Count(), 2);
}

// The soil a line's segments see without a criterion: the elements the view shows, the same for each line.
int SecondarySoilOf(const TStructuralForcesCenterLine& ALine) {
  const auto* filter = dynamic_cast<const TCriteriaSoilElemFilter*>(ALine.Segments().front()->SecondaryFilter());
  return filter ? filter->Elements().Count() : -1;
}

TEST_F(PlotAdd, LinesWithoutACriterionEachKeepTheSoilTheirSegmentsSee) {
  QvxPtr<TCenterLine> first = Line(1.5), second = Line(1.4);
  ASSERT_FALSE(Add(first.get()).Error);
  ASSERT_EQ(Copies().Count(), 1);
  const int soil = SecondarySoilOf(*Copies().Items(0));
  EXPECT_GT(soil, 0);
  ASSERT_FALSE(Add(second.get()).Error);
  ASSERT_EQ(Copies().Count(), 2);
  // The first line's soil outlives the second line's generation (it was freed then, and later cuts read it).
  EXPECT_EQ(SecondarySoilOf(*Copies().Items(0)), soil);
}

// Without a centre-lines manager the command lists the line in the project's "CenterLines" (when there is
// one) and has the installed generator make the segments; without a generator it is refused.
TEST_F(PlotAdd, WithoutAManagerTheInstalledGeneratorMakesTheSegments) {
  Manager.reset();
  QvxPtr<TObservableCenterLines> projectLines = TObservableCenterLines::CreateWith(&Objects, true, nullptr, true);
  projectLines->SetName("CenterLines");
  QvxPtr<TCenterLine> drawn = Line(1.5);
  const TResult added = Add(drawn.get());
  ASSERT_FALSE(added.Error);
  ASSERT_EQ(projectLines->Count(), 1);
  EXPECT_EQ(added.Objects, std::vector<TObject*>{projectLines->GetItem(0)});
  ASSERT_EQ(Copies().Count(), 1);
  ASSERT_FALSE(Copies().Items(0)->Segments().empty());
  EXPECT_GT(SecondarySoilOf(*Copies().Items(0)), 0);
  std::unique_ptr<ICenterLineSegmentGenerator> installed = SetCenterLineSegmentGenerator(nullptr);
  EXPECT_TRUE(Add(drawn.get()).Error);
  EXPECT_EQ(Copies().Count(), 1);
  SetCenterLineSegmentGenerator(std::move(installed));
}

TEST_F(PlotAdd, ACriteriaObjectOfTheProjectBecomesThePlotsOthersAreRefused) {
  TCenterLineCriteriaObject* own = Manager->CriteriaObjects().GetCriteriaObjectByPlotID(TUniqueID::Make());
  ASSERT_FALSE(Add(own).Error);
  EXPECT_EQ(Manager->CriteriaObjects().GetCriteriaObjectByPlotID(Plot->UniqueID()), own);
  QvxPtr<TCenterLineCriteriaObject> foreign = TCenterLineCriteriaObject::CreateWith(&Objects, nullptr);
  EXPECT_TRUE(Add(foreign.get()).Error);
  EXPECT_EQ(Manager->CriteriaObjects().CriteriaObjects().Count(), 1);
}

}  // namespace observable_plot_center_line_commands_test
}  // namespace qvx
