// The sample projects opened end to end, headless, through the viewer's
// project manager with every real loader, on the file route and on the
// database route: each step's values against the samples' analytic field,
// the phases both routes list, damaged files, and the mends the open relies
// on (each project its own legacy-storage switch, a database-only box, a stray
// database beside the opened file).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "apps/headless/HeadlessPicture.h"
#include "apps/headless/HeadlessProject.h"
#include "features/tables/ProjectInfoBuilder.h"
#include "features/tables/TableDataActiveStructures.h"
#include "features/tables/TreeNodeInfo.h"
#include "features/tables/TableDataStepInfo.h"
#include "model/datamodel/Cluster.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "project/manager/CalculationStage.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "runtime/Format.h"
#include "loaders/resultfiles/DataLoader.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "project/GlobalDataModelDefinitions.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "loaders/resultfiles/MappedVariable.h"
#include "loaders/resultfiles/NDMResultValueServices.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "results/FacadeResultValuesSupplier.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeVectorBuffers.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureForces.h"
#include "runtime/Enum.h"
#include "objects/SystemOfUnits.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/ReportInformation.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedOpenGLSupport.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace open_project_test {

using namespace qvx::test;
using enum TContourType;
using enum TProjectRoute;
using enum TSampleKind;

// The three ways a project's steps are read: its step files, its database alone, its database beside the files.
struct TStepRoute {
  const char* Name;
  bool WithFiles;
  TProjectRoute Route;
};
constexpr TStepRoute kStepRoutes[] = {
    {"the step files", true, prFiles},
    {"the database alone", false, prDatabase},
    {"the database beside the step files", true, prDatabase},
};

constexpr TContourType StressTypes[] = {ctSigxxE, ctSigyyE, ctSigzzE, ctSigxy, ctSigyz, ctSigzx};

TSampleProjectSpec SpecOf(TSampleKind AKind) {
  TSampleProjectSpec spec;
  spec.Kind = AKind;
  spec.Box = {2, 2, 3};
  spec.Triangles = 8;
  return spec;
}

// The samples in both forms, written once per test program.
struct TSamples {
  ScopedTempFolder Folder;
  std::string Box = WriteSampleProject(Folder.Folder(), "box", SpecOf(skBox));
  std::string Strip = WriteSampleProject(Folder.Folder(), "strip", SpecOf(skStrip));
  const std::string& Of(TSampleKind AKind) const { return AKind == skBox ? Box : Strip; }
};
const TSamples& Samples() {
  static const TSamples samples;
  return samples;
}

// A copy of a sample's project file and data folder in AFolder; its project file.
std::string CopyOfSample(TSampleKind AKind, const ScopedTempFolder& AFolder) {
  const std::filesystem::path file = Samples().Of(AKind);
  const std::string data = file.stem().string() + (AKind == skBox ? ".q3dat" : ".q2dxdat");
  std::filesystem::copy(file, AFolder.Path(file.filename().string()));
  std::filesystem::copy(file.parent_path() / data, AFolder.Path(data), std::filesystem::copy_options::recursive);
  return AFolder.Path(file.filename().string());
}

std::string DataFileOf(const std::string& AProjectFile, const std::string& AExtension) {
  const std::filesystem::path file = AProjectFile;
  const std::string data = file.extension() == ".q3d" ? ".q3dat" : ".q2dxdat";
  return (file.parent_path() / (file.stem().string() + data) / ("data" + AExtension)).string();
}

// Relative 1e-12; an expected 0 is exact.
bool Near(double AActual, double AExpected) { return std::fabs(AActual - AExpected) <= 1e-12 * std::fabs(AExpected); }

// Every node's displacement and every stress point's stress at the step shown
// against the sample's field; at most a few differences are reported.
void ExpectAnalyticField(TVistarProjectManager& AManager, const TSampleProjectSpec& ASpec) {
  TDataModel& model = *AManager.DataModel();
  const std::int32_t step = model.StepNr();
  const int dimension = ASpec.Kind == skBox ? 3 : 2;
  const std::uint64_t elements =
      ASpec.Kind == skBox ? ASpec.Box.ElementCount() : static_cast<std::uint64_t>(ASpec.Triangles);
  const std::uint64_t nodes =
      ASpec.Kind == skBox ? ASpec.Box.NodeCount() : canonical::TriangleStrip(ASpec.Triangles).NodeCount();
  ASSERT_EQ(static_cast<std::uint64_t>(model.Nodes().Count()), nodes);
  ASSERT_EQ(static_cast<std::uint64_t>(model.SoilElementList().Count()), elements);
  const TBufNodeVectorData& displacements = model.ResultData()->GetVectorContourBuffer(ctUtot);
  ASSERT_TRUE(displacements.Available());
  int wrong = 0;
  for (const TNode node : model.Nodes()) {
    const TQvxPointRec x = node.Coord();
    const canonical::TPoint expected = SampleDisplacement({x.X, x.Y, x.Z}, step, dimension);
    const TQvxPointRec u = displacements.GetVector(node.ID());
    if (!Near(u.X, expected.X) || !Near(u.Y, expected.Y) || !Near(u.Z, expected.Z))
      if (wrong++ < 3)
        ADD_FAILURE() << "step " << step << " node " << node.ID() << ": (" << u.X << ", " << u.Y << ", " << u.Z
                      << ") for (" << expected.X << ", " << expected.Y << ", " << expected.Z << ")";
  }
  AManager.PrepareResultData(StressTypes);
  const std::array<double, 6> sigma = SampleEffectiveStress(step);
  const std::array<double, 6> expected = {
      sigma[0], sigma[1], sigma[2], sigma[3], dimension == 3 ? sigma[4] : 0.0, dimension == 3 ? sigma[5] : 0.0};
  const TBufStressData& stresses = model.ResultData()->StressData();
  std::int64_t points = 0;
  for (const TStressPoint* point : model.StressPoints()) {
    if (!point) continue;
    ++points;
    const TStressRec s = stresses.StressPointStress(point->ID());
    const double actual[6] = {s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx};
    for (std::size_t c = 0; c < 6; ++c)
      if (!Near(actual[c], expected[c]) && wrong++ < 3)
        ADD_FAILURE() << "step " << step << " stress point " << point->ID() << " component " << c << ": " << actual[c]
                      << " for " << expected[c];
  }
  EXPECT_EQ(points, static_cast<std::int64_t>(elements) * (dimension == 3 ? 4 : 3));
  EXPECT_EQ(wrong, 0) << "step " << step;
}

// The same field asked of the result data at every node and stress point of
// the soil elements, as the views ask it: on a route whose step results come
// from the database, through its result providers. Relative 1e-9.
void ExpectAnalyticFieldThroughQueries(TVistarProjectManager& AManager, const TSampleProjectSpec& ASpec) {
  TDataModel& model = *AManager.DataModel();
  TResultData& data = *model.ResultData();
  const std::int32_t step = model.StepNr();
  const int dimension = ASpec.Kind == skBox ? 3 : 2;
  const std::array<double, 6> sigma = SampleEffectiveStress(step);
  const auto near = [](double AActual, double AExpected) {
    return std::fabs(AActual - AExpected) <= 1e-9 * std::max(1.0, std::fabs(AExpected));
  };
  int wrong = 0;
  const auto check = [&](TContourType AType, double AActual, bool AFailed, double AExpected, const char* APlace,
                         std::int32_t AID) {
    if ((AFailed || !near(AActual, AExpected)) && wrong++ < 3)
      ADD_FAILURE() << "step " << step << " " << APlace << " " << AID << " "
                    << "contour type " << static_cast<int>(AType) << ": "
                    << (AFailed ? std::string("no value") : std::to_string(AActual)) << " for " << AExpected;
  };
  std::int64_t nodes = 0, points = 0;
  for (TSoilElem* element : model.SoilElementList()) {
    for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
      const TNode node = element->Node(k);
      const TQvxPointRec x = node.Coord();
      const canonical::TPoint u = SampleDisplacement({x.X, x.Y, x.Z}, step, dimension);
      const double expected[] = {u.X, u.Y, u.Z, std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z)};
      const TContourType types[] = {ctUx, ctUy, ctUz, ctUtot};
      for (int c = 0; c < 4; ++c) {
        if (types[c] == ctUz && dimension == 2) continue;
        bool failed = false;
        const double value = data.GetSoilNodeScalarData(types[c], element, node, 0, 0, false, &failed);
        check(types[c], value, failed, expected[c], "node", node.ID());
      }
      ++nodes;
    }
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      TStressPoint* point = element->GetStressPoint(k);
      for (int c = 0; c < 4; ++c) {
        bool failed = false;
        const double value = data.GetScalarData(StressTypes[c], element, point, 0, 0, &failed);
        check(StressTypes[c], value, failed, sigma[static_cast<std::size_t>(c)], "stress point", point->ID());
      }
      ++points;
    }
  }
  EXPECT_GT(nodes, 0);
  EXPECT_GT(points, 0);
  EXPECT_EQ(wrong, 0) << "step " << step;
}

// The largest displacement of the sample's field at AStep over the box's nodes, and its node.
std::pair<double, std::int32_t> LargestSampleDisplacement(const canonical::TBoxSize& ASize, std::int32_t AStep) {
  double largest = 0.0;
  std::int32_t at = 0;
  for (std::uint64_t n = 1; n <= ASize.NodeCount(); ++n) {
    const canonical::TPoint u = SampleDisplacement(canonical::BoxNode(ASize, n), AStep, 3);
    if (const double length = std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z); length > largest)
      largest = length, at = static_cast<std::int32_t>(n);
  }
  return {largest, at};
}

struct TRouteCase {
  TSampleKind Kind;
  TProjectRoute Route;
  // The step results come from the step files (not, as for 2D on the database route, from its providers).
  bool ResultsFromFiles;
};

TEST(OpenProjectTest, EveryStepOfTheSamplesHoldsTheAnalyticFieldOnBothRoutes) {
  const TRouteCase cases[] = {
      {skBox, prFiles, true}, {skBox, prDatabase, true}, {skStrip, prFiles, true}, {skStrip, prDatabase, false}};
  for (const TRouteCase& c : cases) {
    SCOPED_TRACE(Samples().Of(c.Kind) + " on the " + ProjectRouteName(c.Route) + " route");
    ScopedToggles toggles;
    ScopedPrompts prompts;
    THeadlessOpenResult opened = OpenProjectHeadless(Samples().Of(c.Kind), c.Route);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    TVistarProjectManager& manager = *opened.Manager;
    EXPECT_EQ(manager.DisableLegacyStorage(), !c.ResultsFromFiles);
    // The last step of the last phase is shown first.
    EXPECT_EQ(manager.DataModel()->StepNr(), 5);
    EXPECT_EQ(manager.DataModel()->PhaseNr(), 2);
    // The box's step files and database hold the same total displacements: on the database route the model
    // reads them in the database's block instead of keeping its own copy, at every step.
    const bool shares = c.Kind == skBox && c.Route == prDatabase;
    const auto sharesDisplacements = [&] {
      return manager.DataModel()->ResultData()->GetVectorContourBuffer(TContourType::ctUtot).SharesNodeVectors();
    };
    EXPECT_EQ(sharesDisplacements(), shares);
    c.ResultsFromFiles ? ExpectAnalyticField(manager, SpecOf(c.Kind))
                       : ExpectAnalyticFieldThroughQueries(manager, SpecOf(c.Kind));
    for (const TSamplePhase& phase : SamplePhases())
      for (std::int32_t step = phase.FirstStep; step <= phase.LastStep; ++step) {
        ASSERT_EQ(manager.SetStepNr(step), ceNone) << "step " << step << ": " << manager.DataLoader()->LoadProblems();
        EXPECT_EQ(manager.DataModel()->StepNr(), step);
        EXPECT_EQ(manager.DataModel()->PhaseNr(), phase.Number);
        EXPECT_EQ(sharesDisplacements(), shares) << "step " << step;
        c.ResultsFromFiles ? ExpectAnalyticField(manager, SpecOf(c.Kind))
                           : ExpectAnalyticFieldThroughQueries(manager, SpecOf(c.Kind));
      }
    EXPECT_TRUE(prompts.Service().Requests().empty()) << prompts.Service().Requests().front().Text;
  }
}

// The entity model (entities of every element, node and stress point, for the
// scripting's model objects and the selection) costs about as much as the
// mesh: neither the open nor a step load builds it; the first question does,
// for the step shown.
TEST(OpenProjectTest, TheEntityModelIsBuiltOnItsFirstUseNotByTheOpenOrAStepLoad) {
  for (const TProjectRoute route : {prFiles, prDatabase}) {
    SCOPED_TRACE(ProjectRouteName(route));
    ScopedToggles toggles;
    ScopedPrompts prompts;
    THeadlessOpenResult opened = OpenProjectHeadless(Samples().Box, route);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    TVistarProjectManager& manager = *opened.Manager;
    const TModel& model = *manager.GetModel();
    EXPECT_EQ(model.EntityCount(), 0);
    ASSERT_EQ(manager.SetStepNr(1), ceNone) << manager.DataLoader()->LoadProblems();
    EXPECT_EQ(model.EntityCount(), 0);
    for (const std::int32_t step : {1, 2}) {
      SCOPED_TRACE(step);
      ASSERT_EQ(manager.SetStepNr(step), ceNone) << manager.DataLoader()->LoadProblems();
      EXPECT_FALSE(model.IsUpToDate());
      TEntityNodesProxy* nodes = manager.EntityNodesProxy();
      ASSERT_NE(nodes, nullptr);
      EXPECT_TRUE(model.IsUpToDate());
      EXPECT_EQ(model.StepNr(), step);
      EXPECT_EQ(nodes->Count(), manager.DataModel()->Nodes().Count());
      ASSERT_NE(manager.EntityStressPointsProxy(), nullptr);
      EXPECT_EQ(manager.EntityStressPointsProxy()->Count(), manager.DataModel()->StressPoints().Count());
    }
  }
}

// Phase number, name, calculation type code, first and last step of every phase.
std::vector<std::string> PhasesOf(TVistarProjectManager& AManager) {
  std::vector<std::string> phases;
  const TPhaseDataList& list = *AManager.PhaseList();
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TPhaseData& p = *list.Items(i);
    phases.push_back(std::to_string(p.PhaseNr()) + " " + p.Name() + " " + std::to_string(p.Parameters().CalcType) +
                     " " + std::to_string(p.FirstStepNr()) + "-" + std::to_string(p.LastStepNr()) +
                     (p.HasResults() ? " results" : ""));
  }
  return phases;
}

TEST(OpenProjectTest, BothRoutesListTheSamePhasesAndSteps) {
  // The initial phase by the K0 procedure (7), then plastic phases (301).
  const std::vector<std::string> expected = {"0 InitialPhase 7 0-0 results", "1 Phase_1 301 1-2 results",
                                             "2 Phase_2 301 3-5 results"};
  for (const TSampleKind kind : {skBox, skStrip}) {
    SCOPED_TRACE(Samples().Of(kind));
    ScopedToggles toggles;
    ScopedPrompts prompts;
    THeadlessOpenResult files = OpenProjectHeadless(Samples().Of(kind), prFiles);
    ASSERT_TRUE(files.Loaded) << files.Problems;
    const std::vector<std::string> phasesOfFiles = PhasesOf(*files.Manager);
    files.Manager.reset();
    THeadlessOpenResult database = OpenProjectHeadless(Samples().Of(kind), prDatabase);
    ASSERT_TRUE(database.Loaded) << database.Problems;
    EXPECT_EQ(phasesOfFiles, expected);
    EXPECT_EQ(PhasesOf(*database.Manager), expected);
    // The viewer only reads the database: its connection is read-only.
    ASSERT_NE(database.Manager->DBFacade(), nullptr);
    EXPECT_TRUE(database.Manager->DBFacade()->IsReadOnly());
  }
}

struct TDamageCase {
  TSampleKind Kind;
  TProjectRoute Route;
  const char* Extension;
};

TEST(OpenProjectTest, ACorruptCopyOfAFileTheOpenReadsFailsItWithAMessageNamingTheFile) {
  // The files read to open each sample and show its last step (5, of phase 2).
  const TDamageCase cases[] = {
      {skBox, prFiles, ".vpi"},        {skBox, prFiles, ".zin"},      {skBox, prFiles, ".zms"},
      {skBox, prFiles, ".MAT"},        {skBox, prFiles, ".005"},      {skBox, prFiles, ".l02"},
      {skBox, prDatabase, ".db"},      {skBox, prDatabase, ".005"},   {skStrip, prFiles, ".inp"},
      {skStrip, prFiles, ".msh"},      {skStrip, prFiles, ".MAT"},    {skStrip, prFiles, ".005"},
      {skStrip, prDatabase, ".db"},    {skStrip, prDatabase, ".vpi"}, {skBox, prFiles, ".qvxml"},
      {skStrip, prDatabase, ".qvxml"},
  };
  for (const TDamageCase& c : cases) {
    const std::string name = std::string("data") + c.Extension;
    SCOPED_TRACE(name + " of " + Samples().Of(c.Kind) + " on the " + ProjectRouteName(c.Route) + " route");
    ScopedToggles toggles;
    // The classic material file is read with the legacy materials; the framework's otherwise.
    if (std::string(c.Extension) == ".MAT") toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
    ScopedPrompts prompts;
    ScopedTempFolder folder;
    const std::string project = CopyOfSample(c.Kind, folder);
    // A block file or database cut short (at most its first kilobyte kept) and
    // continued by bytes no reader takes; the project information replaced by them.
    const std::string path = DataFileOf(project, c.Extension);
    const bool text = std::string(c.Extension) == ".vpi";
    std::filesystem::resize_file(path, text ? 0 : std::min<std::uintmax_t>(1024, std::filesystem::file_size(path) / 2));
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(300, '\x7f') << "not a project file";
    const THeadlessOpenResult opened = OpenProjectHeadless(project, c.Route);
    // A damaged last step (its step file, or its phase's file) leaves the project on a step that reads (below); any
    // other file refuses the project.
    EXPECT_EQ(opened.Loaded, std::string(c.Extension) == ".005" || std::string(c.Extension) == ".l02");
    EXPECT_EQ(opened.DamagedStep, opened.Loaded ? 5 : -1);
    std::string messages = opened.Problems;
    for (const TPromptRequest& request : prompts.Service().Requests()) messages += "\n" + request.Text;
    EXPECT_NE(messages.find(name), std::string::npos) << messages;
  }
}

// The last step's file cut short: every route opens the project at the step before it (the main window too, which
// takes the same road), says once which step could not be read and why, and keeps the step as unreadable, so that
// the step list marks it. A step file cut inside its head and one cut inside its results alike.
TEST(OpenProjectTest, ALastStepCutShortOpensAtTheStepBeforeOnEveryRouteSayingWhichStepIsDamaged) {
  const struct {
    TSampleKind Kind;
    TProjectRoute Route;
  } cases[] = {{skBox, prFiles}, {skBox, prDatabase}, {skStrip, prFiles}};
  for (const auto& c : cases)
    for (const bool inItsHead : {false, true}) {
      SCOPED_TRACE(testing::Message() << Samples().Of(c.Kind) << " on the " << ProjectRouteName(c.Route)
                                      << " route, cut " << (inItsHead ? "inside its head" : "in half"));
      ScopedToggles toggles;
      ScopedPrompts prompts;
      ScopedTempFolder folder;
      const std::string project = CopyOfSample(c.Kind, folder);
      const std::string last = DataFileOf(project, ".005");
      std::filesystem::resize_file(last, inItsHead ? 100 : std::filesystem::file_size(last) / 2);
      const THeadlessOpenResult opened = OpenProjectHeadless(project, c.Route);
      ASSERT_TRUE(opened.Loaded) << opened.Problems;
      EXPECT_EQ(opened.Manager->DataModel()->StepNr(), 4);
      EXPECT_EQ(opened.DamagedStep, 5);
      EXPECT_NE(opened.DamagedStepProblems.find(last), std::string::npos) << opened.DamagedStepProblems;
      std::string said;
      std::size_t where = 0;
      for (const TPromptRequest& request : prompts.Service().Requests()) {
        said += request.Caption + ": " + request.Text + "\n";
        where += request.Text == "Step 5 could not be read; the project is shown at step 4.";
      }
      EXPECT_EQ(where, 1u) << said;
      EXPECT_NE(said.find(last), std::string::npos) << said;
      EXPECT_NE(opened.Manager->StepProblem(5).find(last), std::string::npos) << opened.Manager->StepProblem(5);
      const std::string description = DescribeOpenedProject(opened);
      EXPECT_NE(description.find("  step shown: 4 (phase 2 "), std::string::npos) << description;
      EXPECT_NE(description.find("  step 5 could not be read\n"), std::string::npos) << description;
    }
}

// A database whose last page is cut short, or whose last table page is half overwritten, read a result row as a
// row of NULLs on the database route (step 5's effective stresses written as 0 by the export) without a word. Each
// is refused, naming the database.
TEST(OpenProjectTest, ADatabaseCutShortOrHalfOverwrittenIsRefusedOnTheDatabaseRouteNamingIt) {
  enum TDamage { dmCutInHalf, dmCutOff, dmZeroed, dmOverwritten };
  for (const TSampleKind kind : {skBox, skStrip})
    for (const TDamage damage : {dmCutInHalf, dmCutOff, dmZeroed, dmOverwritten}) {
      SCOPED_TRACE(testing::Message() << Samples().Of(kind) << ", damage " << static_cast<int>(damage));
      ScopedPrompts prompts;
      ScopedTempFolder folder;
      const std::string project = CopyOfSample(kind, folder);
      const std::string path = DataFileOf(project, ".db");
      std::string bytes = ScopedTempFolder::ReadPath(path);
      const std::size_t pageSize =
          static_cast<std::size_t>(static_cast<unsigned char>(bytes[16])) << 8 | static_cast<unsigned char>(bytes[17]);
      ASSERT_GE(pageSize, 512u);
      ASSERT_EQ(bytes.size() % pageSize, 0u);
      // The last leaf page of a table's b-tree.
      std::size_t leaf = bytes.size() / pageSize - 1;
      while (leaf > 0 && static_cast<unsigned char>(bytes[leaf * pageSize]) != 0x0D) --leaf;
      ASSERT_GT(leaf, 0u);
      const std::size_t half = leaf * pageSize + pageSize / 2;
      switch (damage) {
        case dmCutInHalf: bytes.resize(bytes.size() - pageSize / 2); break;
        case dmCutOff: bytes.resize(bytes.size() - pageSize); break;
        case dmZeroed: std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(half), pageSize / 2, '\0'); break;
        case dmOverwritten: std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(half), pageSize / 2, '\x5A'); break;
      }
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      const THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
      EXPECT_FALSE(opened.Loaded);
      std::string messages = opened.Problems;
      for (const TPromptRequest& request : prompts.Service().Requests()) messages += "\n" + request.Text;
      EXPECT_NE(messages.find("data.db"), std::string::npos) << messages;
      EXPECT_NE(messages.find("damaged"), std::string::npos) << messages;
    }
}

TEST(OpenProjectTest, TheBoxAndTheStripOpenInOneProcessKeepTheirOwnLegacyStorageSwitches) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  THeadlessOpenResult box = OpenProjectHeadless(Samples().Box, prDatabase);
  ASSERT_TRUE(box.Loaded) << box.Problems;
  THeadlessOpenResult strip = OpenProjectHeadless(Samples().Strip, prDatabase);
  ASSERT_TRUE(strip.Loaded) << strip.Problems;
  // The strip reads no block files on this route; the box opened before it still does.
  EXPECT_TRUE(strip.Manager->DisableLegacyStorage());
  EXPECT_FALSE(box.Manager->DisableLegacyStorage());
  ASSERT_EQ(box.Manager->SetStepNr(1), ceNone) << box.Manager->DataLoader()->LoadProblems();
  ExpectAnalyticField(*box.Manager, SpecOf(skBox));
}

// One project open twice in one process, through one manager on each route:
// each manager keeps the route it was opened on, whichever opened first and
// whether or not its step changed before the other open.
TEST(OpenProjectTest, OneProjectOpenOnBothRoutesInOneProcessKeepsEachManagersRoute) {
  struct TCase {
    TProjectRoute First, Second;
    bool StepBeforeSecondOpen;
  };
  const TCase cases[] = {{prFiles, prDatabase, false},
                         {prFiles, prDatabase, true},
                         {prDatabase, prFiles, false},
                         {prDatabase, prFiles, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("first on the ") + ProjectRouteName(c.First) + " route" +
                 (c.StepBeforeSecondOpen ? ", its step changed before the second open" : ""));
    ScopedToggles toggles;
    ScopedPrompts prompts;
    THeadlessOpenResult first = OpenProjectHeadless(Samples().Box, c.First);
    ASSERT_TRUE(first.Loaded) << first.Problems;
    if (c.StepBeforeSecondOpen) {
      ASSERT_EQ(first.Manager->SetStepNr(2), ceNone);
    }
    THeadlessOpenResult second = OpenProjectHeadless(Samples().Box, c.Second);
    ASSERT_TRUE(second.Loaded) << second.Problems;
    for (const std::int32_t step : {1, 4, 0}) {
      SCOPED_TRACE(step);
      for (THeadlessOpenResult* opened : {&first, &second}) {
        TVistarProjectManager& manager = *opened->Manager;
        SCOPED_TRACE(ProjectRouteName(opened->Route));
        ASSERT_EQ(manager.SetStepNr(step), ceNone) << manager.DataLoader()->LoadProblems();
        EXPECT_EQ(manager.DataModel()->StepNr(), step);
        ExpectAnalyticField(manager, SpecOf(skBox));
      }
    }
    EXPECT_TRUE(prompts.Service().Requests().empty()) << prompts.Service().Requests().front().Text;
  }
}

// The strip open twice in one process, on the database route (its step
// results read through the database providers) and on the files route: each
// manager reads its own route's values at its own step, whichever opened last
// and whichever changed its step last.
TEST(OpenProjectTest, TheStripOpenOnBothRoutesAnswersEachManagersValuesThroughItsOwnRoute) {
  for (const bool databaseFirst : {true, false}) {
    SCOPED_TRACE(databaseFirst ? "database route first" : "files route first");
    ScopedToggles toggles;
    ScopedPrompts prompts;
    THeadlessOpenResult first = OpenProjectHeadless(Samples().Strip, databaseFirst ? prDatabase : prFiles);
    ASSERT_TRUE(first.Loaded) << first.Problems;
    THeadlessOpenResult second = OpenProjectHeadless(Samples().Strip, databaseFirst ? prFiles : prDatabase);
    ASSERT_TRUE(second.Loaded) << second.Problems;
    const auto expectField = [](THeadlessOpenResult& AOpened) {
      SCOPED_TRACE(ProjectRouteName(AOpened.Route));
      AOpened.Route == prDatabase ? ExpectAnalyticFieldThroughQueries(*AOpened.Manager, SpecOf(skStrip))
                                  : ExpectAnalyticField(*AOpened.Manager, SpecOf(skStrip));
    };
    // Both as opened, then each at another step, the other's step changed after it.
    for (const auto& [firstStep, secondStep] : {std::pair{0, 0}, std::pair{1, 4}, std::pair{5, 2}}) {
      SCOPED_TRACE(testing::Message() << "steps " << firstStep << " and " << secondStep);
      if (firstStep != 0) {
        ASSERT_EQ(first.Manager->SetStepNr(firstStep), ceNone) << first.Manager->DataLoader()->LoadProblems();
        ASSERT_EQ(second.Manager->SetStepNr(secondStep), ceNone) << second.Manager->DataLoader()->LoadProblems();
      }
      expectField(first);
      expectField(second);
    }
    EXPECT_TRUE(prompts.Service().Requests().empty()) << prompts.Service().Requests().front().Text;
  }
}

// The stress and strain tensors of the samples asked of the result data at
// the stress points and nodes of their soil elements, on both routes: the
// effective stress s σ0 everywhere, and the constant strain of the linear
// displacement field (extension positive, shear strains as engineering
// strains: ∂ui/∂xj + ∂uj/∂xi).
TEST(OpenProjectTest, TheSoilTensorsOfTheSamplesHoldTheAnalyticFieldOnBothRoutes) {
  constexpr TContourType StrainTypes[] = {ctEpsxx, ctEpsyy, ctEpszz, ctGamxy, ctGamyz, ctGamzx};
  for (const TSampleKind kind : {skBox, skStrip})
    for (const TProjectRoute route : {prFiles, prDatabase}) {
      SCOPED_TRACE(Samples().Of(kind) + " on the " + ProjectRouteName(route) + " route");
      ScopedToggles toggles;
      ScopedPrompts prompts;
      THeadlessOpenResult opened = OpenProjectHeadless(Samples().Of(kind), route);
      ASSERT_TRUE(opened.Loaded) << opened.Problems;
      TVistarProjectManager& manager = *opened.Manager;
      manager.PrepareResultData(StressTypes);
      manager.PrepareResultData(StrainTypes);
      TDataModel& model = *manager.DataModel();
      TResultData& data = *model.ResultData();
      const std::int32_t step = model.StepNr();
      const bool plane = kind == skStrip;
      const std::array<double, 6> sigma = SampleEffectiveStress(step);
      const double expectedStress[6] = {
          sigma[0], sigma[1], sigma[2], sigma[3], plane ? 0.0 : sigma[4], plane ? 0.0 : sigma[5]};
      // u = s (a + B x): ε = s (B11, B22, B33, B12 + B21, B23 + B32, B31 + B13) / 1000.
      const double s = SampleStepFactor(step) * 1e-3;
      const double expectedStrain[6] = {s, s, plane ? 0.0 : 2 * s, 0.0, plane ? 0.0 : -0.5 * s, plane ? 0.0 : 3.5 * s};
      int wrong = 0;
      const auto expectStress = [&](const TStressRec& AStress, bool AFailed, const char* APlace) {
        const double got[6] = {AStress.Sxx, AStress.Syy, AStress.Szz, AStress.Sxy, AStress.Syz, AStress.Szx};
        for (int c = 0; c < 6; ++c)
          if ((AFailed || !(std::fabs(got[c] - expectedStress[c]) <= 1e-9 * std::fabs(sigma[0]))) && wrong++ < 3)
            ADD_FAILURE() << APlace << " stress component " << c << ": " << got[c] << " for " << expectedStress[c]
                          << (AFailed ? " (failed)" : "");
      };
      const auto expectStrain = [&](const TStrainRec& AStrain, bool AFailed, const char* APlace) {
        const double got[6] = {AStrain.Exx, AStrain.Eyy, AStrain.Ezz, AStrain.Gxy, AStrain.Gyz, AStrain.Gzx};
        for (int c = 0; c < 6; ++c)
          if ((AFailed || !(std::fabs(got[c] - expectedStrain[c]) <= 1e-9 * s)) && wrong++ < 3)
            ADD_FAILURE() << APlace << " strain component " << c << ": " << got[c] << " for " << expectedStrain[c]
                          << (AFailed ? " (failed)" : "");
      };
      for (TSoilElem* element : model.SoilElementList()) {
        for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
          TStressPoint* point = element->GetStressPoint(k);
          bool failed = true;
          const TStressRec stress = data.GetSoilStressPointStressTensor(ctSig, point, &failed);
          expectStress(stress, failed, "stress point");
          failed = true;
          const TStrainRec strain = data.GetSoilStressPointStrainTensor(ctEps, point, &failed);
          expectStrain(strain, failed, "stress point");
        }
        for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
          const TNode node = element->Node(k);
          for (const bool smoothed : {false, true}) {
            const char* place = smoothed ? "node (smoothed)" : "node";
            bool failed = true;
            const TStressRec stress = data.GetSoilNodeContourTypeStressTensor(ctSig, element, node, smoothed, &failed);
            expectStress(stress, failed, place);
            failed = true;
            const TStrainRec strain = data.GetSoilNodeContourTypeStrainTensor(ctEps, element, node, smoothed, &failed);
            expectStrain(strain, failed, place);
          }
        }
      }
      EXPECT_EQ(wrong, 0);
      // A tensor of the other kind is missing: without the caller's flag an error.
      TStressPoint* point = model.SoilElementList()[0]->GetStressPoint(0);
      bool failed = false;
      EXPECT_TRUE(std::isnan(data.GetSoilStressPointStressTensor(ctEps, point, &failed).Sxx));
      EXPECT_TRUE(failed);
      EXPECT_ANY_THROW(data.GetSoilStressPointStressTensor(ctEps, point, nullptr));
    }
}

TEST(OpenProjectTest, OpeningsOnEitherRouteAndTheirStepChangesAskNothingOfTheGLDriver) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedGLDriverProbe probe(NoDriverFacts());
  THeadlessOpenResult box;
  for (const TProjectRoute route : {prFiles, prDatabase})
    for (const TSampleKind kind : {skBox, skStrip}) {
      SCOPED_TRACE(Samples().Of(kind) + " on the " + ProjectRouteName(route) + " route");
      THeadlessOpenResult opened = OpenProjectHeadless(Samples().Of(kind), route);
      ASSERT_TRUE(opened.Loaded) << opened.Problems;
      if (kind == skBox) {
        ASSERT_EQ(opened.Manager->SetStepNr(1), ceNone) << opened.Manager->DataLoader()->LoadProblems();
        box = std::move(opened);
      }
      EXPECT_EQ(probe.Probes(), 0);
    }
  // The first setting that depends on the driver asks it, once.
  EXPECT_EQ(box.Manager->RenderSettings()->HardwareMode(), TOpenGLRenderSettings::kClientArrayHardwareMode);
  EXPECT_EQ(box.Manager->RenderSettings()->AAMode(), TAAModes::aaNone);
  EXPECT_EQ(probe.Probes(), 1);
}

TEST(OpenProjectTest, ABoxWrittenWithTheDatabaseAloneOpensOnTheDatabaseRoute) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedTempFolder folder;
  TSampleProjectSpec spec = SpecOf(skBox);
  spec.Files = false;
  const std::string project = WriteSampleProject(folder.Folder(), "box", spec);
  ASSERT_FALSE(std::filesystem::exists(DataFileOf(project, ".005")));
  THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  TVistarProjectManager& manager = *opened.Manager;
  EXPECT_EQ(manager.DataModel()->StepNr(), 5);
  EXPECT_EQ(manager.DataModel()->SoilElementList().Count(), static_cast<std::int32_t>(spec.Box.ElementCount()));
  ASSERT_EQ(manager.SetStepNr(1), ceNone) << manager.DataLoader()->LoadProblems();
  EXPECT_EQ(manager.DataModel()->StepNr(), 1);
  ExpectAnalyticFieldThroughQueries(manager, spec);
  const auto [largest, at] = LargestSampleDisplacement(spec.Box, 1);
  const std::string text = DescribeOpenedProject(opened);
  for (const std::string& expected :
       {Format("|u| max: %.6g m at node %d", {largest, at}), std::string("\u03c3'yy: -300 to -300 kN/m\u00b2")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// A box of a cluster per material stores its soil as one entity per cluster, none of which reaches every node:
// the model keeps its own copy of the displacements and holds the field at every step.
TEST(OpenProjectTest, ABoxOfManyClustersOnTheDatabaseRouteKeepsItsOwnDisplacementsAndTheField) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedTempFolder folder;
  TSampleProjectSpec spec = SpecOf(skBox);
  spec.Materials = 6;
  const std::string project = WriteSampleProject(folder.Folder(), "many", spec);
  THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  TVistarProjectManager& manager = *opened.Manager;
  for (const std::int32_t step : {5, 1}) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(manager.SetStepNr(step), ceNone) << manager.DataLoader()->LoadProblems();
    EXPECT_FALSE(manager.DataModel()->ResultData()->GetVectorContourBuffer(ctUtot).SharesNodeVectors());
    ExpectAnalyticField(manager, spec);
  }
}

TEST(OpenProjectTest, AStrayDatabaseBesideTheOpenedFileIsNeverConnected) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedTempFolder folder;
  const std::string project = CopyOfSample(skBox, folder);
  // The strip's database as "data.db" beside the box's project file.
  std::filesystem::copy(DataFileOf(Samples().Strip, ".db"), folder.Path("data.db"));
  {
    THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    EXPECT_TRUE(opened.Manager->DataModel()->Is3D());
    EXPECT_EQ(opened.Manager->DataModel()->SoilElementList().Count(),
              static_cast<std::int32_t>(SpecOf(skBox).Box.ElementCount()));
  }
  // Without its own database the box does not open, whatever lies beside it.
  std::filesystem::remove(DataFileOf(project, ".db"));
  const THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
  EXPECT_FALSE(opened.Loaded);
  EXPECT_NE(opened.Problems.find("database"), std::string::npos) << opened.Problems;
}

TEST(OpenProjectTest, TheDescriptionGivesTheLargestDisplacementWithItsNodeAndTheStressExtremes) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  THeadlessOpenResult opened = OpenProjectHeadless(Samples().Box, prFiles);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  const auto [largest, at] = LargestSampleDisplacement(SpecOf(skBox).Box, 5);
  const std::string text = DescribeOpenedProject(opened);
  for (const std::string& expected : std::vector<std::string>{
           "route: files", "phases: 3", "    2 Phase_2: steps 3 to 5", "step shown: 5 (phase 2 Phase_2)",
           Format("|u| max: %.6g m at node %d", {largest, at}), std::string("\u03c3'xx: -600 to -600 kN/m\u00b2"),
           std::string("\u03c3'zz: -1200 to -1200 kN/m\u00b2")})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// The classic material file may be named per phase (data.mNN), data.qvxmat or
// data.MAT; whichever name the project uses, the units of its stored values
// come from that file, so that a stress read through the data model and shown
// in the project's units is the stored value, as the description prints it.
TEST(OpenProjectTest, StressesKeepTheirStoredUnitsWhateverTheMaterialFileIsNamed) {
  const struct {
    const char* Name;
    std::vector<std::string> Extensions;
  } cases[] = {
      {"as the samples write it", {".MAT"}},
      {"read-built", {".qvxmat"}},
      {"one file per phase", {".m00", ".m01", ".m02"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedToggles toggles;
    toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
    ScopedPrompts prompts;
    ScopedTempFolder folder;
    const std::string project = CopyOfSample(skBox, folder);
    const std::string material = DataFileOf(project, ".MAT");
    if (c.Extensions.front() != ".MAT") {
      for (const std::string& extension : c.Extensions)
        std::filesystem::copy_file(material, DataFileOf(project, extension));
      std::filesystem::remove(material);
    }
    for (const TProjectRoute route : {prFiles, prDatabase}) {
      SCOPED_TRACE(ProjectRouteName(route));
      THeadlessOpenResult opened = OpenProjectHeadless(project, route);
      ASSERT_TRUE(opened.Loaded) << opened.Problems;
      TDataModel& model = *opened.Manager->DataModel();
      const TGenInfo& info = *model.GenInfo();
      EXPECT_EQ(info.StorageSystemOfUnits()->Force->GetPresentationUnit(), "kN");
      EXPECT_EQ(info.StorageSystemOfUnits()->Length->GetPresentationUnit(), "m");
      opened.Manager->PrepareResultData(StressTypes);
      TSoilElem* element = model.SoilElementList().Items(0);
      bool failed = false;
      const double stored =
          model.ResultData()->GetScalarData(ctSigxxE, element, element->GetStressPoint(0), 0, 0, &failed);
      ASSERT_FALSE(failed);
      const double expected = SampleEffectiveStress(model.StepNr())[0];
      EXPECT_DOUBLE_EQ(stored, expected);
      EXPECT_DOUBLE_EQ(info.GetPresentationValueFor(stored, info.PresentationSystemOfUnits(), ctSigxxE, 0), expected);
      EXPECT_NE(DescribeOpenedProject(opened).find(Format("\u03c3'xx: %g to %g kN/m\u00b2", {expected, expected})),
                std::string::npos);
    }
  }
}

// Where many nodes share the largest displacement (the top of a box that
// moves by levels), every route names the lowest of their numbers: the step
// files, the database with its step files, and the database alone, whose
// values are met in element order (the first element of the top layer meets
// another of those nodes first).
TEST(OpenProjectTest, TheLargestDisplacementSharedByManyNodesIsNamedAtTheLowestNodeOnEveryRoute) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedTempFolder folder;
  TSampleProjectSpec spec = SpecOf(skBox);
  spec.Layered = true;
  const std::string both = WriteSampleProject(folder.Path("both"), "box", spec);
  spec.Files = false;
  const std::string databaseOnly = WriteSampleProject(folder.Path("database"), "box", spec);
  const double top = spec.Box.NZ;
  const canonical::TPoint u = SampleLayeredDisplacement({0, 0, top}, 5, 3);
  // The lowest number of a top node: the first node of the top level of the grid of nodes.
  const std::uint64_t lowest = (2 * spec.Box.NX + 1) * (2 * spec.Box.NY + 1) * (2 * spec.Box.NZ) + 1;
  ASSERT_EQ(canonical::BoxNode(spec.Box, lowest).Z, top);
  ASSERT_LT(canonical::BoxNode(spec.Box, lowest - 1).Z, top);
  const std::string expected = Format(
      "|u| max: %.6g m at node %d", {std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z), static_cast<std::int32_t>(lowest)});
  const std::pair<std::string, TProjectRoute> cases[] = {
      {both, prFiles}, {both, prDatabase}, {databaseOnly, prDatabase}};
  for (const auto& [project, route] : cases) {
    SCOPED_TRACE(project + " " + ProjectRouteName(route));
    const THeadlessOpenResult opened = OpenProjectHeadless(project, route);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    const std::string text = DescribeOpenedProject(opened);
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

// The pile's stress varies with the height: every stress point of the pile,
// at the position the program computes from its element's local coordinates,
// holds the field the writer meant there, on both routes (σ'zz within the
// files' single precision; its error at a misplaced point would be hundreds of kN/m²).
TEST(OpenProjectTest, ThePilesStressPointsHoldTheWritersFieldAtTheirOwnPositions) {
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Box = {3, 3, 4};
  spec.Pile = {1, 1, 1};
  const std::string project = WriteSampleProject(folder.Folder(), "pile", spec);
  for (const TProjectRoute route : {prFiles, prDatabase}) {
    SCOPED_TRACE(ProjectRouteName(route));
    ScopedToggles toggles;
    ScopedPrompts prompts;
    THeadlessOpenResult opened = OpenProjectHeadless(project, route);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    opened.Manager->PrepareResultData(StressTypes);
    TDataModel& model = *opened.Manager->DataModel();
    const TBufStressData& stresses = model.ResultData()->StressData();
    int points = 0, wrong = 0;
    double lowest = 0, highest = 0;
    for (TSoilElem* element : model.SoilElementList()) {
      if (element->ClusterID() != 2) continue;
      for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
        const TStressPoint* point = element->GetStressPoint(k);
        const TQvxPointRec x = point->Coord();
        const double expected = SamplePileEffectiveStress({x.X, x.Y, x.Z}, model.StepNr(), spec.Box.NZ)[2];
        const double actual = stresses.StressPointStress(point->ID()).Szz;
        ++points;
        lowest = points == 1 ? actual : std::min(lowest, actual);
        highest = points == 1 ? actual : std::max(highest, actual);
        if (std::fabs(actual - expected) > 1e-3 && wrong++ < 3)
          ADD_FAILURE() << "stress point " << point->ID() << " at (" << x.X << ", " << x.Y << ", " << x.Z
                        << "): " << actual << " for " << expected;
      }
    }
    EXPECT_EQ(points, 6 * 4 * 4) << "the pile's 24 tetrahedra of four stress points";
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(lowest, 0.0) << "compressed at the foot";
    EXPECT_GT(highest, 0.0) << "pulled at the head";
  }
}

}  // namespace open_project_test

namespace open_project_test {

struct TStructureCheck {
  TStructureType Type;
  std::int32_t Count;
  // The force records' result type and the writer's component it holds.
  TStructureForces::TResultType Result;
  std::int32_t Component;
  // Anchors: one force, the writer's at the anchor's middle; geogrids: the
  // writer's at the triangle's centroid (corners 0, 2 and 4).
  bool AtMiddle = false;
  bool AtCentroid = false;
  // Read as the views read it, through the result data's contour type (ctNone: the record's result).
  TContourType Contour = ctNone;
  // The database keeps a 2D anchor's force as a vector: its contour is its length.
  bool Magnitude = false;
};

// Every node record of the structures of one check against the writer's force at the record's node; wrong ones
// counted, the values' range answered.
std::pair<double, double> ExpectStructureForces(TDataModel& AModel, const TStructureCheck& ACheck, int& AWrong) {
  TStructureList& list = AModel.GetStructureTypeList(ACheck.Type);
  EXPECT_EQ(list.Count(), ACheck.Count) << "structures of type " << static_cast<int>(ACheck.Type);
  double lowest = 0, highest = 0;
  int records = 0;
  for (TStructure* structure : list) {
    EXPECT_TRUE(structure->Enabled());
    canonical::TPoint middle{0, 0, 0};
    if (ACheck.AtMiddle) {
      const TQvxPointRec a = structure->Nodes().Items(0).Coord(), b = structure->Nodes().Items(1).Coord();
      middle = {(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2};
    }
    if (ACheck.AtCentroid) {
      for (const std::int32_t k : {0, 2, 4}) {
        const TQvxPointRec c = structure->Nodes().Items(k).Coord();
        middle = {middle.X + c.X / 3, middle.Y + c.Y / 3, middle.Z + c.Z / 3};
      }
    }
    for (const TStructureForces* record : structure->Forces()) {
      const TQvxPointRec x = AModel.Nodes().Get(record->NodeID()).Coord();
      const canonical::TPoint at = ACheck.AtMiddle || ACheck.AtCentroid ? middle : canonical::TPoint{x.X, x.Y, x.Z};
      const double force = SampleStructureForce(at, AModel.StepNr(), ACheck.Component);
      const double expected = ACheck.Magnitude ? std::fabs(force) : force;
      bool failed = false;
      const double actual = ACheck.Contour == ctNone
                                ? record->GetResult(ACheck.Result)
                                : AModel.ResultData()->GetStructureNodeContourTypeScalar(
                                      ACheck.Contour, structure, AModel.Nodes().Get(record->NodeID()), false, &failed);
      EXPECT_FALSE(failed);
      lowest = records == 0 ? actual : std::min(lowest, actual);
      highest = records == 0 ? actual : std::max(highest, actual);
      ++records;
      if (std::fabs(actual - expected) > 1e-9 * std::max(1.0, std::fabs(expected)) && AWrong++ < 5)
        ADD_FAILURE() << "type " << static_cast<int>(ACheck.Type) << " node " << record->NodeID() << " at (" << x.X
                      << ", " << x.Y << ", " << x.Z << ") step " << AModel.StepNr() << ": " << actual << " for "
                      << expected;
    }
  }
  EXPECT_GT(records, 0);
  return {lowest, highest};
}

}  // namespace open_project_test

// The samples written with structures open with them on both routes, on the
// soil's nodes (the mesh keeps its counts), all active, each force record (or,
// for the strip on the database route, the result data's contour) holding the
// writer's force at its node at every step: along the box's wall its normal
// force changes its sign.
TEST(OpenProjectTest, TheSamplesStructuresHoldTheWritersForcesAtEveryStepOnBothRoutes) {
  using namespace open_project_test;
  using enum TStructureType;
  using RT = TStructureForces::TResultType;
  ScopedTempFolder folder;
  TSampleProjectSpec box;
  box.Box = {2, 2, 2};
  box.Structures = true;
  // With a pile in the cell before the embedded beam's: the pile's elements are stored last, the beam's soil
  // element keeps its place among the soil's.
  TSampleProjectSpec boxWithPile = box;
  boxWithPile.Pile = {0, 0, 1};
  TSampleProjectSpec strip;
  strip.Kind = skStrip;
  strip.Triangles = 8;
  strip.Structures = true;
  struct TCase {
    TSampleProjectSpec Spec;
    TProjectRoute Route;
    std::vector<TStructureCheck> Checks;
  };
  const std::vector<TStructureCheck> boxChecks = {
      {fsPlate, 8, RT::rtNxx, 0},      {fsPlate, 8, RT::rtMxx, 5},        {fsGeoGrid, 4, RT::rtNyy, 1, false, true},
      {fsEmbeddedPile, 2, RT::rtN, 0}, {fsEmbeddedPile, 2, RT::rtMzz, 4}, {fsNodeToNodeAnchor, 1, RT::rtN, 0, true}};
  const TCase cases[] = {
      {box, prFiles, boxChecks},
      {box, prDatabase, boxChecks},
      {boxWithPile, prFiles, boxChecks},
      {boxWithPile, prDatabase, boxChecks},
      {strip,
       prFiles,
       {{fsPlate2D, 4, RT::rtNxx, 0},
        {fsPlate2D, 4, RT::rtQxy, 1},
        {fsPlate2D, 4, RT::rtMxx, 2},
        {fsNodeToNodeAnchor, 1, RT::rtN, 0, true}}},
      {strip,
       prDatabase,
       {{fsPlate2D, 4, RT::rtNxx, 0, false, false, ct2DNx},
        {fsPlate2D, 4, RT::rtQxy, 1, false, false, ct2DQ},
        {fsPlate2D, 4, RT::rtMxx, 2, false, false, ct2DM},
        {fsNodeToNodeAnchor, 1, RT::rtN, 0, true, false, ctLinearStructureN, true}}},
  };
  for (const TCase& c : cases) {
    const std::string project = WriteSampleProject(folder.Folder(), c.Spec.Kind == skBox ? "box" : "strip", c.Spec);
    SCOPED_TRACE(project + " on the " + ProjectRouteName(c.Route) + " route");
    ScopedToggles toggles;
    ScopedPrompts prompts;
    THeadlessOpenResult opened = OpenProjectHeadless(project, c.Route);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    TVistarProjectManager& manager = *opened.Manager;
    TDataModel& model = *manager.DataModel();
    const std::uint64_t nodes =
        c.Spec.Kind == skBox ? c.Spec.Box.NodeCount() : canonical::TriangleStrip(c.Spec.Triangles).NodeCount();
    EXPECT_EQ(static_cast<std::uint64_t>(model.Nodes().Count()), nodes);
    for (const std::int32_t step : {0, 3, 5}) {
      ASSERT_EQ(manager.SetStepNr(step), ceNone) << manager.DataLoader()->LoadProblems();
      int wrong = 0;
      for (const TStructureCheck& check : c.Checks) {
        const auto [lowest, highest] = ExpectStructureForces(model, check, wrong);
        if (check.Type == fsPlate && check.Component == 0) {
          EXPECT_LT(lowest, 0.0) << "the wall's normal force, compression at its foot";
          EXPECT_GT(highest, 0.0) << "and tension at its head";
        }
      }
      EXPECT_EQ(wrong, 0) << "step " << step;
      if (c.Spec.Kind == skBox) {
        TStructureList& fixed = model.GetStructureTypeList(fsPointSupport);
        ASSERT_EQ(fixed.Count(), 1);
        const TQvxPointRec x = fixed.Items(0)->Nodes().Items(0).Coord();
        EXPECT_DOUBLE_EQ(fixed.Items(0)->PSForce(), SampleStructureForce({x.X, x.Y, x.Z}, step, 0));
        EXPECT_DOUBLE_EQ(fixed.Items(0)->AnchorLength(), 3.0);
      }
    }
  }
}

namespace open_project_test {

// The samples with structures on their soil, written once: their last step's files hold a block or a result of
// every kind the samples write (displacements, stresses and pore pressures of the soil, the structures' forces,
// the step's multipliers and calculation information).
struct TStructureSamples {
  ScopedTempFolder Folder;
  std::string Box = Write(skBox);
  std::string Strip = Write(skStrip);
  const std::string& Of(TSampleKind AKind) const { return AKind == skBox ? Box : Strip; }

private:
  std::string Write(TSampleKind AKind) const {
    TSampleProjectSpec spec = SpecOf(AKind);
    spec.Structures = true;
    return WriteSampleProject(Folder.Path(AKind == skBox ? "box" : "strip"), AKind == skBox ? "box" : "strip", spec);
  }
};
const TStructureSamples& StructureSamples() {
  static const TStructureSamples samples;
  return samples;
}

// A copy of the project AProject (its file and data folder) in AFolder; its project file.
std::string CopyOfProject(const std::filesystem::path& AProject, const ScopedTempFolder& AFolder) {
  const std::string data = AProject.stem().string() + (AProject.extension() == ".q3d" ? ".q3dat" : ".q2dxdat");
  std::filesystem::copy(AProject, AFolder.Path(AProject.filename().string()));
  std::filesystem::copy(AProject.parent_path() / data, AFolder.Path(data), std::filesystem::copy_options::recursive);
  return AFolder.Path(AProject.filename().string());
}

// A copy of a sample with structures in AFolder; its project file.
std::string CopyOfStructureSample(TSampleKind AKind, const ScopedTempFolder& AFolder) {
  return CopyOfProject(StructureSamples().Of(AKind), AFolder);
}

// The blocks of a block file's top level (uncompressed, as the samples write them): the block's name with its type
// letter, where its values begin and how wide and how many they are; AFloats: its float blocks alone.
struct TBlockSpan {
  std::string Label;
  std::size_t Offset = 0;
  std::size_t Width = 0;
  std::size_t Count = 0;
};
std::vector<TBlockSpan> BlockSpansOf(const std::string& ABytes, bool AFloats) {
  std::vector<TBlockSpan> spans;
  for (std::size_t at = 80; at + 16 <= ABytes.size();) {
    EXPECT_EQ(ABytes.substr(at, 2), "$$");
    const std::string name = ABytes.substr(at + 2, 7);
    const char type = ABytes[at + 9];
    std::int32_t size = 0;
    std::memcpy(&size, ABytes.data() + at + 12, 4);
    if (name == "ENDOFFI") break;
    const std::size_t width = type == 'R' ? 8 : type == 'S' || type == 'I' ? 4 : 1;
    if ((!AFloats || type == 'S' || type == 'R') && size > 0)
      spans.push_back({name + type, at + 16, width, static_cast<std::size_t>(size) / width});
    at += 16 + static_cast<std::size_t>(size);
  }
  return spans;
}

// The values no calculation writes that the tests put in a result, one at a time: the bits of each, as wide as a
// float or a double, and what the message says of it after "value N".
struct TDamagedValue {
  const char* Name;
  std::uint32_t Single;
  std::uint64_t Double;
  const char* SingleSaid;
  const char* DoubleSaid;
  std::string Bytes(std::size_t AWidth) const {
    return AWidth == 4 ? std::string(reinterpret_cast<const char*>(&Single), 4)
                       : std::string(reinterpret_cast<const char*>(&Double), 8);
  }
  const char* Said(std::size_t AWidth) const { return AWidth == 4 ? SingleSaid : DoubleSaid; }
};
// A stress the issue saw shown from random bytes (3.04547E38), and the double nearest to it.
const TDamagedValue DamagedValues[] = {
    {"an infinity", 0x7F800000u, 0x7FF0000000000000ull, "is neither a finite number", "is neither a finite number"},
    {"a NaN with a payload", 0x7FC00005u, 0xFFF8000000000123ull, "is neither a finite number",
     "is neither a finite number"},
    {"a number beyond 1e35", std::bit_cast<std::uint32_t>(3.04547e38f), std::bit_cast<std::uint64_t>(-3.04547e38),
     "is 3.045E38, beyond the 1E35 that no calculation exceeds",
     "is -3.045E38, beyond the 1E35 that no calculation exceeds"},
};

// A sector of a failing disk: 4,096 bytes of the generator seeded with ASeed, taken as they come.
std::string RandomSector(std::uint32_t ASeed) {
  std::mt19937 random(ASeed);
  std::string sector(4096, '\0');
  for (char& byte : sector) byte = static_cast<char>(random() & 0xFF);
  return sector;
}

// The first value of ABytes, read as floats (AWidth 4) or doubles (8), that no calculation writes: one that is not a
// number of at most 1e35 in magnitude nor the quiet NaN without payload of a value that is absent; none when all are.
std::optional<std::size_t> FirstValueNoCalculationWrites(const std::string& ABytes, std::size_t AWidth) {
  for (std::size_t v = 0; v < ABytes.size() / AWidth; ++v) {
    double value = 0;
    std::uint64_t magnitude = 0;
    if (AWidth == 4) {
      float single = 0;
      std::memcpy(&single, ABytes.data() + v * 4, 4);
      value = single;
      magnitude = std::bit_cast<std::uint32_t>(single) & 0x7FFFFFFFu;
      if (std::isnan(single) && magnitude == 0x7FC00000u) continue;
      if (std::isfinite(single) && std::fabs(single) <= static_cast<float>(1e35)) continue;
    } else {
      std::memcpy(&value, ABytes.data() + v * 8, 8);
      magnitude = std::bit_cast<std::uint64_t>(value) & 0x7FFFFFFFFFFFFFFFull;
      if (std::isnan(value) && magnitude == 0x7FF8000000000000ull) continue;
      if (std::isfinite(value) && std::fabs(value) <= 1e35) continue;
    }
    return v;
  }
  return std::nullopt;
}

void Overwrite(const std::string& APath, std::size_t AOffset, const std::string& ABytes) {
  std::fstream file(APath, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(AOffset));
  file.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
}

// What the open said: its problems and the boxes shown.
std::string SaidOf(const THeadlessOpenResult& AOpened, const ScopedPrompts& APrompts) {
  std::string said = AOpened.Problems + "\n" + AOpened.DamagedStepProblems;
  for (const TPromptRequest& request : APrompts.Service().Requests()) said += "\n" + request.Text;
  return said;
}

// A last step refused: the project is shown at step 4, holding step 4's field, says once that step 5 could not be
// read, with AExpected among its words, and keeps the step as unreadable (choosing it again loads nothing of it).
void ExpectShownAtTheStepBefore(THeadlessOpenResult& AOpened, const ScopedPrompts& APrompts,
                                const TSampleProjectSpec& ASpec, bool AResultsFromFiles,
                                const std::vector<std::string>& AExpected) {
  ASSERT_TRUE(AOpened.Loaded) << AOpened.Problems;
  TVistarProjectManager& manager = *AOpened.Manager;
  EXPECT_EQ(manager.DataModel()->StepNr(), 4);
  EXPECT_EQ(AOpened.DamagedStep, 5);
  const std::string said = SaidOf(AOpened, APrompts);
  for (const std::string& expected : AExpected) EXPECT_NE(said.find(expected), std::string::npos) << expected << said;
  std::size_t told = 0;
  for (const TPromptRequest& request : APrompts.Service().Requests())
    told += request.Text == "Step 5 could not be read; the project is shown at step 4.";
  EXPECT_EQ(told, 1u) << said;
  for (const std::string& expected : AExpected)
    EXPECT_NE(manager.StepProblem(5).find(expected), std::string::npos) << manager.StepProblem(5);
  // Neither the pictures nor the tables of the step shown hold a value of the damaged step.
  if (AResultsFromFiles) ExpectAnalyticField(manager, ASpec);
  else ExpectAnalyticFieldThroughQueries(manager, ASpec);
  if (ASpec.Kind == skBox) {
    const auto [largest, at] = LargestSampleDisplacement(ASpec.Box, 4);
    const std::string description = DescribeOpenedProject(AOpened);
    EXPECT_NE(description.find(Format("|u| max: %.6g m at node %d", {largest, at})), std::string::npos) << description;
    EXPECT_NE(description.find("  step 5 could not be read\n"), std::string::npos) << description;
  }
}

// Beside the step files the database route takes the soil's displacements and stresses from the database, whose
// values the views show: the step file's blocks of them are read by nothing that opens or describes the step.
bool HoldsTheDatabasesResults(const std::string& ABlockLabel) {
  return ABlockLabel.starts_with("UTOT___") || ABlockLabel.starts_with("SIG_");
}

// The description of the project as a run that ends after it gives it, without the project's file (a copy's is
// another) and the time its open took.
std::string DescriptionOf(THeadlessOpenResult& AOpened) {
  std::string description = DescribeOpenedProject(AOpened, TDescriptionStresses::dsReadOnly);
  description.erase(description.find("  opened in "));
  return description.substr(description.find('\n') + 1);
}

// A damaged block the route does not read: the last step is shown whole, nothing is said, its field is what the
// views read, and the description is the intact project's (AIntact).
void ExpectShownWithTheDatabasesValues(THeadlessOpenResult& AOpened, const ScopedPrompts& APrompts,
                                       const TSampleProjectSpec& ASpec, const std::string& AIntact) {
  ASSERT_TRUE(AOpened.Loaded) << AOpened.Problems;
  TVistarProjectManager& manager = *AOpened.Manager;
  EXPECT_EQ(manager.DataModel()->StepNr(), 5);
  EXPECT_EQ(AOpened.DamagedStep, -1) << AOpened.DamagedStepProblems;
  EXPECT_TRUE(APrompts.Service().Requests().empty()) << SaidOf(AOpened, APrompts);
  ExpectAnalyticFieldThroughQueries(manager, ASpec);
  EXPECT_EQ(DescriptionOf(AOpened), AIntact);
  EXPECT_TRUE(APrompts.Service().Requests().empty()) << SaidOf(AOpened, APrompts);
}

// The description of the intact project on the database route.
std::string IntactDescriptionOnTheDatabaseRoute(const std::string& AProject) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  THeadlessOpenResult opened = OpenProjectHeadless(AProject, prDatabase);
  EXPECT_TRUE(opened.Loaded) << opened.Problems;
  return opened.Loaded ? DescriptionOf(opened) : std::string();
}

}  // namespace open_project_test

// One value no calculation writes (an infinity, a NaN with a payload, a number beyond 1e35) in any float block of the
// last step file: the step is refused naming the file and the block, and the project opens at the step before, on
// the route of the files and on the database route beside them wherever that reads the block; the database route
// reads the soil's displacements and stresses from the database, and shows the last step with its values.
TEST(OpenProjectTest, AValueNoCalculationWritesInAnyBlockOfTheLastStepFileRefusesTheStepNamingTheBlock) {
  using namespace open_project_test;
  for (const TSampleKind kind : {skBox, skStrip}) {
    const std::string sample = DataFileOf(StructureSamples().Of(kind), ".005");
    const std::vector<TBlockSpan> spans = BlockSpansOf(ScopedTempFolder::ReadPath(sample), true);
    ASSERT_GE(spans.size(), kind == skBox ? 12u : 7u);
    const std::string intact =
        kind == skBox ? IntactDescriptionOnTheDatabaseRoute(StructureSamples().Of(kind)) : std::string();
    for (const TBlockSpan& span : spans)
      for (const TDamagedValue& damage : DamagedValues)
        for (const TProjectRoute route : {prFiles, prDatabase}) {
          SCOPED_TRACE(testing::Message() << Samples().Of(kind) << ", " << damage.Name << " in " << span.Label
                                          << " on the " << ProjectRouteName(route) << " route");
          // The strip's step results are read through the database on its route: its step file is not read there.
          if (kind == skStrip && route == prDatabase) continue;
          ScopedToggles toggles;
          ScopedPrompts prompts;
          ScopedTempFolder folder;
          const std::string project = CopyOfStructureSample(kind, folder);
          const std::string last = DataFileOf(project, ".005");
          const std::size_t value = span.Count / 2;
          Overwrite(last, span.Offset + value * span.Width, damage.Bytes(span.Width));
          THeadlessOpenResult opened = OpenProjectHeadless(project, route);
          if (route == prDatabase && HoldsTheDatabasesResults(span.Label)) {
            ExpectShownWithTheDatabasesValues(opened, prompts, SpecOf(kind), intact);
            continue;
          }
          ExpectShownAtTheStepBefore(
              opened, prompts, SpecOf(kind), true,
              {last, Format("Block \"%s\": value %d of %d %s",
                            {span.Label, static_cast<std::int64_t>(value + 1), static_cast<std::int64_t>(span.Count),
                             std::string(damage.Said(span.Width))})});
        }
  }
}

namespace open_project_test {

// The rows of the database's results of a step that hold values: table, row id, width of a value, value count.
struct TResultRow {
  std::string Table;
  long long Id = 0;
  std::size_t Width = 0;
  std::size_t Count = 0;
};
std::vector<TResultRow> ResultRowsOfStep(const std::string& ADatabase, std::int32_t AStepNumber) {
  std::vector<TResultRow> rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(ADatabase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  for (const char* table : {"result", "global_result"}) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT r.id, r.data_interpretation, length(r.data) FROM ") + table +
                            " r JOIN step s ON s.id = r.step_id WHERE s.number = ? AND length(r.data) > 0";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_bind_int(statement, 1, AStepNumber);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      // Interpretation 1: floats, 2: doubles.
      const std::size_t width = sqlite3_column_int(statement, 1) == 1 ? 4 : 8;
      rows.push_back({table, sqlite3_column_int64(statement, 0), width,
                      static_cast<std::size_t>(sqlite3_column_int64(statement, 2)) / width});
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return rows;
}

// ABytes written over the row's BLOB from byte AOffset on, as a failing disk changes the bytes of a page.
void OverwriteBlob(const std::string& ADatabase, const TResultRow& ARow, std::size_t AOffset,
                   const std::string& ABytes) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(ADatabase.c_str(), &db), SQLITE_OK);
  sqlite3_blob* blob = nullptr;
  ASSERT_EQ(sqlite3_blob_open(db, "main", ARow.Table.c_str(), "data", ARow.Id, 1, &blob), SQLITE_OK)
      << sqlite3_errmsg(db);
  EXPECT_EQ(sqlite3_blob_write(blob, ABytes.data(), static_cast<int>(ABytes.size()), static_cast<int>(AOffset)),
            SQLITE_OK);
  sqlite3_blob_close(blob);
  sqlite3_close(db);
}

// A copy of AProject in AFolder, without its step files when its results are to come from its database alone.
std::string CopyForRoute(const std::string& AProject, const ScopedTempFolder& AFolder, bool AWithFiles) {
  const std::string project = CopyOfProject(AProject, AFolder);
  if (!AWithFiles)
    for (const char* step : {".000", ".001", ".002", ".003", ".004", ".005"})
      std::filesystem::remove(DataFileOf(project, step));
  return project;
}

// Whether the open of the step reads the row: the soil's displacements, which every picture of the step draws, and
// the step's own values (its multipliers, in global_result). Any other result is read where a view first asks for it.
bool ReadByTheOpen(const std::string& ADatabase, const TResultRow& ARow) {
  if (ARow.Table != "result") return true;
  return QueryRawInteger(ADatabase,
                         "SELECT count(*) FROM result r JOIN variable v ON v.id = r.variable_id JOIN mesh_entity m ON "
                         "m.id = r.mesh_entity_id WHERE r.id = " +
                             std::to_string(ARow.Id) +
                             " AND v.name = 'Displacement' AND m.name LIKE 'Soil\\_%' ESCAPE '\\'") == 1;
}

// Every result the step shown stores, asked of the result-value supplier as a view asks it (its first value): no
// answer holds a value no calculation writes.
void ReadEveryResultOfTheStepAsAViewDoes() {
  TProjectDBFacade_Abstract* facade = TFacadeResultValuesSupplier::CurrentDBFacade();
  TFMOStep* step = TFacadeResultValuesSupplier::CurrentStep();
  ASSERT_NE(facade, nullptr);
  ASSERT_NE(step, nullptr);
  std::size_t asked = 0;
  for (TFMOMesh* mesh : facade->EnumerateMeshesOfProject(facade->GetProject()))
    for (TFMOMeshEntity* entity : facade->EnumerateMeshEntitiesOfMesh(mesh))
      for (TFMOMeshEntityResult* result : facade->EnumerateMeshEntityResultsOfMeshEntityInStep(step, entity)) {
        const auto components = static_cast<std::int32_t>(result->ComponentSize());
        if (components == 0) continue;
        TMappedVariableQuery query;
        query.MappedVariable = TMappedVariable(result->ResultVariable(), result->ComponentSize(), 0,
                                               TMappedVariableOperation::mvoSimpleCopy);
        query.MeshEntity = entity;
        query.DataLayout = result->IsStoredPerUniqueNode() ? TProjectDB::dlNodal : result->DataLayout();
        query.RequestedSize = components;
        query.GlobalResultIndex = 0;
        query.LocalResultIndex = 0;
        std::int32_t actual = 0;
        const TOptional<std::vector<double>> values = TFacadeResultValuesSupplier::GetResultDataFor(query, actual);
        ++asked;
        if (!values.HasValue()) continue;
        for (const double value : values.GetValue())
          EXPECT_TRUE(std::isfinite(value) && std::fabs(value) < 1e35)
              << value << " of " << EnumName(result->ResultVariable());
      }
  EXPECT_GT(asked, 0u);
}

// A damaged result the open does not read: the last step is shown, nothing is said at the open, and the damage is
// said once, with AExpected among its words, where a view first reads the result; the step is kept as unreadable.
void ExpectShownAndRefusedWhereRead(THeadlessOpenResult& AOpened, ScopedPrompts& APrompts,
                                    const std::vector<std::string>& AExpected) {
  ASSERT_TRUE(AOpened.Loaded) << AOpened.Problems;
  TVistarProjectManager& manager = *AOpened.Manager;
  EXPECT_EQ(manager.DataModel()->StepNr(), 5);
  EXPECT_EQ(AOpened.DamagedStep, -1) << AOpened.DamagedStepProblems;
  EXPECT_TRUE(APrompts.Service().Requests().empty()) << SaidOf(AOpened, APrompts);
  ReadEveryResultOfTheStepAsAViewDoes();
  std::size_t told = 0;
  for (const TPromptRequest& request : APrompts.Service().Requests())
    told += request.Text.rfind("Could not read step 5 of the project database", 0) == 0;
  EXPECT_EQ(told, 1u) << SaidOf(AOpened, APrompts);
  const std::string said = SaidOf(AOpened, APrompts);
  for (const std::string& expected : AExpected) {
    EXPECT_NE(said.find(expected), std::string::npos) << expected << said;
    EXPECT_NE(manager.UnreadableStepProblem(5).find(expected), std::string::npos) << manager.UnreadableStepProblem(5);
  }
}

}  // namespace open_project_test

// One value no calculation writes (an infinity, a NaN with a payload, a number beyond 1e35) in a result of any kind
// the last step stores in the database (the soil's displacements and stresses, the structures' forces and
// displacements, the step's multipliers): on the database alone and beside the step files alike the step is refused
// naming the database, the table and the row. A result the open reads (the soil's displacements, the multipliers)
// refuses it at the open, which shows the step before; any other where a view first reads it (the open reads no
// result it does not show).
TEST(OpenProjectTest, AValueNoCalculationWritesInAnyResultOfTheLastStepInTheDatabaseRefusesTheStepNamingTheRow) {
  using namespace open_project_test;
  for (const TSampleKind kind : {skBox, skStrip}) {
    const std::vector<TResultRow> rows = ResultRowsOfStep(DataFileOf(StructureSamples().Of(kind), ".db"), 5);
    ASSERT_GE(rows.size(), kind == skBox ? 5u : 14u);
    for (const TResultRow& row : rows)
      for (const TDamagedValue& damage : DamagedValues)
        for (const bool withFiles : {false, true}) {
          SCOPED_TRACE(testing::Message() << Samples().Of(kind) << ", " << damage.Name << " in " << row.Table << " row "
                                          << row.Id << (withFiles ? " beside the step files" : ""));
          ScopedToggles toggles;
          ScopedPrompts prompts;
          ScopedTempFolder folder;
          const std::string project = CopyForRoute(StructureSamples().Of(kind), folder, withFiles);
          const std::size_t value = row.Count / 2;
          const std::string database = DataFileOf(project, ".db");
          OverwriteBlob(database, row, value * row.Width, damage.Bytes(row.Width));
          THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
          const std::vector<std::string> expected{
              database, "table " + row.Table,
              Format("row %d: value %d %s", {static_cast<std::int64_t>(row.Id), static_cast<std::int64_t>(value + 1),
                                             std::string(damage.Said(row.Width))})};
          if (ReadByTheOpen(database, row))
            ExpectShownAtTheStepBefore(opened, prompts, SpecOf(kind), withFiles && kind == skBox, expected);
          else ExpectShownAndRefusedWhereRead(opened, prompts, expected);
        }
  }
}

// The first picture on the database route reads no result it does not draw: with every result of the last step but
// the soil's displacements damaged (an infinity amid its values), on the database alone and beside the step files,
// the step opens and its picture is drawn with nothing said, so that none of the damaged results was read; asked of
// as a view asks, the damage is then said.
TEST(OpenProjectTest, TheFirstPictureOnTheDatabaseRouteReadsNoResultItDoesNotDraw) {
  using namespace open_project_test;
  for (const TSampleKind kind : {skBox, skStrip})
    for (const bool withFiles : {false, true}) {
      SCOPED_TRACE(testing::Message() << Samples().Of(kind) << (withFiles ? " beside the step files" : ""));
      ScopedToggles toggles;
      ScopedPrompts prompts;
      ScopedReportCatalogue catalogue;
      ScopedTempFolder folder;
      const std::string project = CopyForRoute(StructureSamples().Of(kind), folder, withFiles);
      const std::string database = DataFileOf(project, ".db");
      std::size_t damaged = 0;
      for (const TResultRow& row : ResultRowsOfStep(database, 5)) {
        if (ReadByTheOpen(database, row)) continue;
        OverwriteBlob(database, row, row.Count / 2 * row.Width, DamagedValues[0].Bytes(row.Width));
        ++damaged;
      }
      ASSERT_GE(damaged, kind == skBox ? 1u : 9u);
      THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
      ASSERT_TRUE(opened.Loaded) << opened.Problems;
      TVistarProjectManager& manager = *opened.Manager;
      EXPECT_EQ(manager.DataModel()->StepNr(), 5);
      THeadlessPicture picture(manager);
      const std::string file = folder.Path("picture.png");
      picture.WriteToFile(file);
      EXPECT_TRUE(std::filesystem::exists(file));
      EXPECT_EQ(opened.DamagedStep, -1) << opened.DamagedStepProblems;
      EXPECT_TRUE(prompts.Service().Requests().empty()) << SaidOf(opened, prompts);
      EXPECT_EQ(manager.UnreadableStepProblem(5), "");
      ExpectShownAndRefusedWhereRead(opened, prompts, {database, "is neither a finite number"});
    }
}

namespace open_project_test {

// The first row of the soil's stresses at the stress points of the last step in ADatabase.
TResultRow FirstStressRowOfTheLastStep(const std::string& ADatabase) {
  const std::string stressPoints = std::to_string(TProjectDB::ToDatabaseId(TProjectDB::dlStressPoint));
  TResultRow row;
  row.Table = "result";
  row.Id = QueryRawInteger(ADatabase,
                           "SELECT r.id FROM result r JOIN step s ON s.id = r.step_id WHERE s.number = 5 AND "
                           "r.data_layout = " +
                               stressPoints + " ORDER BY r.id LIMIT 1");
  return row;
}

}  // namespace open_project_test

// The description of the step on the database alone is what first reads its stresses: a damaged row of them is said
// there, once, naming the file, the table and the row, and the description says the step could not be read and
// gives no stress of it (not "no values", which a step that stores none says).
TEST(OpenProjectTest, DamagedStressesTheDescriptionFirstReadsAreSaidAsTheStepsDamage) {
  using namespace open_project_test;
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedTempFolder folder;
  const std::string project = CopyForRoute(StructureSamples().Of(skBox), folder, false);
  const std::string database = DataFileOf(project, ".db");
  const TResultRow row = open_project_test::FirstStressRowOfTheLastStep(database);
  ASSERT_NE(row.Id, 0);
  OverwriteBlob(database, row, 36 * 4, DamagedValues[0].Bytes(4));
  THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  EXPECT_TRUE(prompts.Service().Requests().empty()) << SaidOf(opened, prompts);
  const std::string text = DescribeOpenedProject(opened);
  EXPECT_NE(text.find("  step 5 could not be read\n"), std::string::npos) << text;
  for (const char* stress : {"\u03c3'xx", "\u03c3'yy", "\u03c3'zz"})
    EXPECT_NE(text.find(std::string("  ") + stress + ": cannot be read\n"), std::string::npos) << stress << "\n"
                                                                                               << text;
  const std::string expected = database + ", table result: row " + std::to_string(row.Id) + ": value 37 is neither";
  std::size_t told = 0;
  for (const TPromptRequest& request : prompts.Service().Requests())
    told += request.Text.rfind("Could not read step 5 of the project database", 0) == 0 &&
            request.Text.find(expected) != std::string::npos;
  EXPECT_EQ(told, 1u) << SaidOf(opened, prompts);
  EXPECT_NE(opened.Manager->UnreadableStepProblem(5).find(expected), std::string::npos);
}

namespace open_project_test {

// The places of the soil where AType is shown that give a value (at the stress points, and at the nodes smoothed
// and not), and those of them that give 0.
struct TShownPlaces {
  std::size_t Valued = 0;
  std::size_t Zero = 0;
};
TShownPlaces ShownPlacesOf(TDataModel& AModel, TContourType AType) {
  TShownPlaces shown;
  const auto take = [&](bool AHidden, double AValue) {
    if (AHidden || !std::isfinite(AValue)) return;
    ++shown.Valued;
    shown.Zero += AValue == 0.0;
  };
  for (std::int32_t i = 0; i < AModel.SoilElementList().Count(); ++i) {
    TSoilElem* element = AModel.SoilElementList().ItemAt(i);
    if (!element) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      bool hidden = false;
      const double value =
          AModel.GetSoilStressPointContourTypeData(AType, element, element->GetStressPoint(k), 0, 0, &hidden);
      take(hidden, value);
    }
    for (std::int32_t k = 0; k < element->NodeCount(); ++k)
      for (const bool smoothed : {true, false}) {
        bool hidden = false;
        const double value =
            AModel.GetSoilNodeContourTypeData(AType, element, element->Node(k), nullptr, 0, 0, smoothed, &hidden);
        take(hidden, value);
      }
  }
  return shown;
}

}  // namespace open_project_test

// The soil's stresses of the last step refused by the database (an infinity in their row), on the database alone
// and beside the step files, damaged before the open and after it: every picture of them the view draws (shadings,
// contour lines, principal directions) says "No results" and gives no colour, and no place a table or a pick reads
// has a value; none shows 0 (they were drawn as a uniform 0 from the model's stores, which do not hold the
// database's values, or as the step file's values beside it).
TEST(OpenProjectTest, StressesTheDatabaseRefusesAreDrawnAsNoResultsOnEveryRouteNeverAsZero) {
  using namespace open_project_test;
  struct TPictureKind {
    const char* Name;
    TContourType Type;
    TPlotType Plot;
  };
  const TPictureKind kinds[] = {
      {"shadings of σ'xx", TContourType::ctSigxxE, TPlotType::ptShadings},
      {"contour lines of σ'xx", TContourType::ctSigxxE, TPlotType::ptContourLines},
      {"principal directions of σ'1", TContourType::ctSigmaEffective1, TPlotType::ptPrincipalDirectionsNoColour},
  };
  for (const bool withFiles : {false, true})
    for (const bool afterTheOpen : {false, true}) {
      SCOPED_TRACE(testing::Message() << (withFiles ? "beside the step files" : "on the database alone")
                                      << (afterTheOpen ? ", damaged after the open" : ", damaged before the open"));
      ScopedToggles toggles;
      ScopedPrompts prompts;
      ScopedReportCatalogue catalogue;
      ScopedTempFolder folder;
      const std::string project = CopyForRoute(StructureSamples().Of(skBox), folder, withFiles);
      const std::string database = DataFileOf(project, ".db");
      const TResultRow row = FirstStressRowOfTheLastStep(database);
      ASSERT_NE(row.Id, 0);
      if (!afterTheOpen) OverwriteBlob(database, row, 36 * 4, DamagedValues[0].Bytes(4));
      THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
      ASSERT_TRUE(opened.Loaded) << opened.Problems;
      if (afterTheOpen) OverwriteBlob(database, row, 36 * 4, DamagedValues[0].Bytes(4));
      TVistarProjectManager& manager = *opened.Manager;
      ASSERT_EQ(manager.DataModel()->StepNr(), 5);
      THeadlessPicture picture(manager);
      TDisplayManager& display = *picture.View().DisplayManager();
      for (const TPictureKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const std::unique_ptr<TReportInformation> item = MakeImageItem(
            9400 + static_cast<std::int32_t>(kind.Type), kind.Name, {kind.Type}, false, TScaleGroup::sgStress);
        display.SetDisplayType(item.get());
        display.SetPlotTypes();
        ASSERT_TRUE(display.PlotTypeSet().Contains(kind.Plot));
        display.SetPlotType(kind.Plot);
        picture.View().Initialize();
        picture.WriteToFile(folder.Path("picture.png"));
        const TTitleLines title = picture.View().DetermineTitleText();
        EXPECT_EQ(title[1], "No results") << title[0];
        EXPECT_GT(display.MinDisplayedValue(), display.MaxDisplayedValue());
        const TShownPlaces shown = ShownPlacesOf(*manager.DataModel(), kind.Type);
        EXPECT_EQ(shown.Valued, 0u) << shown.Zero << " of them 0";
      }
      // The damage is said once, naming the row, and the step is kept as unreadable.
      const std::string expected = database + ", table result: row " + std::to_string(row.Id) + ": value 37";
      std::size_t told = 0;
      for (const TPromptRequest& request : prompts.Service().Requests())
        told += request.Text.find(expected) != std::string::npos;
      EXPECT_EQ(told, 1u) << SaidOf(opened, prompts);
      EXPECT_NE(manager.UnreadableStepProblem(5).find(expected), std::string::npos);
    }
}

namespace open_project_test {

// Every value of every contour type the model gives at every place of the soil and the structures (the elements,
// the nodes smoothed and not, the stress points), NaN where it gives none: what the views, tables, picks, cuts and
// curves read.
std::vector<double> EveryValueOfTheModel(TDataModel& AModel) {
  std::vector<double> values;
  const auto take = [&](auto AAsk) {
    bool hidden = false;
    double value = NAN;
    try {
      value = AAsk(&hidden);
    } catch (const std::exception&) {
      hidden = true;
    }
    values.push_back(hidden || !std::isfinite(value) ? NAN : value);
  };
  for (std::size_t t = 0; t < ContourTypeCount; ++t) {
    const auto type = static_cast<TContourType>(t);
    if (type == TContourType::ctCalcParameter) continue;
    for (std::int32_t i = 0; i < AModel.SoilElementList().Count(); ++i) {
      TSoilElem* element = AModel.SoilElementList().ItemAt(i);
      if (!element) continue;
      take([&](bool* AHidden) { return AModel.GetSoilContourTypeData(type, element, AHidden); });
      for (std::int32_t k = 0; k < element->NrStressPoints(); ++k)
        take([&](bool* AHidden) {
          return AModel.GetSoilStressPointContourTypeData(type, element, element->GetStressPoint(k), 0, 0, AHidden);
        });
      for (std::int32_t k = 0; k < element->NodeCount(); ++k)
        for (const bool smoothed : {true, false})
          take([&](bool* AHidden) {
            return AModel.GetSoilNodeContourTypeData(type, element, element->Node(k), nullptr, 0, 0, smoothed, AHidden);
          });
    }
    for (TStructure* structure : AModel.StructureList()) {
      if (!structure) continue;
      take([&](bool* AHidden) { return AModel.GetStructureContourTypeData(type, structure, AHidden); });
      for (const TNode node : structure->Nodes())
        for (const bool smoothed : {true, false})
          take([&](bool* AHidden) {
            return AModel.GetStructureNodeContourTypeData(type, structure, node, smoothed, AHidden);
          });
      for (std::int32_t k = 0; k < structure->NrStressPoints(); ++k)
        take([&](bool* AHidden) {
          return AModel.GetStructureStressPointContourTypeData(type, structure, structure->GetStressPoints(k), AHidden);
        });
    }
  }
  return values;
}

}  // namespace open_project_test

// Every result of the last step the open does not read refused by the database (an infinity amid its values), on
// the database alone and beside the step files: no place of the soil or the structures gives a value of any
// contour type that the intact project does not give there (none stands in for a refused one, 0 or the step file's).
TEST(OpenProjectTest, NoPlaceGivesAValueForResultsTheDatabaseRefusesOnEitherRoute) {
  using namespace open_project_test;
  for (const TSampleKind kind : {skBox, skStrip})
    for (const bool withFiles : {false, true}) {
      SCOPED_TRACE(testing::Message() << Samples().Of(kind) << (withFiles ? " beside the step files" : " alone"));
      std::vector<double> intact, damaged;
      for (const bool damage : {false, true}) {
        ScopedToggles toggles;
        ScopedPrompts prompts;
        ScopedTempFolder folder;
        const std::string project = CopyForRoute(StructureSamples().Of(kind), folder, withFiles);
        const std::string database = DataFileOf(project, ".db");
        if (damage) {
          for (const TResultRow& row : ResultRowsOfStep(database, 5))
            if (!ReadByTheOpen(database, row))
              OverwriteBlob(database, row, row.Count / 2 * row.Width, DamagedValues[0].Bytes(row.Width));
        }
        THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
        ASSERT_TRUE(opened.Loaded) << opened.Problems;
        ASSERT_EQ(opened.Manager->DataModel()->StepNr(), 5);
        (damage ? damaged : intact) = EveryValueOfTheModel(*opened.Manager->DataModel());
        if (damage) {
          EXPECT_NE(opened.Manager->UnreadableStepProblem(5), "");
        }
      }
      ASSERT_EQ(intact.size(), damaged.size());
      std::size_t standIns = 0, zeros = 0, held = 0;
      for (std::size_t i = 0; i < intact.size(); ++i) {
        held += !std::isnan(damaged[i]);
        if (std::isnan(damaged[i]) || damaged[i] == intact[i]) continue;
        ++standIns;
        zeros += damaged[i] == 0.0;
      }
      EXPECT_EQ(standIns, 0u) << zeros << " of them 0, of " << intact.size() << " places";
      EXPECT_GT(held, 0u) << "the soil's displacements are intact";
    }
}

// A result the step's load read whole and that is damaged afterwards (another program's write, a failing disk), read
// again where a view asks for values the database makes of it (the stresses smoothed at the nodes), and the
// connectivity of a soil entity damaged so, which the places of its nodes' values are read by: the database refuses
// them, and that is said as the damage of the step, once, naming the file, the table and the row (it was a note for
// the debugging log alone, the values absent without a word), and the step is kept as unreadable. No value shown is
// a damaged one.
TEST(OpenProjectTest, AReadTheDatabaseRefusesAfterTheStepHasLoadedIsSaidOnceAsTheStepsDamageNamingTheRow) {
  using namespace open_project_test;
  const std::string stressPoints = std::to_string(TProjectDB::ToDatabaseId(TProjectDB::dlStressPoint));
  struct TCase {
    const char* Name;
    std::string Table;
    std::string Row;     // the query of its id
    std::size_t Width;   // of a value
    std::size_t Offset;  // of the bytes damaged
    std::string Bytes;
    std::string Said;  // after "row N: "
  };
  const TCase cases[] = {
      {"an infinity among the stresses", "result",
       "SELECT r.id FROM result r JOIN step s ON s.id = r.step_id WHERE s.number = 5 AND r.data_layout = " +
           stressPoints + " ORDER BY r.id LIMIT 1",
       4, 36 * 4, DamagedValues[0].Bytes(4), "value 37 is neither a finite number"},
      {"a node number 0 in the connectivity", "mesh_entity", "SELECT min(id) FROM mesh_entity WHERE name = 'Soil_1'", 8,
       8, std::string(8, '\0'), "node number 0 outside 1 to "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedToggles toggles;
    ScopedPrompts prompts;
    ScopedTempFolder folder;
    const std::string project = CopyForRoute(Samples().Strip, folder, false);
    const std::string database = DataFileOf(project, ".db");
    THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    TVistarProjectManager& manager = *opened.Manager;
    ASSERT_EQ(manager.DataModel()->StepNr(), 5);
    TResultRow row;
    row.Table = c.Table;
    row.Width = c.Width;
    row.Id = QueryRawInteger(database, c.Row);
    ASSERT_NE(row.Id, 0);
    OverwriteBlob(database, row, c.Offset, c.Bytes);
    prompts.Service().ClearRequests();
    TDataModel& model = *manager.DataModel();
    TResultData& data = *model.ResultData();
    // A value absent because the database refused it is a failure the caller's status says: a NaN said as a value
    // (the status unset) would read as "no value here" of a step that holds one.
    int unflagged = 0;
    const auto said = [&](const char* AWhat, bool AAbsent, bool AFailed, std::int32_t APlace) {
      if (AAbsent && !AFailed && unflagged++ < 5)
        ADD_FAILURE() << AWhat << " at " << APlace << " is absent, yet its failure is not said";
    };
    const auto nan = [](std::initializer_list<double> AValues) {
      return std::any_of(AValues.begin(), AValues.end(), [](double AValue) { return std::isnan(AValue); });
    };
    const auto askAtTheNodes = [&] {
      for (TSoilElem* element : model.SoilElementList()) {
        for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
          const TNode node = element->Node(k);
          for (const bool smoothed : {true, false}) {
            for (const TContourType type : {ctUx, ctSigxxE}) {
              // Absent (NaN) where the values are refused; never a damaged number.
              bool failed = false;
              const double value = data.GetSoilNodeScalarData(type, element, node, 0, 0, smoothed, &failed);
              EXPECT_FALSE(std::isinf(value)) << value;
              said(type == ctUx ? "ux at a node" : "sigma'xx at a node", std::isnan(value), failed, node.ID());
            }
            bool failed = false;
            const TQvxPointRec u =
                data.GetSoilNodeContourTypeVector(ctUtot, element, node, nullptr, 0, 0, smoothed, &failed);
            said("u at a node", nan({u.X, u.Y, u.Z}), failed, node.ID());
            const TStressRec sigma = data.GetSoilNodeContourTypeStressTensor(ctSig, element, node, smoothed, &failed);
            said("sigma' at a node", nan({sigma.Sxx, sigma.Syy, sigma.Sxy}), failed, node.ID());
          }
        }
        for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
          TStressPoint* point = element->GetStressPoint(k);
          bool failed = false;
          const double value = data.GetScalarData(ctSigxxE, element, point, 0, 0, &failed);
          said("sigma'xx at a stress point", std::isnan(value), failed, point->ID());
          const TStressRec sigma = data.GetSoilStressPointStressTensor(ctSig, point, &failed);
          said("sigma' at a stress point", nan({sigma.Sxx, sigma.Syy, sigma.Sxy}), failed, point->ID());
        }
      }
    };
    askAtTheNodes();
    const std::string expected = "Could not read step 5 of the project database\r\n" + database + ", table " + c.Table +
                                 ": row " + std::to_string(row.Id) + ": " + c.Said;
    std::size_t told = 0;
    for (const TPromptRequest& request : prompts.Service().Requests()) {
      told += request.Text.rfind(expected, 0) == 0;
      EXPECT_EQ(request.Caption, "Data model status") << request.Text;
    }
    EXPECT_EQ(told, 1u) << SaidOf(opened, prompts);
    EXPECT_EQ(manager.UnreadableStepProblem(5).rfind(expected, 0), 0u) << manager.UnreadableStepProblem(5);
    // Asked again, the refusal is not told again.
    askAtTheNodes();
    EXPECT_EQ(prompts.Service().Requests().size(), told);
  }
}

// A database that stores no stresses at the stress points: the description says the stresses have no values, not
// the empty range "INF to -INF", and still gives the displacements it holds.
TEST(OpenProjectTest, TheDescriptionSaysThatAStressTheStepHoldsNowhereHasNoValues) {
  using namespace open_project_test;
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedTempFolder folder;
  const std::string project = CopyForRoute(Samples().Box, folder, false);
  ExecuteRawSql(DataFileOf(project, ".db"), "DELETE FROM result WHERE data_layout = " +
                                                std::to_string(TProjectDB::ToDatabaseId(TProjectDB::dlStressPoint)));
  THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  const std::string text = DescribeOpenedProject(opened);
  const auto [largest, at] = LargestSampleDisplacement(SpecOf(skBox).Box, 5);
  EXPECT_NE(text.find(Format("|u| max: %.6g m at node %d", {largest, at})), std::string::npos) << text;
  for (const char* stress : {"\u03c3'xx", "\u03c3'yy", "\u03c3'zz"})
    EXPECT_NE(text.find(std::string("  ") + stress + ": no values\n"), std::string::npos) << stress << "\n" << text;
  EXPECT_EQ(text.find("INF"), std::string::npos) << text;
}

namespace open_project_test {

// Samples whose last step holds floats and doubles of 4,096 bytes and more in its step file and its database: the
// box's stresses (floats) and displacements (doubles) in either, the strip's stresses at its stress points and
// displacements (doubles) in its step file, and in its database its stresses (floats) and displacements (doubles).
struct TSamplesOfSectors {
  ScopedTempFolder Folder;
  TSampleProjectSpec Box = Spec(skBox);
  TSampleProjectSpec Strip = Spec(skStrip);
  std::string BoxFile = WriteSampleProject(Folder.Folder(), "box", Box);
  std::string StripFile = WriteSampleProject(Folder.Folder(), "strip", Strip);
  const TSampleProjectSpec& SpecOf(TSampleKind AKind) const { return AKind == skBox ? Box : Strip; }
  const std::string& Of(TSampleKind AKind) const { return AKind == skBox ? BoxFile : StripFile; }

private:
  static TSampleProjectSpec Spec(TSampleKind AKind) {
    TSampleProjectSpec spec = open_project_test::SpecOf(AKind);
    spec.Box = {4, 4, 4};
    spec.Triangles = 256;
    return spec;
  }
};
const TSamplesOfSectors& SamplesOfSectors() {
  static const TSamplesOfSectors samples;
  return samples;
}

}  // namespace open_project_test

// A failing disk's sector of 4,096 random bytes, taken as they come, among the floats and among the doubles of the
// last step's step file and of its database's results: every route that reads them refuses the step naming the value,
// the file and the block or the table and row, and the project opens at the step before. The database route beside
// the step files reads neither block of the step file (the soil's stresses and displacements): it shows the step. The
// bytes read as values no calculation writes in all but some 1 in 10^22 sectors of floats and 1 in 10^130 of doubles:
// beyond 1e35 in magnitude in 1 in 20 floats and 4 in 9 doubles, not finite in 1 in 256 floats and 1 in 2,048 doubles
// (the doubles of 78 % of sectors are all finite).
TEST(OpenProjectTest, ASectorOfRandomBytesInTheLastStepIsRefusedOnEveryRoute) {
  using namespace open_project_test;
  std::uint32_t seed = 29;
  for (const TSampleKind kind : {skBox, skStrip}) {
    const TSampleProjectSpec& spec = SamplesOfSectors().SpecOf(kind);
    const std::string& sample = SamplesOfSectors().Of(kind);
    // The step file's largest block of floats and of doubles (the strip's step file holds doubles alone).
    const std::vector<TBlockSpan> spans = BlockSpansOf(ScopedTempFolder::ReadPath(DataFileOf(sample, ".005")), true);
    for (const std::size_t width : {std::size_t{4}, std::size_t{8}}) {
      const TBlockSpan* largest = nullptr;
      for (const TBlockSpan& span : spans)
        if (span.Width == width && (!largest || span.Count > largest->Count)) largest = &span;
      if (kind == skStrip && width == 4) {
        EXPECT_EQ(largest, nullptr);
        continue;
      }
      ASSERT_NE(largest, nullptr);
      ASSERT_GE(largest->Count * width, 4096u);
      const std::string sector = RandomSector(seed++);
      const std::size_t start = (largest->Count * width - 4096) / 2 / width * width;
      const std::optional<std::size_t> first = FirstValueNoCalculationWrites(sector, width);
      ASSERT_TRUE(first.has_value()) << "a sector of 1 in 10^22";
      for (const TProjectRoute route : {prFiles, prDatabase}) {
        SCOPED_TRACE(testing::Message() << sample << ", a random sector in " << largest->Label << " on the "
                                        << ProjectRouteName(route) << " route");
        if (kind == skStrip && route == prDatabase) continue;
        ScopedToggles toggles;
        ScopedPrompts prompts;
        ScopedTempFolder folder;
        const std::string project = CopyOfProject(sample, folder);
        const std::string last = DataFileOf(project, ".005");
        Overwrite(last, largest->Offset + start, sector);
        THeadlessOpenResult opened = OpenProjectHeadless(project, route);
        if (route == prDatabase && HoldsTheDatabasesResults(largest->Label)) {
          ExpectShownWithTheDatabasesValues(opened, prompts, spec, IntactDescriptionOnTheDatabaseRoute(sample));
          continue;
        }
        ExpectShownAtTheStepBefore(opened, prompts, spec, true,
                                   {last, Format("Block \"%s\": value %d of %d is ",
                                                 {largest->Label, static_cast<std::int64_t>(start / width + *first + 1),
                                                  static_cast<std::int64_t>(largest->Count)})});
      }
    }
    // The database's largest result of floats and of doubles.
    const std::vector<TResultRow> rows = ResultRowsOfStep(DataFileOf(sample, ".db"), 5);
    for (const std::size_t width : {std::size_t{4}, std::size_t{8}}) {
      const TResultRow* largest = nullptr;
      for (const TResultRow& row : rows)
        if (row.Width == width && (!largest || row.Count > largest->Count)) largest = &row;
      ASSERT_NE(largest, nullptr);
      ASSERT_GE(largest->Count * width, 4096u);
      const std::string sector = RandomSector(seed++);
      const std::size_t start = (largest->Count * width - 4096) / 2 / width * width;
      const std::optional<std::size_t> first = FirstValueNoCalculationWrites(sector, width);
      ASSERT_TRUE(first.has_value()) << "a sector of 1 in 10^22";
      for (const bool withFiles : {false, true}) {
        SCOPED_TRACE(testing::Message() << sample << ", a random sector in " << largest->Table << " row " << largest->Id
                                        << (withFiles ? " beside the step files" : ""));
        ScopedToggles toggles;
        ScopedPrompts prompts;
        ScopedTempFolder folder;
        const std::string project = CopyForRoute(sample, folder, withFiles);
        const std::string database = DataFileOf(project, ".db");
        OverwriteBlob(database, *largest, start, sector);
        THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
        const std::vector<std::string> expected{
            database, "table " + largest->Table,
            Format("row %d: value %d is ",
                   {static_cast<std::int64_t>(largest->Id), static_cast<std::int64_t>(start / width + *first + 1)})};
        if (ReadByTheOpen(database, *largest))
          ExpectShownAtTheStepBefore(opened, prompts, spec, withFiles && kind == skBox, expected);
        else ExpectShownAndRefusedWhereRead(opened, prompts, expected);
      }
    }
  }
}

// A general file whose count of nodes per soil element no element of the model has (the box's 10 as 4 or 11, the
// strip's 6 as 3 or 7) is refused naming the general file and its count, not the mesh file, which is whole; the
// strip's count of the other kind of triangle (15) names the mesh file's connectivity and the count together.
TEST(OpenProjectTest, AGeneralFileOfAWrongCountOfNodesPerElementIsRefusedNamingItAndTheCount) {
  using namespace open_project_test;
  const struct {
    TSampleKind Kind;
    const char* Extension;
    std::int32_t Count;
    std::string Said;
    const char* File;  // the file named
  } cases[] = {
      {skBox, ".zin", 4, "ZIN.GENERALI announces 4 nodes per soil element, a 3D model's have 10", ".zin"},
      {skBox, ".zin", 11, "ZIN.GENERALI announces 11 nodes per soil element, a 3D model's have 10", ".zin"},
      {skStrip, ".inp", 3, "INP.GENERALI announces 3 nodes per soil element, a plane model's have 6 or 15", ".inp"},
      {skStrip, ".inp", 7, "INP.GENERALI announces 7 nodes per soil element, a plane model's have 6 or 15", ".inp"},
      {skStrip, ".inp", 15,
       "MSH.SOILELMI holds the connectivity of 6-node elements, INP.GENERALI announces 15 nodes per element", ".msh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Samples().Of(c.Kind) << ", " << c.Count << " nodes per element");
    ScopedToggles toggles;
    ScopedPrompts prompts;
    ScopedTempFolder folder;
    const std::string project = CopyOfSample(c.Kind, folder);
    const std::string general = DataFileOf(project, c.Extension);
    const TBlockSpan* block = nullptr;
    const std::vector<TBlockSpan> spans = BlockSpansOf(ScopedTempFolder::ReadPath(general), false);
    for (const TBlockSpan& span : spans)
      if (span.Label == "GENERALI") block = &span;
    ASSERT_NE(block, nullptr);
    Overwrite(general, block->Offset, std::string(reinterpret_cast<const char*>(&c.Count), 4));
    const THeadlessOpenResult opened = OpenProjectHeadless(project, prFiles);
    EXPECT_FALSE(opened.Loaded);
    const std::string said = SaidOf(opened, prompts);
    EXPECT_NE(said.find("Could not read " + DataFileOf(project, c.File)), std::string::npos) << said;
    EXPECT_NE(said.find(c.Said), std::string::npos) << said;
  }
}

// A step before the last whose summary cannot be read (its multipliers hold an infinity in the step file, or its
// global results in the database), step 2, the last of its phase: the project opens at its last step, says step 2
// once, and no table, step time or step object shows a number of step 2. Its rows of the calculation information
// per step and per phase say "cannot be read" in every value column and are no column's extreme; the other steps
// keep their values. Before, its partial values and the start values of the rest (0, and 1 for the sums) were shown
// as the step's.
TEST(OpenProjectTest, AStepWhoseSummaryCannotBeReadShowsNoValueOfItInTheTablesTheStepTimesOrItsStepObject) {
  using namespace open_project_test;
  for (const TStepRoute& c : kStepRoutes) {
    SCOPED_TRACE(c.Name);
    ScopedToggles toggles;
    ScopedPrompts prompts;
    ScopedTempFolder folder;
    const std::string project = CopyForRoute(Samples().Box, folder, c.WithFiles);
    std::string expected;
    if (c.Route == prFiles) {
      const std::string file = DataFileOf(project, ".002");
      const std::vector<TBlockSpan> spans = BlockSpansOf(ScopedTempFolder::ReadPath(file), true);
      const auto multipliers =
          std::find_if(spans.begin(), spans.end(), [](const TBlockSpan& ASpan) { return ASpan.Label == "MULTIPNR"; });
      ASSERT_NE(multipliers, spans.end());
      Overwrite(file, multipliers->Offset, DamagedValues[0].Bytes(multipliers->Width));
      expected = "Block \"MULTIPNR\": value 1 of";
    } else {
      const std::string database = DataFileOf(project, ".db");
      ExecuteRawSql(database,
                    "UPDATE global_result SET data = CAST(x'000000000000F07F' || substr(data, 9) AS BLOB) WHERE "
                    "step_id = (SELECT id FROM step WHERE number = 2)");
      expected = database + ", table global_result: row ";
    }
    THeadlessOpenResult opened = OpenProjectHeadless(project, c.Route);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    TVistarProjectManager& manager = *opened.Manager;
    ASSERT_EQ(manager.DataModel()->StepNr(), 5);
    TVistarVisualizationProject visualization(manager);
    auto perStep = TTabelDataModel::Create<TTableDataStepResultsAll>(&visualization);
    EXPECT_NE(manager.UnreadableStepProblem(2).find(expected), std::string::npos) << manager.UnreadableStepProblem(2);
    std::size_t told = 0;
    for (const TPromptRequest& request : prompts.Service().Requests())
      told += request.Text.find("Step 2 cannot be read") != std::string::npos;
    EXPECT_EQ(told, 1u) << SaidOf(opened, prompts);
    int checked = 0;
    for (int table = 0; table < perStep->NrTabels(); ++table) {
      TColumnList& columns = perStep->TableManager(table)->ColumnList();
      ASSERT_EQ(columns[0]->Header(), "Step");
      const int rows = columns[0]->Count();
      ASSERT_EQ(rows, 6);
      for (int k = 2; k < columns.Count(); ++k) {
        TColumn& column = *columns[k];
        const auto* adaptor = dynamic_cast<const TColumnDataAdaptorStepResults*>(column.ColumnDataAdaptor());
        ASSERT_NE(adaptor, nullptr);
        if (adaptor->StepResultsIndex() == TStepResultsIndex::sriStepType) continue;
        SCOPED_TRACE(column.Header());
        // A value the route does not store at all reads "N/A" in every step's row.
        for (int row = 0; row < rows; ++row) {
          const std::string text = column.GetAsString(row);
          EXPECT_EQ(text == "cannot be read", columns[0]->GetAsString(row) == "2") << "step " << row << ": " << text;
          EXPECT_EQ(std::isnan(column.GetAsDouble(row)), text == "cannot be read" || text == "N/A") << text;
        }
        const int lowest = column.GetIndexOfMinimum(nullptr), highest = column.GetIndexOfMaximum(nullptr);
        if (lowest >= 0) {
          EXPECT_NE(columns[0]->GetAsString(lowest), "2");
          EXPECT_NE(columns[0]->GetAsString(highest), "2");
        }
        checked += lowest >= 0;
      }
    }
    // The database of the sample stores three of the step values (end time, ΣM_Stage and ΣM_sf).
    EXPECT_GE(checked, c.Route == prFiles ? 10 : 3);
    // The step's time is none, and its step object has no reached values nor calculation information.
    EXPECT_TRUE(std::isnan(manager.GetStepTime(2)));
    EXPECT_EQ(manager.GetFormattedStepTime(2), "");
    EXPECT_FALSE(std::isnan(manager.GetStepTime(3)));
    TCalculationStep* damaged = manager.GetCalculationStep(2);
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->GetReached(), nullptr);
    EXPECT_EQ(damaged->GetInfo(), nullptr);
    TCalculationStep* next = manager.GetCalculationStep(3);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->GetReached(), nullptr);
    // Step 2 ends its phase: the table per phase says it too, in the phase's row alone.
    int saidOfThePhase = 0;
    auto perPhase = TTabelDataModel::Create<TTableDataPhaseResultsAll>(&visualization);
    TColumnList& phaseColumns = perPhase->TableManager(0)->ColumnList();
    for (int row = 0; row < phaseColumns[0]->Count(); ++row)
      for (int k = 0; k < phaseColumns.Count(); ++k) {
        const auto* adaptor = dynamic_cast<const TColumnDataAdaptorStepResults*>(phaseColumns[k]->ColumnDataAdaptor());
        if (!adaptor || adaptor->StepResultsIndex() != TStepResultsIndex::sriTime) continue;
        const auto* last = static_cast<const TStepResult*>(static_cast<const TObject*>(phaseColumns[k]->GetItems(row)));
        EXPECT_EQ(phaseColumns[k]->GetAsString(row) == "cannot be read", last->StepNr() == 2) << last->StepNr();
        saidOfThePhase += last->StepNr() == 2;
      }
    EXPECT_EQ(saidOfThePhase, 1);
  }
}

// What the project does not hold reads "N/A" (NaN inside) in the tables, never 0 nor a start value; what it holds
// keeps its number, a stored 0 too (the samples' ΣM_Weight). The samples store no sums of displacement or
// acceleration multipliers (no project does), no cluster volumes, volume changes or deconfinement, no reached forces
// in the box's step files and no pseudo-static acceleration; their databases store the end time, ΣM_Stage and ΣM_sf
// of each step alone.
TEST(OpenProjectTest, WhatTheProjectDoesNotHoldReadsNAInTheClusterAndStepTablesOnEveryRoute) {
  using namespace open_project_test;
  using I = TStepResultsIndex;
  RegisterStepResultColumnNames();
  RegisterClusterColumnNames();
  for (const TSampleKind kind : {skBox, skStrip}) {
    const bool is3D = kind == skBox;
    for (const TStepRoute& c : kStepRoutes) {
      SCOPED_TRACE(testing::Message() << Samples().Of(kind) << " on " << c.Name);
      ScopedToggles toggles;
      ScopedPrompts prompts;
      ScopedTempFolder folder;
      const std::string project = CopyForRoute(Samples().Of(kind), folder, c.WithFiles);
      THeadlessOpenResult opened = OpenProjectHeadless(project, c.Route);
      ASSERT_TRUE(opened.Loaded) << opened.Problems;
      TVistarProjectManager& manager = *opened.Manager;
      TDataModel& model = *manager.DataModel();
      ASSERT_EQ(model.StepNr(), 5);
      TVistarVisualizationProject visualization(manager);
      const bool database = c.Route == prDatabase;

      // The step tables: whether the sample holds the column's value at the step (a plane model's step 0 gives
      // its calculation figures alone).
      const auto held = [&](I AIndex, std::int32_t AStep) {
        switch (AIndex) {
          case I::sriSMDisp:
          case I::sriSMDispX:
          case I::sriSMDispY:
          case I::sriSMAcc:
          case I::sriPseudoStaticAccelerationX:
          case I::sriPseudoStaticAccelerationY:
          case I::sriPseudoStaticAccelerationZ: return false;
          case I::sriForceX:
          case I::sriForceY:
          case I::sriForceZ: return !database && !is3D && AStep != 0;
          case I::sriETime:
          case I::sriSMStage:
          case I::sriSMSf: return true;
          default: return !database;
        }
      };
      auto perStep = TTabelDataModel::Create<TTableDataStepResultsAll>(&visualization);
      int absent = 0, stored = 0;
      for (int table = 0; table < perStep->NrTabels(); ++table) {
        TColumnList& columns = perStep->TableManager(table)->ColumnList();
        ASSERT_EQ(columns[0]->Header(), "Step");
        for (int k = 2; k < columns.Count(); ++k) {
          TColumn& column = *columns[k];
          const auto* adaptor = dynamic_cast<const TColumnDataAdaptorStepResults*>(column.ColumnDataAdaptor());
          ASSERT_NE(adaptor, nullptr);
          if (adaptor->StepResultsIndex() == I::sriStepType) continue;
          SCOPED_TRACE(column.Header());
          for (int row = 0; row < column.Count(); ++row) {
            const std::int32_t step = std::stoi(columns[0]->GetAsString(row));
            const std::string text = column.GetAsString(row);
            const double value = column.GetAsDouble(row);
            if (held(adaptor->StepResultsIndex(), step)) {
              EXPECT_TRUE(std::isfinite(value)) << "step " << step << ": " << text;
              ++stored;
            } else {
              EXPECT_TRUE(std::isnan(value)) << "step " << step << ": " << value;
              EXPECT_EQ(text, "N/A") << "step " << step;
              ++absent;
            }
          }
        }
      }
      EXPECT_GE(absent, 6 * 4);
      EXPECT_GE(stored, 6 * 3);

      // The calculation information of the step shown says a reached force it does not hold without a unit.
      const std::unique_ptr<TRootTreeNodeInfo> information = TCalcInfoBuilder::Build(&visualization);
      const TTreeNodeInfo* forces = nullptr;
      for (int i = 0; i < information->ChildCount(); ++i)
        if (information->GetChild(i)->Strings()[0] == "Forces") forces = information->GetChild(i);
      ASSERT_NE(forces, nullptr);
      ASSERT_EQ(forces->ChildCount(), is3D ? 3 : 2);
      for (int i = 0; i < forces->ChildCount(); ++i) {
        const std::string& shown = forces->GetChild(i)->Strings()[1];
        if (held(I::sriForceX, model.StepNr())) EXPECT_NE(shown.find(' '), std::string::npos) << shown;
        else EXPECT_EQ(shown, "N/A");
      }

      // The clusters' table, every column of every cluster, and the four figures as the views read them.
      auto volumes = TTabelDataModel::Create<TTableDataClusterVolumes>(&visualization);
      TColumnList& columns = volumes->TableManager(0)->ColumnList();
      ASSERT_GT(columns[0]->Count(), 0);
      ASSERT_EQ(columns.Count(), 6);
      for (int k = 1; k < columns.Count(); ++k) {
        SCOPED_TRACE(columns[k]->Header());
        for (int row = 0; row < columns[k]->Count(); ++row) {
          EXPECT_TRUE(std::isnan(columns[k]->GetAsDouble(row))) << columns[k]->GetAsDouble(row);
          EXPECT_EQ(columns[k]->GetAsString(row), "N/A");
        }
      }
      for (int i = 0; i < model.Clusters().Count(); ++i) {
        const TCluster& cluster = *model.Clusters().Items(i);
        for (double (TCluster::*figure)() const :
             {&TCluster::Volume, &TCluster::TotalVolumeChange, &TCluster::PhaseVolumeChange, &TCluster::Deconfinement})
          EXPECT_TRUE(std::isnan((cluster.*figure)()));
      }
      if (!is3D) {
        bool hidden = false;
        EXPECT_EQ(model.GetSoilContourTypeText(ctDeconfinement, model.SoilElementList()[0], &hidden), "N/A");
      }
    }
  }
}

}  // namespace qvx
