// The "generate" command of the project's centre-line list: one automatic line
// per detected polyline of every region of the criteria object, with the
// phase's number and the criteria's identity; lines snapped onto the symmetry
// planes the object names; a detection within a cross section's plane; and
// the command's errors. The real centre-line library runs every detection.
#include "features/forces/CenterLinesGenerate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLineWizard.h"
#include "features/forces/SpineFindLibrary.h"
#include "features/sections/CenterLine.h"
#include "features/sections/PlaneCrossSections.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "model/datamodel/EntityModel.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/scene/ObservablePlot.h"
#include "model/PhaseData.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/CalculationStage.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"

namespace qvx {
namespace centerlines_generate_test {

using namespace qvx::test;

struct ScopedRealSpineFind {
  ScopedRealSpineFind() { TSpineFindLibrary::SetLibraryFile(QVX_SPINEFIND_LIBRARY); }
  ~ScopedRealSpineFind() { TSpineFindLibrary::SetLibraryFile(""); }
};

struct GenerateCommand : ::testing::Test {
  ScopedRealSpineFind Library;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  TPhaseData PhaseData;
  QvxPtr<TCalculationPhase> Phase;
  QvxPtr<TObservableCenterLines> Lines = TObservableCenterLines::CreateWith(&Manager, true, nullptr, true);

  GenerateCommand() {
    PhaseData.SetPhaseNr(3);
    const TUniqueID own;
    Phase = TCalculationPhase::Create(&Manager, static_cast<TProjectManager*>(nullptr), &PhaseData, own);
  }
  QvxPtr<TCenterLineCriteriaObject> Criteria(TDataModel& AModel, std::vector<std::string> AMaterials) {
    auto criteria = TCenterLineCriteriaObject::CreateWith(&Manager, &AModel);
    criteria->MaterialsXNames() = std::move(AMaterials);
    return criteria;
  }
  TCenterLine* Line(int AIndex) const { return dynamic_cast<TCenterLine*>(Lines->GetItem(AIndex)); }
  // The command through the list's accessor, with the objects as its parameters.
  struct TResult {
    bool Error = false;
    std::string Info;
  };
  TResult Run(std::vector<TObject*> AParameters) {
    TCommandParameterList parameters(true);
    for (TObject* object : AParameters) parameters.Add(new TComParObject(object));
    TCommandOutput output;
    TObjectAccessors::GetAccessorCoupling(Lines.get()).ExecuteCommand("generate", &parameters, output, false);
    return {output.HasError(), output.AdditionalInfo};
  }
};

TEST_F(GenerateCommand, EveryRegionGivesAutomaticLinesWithThePhaseAndTheCriteria) {
  // Two piles at x = 0.5 and x = 2.5 (y = 1.5), apart: two regions.
  TColumnsBox box({{0, 1}, {2, 1}}, {3, 3, 6});
  auto criteria = Criteria(*box.Model, {"Pile 1", "Pile 2"});
  const TResult output = Run({Phase.get(), criteria.get()});
  ASSERT_FALSE(output.Error) << output.Info;
  ASSERT_EQ(Lines->Count(), 2);
  EXPECT_EQ(output.Info, "2 center lines generated");
  std::vector<double> xs;
  for (int i = 0; i < Lines->Count(); ++i) {
    TCenterLine* line = Line(i);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->CenterLineType(), TCenterLineType::cltAutomatic);
    EXPECT_EQ(line->LocalAxes().size(), static_cast<std::size_t>(line->Count() - 1));
    const TCenterLineInfo& info = Lines->CenterLinesInfos().GetInfo(line->UniqueID());
    EXPECT_EQ(info.PhaseID, 3);
    EXPECT_TRUE(info.CriteriaUID.SameAs(criteria->UniqueID()));
    // Vertical along the pile's axis.
    const TQvxPointRec middle = line->GetPoint(line->Count() / 2);
    EXPECT_NEAR(middle.Y, 1.5, 0.05);
    xs.push_back(middle.X);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], 0.5, 0.05);
  EXPECT_NEAR(xs[1], 2.5, 0.05);

  // A second run finds the same lines, by the same criteria or by new ones (each Detect of the wizard makes
  // its own): it adds none of them twice.
  auto again = Criteria(*box.Model, {"Pile 1", "Pile 2"});
  auto one = Criteria(*box.Model, {"Pile 1"});
  for (TCenterLineCriteriaObject* next : {criteria.get(), again.get(), one.get()}) {
    ASSERT_FALSE(Run({Phase.get(), next}).Error);
    EXPECT_EQ(Lines->Count(), 2);
  }
}

TEST_F(GenerateCommand, ADetectionRunAgainAfterALineWasRemovedAddsThatLineAlone) {
  TColumnsBox box({{0, 1}, {2, 1}}, {3, 3, 6});
  auto criteria = Criteria(*box.Model, {"Pile 1", "Pile 2"});
  ASSERT_EQ(GenerateCenterLines(*Lines, Phase.get(), nullptr, *criteria), 2);
  Lines->Remove(Lines->GetItem(0));
  ASSERT_EQ(Lines->Count(), 1);
  EXPECT_EQ(GenerateCenterLines(*Lines, Phase.get(), nullptr, *criteria), 1);
  EXPECT_EQ(Lines->Count(), 2);
  EXPECT_EQ(GenerateCenterLines(*Lines, Phase.get(), nullptr, *criteria), 0);
  // Lines the project holds from their other ends (a detection gives a pile's line from its head or from its foot)
  // are the same lines.
  for (int i = 0; i < Lines->Count(); ++i) {
    auto* line = dynamic_cast<TCenterLine*>(Lines->GetItem(i));
    ASSERT_NE(line, nullptr);
    const int n = line->Count();
    for (int k = 0; k < n / 2; ++k) {
      const TQvxPointRec first = line->GetPoint(k), last = line->GetPoint(n - 1 - k);
      line->SetPoint(k, last);
      line->SetPoint(n - 1 - k, first);
    }
  }
  EXPECT_EQ(GenerateCenterLines(*Lines, Phase.get(), nullptr, *criteria), 0);
  EXPECT_EQ(Lines->Count(), 2);
}

TEST_F(GenerateCommand, TheWizardsCommandTextRunsThroughTheInterpreter) {
  TColumnsBox box({{0, 1}, {2, 1}}, {3, 3, 6});
  auto criteria = Criteria(*box.Model, {"Pile 1", "Pile 2"});
  TCommandHistory successful, all;
  TObject* const defaults[] = {Lines.get()};
  TQvxInterpreter interpreter(&Manager, defaults, &successful, &all);
  const std::string text =
      CreateCenterLineWizardStrategy(cws3DVolume)->MakeGenerateCenterlineCommand(Phase.get(), nullptr, criteria.get());
  std::int32_t position = 0;
  std::string message, comments;
  EXPECT_TRUE(interpreter.Interpret(text, position, message, comments)) << text << ": " << message;
  EXPECT_EQ(Lines->Count(), 2);
}

TEST_F(GenerateCommand, LinesOfPilesOnSymmetryPlanesLieOnThem) {
  const struct {
    const char* Name;
    bool XMin, YMin;
    double X, Y;  // the expected position; NaN where the line keeps its own
  } cases[] = {
      {"no plane", false, false, 0.5, 0.5},
      {"x minimum", true, false, 0.0, 0.5},
      {"both planes: their vertical line", true, true, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The pile in the corner column at x, y in [0, 1].
    TColumnsBox box({{0, 0}}, {3, 3, 6});
    auto criteria = Criteria(*box.Model, {"Pile 1"});
    criteria->SetXMinSymmetry(c.XMin);
    criteria->SetYMinSymmetry(c.YMin);
    Lines->Clear();
    ASSERT_EQ(GenerateCenterLines(*Lines, Phase.get(), nullptr, *criteria), 1);
    const TCenterLine* line = Line(0);
    for (int i = 0; i < line->Count(); ++i) {
      const TQvxPointRec p = line->GetPoint(i);
      if (p.Z < 1 || p.Z > 5) continue;
      EXPECT_NEAR(p.X, c.X, 0.05) << p.Z;
      EXPECT_NEAR(p.Y, c.Y, 0.05) << p.Z;
    }
  }
}

TEST_F(GenerateCommand, WithASectionTheLinesLieInItsPlane) {
  TWallBox box;
  // The horizontal plane z = 1 through the wall x in [1, 2].
  TFreeMeshCrossSection cut(&box.Model(), 0, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, nullptr);
  cut.BuildCrossSectionList(1e-12);
  auto criteria = Criteria(box.Model(), {"Wall"});
  criteria->ForceUseOfCrossSectionPlane(&cut);
  ASSERT_EQ(GenerateCenterLines(*Lines, Phase.get(), &cut, *criteria), 1);
  const TCenterLine* line = Line(0);
  ASSERT_GE(line->Count(), 2);
  for (int i = 0; i < line->Count(); ++i) {
    EXPECT_NEAR(line->GetPoint(i).X, 1.5, 1e-6);
    EXPECT_NEAR(line->GetPoint(i).Z, 1.0, 1e-6);
  }
  EXPECT_EQ(Lines->CenterLinesInfos().GetInfo(line->UniqueID()).PhaseID, 3);
}

TEST_F(GenerateCommand, WithACrossSectionPlotTheLinesLieInItsSectionsPlane) {
  TWallBox box;
  ScopedReportCatalogue catalogue;
  ScopedRecordingRendererClass renderer;
  TEntityDescriptionFolder folder;
  TModel entities(&box.Model(), folder.ProjectDir());
  box.Project.SetModel(&entities);
  // The view of the horizontal section z = 1 and its plot.
  std::unique_ptr<TVisualizationDataCrossSection> view = TVisualizationDataCrossSection::Create(
      &box.Project, nullptr, 0, TCrossSectionPoints::CreateHorizontalCSPoints(1.0));
  TDisplayManager& display = *view->DisplayManager();
  display.SetPlotTypes();
  QvxPtr<TObservablePlot> plot =
      TObservablePlot::CreateFor(&Manager, view.get(), nullptr, display.DisplayType().GetLeadingContourType(),
                                 TStructureType::fsSoil, {display.PlotTypeSet(), display.PlotType()});
  ASSERT_EQ(CrossSectionOfPlot(plot.get()), &view->CrossSectionData());
  auto criteria = Criteria(box.Model(), {"Wall"});
  criteria->ForceUseOfCrossSectionPlane(&view->CrossSectionData());
  const TResult output = Run({plot.get(), Phase.get(), criteria.get()});
  ASSERT_FALSE(output.Error) << output.Info;
  ASSERT_EQ(Lines->Count(), 1);
  const TCenterLine* line = Line(0);
  for (int i = 0; i < line->Count(); ++i) {
    EXPECT_NEAR(line->GetPoint(i).X, 1.5, 1e-6);
    EXPECT_NEAR(line->GetPoint(i).Z, 1.0, 1e-6);
  }
  // No plot, no section.
  EXPECT_EQ(CrossSectionOfPlot(nullptr), nullptr);
}

TEST_F(GenerateCommand, TwoDimensionalLinesReachTheModelsBounds) {
  // The strip [0, 4] x [0, 1] as one structure: its middle line, extended at both ends.
  TWallStrip strip(TAnalysisType::atPlaneStrain);
  // The triangles as neighbours, as loading makes them.
  strip.Model().InitializeSoilAdjacencies(false);
  auto criteria = Criteria(strip.Model(), {"Sand", "Clay"});
  auto lines2D = TObservableCenterLines::CreateWith(&Manager, true, nullptr, false);
  ASSERT_EQ(GenerateCenterLines(*lines2D, Phase.get(), nullptr, *criteria), 1);
  const auto* line = dynamic_cast<TCenterLine*>(lines2D->GetItem(0));
  ASSERT_NE(line, nullptr);
  double low = 4, high = 0;
  for (int i = 0; i < line->Count(); ++i) {
    EXPECT_NEAR(line->GetPoint(i).Y, 0.5, 1e-6);
    low = std::min(low, line->GetPoint(i).X);
    high = std::max(high, line->GetPoint(i).X);
  }
  EXPECT_NEAR(low, 0.0, 1e-9);
  EXPECT_NEAR(high, 4.0, 1e-9);
  // 2D axes: the second in the plane, the third out of it.
  EXPECT_NEAR(std::fabs(line->LocalAxes()[0][2].Z), 1.0, 1e-9);
}

TEST_F(GenerateCommand, TheCommandsErrorsAddNothing) {
  TColumnsBox box({{1, 1}});
  // No data model.
  auto orphan = TCenterLineCriteriaObject::Create(&Manager);
  TResult output = Run({Phase.get(), orphan.get()});
  EXPECT_TRUE(output.Error);
  EXPECT_EQ(output.Info, "The criteria object has no data model.");
  // A material nothing has: no region, no line, no error.
  auto none = Criteria(*box.Model, {"No such material"});
  output = Run({Phase.get(), none.get()});
  EXPECT_FALSE(output.Error) << output.Info;
  EXPECT_EQ(output.Info, "0 center lines generated");
  // One region: one line, said in the singular.
  output = Run({Phase.get(), Criteria(*box.Model, {"Pile 1"}).get()});
  EXPECT_FALSE(output.Error) << output.Info;
  EXPECT_EQ(output.Info, "1 center line generated");
  Lines->Clear();
  // Parameters of the wrong kinds do not match the command's patterns.
  output = Run({none.get(), Phase.get()});
  EXPECT_TRUE(output.Error);
  // A library that cannot be loaded: its error, nothing added.
  TSpineFindLibrary::SetLibraryFile("/nonexistent/libspinefind.so");
  auto pile = Criteria(*box.Model, {"Pile 1"});
  output = Run({Phase.get(), pile.get()});
  EXPECT_TRUE(output.Error);
  EXPECT_EQ(output.Info.find("Original call stack"), std::string::npos) << output.Info;
  EXPECT_EQ(Lines->Count(), 0);
}

}  // namespace centerlines_generate_test
}  // namespace qvx
