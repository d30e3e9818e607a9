// The scenes and views of structural forces: the 3D scene's items mirror the
// visible centre lines, forces reach the evaluators, the inspection toggle;
// the 2D scene keeps items per line, follows visibility and draws sample
// points; the views' copies, descriptions, units and display managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/os/Prompts.h"

#include "features/forces/CenterLineHelpers.h"
#include "features/forces/CenterLineVisualization.h"
#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/forces/VisualizationItemCenterLineForces.h"
#include "features/forces/VisualizationItemCenterLineSoilLine.h"
#include "features/forces/VisualizationSoilStructureForces.h"
#include "features/forces/VisualizationStructuralForces.h"
#include "features/sections/CenterLine.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/EntityModel.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace structural_forces_scenes_test {

using R = TQvxPointRec;
using enum TContourType;

// The classes of the scene's items, in order.
std::vector<std::string> ItemClasses(TVisualizationBase& AScene) {
  // Class names are compared instead of pointers, so one check covers the number, the kind and the
  // order of the items, also after a rebuild has replaced them.
  std::vector<std::string> classes;
  for (TVisualizationItem* item : AScene.VisualizationItems()) classes.push_back(item->ClassName());
  return classes;
}

// What every view here needs beside its model: the catalogue, a renderer, the entity model.
struct TViewParts {
  test::ScopedReportCatalogue Catalogue;
  test::ScopedRecordingRendererClass Renderer;
  test::TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Model;
  // Declared before Objects, which is built with its address; the register is therefore ready
  // first and destroyed last.
  TUniqueIDRegister Ids;
  TQvxObjectManager Objects{&Ids};

  // Called from the fixtures' constructors, once the project exists. The project only receives a
  // bare pointer; the model stays owned here, so a test must not use the project after these parts
  // are gone.
  void Attach(test::FakeVisualizationProject& AProject) {
    Model = std::make_unique<TModel>(AProject.GetDataModel(), Folder.ProjectDir());
    AProject.SetModel(Model.get());
  }
  // Builds a plain centre line first and uses it as the pattern for the structural-forces line,
  // which comes back with its segments in place. The caller owns the result until it releases it
  // into a list. The line is registered with Objects, so lists holding it must end before this
  // struct does.
  QvxPtr<TStructuralForcesCenterLine> Line(TVisualizationProject_Abstract& AProject, std::vector<R> APoints, bool AIs3D,
                                           const TSoilElemFilter& AFilter) {
    TQvxPointRecList points;
    for (const R& p : APoints) points.Add(p);
    auto line = TCenterLine::CreateWith(&Objects, TCenterLineType::cltManual, points,
                                        TCenterLineHelper::CreateLocalAxes(points, AIs3D));
    return TStructuralForcesCenterLine::CreateFrom(&Objects, &AProject, *line, false, &AFilter, &AFilter);
  }
};

// The box is declared before the parts because the constructor attaches the model to the box's
// project. Views are locals of the tests and end before both.
struct PileViews : ::testing::Test {
  test::TPileBox Box;
  TViewParts Parts;
  PileViews() { Parts.Attach(Box.Project); }
  std::unique_ptr<TVisualizationDataStructuralForces3D> View() {
    return TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&Box.Project, nullptr, nullptr);
  }
  // A vertical line over z = 0 to 3 in the plane y = 1.55. Changing AX shifts it sideways, which
  // lets a test tell several lines apart by their X.
  QvxPtr<TStructuralForcesCenterLine> PileLine(double AX = 1.4) {
    return Parts.Line(Box.Project, {R{AX, 1.55, 0}, R{AX, 1.55, 3}}, true, Box.Filter);
  }
};

TEST_F(PileViews, ItemsMirrorTheVisibleLinesForcesFirst) {
  auto view = View();
  TVisualizationStructuralForces& scene = *view->StructuralForcesVisualization();
  auto hidden = PileLine(1.3);
  hidden->SetIsVisible(false);
  // The bare pointer is taken before release hands the line to the view's list. It stays usable as
  // long as the line is in that list.
  TStructuralForcesCenterLine* invisible = hidden.get();
  view->CenterLineVisualizationData().AddCenterLine(hidden.release());
  view->CenterLineVisualizationData().AddCenterLine(PileLine().release());
  // Two lines are in the list but only the second is visible, so there is one pair of items, the
  // forces before the soil line.
  EXPECT_EQ(ItemClasses(scene),
            (std::vector<std::string>{"TVisualizationItemCenterLineForces", "TVisualizationItemCenterLineSoilLine"}));
  // Showing the hidden line rebuilds: two items per line, in list order.
  for (TVisualizationItem* item : scene.VisualizationItems()) item->VisualizeData();
  // The loop above has visualized the existing items, so the IsChanged checks below test the
  // effect of this call and not a state left from creation.
  invisible->SetIsVisible(true);
  EXPECT_EQ(scene.VisualizationItems().Count(), 4);
  EXPECT_EQ(
      dynamic_cast<TVisualizationItemCenterLineForces*>(scene.VisualizationItems()[0])->SamplesGenerator().ClassName(),
      "TSamplesGeneratorCenterLine");
  for (TVisualizationItem* item : scene.VisualizationItems()) EXPECT_TRUE(item->IsChanged());
  // Deleting every line leaves no item and the data marked changed.
  TStructuralForcesCenterLines& lines = *scene.CenterLines();
  lines.Delete(1);
  lines.Delete(0);
  EXPECT_EQ(scene.VisualizationItems().Count(), 0);
  EXPECT_TRUE(scene.VisualizationChanged().Contains(TVisChangeModes::vcmAllChanged));
}

TEST_F(PileViews, ForcesReachTheEvaluatorsAndTheLegendTheirExtremes) {
  auto view = View();
  EXPECT_EQ(view->GetContourType(), ctLinearStructureN);
  view->CenterLineVisualizationData().AddCenterLine(PileLine().release());
  TStructuralForcesCenterLines& lines = *view->GetCenterLines();
  // Calculating first gives the segments valid results, so the invalid evaluation seen below is
  // due to the change of force.
  lines.CalculateCenterlines();
  view->SetContourType(ctLinearStructureM2);
  lines.WalkSegments([](TStructuralForcesSegment& ASegment) {
    // The new force has to arrive in each segment's evaluator, and results evaluated for the old
    // force must not count as current any more.
    EXPECT_EQ(ASegment.SampleEvaluator().ContourType(), ctLinearStructureM2);
    EXPECT_TRUE(ASegment.IsEvaluationInvalid());
  });
  // Back to the normal force: compression along the pile gives a range of negative values.
  view->SetContourType(ctLinearStructureN);
  TDisplayManager& manager = *view->DisplayManager();
  view->Visualization()->CalcMinMax();
  EXPECT_TRUE(manager.HasMinMax());
  // Checking the maximum is enough: if the largest value is below zero, the whole range is.
  EXPECT_LT(manager.MaxDisplayedValue(), 0);
}

TEST_F(PileViews, WithoutLinesTheLegendKeepsItsExtremes) {
  auto view = View();
  TDisplayManager& manager = *view->DisplayManager();
  // The extremes are set by hand to recognisable values. With no lines there is nothing to take a
  // range from, and CalcMinMax must leave -3 and 5 as they are instead of clearing them.
  manager.SetMinMaxValues(-3, 5, 1, 2, 3, 4, TMeshPointType::mptNode, TMeshPointType::mptNode);
  view->Visualization()->CalcMinMax();
  EXPECT_EQ(manager.MinDisplayedValue(), -3);
  EXPECT_EQ(manager.MaxDisplayedValue(), 5);
}

TEST_F(PileViews, TheInspectionToggleOpensAViewPerSecondaryCut) {
  test::ScopedToggles toggles;
  // The toggle has to be in place before the scene is constructed, since the views are opened
  // during construction.
  toggles.CreateToggleFile("VISTAR_STRUCTURAL_FORCES_INSPECT_SECONDARY_CROSS_SECTIONS");
  std::size_t opened = 0;
  TVisualizationProject_Abstract* openedProject = nullptr;
  TVisibilityManager* openedVisibility = nullptr;
  // The opener is replaced for the whole process, not for one scene. This one opens no view; it
  // counts the calls and notes which project and visibility manager were passed on. It captures
  // locals by reference, so it may not stay installed after the test.
  SetDefaultCrossSectionViewOpener([&](TVisualizationProject_Abstract* AProject, TDisplayManager*,
                                       TVisibilityManager* AVisibility, const TCrossSectionPoints&) {
    openedProject = AProject;
    openedVisibility = AVisibility;
    ++opened;
  });
  TStructuralForcesCenterLines lines(true);
  lines.Add(PileLine().release());
  lines.CalculateCenterlines();
  std::size_t cuts = 0;
  // The expected number is taken from the lines themselves, after calculation and before the scene
  // exists, so it does not depend on what the scene does.
  lines.WalkSegments([&](TStructuralForcesSegment& ASegment) { cuts += ASegment.SecondaryCrossSectionCount(); });
  auto manager = TDisplayManager::Create<TDisplayManagerStructuralForces>(
      &Parts.Catalogue->StructureForce(), nullptr,
      TDisplayManager::FillDisplayManProjectData(Box.Project, TCrossSectionType::cstNone));
  TVisibilityManager visibility;
  visibility.Initialize(Parts.Model.get());
  // The manager, the visibility manager and the lines are passed as pointers and declared earlier,
  // so they outlive the scene.
  TVisualizationStructuralForces scene(manager.get(), &Box.Project, &visibility, &lines, &Parts.Objects);
  // Reset before the assertions: a failing ASSERT_GT returns from the test at once and would
  // otherwise leave an opener that refers to dead locals.
  SetDefaultCrossSectionViewOpener({});
  // Without this, a pile with no secondary cuts would pass the next check as 0 equal to 0.
  ASSERT_GT(cuts, 0u);
  EXPECT_EQ(opened, cuts);
  EXPECT_EQ(openedProject, &Box.Project);
  EXPECT_EQ(openedVisibility, &visibility);
}

TEST_F(PileViews, CopiesCloneTheLinesInOrder) {
  auto view = View();
  for (const double x : {1.2, 1.5, 1.8}) view->CenterLineVisualizationData().AddCenterLine(PileLine(x).release());
  // Hiding the middle line shows that visibility is not carried over: the original has items for
  // two lines, 4 in all, while the copy is expected to have 3 times 2 = 6.
  view->GetCenterLines()->Items(1)->SetIsVisible(false);
  view->SetContourType(ctLinearStructureM3);
  // Clone returns the base type, so ownership is released and taken up again at once under the
  // derived type, which gives access to GetCenterLines.
  auto copy = std::unique_ptr<TVisualizationDataStructuralForces3D>(
      static_cast<TVisualizationDataStructuralForces3D*>(view->Clone().release()));
  TStructuralForcesCenterLines& lines = *copy->GetCenterLines();
  ASSERT_EQ(lines.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    // Different objects with equal start X mean a deep copy in the same order; each line has its
    // own X, so a swapped order would show.
    EXPECT_NE(lines.Items(i), view->GetCenterLines()->Items(i));
    EXPECT_EQ(lines.Items(i)->Segments()[0]->GetPoint(0).X,
              view->GetCenterLines()->Items(i)->Segments()[0]->GetPoint(0).X);
  }
  EXPECT_NE(copy->DisplayManager(), view->DisplayManager());
  EXPECT_EQ(copy->GetContourType(), ctLinearStructureM3);
  // Clones are visible: every line has its two items.
  EXPECT_EQ(copy->Visualization()->VisualizationItems().Count(), 6);
}

TEST_F(PileViews, DescriptionsAndUnits) {
  auto view = View();
  Box.Project.SetPhaseStepDescription("");
  const std::string three = view->GetDescription();
  // Two commas separate three parts, of which the force symbol is the last; a part containing a
  // comma of its own would upset this count.
  EXPECT_EQ(std::count(three.begin(), three.end(), ','), 2) << three;
  EXPECT_NE(three.find("Structural forces in volume piles"), std::string::npos);
  EXPECT_TRUE(three.ends_with(" N")) << three;
  Box.Project.SetPhaseStepDescription("Phase 1, step 4");
  const std::string four = view->GetDescription();
  EXPECT_NE(four.find("Phase 1, step 4"), std::string::npos);
  view->SetContourType(ctPlaneStructureQ23);
  // Q23 is the exception in this view: its unit is built from the point-force quantity, while Q12
  // below takes the data model's unit for the contour type.
  EXPECT_EQ(view->DetermineUnitText(),
            Box.Model().GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmPointForce));
  view->SetContourType(ctPlaneStructureQ12);
  EXPECT_EQ(view->DetermineUnitText(), Box.Model().GetUnit(ctPlaneStructureQ12));
  view->SetContourType(ctPlaneStructureN11);
  EXPECT_NE(view->DetermineTitleText()[0].find("N_1#"), std::string::npos);
}

// A prompt service that, like the GUI's, may be used on the UI thread only.
class TUiThreadPrompts final : public THeadlessPromptService {
public:
  TUiThreadPrompts() : THeadlessPromptService(false) {}
  bool RequiresUiThread() const override { return true; }
};

using StructuralForcesConcurrency = PileViews;

TEST_F(StructuralForcesConcurrency, AWorkersInvalidationRebuildsTheItemsOnTheUiThread) {
  // The prompt service, the UI thread and the repaint request are global. The old service and
  // thread are kept here and put back at the end, and the checks in between use EXPECT so that a
  // failure does not skip the restoring.
  auto previous = SetPromptService(std::make_shared<TUiThreadPrompts>());
  const std::thread::id previousUi = GetPromptUiThread();
  // The thread running the test plays the UI thread, so the worker below counts as any other
  // thread.
  SetPromptUiThread(std::this_thread::get_id());
  // Atomic because the repaint request might run on the worker, which is just the case to be
  // detected.
  std::atomic<bool> offUiThread{false};
  TVisualizationBase::SetRepaintRequest([&] {
    if (!IsPromptUiThread()) offUiThread = true;
  });
  {
    // The view lives in an inner block so that it is destroyed while the UI-thread service and the
    // repaint check are still installed; repaints asked for during its destruction are covered
    // too.
    auto view = View();
    auto created = PileLine();
    TStructuralForcesCenterLine* line = created.get();
    view->CenterLineVisualizationData().AddCenterLine(created.release());
    std::atomic<bool> done{false};
    std::thread worker([&] {
      // Two real changes, off and on, invalidate from the worker and end with the line visible, so
      // the final count must be one pair of items with no leftovers.
      line->SetIsVisible(false);
      line->SetIsVisible(true);
      // The flag is set before the wake-up, so a waiter that wakes finds it true and does not go
      // back to waiting.
      done = true;
      WakePromptWaiters();
    });
    // This thread has to keep serving requests while the worker runs. Calling join straight away
    // could block both, the worker waiting for the UI thread and the UI thread for the worker.
    EXPECT_TRUE(WaitWhileDrainingPrompts([&] { return done.load(); }, std::chrono::milliseconds(10000)));
    worker.join();
    EXPECT_EQ(view->Visualization()->VisualizationItems().Count(), 2);
  }
  EXPECT_FALSE(offUiThread.load());
  // The request captures offUiThread by reference and must be removed before that local goes out
  // of scope.
  TVisualizationBase::SetRepaintRequest({});
  SetPromptUiThread(previousUi);
  SetPromptService(std::move(previous));
}

struct WallViews : ::testing::Test {
  test::TWallStrip Strip{TAnalysisType::atPlaneStrain};
  TViewParts Parts;
  WallViews() { Parts.Attach(Strip.Project); }
  std::unique_ptr<TVisualizationDataStructuralForces2D> View() {
    return TVisualizationData::Create<TVisualizationDataStructuralForces2D>(&Strip.Project, nullptr, nullptr);
  }
  // An upright line at x = 1.5 from y = 0 to y = 1, with local axes made for 2D.
  QvxPtr<TStructuralForcesCenterLine> WallLine() {
    return Parts.Line(Strip.Project, {R{1.5, 0, 0}, R{1.5, 1, 0}}, false, Strip.Filter);
  }
};

TEST_F(WallViews, ADisplayManagerStartsAtTheBendingMomentWhateverIsPassed) {
  auto view = View();
  EXPECT_EQ(view->GetContourType(), ct2DM);
  view->SetContourType(ct2DQ);
  // The first view's manager is passed on while it is set to ct2DQ. The new view still starts at
  // ct2DM, and the first one keeps its own force, as its unit shows afterwards.
  auto other =
      TVisualizationData::Create<TVisualizationDataStructuralForces2D>(&Strip.Project, view->DisplayManager(), nullptr);
  EXPECT_EQ(other->GetContourType(), ct2DM);
  EXPECT_EQ(view->DetermineUnitText(), Strip.Model().GetUnit(ct2DQ));
}

TEST_F(WallViews, ItemsPerLineFollowTheLinesVisibility) {
  auto view = View();
  TVisualizationSoilStructureForces& scene = *view->SoilStructureForcesVisualization();
  EXPECT_TRUE(scene.ShowForces());
  EXPECT_TRUE(scene.ShowSoilLine());
  auto created = WallLine();
  created->SetIsVisible(false);
  TStructuralForcesCenterLine* line = created.get();
  view->CenterLineVisualizationData().AddCenterLine(created.release());
  // Unlike the 3D scene, which has items for visible lines only, this scene makes both items even
  // for a hidden line and then switches their visibility.
  ASSERT_EQ(scene.ItemsOf(line).size(), 2u);
  EXPECT_EQ(ItemClasses(scene),
            (std::vector<std::string>{"TVisualizationItemCenterLineForces", "TVisualizationItemCenterLineSoilLine"}));
  // Added while invisible: the diagram hidden, the soil line shown until the line's first invalidation.
  EXPECT_FALSE(scene.ItemsOf(line)[0]->TVisualizationItem::IsVisible());
  // The qualified call skips any override and reads the base class's own answer for the item.
  EXPECT_TRUE(scene.ItemsOf(line)[1]->TVisualizationItem::IsVisible());
  line->SetIsVisible(true);
  EXPECT_TRUE(scene.ShowForces());
  scene.SetShowForces(false);
  EXPECT_FALSE(scene.ShowForces());
  // Invalidating a segment makes the scene take the items' visibility from the line again. The
  // line is visible, so the diagram hidden by SetShowForces(false) comes back.
  line->Segments()[0]->Invalidate(TStructuralForcesSegmentInvalidationType::sfsitEvaluate);
  EXPECT_TRUE(scene.ShowForces());
  scene.CenterLines()->Delete(0);
  EXPECT_TRUE(scene.ItemsOf(line).empty());
  EXPECT_EQ(scene.VisualizationItems().Count(), 0);
}

TEST_F(WallViews, AForceChangeInvalidatesEverySegmentEvenTheSameForce) {
  auto view = View();
  view->CenterLineVisualizationData().AddCenterLine(WallLine().release());
  TStructuralForcesCenterLines& lines = *view->GetCenterLines();
  lines.CalculateCenterlines();
  // The view already starts at ct2DM, so this sets the same force again. The lines were calculated
  // just before, so the invalid evaluation must come from this call; a shortcut for an unchanged
  // force would break the test.
  view->SoilStructureForcesVisualization()->SetContourType(ct2DM);
  lines.WalkSegments([](TStructuralForcesSegment& ASegment) { EXPECT_TRUE(ASegment.IsEvaluationInvalid()); });
}

TEST_F(WallViews, SamplePointsDrawLinesBetweenAndTicksAtEachPoint) {
  auto view = View();
  view->CenterLineVisualizationData().AddCenterLine(WallLine().release());
  TStructuralForcesCenterLines& lines = *view->GetCenterLines();
  lines.CalculateCenterlines();
  TVisualizationSoilStructureForces& scene = *view->SoilStructureForcesVisualization();
  TPlotData& plot = *scene.PlotData();
  const auto count = [&] { return plot.GetPlotElementList(TPlotRecLayer::layerGeo).Count(); };
  const int before = count();
  scene.DrawSamplePoints();
  // Sample points are off until switched on, so the first call adds nothing and the count in
  // before still serves as the baseline for the last check.
  EXPECT_EQ(count(), before);
  scene.SetShowPrimarySamplePoints(true);
  int expected = 0;
  lines.WalkSegments([&](TStructuralForcesSegment& ASegment) {
    // An element with n points gives n - 1 connecting lines and n ticks, 2n - 1 records in all: 3
    // points make 2 + 3 = 5. Elements are not joined to each other, so the sum is taken per
    // element.
    for (const TCrossSectionSoilElem* element : ASegment.CrossSection()->CrossSectionSoilElemList())
      expected += 2 * element->NrPoints() - 1;
  });
  // Makes sure there were elements to draw; otherwise the last check would also hold if nothing
  // had been drawn.
  ASSERT_GT(expected, 0);
  scene.DrawSamplePoints();
  EXPECT_EQ(count(), before + expected);
}

}  // namespace structural_forces_scenes_test
}  // namespace qvx
