// The paint cycle of a scene builder against the recording renderer: what each
// kind of change rebuilds, at which render quality, how change bits add up, the
// bounds of point-like and empty scenes, a freed renderer, a failing rebuild,
// the extra items, the dummy structure sides after a project switch, the result
// data a plot loads, and what the material-point renderer is handed.
#include "visualization/core/VisualizationBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Box.h"
#include "core/HiddenSettings.h"
#include "model/CalculatedResults.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "runtime/Exceptions.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/PointExpectations.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/CrossSectionCurves.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"

namespace qvx {
namespace visualization_base_test {

using enum TVisChangeModes;

// Logs the rebuild steps; BuildScene puts one line at APoint (or throws when told).
class TLoggingScene : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  // Step names in the order the base class calls them. Tests compare the whole log, so an extra or
  // a reordered step shows up as a difference.
  std::vector<std::string> Steps;
  TQvxPointRec ScenePoint{1, 2, 3};
  // Makes BuildScene throw, as long as it stays set, after the step has been logged.
  bool FailBuild = false;
  using TVisualizationBase::CreatePlotRecords;
  // Gives tests the protected per-type record array; the entry is null for a type without a
  // triangle record.
  TPlotRecTris* StructTris(TStructureType AType) const { return FStructRecTris[Ord(AType)]; }

protected:
  void DoInitialize() override { Steps.push_back("DoInitialize"); }
  // Logs before it may throw, so a failed attempt counts as a step too.
  // FailingRebuildLeavesTheSceneInvalidated relies on this when it expects two entries.
  void BuildScene() override {
    Steps.push_back("BuildScene");
    if (FailBuild) throw std::runtime_error("broken");
    // Both ends are the same point, so the scene has a position but no extent. That is the
    // degenerate case the bounds test needs.
    PlotData()->AddLine(ScenePoint, ScenePoint, 0, TPenStyle::psSolid, 1, TPlotRecLayer::layerMain);
  }
  void DrawCrossSections() override { Steps.push_back("DrawCrossSections"); }
  // Unlike the other overrides this one also runs the base step, because the base loads result
  // data there and the partial-change test checks that it did.
  void DrawSelection() override {
    Steps.push_back("DrawSelection");
    TVisualizationBase::DrawSelection();
  }
  void DrawHighlights() override { Steps.push_back("DrawHighlights"); }
};

// An item of one line from the origin to Far.
class TLineItem : public TVisualizationItem {
public:
  TLineItem() : TVisualizationItem(nullptr, nullptr) {}
  // With x = 10 this end lies well outside the scene's own box, which ends at x = 2, so a widened
  // box can be told from the old one.
  TQvxPointRec Far{10, 0, 0};
  // Counts rebuilds, so a test can tell reused records from records built again.
  int Builds = 0;

protected:
  void BuildPlotRecs() override {
    ++Builds;
    // Clearing first keeps a second build from leaving two lines in the list.
    ClearPlotRecs();
    auto line = std::make_unique<TPlotRecLine>();
    line->SetLineProperties({0, 0, 0}, Far, TPenStyle::psSolid);
    PlotRecList().Add(std::move(line));
  }
};

// Starts each test from a scene that has been painted once and has nothing pending. Whatever a
// test then finds in the step log, the renderer's calls or the repaint count comes from its own
// changes.
class VisualizationBaseTest : public ::testing::Test {
protected:
  VisualizationBaseTest() {
    FRenderer = std::make_unique<test::TRecordingRenderer>();
    FRenderer->SetRenderSettings(&FSettings);
    FScene.SetPlotData(&FPlotData);
    FScene.SetPlotWorld(&FPlotWorld);
    FScene.SetRenderer(FRenderer.get());
    // The repaint request is static and shared by all scenes. The lambda captures this fixture, so
    // the destructor has to replace it with an empty one before the fixture goes.
    TVisualizationBase::SetRepaintRequest([this] { ++FRepaints; });
    FScene.Initialize();
    // Uses up the full rebuild that Initialize leaves pending. Without this paint the
    // partial-change tests would find BuildScene in their logs.
    FScene.DrawPlot();
    Reset();
  }
  ~VisualizationBaseTest() override { TVisualizationBase::SetRepaintRequest({}); }
  // The real renderer clears the plot world's flags when it draws; the recording one does not.
  void Reset() {
    // Clears logs and plot world flags but leaves the render quality and the scene's pending
    // changes as they are, so a test that changes the quality has to set it again itself.
    FPlotWorld.SetChanged(false);
    FPlotWorld.SetZoomChanged(false);
    FScene.Steps.clear();
    FRenderer->ClearCalls();
    FRepaints = 0;
  }

  // Members are built in this order and destroyed in reverse. The display manager needs the
  // catalogue and the project, and the scene needs the display manager, so moving one of them up
  // would hand out objects not yet built.
  test::ScopedRegistry FRegistry;
  test::ScopedReportCatalogue FCatalogue;
  test::ScopedFakeResultData FResults;
  test::FakeVisualizationProject FProject;
  std::unique_ptr<TDisplayManagerModel> FDisplay = TDisplayManager::Create<TDisplayManagerModel>(
      &FCatalogue->DeformedMesh(), nullptr,
      TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstNone));
  TOpenGLRenderSettings FSettings;
  TPlotData FPlotData;
  TPlotWorldGimbleLock FPlotWorld{nullptr};
  // Held by pointer so that a test can destroy the renderer while the scene still exists.
  std::unique_ptr<test::TRecordingRenderer> FRenderer;
  // Declared after the display manager, plot data, plot world and renderer it refers to, so it is
  // destroyed before them. The null last argument means it has no visibility states.
  TLoggingScene FScene{FDisplay.get(), &FProject, nullptr};
  int FRepaints = 0;
};

// Uses a scene of its own, since the fixture's scene has already had its first paint. Initialize
// by itself runs DoInitialize and marks the scene; the building steps wait for DrawPlot.
TEST_F(VisualizationBaseTest, InitializeBuildsEverythingOnTheFirstPaint) {
  TLoggingScene scene(FDisplay.get(), &FProject, nullptr);
  scene.SetPlotData(&FPlotData);
  scene.SetRenderer(FRenderer.get());
  scene.Initialize();
  EXPECT_EQ(scene.Steps, std::vector<std::string>{"DoInitialize"});
  EXPECT_TRUE(scene.Invalidated());
  scene.DrawPlot();
  EXPECT_EQ(scene.Steps, (std::vector<std::string>{"DoInitialize", "BuildScene", "DrawCrossSections", "DrawSelection",
                                                   "DrawHighlights"}));
  EXPECT_FALSE(scene.Invalidated());
  EXPECT_TRUE(scene.VisualizationChanged().Empty());
  // The paint also takes back the display manager's change flag; left set, it would force a full
  // rebuild at the next paint.
  EXPECT_FALSE(FDisplay->ChangedDisplaySettings());
}

TEST_F(VisualizationBaseTest, EmptyInvalidateRepaintsTheOldRecords) {
  // An empty change set still asks for one repaint and one prepare, but gives no reason to run a
  // build step.
  FScene.Invalidate();
  EXPECT_EQ(FRepaints, 1);
  FScene.DrawPlot();
  EXPECT_TRUE(FScene.Steps.empty());
  EXPECT_EQ(FRenderer->Calls(), (std::vector<std::string>{"Prepare 0", "Render"}));
  // A paint without a new Invalidate skips the prepare.
  FRenderer->ClearCalls();
  FScene.DrawPlot();
  EXPECT_EQ(FRenderer->Calls(), std::vector<std::string>{"Render"});
}

// Each case pairs one change with one quality and lists the steps expected. A full change at lower
// quality still builds the scene but leaves out cross-sections, selection and highlights.
TEST_F(VisualizationBaseTest, PartialChangesRebuildOnlyTheirPartAndOnlyAtNormalQuality) {
  struct Case {
    TVisChangeModes Change;
    TRenderQuality Quality;
    std::vector<std::string> Steps;
  };
  const Case cases[] = {
      {vcmSelectionChanged, TRenderQuality::rqNormal, {"DrawSelection"}},
      {vcmSelectionChanged, TRenderQuality::rqLower, {}},
      {vcmCrossSectionChanged, TRenderQuality::rqNormal, {"DrawCrossSections"}},
      {vcmInteractionChanged, TRenderQuality::rqNormal, {"DrawHighlights"}},
      {vcmInteractionChanged, TRenderQuality::rqPicking, {}},
      {vcmCameraChanged, TRenderQuality::rqNormal, {}},
      {vcmAllChanged, TRenderQuality::rqLower, {"BuildScene"}},
  };
  for (const Case& c : cases) {
    Reset();
    // The camera case also sets the plot world's own flag, as a moved camera would, to show that
    // neither signal triggers a rebuild.
    if (c.Change == vcmCameraChanged) FPlotWorld.SetChanged(true);
    // Set in each round because Reset does not touch the quality, and the previous case may have
    // lowered it.
    FSettings.SetQuality(c.Quality);
    FScene.Invalidate({c.Change});
    FScene.DrawPlot();
    EXPECT_EQ(FScene.Steps, c.Steps) << Ord(c.Change) << " at " << Ord(c.Quality);
    // The renderer is handed the change bits even when the quality suppresses the step, so this
    // check holds for the cases with an empty step list too.
    EXPECT_EQ(FRenderer->Calls().front(), "Prepare " + std::to_string(TVisChangeModesSet{c.Change}.Raw()));
  }
  // The selection step loads the display type's result data.
  EXPECT_FALSE(FProject.PreparedContourTypes().empty());
}

TEST_F(VisualizationBaseTest, ChangeBitsAddUpToOneRebuild) {
  FScene.Invalidate({vcmCameraChanged});
  FScene.Invalidate({vcmAllChanged});
  // The second Invalidate adds to the pending set rather than replacing it; the camera bit is
  // still there.
  EXPECT_EQ(FScene.VisualizationChanged(), (TVisChangeModesSet{vcmCameraChanged, vcmAllChanged}));
  FScene.DrawPlot();
  EXPECT_EQ(std::count(FScene.Steps.begin(), FScene.Steps.end(), "BuildScene"), 1);
  // Both bits reach the renderer in a single prepare: 16 + 1 = 17.
  EXPECT_EQ(FRenderer->Calls().front(), "Prepare 17");
  // Changed display settings count as a full change.
  Reset();
  // The flag is set on the display manager and Invalidate gets no bits, so the rebuild can only
  // come from the changed settings.
  FDisplay->SetChangedDisplaySettings(true);
  FScene.Invalidate();
  FScene.DrawPlot();
  EXPECT_EQ(FScene.Steps.front(), "BuildScene");
}

TEST_F(VisualizationBaseTest, BoundsOfPointLikeAndEmptyScenes) {
  // The scene is one line of length 0 at (1, 2, 3).
  FScene.Invalidate({vcmAllChanged});
  FScene.DrawPlot();
  // A box without extent is widened by 1 in each direction, so the point (1, 2, 3) gives (0, 1, 2)
  // to (2, 3, 4).
  auto box = FScene.CreatePlotBoundingBox();
  test::ExpectNear(box->Min().AsQvxPointRec(), {0, 1, 2});
  test::ExpectNear(box->Max().AsQvxPointRec(), {2, 3, 4});
  // The paint has stored the same box in the plot world, and the mesh diagonal comes from the data
  // model rather than from the box.
  test::ExpectNear(FPlotWorld.BoundingBox().Min().AsQvxPointRec(), {0, 1, 2});
  EXPECT_DOUBLE_EQ(FPlotWorld.MeshDiag(), FProject.GetDataModel()->MeshDiag());

  // Without records the box stays empty. It must not be widened like the point-like one, or an
  // empty scene would seem to have a place and a size.
  TPlotData empty;
  TLoggingScene scene(FDisplay.get(), &FProject, nullptr);
  scene.SetPlotData(&empty);
  EXPECT_TRUE(scene.CreatePlotBoundingBox()->IsEmpty());
}

TEST_F(VisualizationBaseTest, FreedRendererMakesDrawPlotANoOp) {
  FScene.Invalidate({vcmAllChanged});
  // Destroying the renderer clears the scene's pointer to it, which is what lets the later
  // DrawPlot notice that there is nothing to draw on.
  FRenderer.reset();
  EXPECT_EQ(FScene.Renderer(), nullptr);
  FDisplay->SetChangedDisplaySettings(true);
  FScene.DrawPlot();
  EXPECT_TRUE(FScene.Steps.empty());
  // The pending change and the display manager's flag both survive the skipped paint, so the
  // rebuild is postponed and not lost.
  EXPECT_TRUE(FScene.Invalidated());
  EXPECT_TRUE(FDisplay->ChangedDisplaySettings());
}

TEST_F(VisualizationBaseTest, FailingRebuildLeavesTheSceneInvalidated) {
  FScene.FailBuild = true;
  FScene.Invalidate({vcmAllChanged});
  // The exception passes through DrawPlot to the caller. The change set must not be cleared before
  // the build has succeeded, or the half-built scene would count as up to date.
  EXPECT_THROW(FScene.DrawPlot(), std::runtime_error);
  EXPECT_TRUE(FScene.Invalidated());
  EXPECT_TRUE(FScene.VisualizationChanged().Contains(vcmAllChanged));
  FScene.FailBuild = false;
  // No new Invalidate is needed: the kept change bits make this paint try the build again.
  FScene.DrawPlot();
  EXPECT_FALSE(FScene.Invalidated());
  // One entry from the attempt that threw and one from the attempt that worked.
  EXPECT_EQ(std::count(FScene.Steps.begin(), FScene.Steps.end(), "BuildScene"), 2);
}

TEST_F(VisualizationBaseTest, ItemsAreRebuiltWhenChangedAndWidenTheBounds) {
  // The scene takes over ownership and returns the added item, so the cast back to the concrete
  // type is valid. The pointer is not dereferenced after the item's removal below.
  auto* item = static_cast<TLineItem*>(FScene.AddVisualizationItem(std::make_unique<TLineItem>()));
  // A new item is built even though the change set is empty; adding it is reason enough.
  FScene.Invalidate();
  FScene.DrawPlot();
  EXPECT_EQ(item->Builds, 1);
  EXPECT_NEAR(FPlotWorld.BoundingBox().Max().X(), 10, 1e-12);

  // A partial change reuses the item's records, while a full one builds them again.
  FScene.Invalidate({vcmSelectionChanged});
  FScene.DrawPlot();
  EXPECT_EQ(item->Builds, 1);
  FScene.Invalidate({vcmAllChanged});
  FScene.DrawPlot();
  EXPECT_EQ(item->Builds, 2);

  FRenderer->ClearCalls();
  FScene.RemoveVisualizationItem(item);
  // Removal releases what the renderer holds for the item, and does so at once, without waiting
  // for a paint.
  EXPECT_EQ(FRenderer->Calls(), std::vector<std::string>{"FreeRenderer"});
  EXPECT_EQ(FScene.VisualizationItems().Count(), 0);
}

TEST_F(VisualizationBaseTest, FixedRecordsOfPlaneStructures) {
  FScene.CreatePlotRecords();
  // These plane types have a triangle record with polygon offset switched on. Plates use offset 2
  // and interfaces 1, so the two do not share a depth offset. A beam has no such record.
  for (TStructureType type :
       {TStructureType::fsPlate, TStructureType::fsInterface, TStructureType::fsDiscontinuity3D}) {
    ASSERT_NE(FScene.StructTris(type), nullptr);
    EXPECT_TRUE(FScene.StructTris(type)->UsePolygonOffset());
  }
  EXPECT_EQ(FScene.StructTris(TStructureType::fsPlate)->PolygonOffsetValue(), 2);
  EXPECT_EQ(FScene.StructTris(TStructureType::fsInterface)->PolygonOffsetValue(), 1);
  EXPECT_EQ(FScene.StructTris(TStructureType::fsBeam), nullptr);
  // Counts the whole structures layer, so a record kind added to or taken from that layer changes
  // this number.
  EXPECT_EQ(FPlotData.GetPlotElementList(TPlotRecLayer::layerStructures).Count(), 12);
}

TEST_F(VisualizationBaseTest, DummySidesFollowAProjectSwitchWithAnEqualStructureCount) {
  const TDataModel& first = *FProject.GetDataModel();
  int typed = 0;
  for (int i = 0; i < first.StructureList().Count(); ++i) {
    TStructure* structure = first.StructureList()[i];
    // Asks for a side for each structure in the list. Point and line loads must give null; other
    // types may give null too and are then skipped.
    T3DElemSide* side = FScene.GetDummyStructure(structure);
    const TStructureType type = structure->StructureType();
    if (type == TStructureType::fsPointLoad || type == TStructureType::fsLineLoad) {
      EXPECT_EQ(side, nullptr);
    }
    if (!side) continue;
    EXPECT_EQ(side->Structure(), structure);
    // The side's element number is the structure's index in the list, not an ID.
    EXPECT_EQ(side->Elem(), i);
    ++typed;
  }
  // Guards against an empty check: if each lookup gave null, the loop would pass without having
  // compared a side.
  EXPECT_GT(typed, 0);

  // Another project of the same kind: as many structures, other objects.
  test::FakeVisualizationProject other;
  // Equal counts are the point of the test. Dummy sides renewed only on a different count would
  // still refer to the first project's structures.
  ASSERT_EQ(other.GetDataModel()->StructureList().Count(), first.StructureList().Count());
  FScene.SwitchProject(&other);
  // Initialize follows the switch before the sides are looked up again.
  FScene.Initialize();
  TStructure* plate = nullptr;
  for (TStructure* structure : other.GetDataModel()->StructureList())
    if (structure->StructureType() == TStructureType::fsPlate) plate = structure;
  ASSERT_NE(plate, nullptr);
  ASSERT_NE(FScene.GetDummyStructure(plate), nullptr);
  EXPECT_EQ(FScene.GetDummyStructure(plate)->Structure(), plate);
  // Structures of the first project must no longer be found, which shows that the old sides were
  // dropped and not merely added to.
  for (TStructure* old : first.StructureList()) EXPECT_EQ(FScene.GetDummyStructure(old), nullptr);
}

TEST_F(VisualizationBaseTest, CalculatedResultsLoadWhatTheSelectedResultReads) {
  using enum TContourType;
  TDataModel& model = *FProject.GetDataModel();
  // Adds a calculated result whose variables are the given types. The lists take raw pointers, so
  // release hands each object over to them.
  auto add = [&](std::initializer_list<TContourType> AReads) {
    auto result = std::make_unique<TCalculatedResult>();
    result->SetFormula("A");
    for (const TContourType type : AReads)
      result->Variables().Add(std::make_unique<TExtendedContourType>(type, 0).release());
    model.CalculatedResults().Add(result.release());
  };
  add({ctUx});
  add({ctPActive, ctSigxxE});
  auto display = TDisplayManager::Create<TDisplayManagerModel>(
      &FCatalogue->CalculatedResults(), nullptr,
      TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstNone));
  // Index 1 selects the second result, the one that reads ctPActive and ctSigxxE.
  display->SetStateParameterIndex(1);
  TLoggingScene scene(display.get(), &FProject, nullptr);
  // What was loaded since the fixture's first paint.
  const std::size_t before = FProject.PreparedContourTypes().size();
  auto loaded = [&] {
    const auto& all = FProject.PreparedContourTypes();
    return std::vector<TContourType>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  };
  scene.PrepareResultData();
  EXPECT_EQ(loaded(), (std::vector<TContourType>{ctPActive, ctSigxxE}));
  // Curves along structures load every type any calculated result reads, else their own.
  PrepareCsCurveResultData(FProject, *display, ctCalcParameter);
  PrepareCsCurveResultData(FProject, *display, ctUtot);
  // Two types from the selected result, then three from both results for ctCalcParameter, then
  // ctUtot by itself. Repeated types are logged again, which makes six entries.
  EXPECT_EQ(loaded(), (std::vector<TContourType>{ctPActive, ctSigxxE, ctUx, ctPActive, ctSigxxE, ctUtot}));
}

TEST_F(VisualizationBaseTest, RangesAndPicksAreTheDescendantsToGive) {
  THitData hit;
  // The base class cannot answer these, so they raise an abstract error. GetValues and
  // HasCorrectData have harmless defaults instead: nothing added, and true.
  EXPECT_THROW(FScene.CalcMinMax(), EAbstractError);
  EXPECT_THROW(FScene.ProcessHitData(hit), EAbstractError);
  EXPECT_THROW(FScene.GetHitDataContourTypeValues(TContourType::ctUx, 0, hit), EAbstractError);
  std::vector<double> values;
  FScene.GetValues(values);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(FScene.HasCorrectData());
}

}  // namespace visualization_base_test
}  // namespace qvx

namespace qvx {
namespace visualization_base_test {

// Material-point mode for the guard's life (read when models are built and at each paint).
struct ScopedMPMSetting {
  ScopedMPMSetting() { SetHiddenSetting("MPM_MODE", true); }
  ~ScopedMPMSetting() { ResetHiddenSetting("MPM_MODE"); }
};

TEST(VisualizationBaseMPM, ParametersOnFullRebuildsAndClustersOnInteraction) {
  // Must come first: the project's model is built further down and reads the mode then. Being
  // first it is also destroyed last, so the mode holds through the teardown.
  ScopedMPMSetting mpm;
  test::ScopedRegistry registry;
  test::ScopedReportCatalogue catalogue;
  test::ScopedFakeResultData results;
  test::FakeVisualizationProject project;
  auto display = TDisplayManager::Create<TDisplayManagerModel>(
      &catalogue->DeformedMesh(), nullptr,
      TDisplayManager::FillDisplayManProjectData(project, TCrossSectionType::cstNone));
  TOpenGLRenderSettings settings;
  TPlotData plotData;
  test::TRecordingRenderer renderer;
  renderer.SetRenderSettings(&settings);
  TLoggingScene scene(display.get(), &project, nullptr);
  scene.SetPlotData(&plotData);
  scene.SetRenderer(&renderer);
  scene.Initialize();
  scene.DrawPlot();
  // Returns the material-point calls since the last use and clears the log, so each check sees one
  // paint. Other renderer calls are dropped.
  const auto mpmCalls = [&] {
    std::vector<std::string> calls;
    for (const std::string& call : renderer.Calls())
      if (call.rfind("SetMPM", 0) == 0 || call.rfind("SetVisible", 0) == 0) calls.push_back(call);
    renderer.ClearCalls();
    return calls;
  };
  // No kernel results: the kind falls back to "no result"; the whole tensor; the legend's colours.
  const std::vector<std::string> full = mpmCalls();
  // An assertion, because the next lines index into the vector.
  ASSERT_EQ(full.size(), 2u);
  // Compares the start of the call only; the text after the third number is left open.
  EXPECT_EQ(full[0].rfind("SetMPMParameters 0 0 4 ", 0), 0u) << full[0];
  // The fixture's clusters hold classic elements only, which the material-point renderer does not draw.
  EXPECT_EQ(full[1], "SetVisibleClusters");

  scene.Invalidate({vcmInteractionChanged});
  scene.DrawPlot();
  // An interaction change sends the clusters again but not the parameters.
  EXPECT_EQ(mpmCalls(), std::vector<std::string>{"SetVisibleClusters"});

  settings.SetQuality(TRenderQuality::rqLower);
  scene.Invalidate({vcmAllChanged});
  scene.DrawPlot();
  // Even a full change sends neither call at lower quality.
  EXPECT_TRUE(mpmCalls().empty());
}

TEST(VisualizationBaseMPM, TheClustersDrawnAreThoseWhoseFirstElementIsShown) {
  ScopedMPMSetting mpm;
  test::ScopedRegistry registry;
  test::ScopedReportCatalogue catalogue;
  test::ScopedFakeResultData results;
  // Three material-point clusters of one tetrahedron each.
  auto model = test::CreateDataModel();
  const TQvxPointRec o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  std::vector<test::TTetraOfModel> tetrahedra;
  for (std::int32_t c = 0; c < 3; ++c) {
    const TQvxPointRec shift{2.0 * c, 0, 0};
    // Unit tetrahedra start at x = 0, 2 and 4, which leaves a gap of 1 between them, so no two
    // clusters touch.
    tetrahedra.push_back({{o + shift, x + shift, y + shift, z + shift}});
    // Cluster numbers start at 1, while the loop and the list indices below start at 0.
    tetrahedra.back().Cluster = c + 1;
    tetrahedra.back().MPM = true;
  }
  test::BuildTetrahedraModel(*model, tetrahedra);
  // Taken before the model is moved into the project. Only the ownership moves, so the reference
  // stays valid for as long as the project lives.
  TDataModel& data = *model;
  test::FakeVisualizationProject project(std::move(model), TProjectType::ptQuelto3DComplete);
  test::TEntityDescriptionFolder folder;
  TModel entities(&data, folder.ProjectDir());
  TStateManager states;
  states.Initialize(&entities);
  // Hides the second cluster's element entirely, but of the third cluster's element just the first
  // stress point. The two kinds of hiding can then be told apart in the results.
  states.Visibilities().SetState(data.SoilElementList().Items(1), false);
  states.Visibilities().SetState(data.SoilElementList().Items(2)->GetStressPoint(0), false);
  // Paints a fresh scene for the given display type, this time with visibility states, and returns
  // the cluster call or an empty string if there was none.
  const auto visibleClusters = [&](const TReportInformation& AItem) {
    auto display = TDisplayManager::Create<TDisplayManagerModel>(
        &AItem, nullptr, TDisplayManager::FillDisplayManProjectData(project, TCrossSectionType::cstNone));
    TOpenGLRenderSettings settings;
    TPlotData plotData;
    test::TRecordingRenderer renderer;
    renderer.SetRenderSettings(&settings);
    TLoggingScene scene(display.get(), &project, &states);
    scene.SetPlotData(&plotData);
    scene.SetRenderer(&renderer);
    scene.Initialize();
    scene.DrawPlot();
    for (const std::string& call : renderer.Calls())
      if (call.rfind("SetVisibleClusters", 0) == 0) return call;
    return std::string();
  };
  // IDs are read from the model, as they need not equal the list positions.
  const std::string first = std::to_string(data.Clusters().Items(0)->ID());
  const std::string third = std::to_string(data.Clusters().Items(2)->ID());
  // A hidden element hides its cluster; a hidden stress point only in connectivity and quality plots.
  EXPECT_EQ(visibleClusters(catalogue->DeformedMesh()), "SetVisibleClusters " + first + " " + third);
  EXPECT_EQ(visibleClusters(catalogue->ConnectivityPlot()), "SetVisibleClusters " + first);
  EXPECT_EQ(visibleClusters(catalogue->Quality()), "SetVisibleClusters " + first);
}

}  // namespace visualization_base_test
}  // namespace qvx
