/*
 * Runs the "generate" command on a centre-line list, from its parameters to the lines appended.
 * ComGenerate resolves the phase, the criteria object and an optional plot, opens an undo step and
 * calls GenerateCenterLines while the project shows the phase. That function gathers raw polylines
 * in a background task and touches the list only after the task has ended, so a failing detection
 * leaves the list as it was. Lines matching an automatic one already listed are dropped, which
 * makes repeated runs harmless to the list. Errors of type Exception end as the command's error
 * text.
 */
#include "features/forces/CenterLinesGenerate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/QvxTasks.h"
#include "core/ScopeActions.h"
#include "core/Translate.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/sections/CenterLine.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/CalculationStage.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {

namespace centerlines_generate {

// A message raised in a task carries the worker's call stack after it (for the
// log); the command's result shows the message alone.
std::string WithoutCallStack(const std::string& AMessage) {
  // Text without the marker is kept whole; in both cases trailing line breaks go, so "No
  // region\r\nOriginal call stack: ..." becomes "No region".
  const std::size_t stack = AMessage.find("Original call stack:");
  std::string message = stack == std::string::npos ? AMessage : AMessage.substr(0, stack);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

std::vector<TSoilElem*> AllSoilElements(TDataModel& AModel) {
  std::vector<TSoilElem*> elements;
  const TSoilElemList& list = AModel.SoilElementList();
  elements.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) elements.push_back(list.Items(i));
  return elements;
}

// The section's plane as (a, b, c, d) with a x + b y + c z + d = 0.
TVector4d PlaneOf(const TBaseCrossSection& ASection) {
  // Gamma is the normal's product with a point of the plane, hence the minus sign: normal (0, 0,
  // 1) with Gamma 5 gives (0, 0, 1, -5), the plane z = 5.
  const TQvxPointRec& n = ASection.Normal();
  return {n.X, n.Y, n.Z, -ASection.Gamma()};
}

// Whether two lines run through the same points (to a millionth of the longer one's extent), in the same order or
// the other way round (a detection may give a pile's line from its head as well as from its foot): a line detected
// again, in the same volume by the same criteria.
bool SamePoints(const TCenterLine& A, const TCenterLine& B) {
  const int count = A.Count();
  // Empty lines match nothing, not even each other; this also protects the GetPoint(0) below.
  if (B.Count() != count || count == 0) return false;
  double extent = 0;
  for (int i = 0; i < count; ++i) {
    const TQvxPointRec p = A.GetPoint(i), q = A.GetPoint(0);
    extent = std::max({extent, std::abs(p.X - q.X), std::abs(p.Y - q.Y), std::abs(p.Z - q.Z)});
  }
  // The extent is the largest offset along one axis from A's first point, with a floor of 1 so
  // that tiny lines keep a usable tolerance: an extent of 20 allows 0.00002, one of 0.3 allows
  // 0.000001.
  const double tolerance = std::max(extent, 1.0) * 1e-6;
  const auto near = [tolerance](const TQvxPointRec& p, const TQvxPointRec& q) {
    return std::abs(p.X - q.X) <= tolerance && std::abs(p.Y - q.Y) <= tolerance && std::abs(p.Z - q.Z) <= tolerance;
  };
  // Forward first, then reversed, where point 0 of a three-point line is held against point 2.
  // Only a pass that reaches count has matched every point.
  for (const bool reversed : {false, true}) {
    int i = 0;
    while (i < count && near(A.GetPoint(i), B.GetPoint(reversed ? count - 1 - i : i))) ++i;
    if (i == count) return true;
  }
  return false;
}

// Whether ALines holds an automatic line through the points of ALine already.
bool DetectedBefore(TObservableCenterLines& ALines, const TCenterLine& ALine) {
  for (int i = 0; i < ALines.Count(); ++i) {
    // Items of another class and lines that are not automatic are passed over, so a detected line
    // is still added where a hand-drawn one runs through the same points.
    const auto* listed = dynamic_cast<const TCenterLine*>(ALines.GetItem(i));
    if (listed && listed->CenterLineType() == TCenterLineType::cltAutomatic && SamePoints(*listed, ALine)) return true;
  }
  return false;
}

}  // namespace centerlines_generate

using namespace centerlines_generate;

const TCommandName& GenerateCenterLinesCommandName() {
  // Static, so that the returned reference stays valid; the command and the caption of its undo
  // step share this record.
  static const TCommandName name{"generate", "Generate center lines", ""};
  return name;
}

const TQvxObjectClass* TComParCalculationPhase::GetRequiredObjectClass(const TObjectSelf&) {
  return &TCalculationPhase::StaticClassType();
}

const TQvxObjectClass* TComParObservablePlot::GetRequiredObjectClass(const TObjectSelf&) {
  return &TObservablePlot::StaticClassType();
}

const TQvxObjectClass* TComParCenterLineCriteria::GetRequiredObjectClass(const TObjectSelf&) {
  return &TCenterLineCriteriaObject::StaticClassType();
}

TBaseCrossSection* CrossSectionOfPlot(TObservablePlot* APlot) {
  if (!APlot) return nullptr;
  // A plot of any other data yields null, on which ComGenerate falls back to the criteria object's
  // section.
  auto* data = dynamic_cast<TVisualizationDataCrossSection*>(&APlot->VisualizationData());
  return data ? &data->CrossSectionData() : nullptr;
}

std::int32_t GenerateCenterLines(TObservableCenterLines& ALines, const TCalculationPhase* APhase,
                                 const TBaseCrossSection* ACrossSection, TCenterLineCriteriaObject& ACriteria) {
  TDataModel* model = ACriteria.DataModel();
  // Checked before the task starts, so this message is raised directly on the calling thread.
  if (!model) throw Exception(TranslateText("The criteria object has no data model."));
  const bool is3D = model->Is3D();
  const TSymmetryFlags symmetry{ACriteria.XMinSymmetry(), ACriteria.XMaxSymmetry(), ACriteria.YMinSymmetry(),
                                ACriteria.YMaxSymmetry()};
  std::vector<TQvxPointRecList> polylines;
  // The detection (the library's calls included) in one task; the list and
  // its listeners are told on the calling thread afterwards.
  TQvxTaskController::ExecuteThreaded(TranslateText("Generating center lines..."), [&] {
    // The result elements are renewed before the regions are asked for, so that the detection
    // works on the criteria as they are now.
    ACriteria.UpdateCriteriaResultElements();
    const TElementRegions& regions = ACriteria.GetConnectedRegions();
    const std::vector<TSoilElem*> elements = AllSoilElements(*model);
    // Stays empty for a volume detection, which uses the full element list instead.
    std::vector<TCrossSectionSoilElem*> cuts;
    if (ACrossSection)
      for (TCrossSectionSoilElem* cut : ACrossSection->CrossSectionSoilElemList()) cuts.push_back(cut);
    const TBox& bounds = model->GeometryBounds();
    for (const auto& region : regions) {
      if (!region) continue;
      TDetectedCenterLinesPtr detected =
          ACrossSection ? TCenterLineHelper::CreateCenterLinesForCrossSection(cuts, *region, PlaneOf(*ACrossSection))
                        : TCenterLineHelper::CreateCenterLines(&model->SoilStructureLink(), model->Nodes(), elements,
                                                               *region, is3D);
      if (!detected) continue;
      // Snapping applies to 3D volumes alone, while the 2D extension depends only on the model. A
      // 3D cross section therefore gets neither step, and its lines stay as detected.
      if (!ACrossSection && is3D) TCenterLineHelper::SnapToSymmetryPlane(*detected, *region, symmetry, bounds);
      if (!is3D) TCenterLineHelper::Extend2DCenterLines(*detected, bounds);
      // The points are moved out, as the detected set is dropped after each region; polylines
      // collects the lines of all regions in region order.
      for (TQvxPointRecList& line : *detected) polylines.push_back(std::move(line));
    }
  });
  // Without a phase the lines are recorded under phase number -1. The same record serves every
  // line of this run.
  const TCenterLineInfo info{APhase ? APhase->PhaseNr() : -1, ACriteria.UniqueID()};
  std::vector<QvxPtr<TCenterLine>> lines = TCenterLineHelper::PointsListToCenterLines(
      polylines, ALines.ObjectManager(), TCenterLineType::cltAutomatic, is3D, 0.0);
  std::int32_t added = 0;
  // Each line is compared with the list as it stands by then, including those added earlier in
  // this loop, so two regions that yield the same points add one line.
  for (QvxPtr<TCenterLine>& line : lines) {
    // A line the list holds already (a detection run again) is not added twice.
    if (!line || DetectedBefore(ALines, *line)) continue;
    // The information first, so that the list's listeners find it.
    ALines.CenterLinesInfos().SetCenterLineInfo(line->UniqueID(), info);
    // The list takes over ownership here, which is why it must own its items.
    ALines.Add(line.release());
    ++added;
  }
  return added;
}

// ---------------------------------------------------------------------------
// TOAObservableCenterLines

const TQvxObjectClass& TOAObservableCenterLines::AccessedClass() const {
  return TObservableCenterLines::StaticClassType();
}

std::unique_ptr<TQvxCommandList> TOAObservableCenterLines::CreateCommands() {
  auto own = std::make_unique<TEasyCommandList>(false);
  try {
    // One command with two patterns: phase and criteria, or plot, phase and criteria. Both lead to
    // ComGenerate, which tells them apart by the parameter count.
    TCommandExternal* command =
        own->AddExternal(GenerateCenterLinesCommandName(),
                         {&TComParCalculationPhase::StaticClassType(), &TComParCenterLineCriteria::StaticClassType()},
                         TCommandClassMethod(this, &TOAObservableCenterLines::ComGenerate));
    command->AddPattern(std::make_unique<TPatternClassMethod>(
        std::initializer_list<const TCommandParameterClass*>{&TComParObservablePlot::StaticClassType(),
                                                             &TComParCalculationPhase::StaticClassType(),
                                                             &TComParCenterLineCriteria::StaticClassType()},
        TCommandClassMethod(this, &TOAObservableCenterLines::ComGenerate)));
  } catch (...) {
    // This list does not delete its commands, so they are freed by hand when building the second
    // pattern fails.
    for (TQvxCommand* command : *own) delete command;
    throw;
  }
  return MergeCommandLists(TOAQvxObservableObjectList::CreateCommands(), std::move(own));
}

void TOAObservableCenterLines::ComGenerate(TObject* ATarget, TCommandParameterList* AParameters,
                                           TCommandOutput& AOutput) {
  auto* lines = dynamic_cast<TObservableCenterLines*>(ATarget);
  const int count = AParameters ? AParameters->Count() : 0;
  if (!lines || (count != 2 && count != 3)) {
    AOutput.InitializeAsError(TranslateText("No center lines to generate."));
    return;
  }
  // Phase and criteria are the last two parameters: they sit at 0 and 1 in the short form, at 1
  // and 2 when a plot leads.
  const int first = count - 2;
  TObservablePlot* plot =
      count == 3 ? dynamic_cast<TObservablePlot*>(TComParOrIPQvxObject::GetObject(AParameters->GetItem(0), false))
                 : nullptr;
  auto* phase = dynamic_cast<TCalculationPhase*>(TComParOrIPQvxObject::GetObject(AParameters->GetItem(first), false));
  auto* criteria =
      dynamic_cast<TCenterLineCriteriaObject*>(TComParOrIPQvxObject::GetObject(AParameters->GetItem(first + 1), false));
  // A leading parameter that is no plot is an error; it does not turn the command into a volume
  // detection.
  if (!phase || !criteria || (count == 3 && !plot)) {
    AOutput.InitializeAsError(TranslateText("No center lines to generate."));
    return;
  }
  // Remains null in the short form, and that null is what selects the volume detection in
  // GenerateCenterLines.
  const TBaseCrossSection* section = nullptr;
  if (plot) {
    section = CrossSectionOfPlot(plot);
    if (!section) section = criteria->CrossSection();
    if (!section) {
      AOutput.InitializeAsError(TranslateText("The plot shows no cross section."));
      return;
    }
  }
  // Tested before the undo step is opened, so a refused command leaves no empty step behind.
  if (!lines->OwnsObjects()) {
    AOutput.InitializeAsError(TranslateText("The center line list does not own its lines."));
    return;
  }
  // One undo step for the lines added.
  std::optional<TScopeExitAction> snapshot;
  // A list without an object manager runs without undo. Otherwise the scope action closes the
  // snapshot on every way out, the early return and exceptions included.
  if (TQvxObjectManager* manager = lines->ObjectManager()) {
    manager->UndoBeginSnapshot(TranslateText(GenerateCenterLinesCommandName().Caption));
    snapshot.emplace([manager] { manager->UndoEndSnapshot(); });
  }
  try {
    std::int32_t added = 0;
    // Tells a detection that found nothing from one that was never called: the first succeeds with
    // "0 center lines generated", the second is an error.
    bool ran = false;
    const auto generate = [&] {
      ran = true;
      added = GenerateCenterLines(*lines, phase, section, *criteria);
    };
    // The data model shows the phase while its lines are detected (a phase of
    // no project is taken as it stands).
    if (phase->ProjectManager()) ExecuteInStage(phase, generate);
    else generate();
    if (!ran) {
      AOutput.InitializeAsError(Format(TranslateText("The project cannot be shown at phase %d."), {phase->PhaseNr()}));
      return;
    }
    AOutput.AdditionalInfo = added == 1 ? TranslateText("1 center line generated")
                                        : Format(TranslateText("%d center lines generated"), {added});
  } catch (const Exception& E) {
    // Only Exception becomes the command's error; exceptions of unrelated types pass on to the
    // caller, with the undo step still closed.
    AOutput.InitializeAsError(WithoutCallStack(E.Message()));
  }
}

// Pairs with the function below, which removes the accessor by its class, so no instance has to be
// kept.
void RegisterCenterLinesCommands() {
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAObservableCenterLines>());
}

void UnregisterCenterLinesCommands() {
  TObjectAccessors::UnregisterAccessor(&TOAObservableCenterLines::StaticClassType());
}

}  // namespace qvx
