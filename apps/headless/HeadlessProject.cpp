#include "apps/headless/HeadlessProject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/BlockLoops.h"
#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "model/datamodel/Materials.h"
#include "core/QvxLogging.h"
#include "runtime/AsciiText.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/ResultGroups.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/NDMResultValueServices.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/ReadableStepOpen.h"

namespace qvx {

namespace headless_project {

using enum TContourType;

constexpr std::string_view kCallStackMarker = "Original call stack:";

// What the other route would read, said when a project fails on one route for
// want of what only the other has: a database-only project on the files route,
// block files without a database on the database route.
std::string RouteHint(const std::string& AProjectFile, TProjectRoute ARoute) {
  try {
    const TProjectDir dir(AProjectFile, "", omReadonly);
    const bool database = FileExistsIgnoringCase(dir.DatabaseFile());
    const std::string mesh = TProjectDir::Is2DProjectType(dir.ProjectType()) ? dir.MSH() : dir.ZMS();
    const bool blockFiles = FileExistsIgnoringCase(mesh);
    if (ARoute == TProjectRoute::prFiles && database && !blockFiles)
      return Format(
          "The project has no mesh file %s but a project database: open it on the database route "
          "(--ENABLE_NDM).",
          {ExtractFileNamePart(mesh)});
    if (ARoute == TProjectRoute::prDatabase && !database && blockFiles)
      return Format(
          "The project has no project database %s but block files: open it on the files route "
          "(without --ENABLE_NDM).",
          {dir.DatabaseFile()});
  } catch (const std::exception&) {
    // A project whose folder cannot be read gets no hint; its failure says why.
  }
  return {};
}

constexpr TContourType NormalStresses[3] = {ctSigxxE, ctSigyyE, ctSigzzE};
constexpr const char* NormalStressNames[3] = {"σ'xx", "σ'yy", "σ'zz"};

// Whether the step shown has its results in block files that this project reads.
bool StepResultsFromFiles(TVistarProjectManager& AManager) {
  if (AManager.DisableLegacyStorage()) return false;
  TDataModel& model = *AManager.DataModel();
  return FileExistsIgnoringCase(AManager.ProjectDir()->GetXXX(model.StepNr()));
}

std::string Number(double AValue) { return Format("%.6g", {AValue}); }

// What the description says of the step shown: the largest total displacement
// with its node (of nodes that share it, the lowest number, whatever order a
// route meets them in), and the extremes of the effective normal stresses over
// the stress points, of the values held (a value that is absent, NaN, takes no part).
struct TStepFigures {
  double Largest = -1.0;
  std::int32_t LargestAt = 0;
  double Low[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::infinity()};
  double High[3] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()};
  std::int64_t StressPoints = 0;
  std::int64_t Held[3] = {};  // the stress points that hold each stress

  void TakeDisplacement(double AValue, std::int32_t ANode) {
    if (AValue > Largest || (AValue == Largest && ANode < LargestAt)) Largest = AValue, LargestAt = ANode;
  }
  void TakeStresses(const double (&AValues)[3]) {
    for (int c = 0; c < 3; ++c) {
      if (!std::isfinite(AValues[c])) continue;
      Low[c] = std::min(Low[c], AValues[c]), High[c] = std::max(High[c], AValues[c]);
      ++Held[c];
    }
    ++StressPoints;
  }
  // What this and AOther took, as one that took all their values.
  void Merge(const TStepFigures& AOther) {
    if (AOther.LargestAt > 0) TakeDisplacement(AOther.Largest, AOther.LargestAt);
    for (int c = 0; c < 3; ++c) {
      Low[c] = std::min(Low[c], AOther.Low[c]), High[c] = std::max(High[c], AOther.High[c]);
      Held[c] += AOther.Held[c];
    }
    StressPoints += AOther.StressPoints;
  }
};

// The normal stresses read from the step file as the stresses' result group would hold them, without
// loading it (a buffer of every stress point's six stresses, which a picture does not need); false when the
// step's stresses are not in that form or do not cover the model's stress points.
bool TakeStressesFromStepFile(TVistarProjectManager& AManager, TStepFigures& AFigures) {
  TDataModel& model = *AManager.DataModel();
  TDataLoader* loader = AManager.DataLoader();
  if (!loader) return false;
  TStepFigures figures = AFigures;
  const bool read = loader->VisitNormalStresses(
      [&](const TStressPoint&, const double(&AStresses)[3]) { figures.TakeStresses(AStresses); });
  std::int64_t points = 0;
  for (const TStressPoint* point : model.StressPoints()) points += point ? 1 : 0;
  if (!read || figures.StressPoints - AFigures.StressPoints != points) return false;
  AFigures = figures;
  return true;
}

// Asked of the result data at every node (ADisplacements) and stress point
// (AStresses) of the soil elements, into AFigures: on a route whose step
// results come from the database, through its result providers, which read
// the places of each result at once. Block by block of elements on the task
// controller's threads: the figures do not depend on the order their values
// are met in.
void TakeFiguresFromQueries(TDataModel& AModel, bool ADisplacements, bool AStresses, TStepFigures& AFigures) {
  TResultData& data = *AModel.ResultData();
  const TSoilElemList& list = AModel.SoilElementList();
  ForBlocksInOrder<TStepFigures>(
      "Description of the step", list.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, TStepFigures& ABlock) {
        // The block's elements (the list keeps runs of elements, not a pointer each).
        std::vector<TSoilElem*> elements;
        elements.reserve(static_cast<std::size_t>(ATo - AFrom));
        for (std::int32_t i = AFrom; i < ATo; ++i) elements.push_back(list.Items(i));
        const std::span<TSoilElem* const> part(elements);
        if (ADisplacements)
          data.VisitSoilNodeScalarData(ctUtot, part, 0, 0, false,
                                       [&](std::size_t AElement, std::int32_t ANode, double u) {
                                         if (std::isfinite(u))
                                           ABlock.TakeDisplacement(u, part[AElement]->Node(ANode).ID());
                                       });
        if (!AStresses) return;
        // The three stresses of each stress point: a point counts where none of them is missing.
        std::vector<std::int64_t> first(part.size() + 1, 0);
        for (std::size_t e = 0; e < part.size(); ++e)
          first[e + 1] = first[e] + (part[e] ? std::max(part[e]->NrStressPoints(), 0) : 0);
        const auto points = static_cast<std::size_t>(first.back());
        std::vector<double> values(3 * points);
        std::vector<std::uint8_t> held(points, 0);
        for (int c = 0; c < 3; ++c)
          data.VisitSoilStressPointScalarData(NormalStresses[c], part, 0, 0,
                                              [&](std::size_t AElement, std::int32_t APoint, double AValue) {
                                                const auto at = static_cast<std::size_t>(first[AElement] + APoint);
                                                values[3 * at + c] = AValue;
                                                held[at] |= static_cast<std::uint8_t>(1 << c);
                                              });
        for (std::size_t p = 0; p < points; ++p)
          if (held[p] == 7) ABlock.TakeStresses({values[3 * p], values[3 * p + 1], values[3 * p + 2]});
      },
      [&](const TStepFigures& ABlock) { AFigures.Merge(ABlock); });
}

TStepFigures FiguresFromQueries(TDataModel& AModel) {
  TStepFigures figures;
  TakeFiguresFromQueries(AModel, true, true, figures);
  return figures;
}

// From the step's buffers (the step files were read); the stresses from their result group, loaded first
// where it is not loaded, or (dsReadOnly) from the step file where that can give them.
TStepFigures FiguresFromBuffers(TVistarProjectManager& AManager, TDescriptionStresses AStresses) {
  TDataModel& model = *AManager.DataModel();
  TStepFigures figures;
  const TBufNodeVectorData& displacements = model.ResultData()->GetVectorContourBuffer(ctUtot);
  if (displacements.Available())
    for (const TNode node : model.Nodes())
      figures.TakeDisplacement(displacements.GetVector(node.ID()).Length(), node.ID());
  // Beside the database, whose stresses the views show: the step file's where it can give them (the same values,
  // its three normal stresses read alone), else the database's, checked where they are read. The load reads neither
  // source's stresses: a damaged block or row of them is met here, not at the open.
  if (const INDMResultValueServices* services = GetNDMResultValueServices();
      model.IsNDMEnabled() && services && services->UseNDMDatabaseForResults()) {
    if (AStresses == TDescriptionStresses::dsLoadGroup) AManager.PrepareResultData(NormalStresses);
    if (!TakeStressesFromStepFile(AManager, figures)) TakeFiguresFromQueries(model, false, true, figures);
    return figures;
  }
  const TResultGroupSet stressGroups = ContourTypesToResultGroups(NormalStresses);
  if (AStresses == TDescriptionStresses::dsReadOnly &&
      (model.LoadedResultGroups() | stressGroups) != model.LoadedResultGroups() &&
      TakeStressesFromStepFile(AManager, figures))
    return figures;
  AManager.PrepareResultData(NormalStresses);
  const TBufStressData& stresses = model.ResultData()->StressData();
  for (const TStressPoint* point : model.StressPoints()) {
    if (!point) continue;
    const TStressRec s = stresses.StressPointStress(point->ID());
    figures.TakeStresses({s.Sxx, s.Syy, s.Szz});
  }
  return figures;
}

}  // namespace headless_project

using namespace headless_project;

const char* ProjectRouteName(TProjectRoute ARoute) {
  return ARoute == TProjectRoute::prDatabase ? "database" : "files";
}

std::string UserMessageText(const std::string& AMessage) {
  std::string text = AMessage;
  // A failure raised on a worker carries the worker's call stack: for the log, not for the user.
  if (const std::size_t stack = text.find(kCallStackMarker); stack != std::string::npos) {
    LogDebugText("call stack of \"" + text.substr(0, stack) + "\": " + text.substr(stack));
    text.erase(stack);
  }
  text = EscapeControlCharacters(text);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

namespace headless_project {

// "<name> (<model>, <drainage>)" of a soil by its soil-model and drainage numbers
// (classic and framework materials share them).
std::string SoilText(const std::string& AName, std::optional<double> AModel, std::optional<double> ADrainage) {
  static constexpr const char* Drainages[] = {"Drained", "Undrained A", "Undrained B", "Undrained C", "Non-porous"};
  std::string model = "no model";
  if (AModel && *AModel >= 0 && *AModel <= 255) {
    try {
      model = SoilMaterialModelToText(static_cast<std::uint8_t>(*AModel));
    } catch (const Exception&) {
      model = Format("model %d", {static_cast<std::int32_t>(*AModel)});
    }
  }
  const int drainage = ADrainage && *ADrainage >= 0 && *ADrainage < 5 ? static_cast<int>(*ADrainage) : -1;
  return Format("%s (%s, %s)", {AName, model, drainage >= 0 ? Drainages[drainage] : "no drainage type"});
}

// The soils of the material list in use: which list, then one line per soil.
std::vector<std::string> MaterialLines(const TDataModel& AModel) {
  std::vector<std::string> lines;
  if (UseLegacyMaterials()) {
    const TQvxMaterialList_Virtual* list = AModel.MaterialList();
    lines.push_back(
        Format("  materials: %d, from the classic material file (USE_LEGACY_MATERIALS)", {list ? list->Count() : 0}));
    for (std::int32_t i = 0; list && i < list->Count(); ++i)
      if (const TQvxMaterial_Virtual* m = list->GetMaterial(i); m && m->GetParameterValue("ppSoilModel"))
        lines.push_back("    " +
                        SoilText(m->Name(), m->GetParameterValue("ppSoilModel"), m->GetParameterValue("ppDrainage")));
      else if (m) lines.push_back("    " + m->Name() + " (" + m->GetMaterialTypeName() + ")");
    return lines;
  }
  const TQvxMaterialXList_Virtual* list = AModel.MaterialXList();
  lines.push_back(Format("  materials: %d, of the material-model framework", {list ? list->Count() : 0}));
  for (std::int32_t i = 0; list && i < list->Count(); ++i)
    if (const TQvxMaterialX_Virtual* m = list->GetMaterialX(i); m && m->GetPropertyValue("SoilModel", nullptr))
      lines.push_back("    " + SoilText(m->Name(), m->GetPropertyValue("SoilModel", nullptr),
                                        m->GetPropertyValue("DrainageType", nullptr)));
    else if (m) lines.push_back("    " + m->Name() + " (" + m->GetMaterialXTypeName() + ")");
  return lines;
}

}  // namespace headless_project

THeadlessOpenResult OpenProjectHeadless(const std::string& AProjectFile, TProjectRoute ARoute,
                                        std::int32_t AStepOrPhase) {
  THeadlessOpenResult result;
  result.ProjectFile = AProjectFile;
  result.Route = ARoute;
  SetHiddenSetting("ENABLE_NDM", ARoute == TProjectRoute::prDatabase);
  const auto start = std::chrono::steady_clock::now();
  try {
    // A step that cannot be read leaves the project on the nearest one that can be, as in the main window.
    TReadableStepOpen opened = OpenAtReadableStep(
        [&](TCallType ACallType) {
          return std::make_unique<TVistarProjectManager>(nullptr, "headless", AProjectFile, ACallType,
                                                         TOpenMode::smStandalone, TNodeSelectionMode::nsmNone);
        },
        TCallType::cltProjectFile, AStepOrPhase);
    result.Loaded = opened.Project != nullptr;
    if (result.Loaded) {
      // The failed load has said what is damaged; this says where the project is shown instead.
      if (opened.FailedStep >= 0) {
        result.DamagedStep = opened.FailedStep;
        result.DamagedStepProblems = UserMessageText(opened.Problems);
        ShowInfoMessage(opened.FallbackText(), TranslateText("Data model status"));
      }
      result.Manager = std::move(opened.Project);
    } else {
      result.Manager = std::move(opened.FirstAttempt);
      result.Problems = !opened.Problems.empty() ? opened.Problems : "The project could not be loaded.";
    }
  } catch (const std::exception& E) {
    result.Loaded = false;
    result.Problems = E.what();
  }
  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!result.Loaded) {
    result.Problems = UserMessageText(result.Problems);
    if (const std::string hint = RouteHint(AProjectFile, ARoute); !hint.empty()) result.Problems += "\n" + hint;
  }
  return result;
}

std::string DescribeOpenedProject(const THeadlessOpenResult& AOpened, TDescriptionStresses AStresses) {
  std::string text;
  const auto line = [&text](const std::string& ALine) { text += ALine + "\n"; };
  TVistarProjectManager* manager = AOpened.Manager.get();
  if (!manager || !AOpened.Loaded) {
    // Said once: the loading's own message box told the same, and the program leaves that out.
    line(Format("The project %s was not opened (route: %s):",
                {EscapeControlCharacters(AOpened.ProjectFile), ProjectRouteName(AOpened.Route)}));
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
  for (const std::string& materials : MaterialLines(model)) line(materials);
  const TPhaseDataList& phases = *manager->PhaseList();
  line(Format("  phases: %d", {phases.Count()}));
  for (std::int32_t i = 0; i < phases.Count(); ++i) {
    const TPhaseData& phase = *phases.Items(i);
    line(Format("    %d %s: steps %d to %d", {phase.PhaseNr(), phase.Name(), phase.FirstStepNr(), phase.LastStepNr()}));
  }
  const TPhaseData* shown = phases.GetPhaseData(model.PhaseNr());
  line(Format("  step shown: %d (phase %d %s)", {model.StepNr(), model.PhaseNr(), shown ? shown->Name() : ""}));
  if (AOpened.DamagedStep >= 0) line(Format("  step %d could not be read", {AOpened.DamagedStep}));
  const TStepFigures figures =
      StepResultsFromFiles(*manager) ? FiguresFromBuffers(*manager, AStresses) : FiguresFromQueries(model);
  // A result of the step first read for the description and refused there (its damage was told as it was met):
  // the step is said to be unreadable and its stresses, which that read gave, are none of its values.
  const bool refused = !manager->UnreadableStepProblem(model.StepNr()).empty();
  if (refused) line(Format("  step %d could not be read", {model.StepNr()}));
  const std::string length = info.UnitL();
  if (figures.LargestAt > 0)
    line(Format("  |u| max: %s %s at node %d", {Number(figures.Largest), length, figures.LargestAt}));
  else line("  |u| max: no displacements");
  const std::string stressUnit = info.UnitF() + "/" + length + "²";
  // A stress the step holds at no stress point is said so, not as the empty range "INF to -INF".
  const bool hasStressPoints = model.StressPoints().Count() > 0;
  for (int c = 0; c < 3; ++c)
    if (refused) line(Format("  %s: cannot be read", {NormalStressNames[c]}));
    else if (figures.Held[c] > 0)
      line(Format("  %s: %s to %s %s",
                  {NormalStressNames[c], Number(figures.Low[c]), Number(figures.High[c]), stressUnit}));
    else if (hasStressPoints || figures.StressPoints > 0) line(Format("  %s: no values", {NormalStressNames[c]}));
  line(Format("  opened in %.3f s", {AOpened.Seconds}));
  return text;
}

}  // namespace qvx
