#include "apps/headless/HeadlessProject.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <limits>

#include "core/HiddenSettings.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/ProjectDir.h"

namespace qvx {

namespace headless_project {

using enum TContourType;

constexpr TContourType NormalStresses[3] = {ctSigxxE, ctSigyyE, ctSigzzE};
constexpr const char* NormalStressNames[3] = {"σ'xx", "σ'yy", "σ'zz"};

// Whether the step shown has its results in block files that this project reads.
bool StepResultsFromFiles(TVistarProjectManager& AManager) {
  if (AManager.DisableLegacyStorage()) return false;
  TDataModel& model = *AManager.DataModel();
  return FileExistsIgnoringCase(AManager.ProjectDir()->GetXXX(model.StepNr()));
}

std::string Number(double AValue) { return Format("%.6g", {AValue}); }

}  // namespace headless_project

using namespace headless_project;

const char* ProjectRouteName(TProjectRoute ARoute) {
  return ARoute == TProjectRoute::prDatabase ? "database" : "files";
}

THeadlessOpenResult OpenProjectHeadless(const std::string& AProjectFile, TProjectRoute ARoute,
                                        std::int32_t AStepOrPhase) {
  THeadlessOpenResult result;
  result.Route = ARoute;
  SetHiddenSetting("ENABLE_NDM", ARoute == TProjectRoute::prDatabase);
  SetHiddenSetting(UseLegacyMaterialsSetting, true);
  const auto start = std::chrono::steady_clock::now();
  try {
    result.Manager =
        std::make_unique<TVistarProjectManager>(nullptr, "headless", AProjectFile, TCallType::cltProjectFile,
                                                TOpenMode::smStandalone, TNodeSelectionMode::nsmNone);
    result.Loaded = result.Manager->InitializeProject(AStepOrPhase);
    if (!result.Loaded) {
      const TDataLoader* loader = result.Manager->DataLoader();
      result.Problems =
          loader && !loader->LoadProblems().empty() ? loader->LoadProblems() : "The project could not be loaded.";
    }
  } catch (const std::exception& E) {
    result.Loaded = false;
    result.Problems = E.what();
  }
  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

std::string DescribeOpenedProject(const THeadlessOpenResult& AOpened) {
  std::string text;
  const auto line = [&text](const std::string& ALine) { text += ALine + "\n"; };
  TVistarProjectManager* manager = AOpened.Manager.get();
  if (!manager || !AOpened.Loaded) {
    line(Format("The project was not opened (route: %s):", {ProjectRouteName(AOpened.Route)}));
    line(AOpened.Problems);
    return text;
  }
  TDataModel& model = *manager->DataModel();
  const TGenInfo& info = *model.GenInfo();
  // The database route keeps no title.
  line(manager->Title().empty() ? manager->CompleteProjectFileName()
                                : Format("%s: %s", {manager->CompleteProjectFileName(), manager->Title()}));
  line(Format("  kind: %s, %s; route: %s", {model.Is3D() ? "3D" : "2D", std::string(EnumName(manager->ProjectType())),
                                            ProjectRouteName(AOpened.Route)}));
  line(
      "  materials: the classic material file (USE_LEGACY_MATERIALS), until the material framework reads its own "
      "files");
  const TPhaseDataList& phases = *manager->PhaseList();
  line(Format("  phases: %d", {phases.Count()}));
  for (std::int32_t i = 0; i < phases.Count(); ++i) {
    const TPhaseData& phase = *phases.Items(i);
    line(Format("    %d %s: steps %d to %d", {phase.PhaseNr(), phase.Name(), phase.FirstStepNr(), phase.LastStepNr()}));
  }
  const TPhaseData* shown = phases.GetPhaseData(model.PhaseNr());
  line(Format("  step shown: %d (phase %d %s)", {model.StepNr(), model.PhaseNr(), shown ? shown->Name() : ""}));
  if (!StepResultsFromFiles(*manager)) {
    line("  results: this route reads the step's results through the database's result providers, which follow");
  } else {
    // The largest total displacement and where it is.
    const TBufNodeVectorData& displacements = model.ResultData()->GetVectorContourBuffer(ctUtot);
    double largest = -1.0;
    std::int32_t at = 0;
    if (displacements.Available())
      for (const TNode node : model.Nodes()) {
        const double u = displacements.GetVector(node.ID()).Length();
        if (u > largest) largest = u, at = node.ID();
      }
    const std::string length = info.UnitL();
    if (at > 0) line(Format("  |u| max: %s %s at node %d", {Number(largest), length, at}));
    else line("  |u| max: no displacements");
    manager->PrepareResultData(NormalStresses);
    double low[3], high[3];
    for (int c = 0; c < 3; ++c) low[c] = std::numeric_limits<double>::infinity(), high[c] = -low[c];
    const TBufStressData& stresses = model.ResultData()->StressData();
    std::int64_t points = 0;
    for (const TStressPoint* point : model.StressPoints()) {
      if (!point) continue;
      const TStressRec s = stresses.StressPointStress(point->ID());
      const double values[3] = {s.Sxx, s.Syy, s.Szz};
      for (int c = 0; c < 3; ++c) low[c] = std::min(low[c], values[c]), high[c] = std::max(high[c], values[c]);
      ++points;
    }
    const std::string stressUnit = info.UnitF() + "/" + length + "²";
    for (int c = 0; c < 3; ++c)
      if (points > 0)
        line(Format("  %s: %s to %s %s", {NormalStressNames[c], Number(low[c]), Number(high[c]), stressUnit}));
  }
  line(Format("  opened in %.3f s", {AOpened.Seconds}));
  return text;
}

}  // namespace qvx
