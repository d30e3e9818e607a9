/*
 * Fills a phase list either from a project-information file or from the project database. The file
 * route loads the whole file first and then builds one phase per section, falling back to the
 * project file if the first cannot be read. The database route gets its project through the
 * virtual GetProject, so the status-check loader reuses the same filling loop, and translates
 * phase parameters into numeric type codes. Both routes use -1 or a phase number as the start
 * phase and leave linking the parents to a later operation.
 */
#include "project/manager/PhaseLoader.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/PhaseDataList.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/VistarProjectInformation.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseParameterReader.h"
#include "project/manager/ProjectPreviews.h"

namespace qvx {

using namespace TProjectDB;

namespace phase_loader {

// The calculation status that marks a phase for calculation, and the one of a failed calculation.
constexpr std::uint8_t CalcStatusMarkedForCalculation = 1;
constexpr std::uint8_t CalcStatusFailed = 3;

// Calculation and loading type codes a database phase can carry.
constexpr std::uint16_t CalcTypeK0Procedure = 7;
constexpr std::uint16_t CalcTypeGravityLoading = 400;
constexpr std::uint16_t CalcTypePlastic = 301;
constexpr std::uint16_t CalcTypeConsolidation = 302;
constexpr std::uint16_t CalcTypeSafety = 303;
constexpr std::uint16_t CalcTypeDynamic = 4;
constexpr std::uint16_t CalcTypeFullyCoupled = 15;
constexpr std::uint16_t CalcTypeFieldStress = 16;
constexpr std::uint16_t CalcTypeFlowOnly = 14;
constexpr std::uint16_t LoadingStagedConstruction = 201;
constexpr std::uint16_t LoadingMinimumPorePressure = 207;
constexpr std::uint16_t LoadingDegreeOfConsolidation = 209;
constexpr std::uint16_t LoadingIncrementalMultipliers = 204;
constexpr std::uint16_t LoadingTotalMultipliers = 202;

// The type held by the child of a parent parameter; ADefault without the parent.
// A parent without its child gives ppNone, which the tables read as "none" (as
// ppNoneType): the phase takes the default code rather than failing the project.
TPhaseParameterType ChildType(const TPhaseParameterReader& AReader, TPhaseParameterType AParent,
                              TPhaseParameterType AChild, TPhaseParameterType ADefault) {
  // Three results are possible: the child's type, ppNone for a parent without a child, and
  // ADefault without the parent. The callers' switches therefore need a case for ppNone besides
  // the default type.
  return AReader.GetChildParameterType(AParent, AChild).ValueOr(ADefault);
}

// Being noreturn, it lets the default branches of the type switches end without a return value.
// The message must hold one %d, filled with the ordinal of the type.
[[noreturn]] void RaiseUnknownType(const char* AMessage, TPhaseParameterType AType) {
  throw Exception(Format(AMessage, {static_cast<int>(AType)}));
}

}  // namespace phase_loader

using namespace phase_loader;

// --- From the project-information file ----------------------------------------------------

bool LoadProjectInformationFile(const std::string& AFileName, TVistarProjectInformation& AInformation) {
  // A missing file is an ordinary false here, so the loader is not asked to open it.
  if (AFileName.empty() || ExistingFileIgnoringCase(AFileName).empty()) return false;
  // Only the runtime's Exception becomes false; other exception types pass through. On false the
  // caller should not use AInformation, which a broken read may have filled in part.
  try {
    return AInformation.Load(AFileName);
  } catch (const Exception&) {
    return false;
  }
}

bool TPhaseLoader_FileBased::DoPopulatePhases(TPhaseDataList& APhaseDataList) {
  if (!FProjectDir) return false;
  // One listing per folder for the many names asked for below.
  TCaseInsensitiveLookupScope lookups;
  // Success means the file was readable, not that it held phases: a readable file with no phase
  // sections returns true and the project file is not tried.
  if (LoadVPIPhases(FProjectDir, FProjectDir->VPI(), APhaseDataList)) return true;
  return LoadVPIPhases(FProjectDir, FProjectDir->Project(), APhaseDataList);
}

bool TPhaseLoader_FileBased::LoadVPIPhases(TProjectDir* AProjectDir, const std::string& AFilename,
                                           TPhaseDataList& APhaseDataList) {
  TVistarProjectInformation information;
  // Loading completes before the first Add, which is what keeps the list unchanged when the result
  // is false.
  if (!LoadProjectInformationFile(AFilename, information)) return false;
  TCaseInsensitiveLookupScope lookups;
  const std::int32_t count = information.PhaseList().Count();
  // The release passes the bare pointer to the list, and nothing here keeps or deletes the phase
  // afterwards. Phases are appended in section order behind whatever the list already holds.
  for (std::int32_t i = 0; i < count; ++i)
    APhaseDataList.Add(CreatePhaseDataFromVPI(AProjectDir, information, i).release());
  return true;
}

// Also used by the loader for intermediate results, which replaces the step range, results flag
// and start phase afterwards. With a null directory the texts, numbers and step range are still
// filled, but nothing that depends on files on disk is set.
std::unique_ptr<TPhaseData> TPhaseLoader_FileBased::CreatePhaseDataFromVPI(
    TProjectDir* AProjectDir, const TVistarProjectInformation& AInformation, std::int32_t APhaseIndex) {
  const TVPIPhase& source = AInformation.PhaseList().GetPhase(APhaseIndex);
  auto phase = std::make_unique<TPhaseData>();
  phase->ParameterStrings().Desc = source.Description();
  phase->ParameterStrings().Log = source.LogInfoText();

  TPhaseParameters& parameters = phase->Parameters();
  parameters.PhaseNr = source.PhaseNr();
  parameters.StartPhaseNr = source.PreviousPhaseNr();
  parameters.CalcType = source.CalcType();
  parameters.LoadInput = source.LoadInput();
  parameters.PorePressureType = static_cast<std::uint8_t>(source.PorePressureType());
  // The status splits into two independent fields: 1 gives marked with error 0, 3 gives unmarked
  // with error 1, and any other value gives unmarked with error 0.
  parameters.MarkedForCalc = source.CalcStatus() == CalcStatusMarkedForCalculation;
  parameters.Error = source.CalcStatus() == CalcStatusFailed ? 1 : 0;

  phase->SetFirstStepNr(source.StartStepNr());
  phase->SetLastStepNr(source.EndStepNr());
  if (!AProjectDir) return phase;
  // Only the last step is tested. For steps 5 to 9 the flag follows the data of step 9, even if 5
  // to 8 exist, and the file-based step listing skips a phase whose flag is false.
  phase->SetHasResults(AProjectDir->StepDataExists(phase->LastStepNr()));
  phase->SetHasPreviewData(AProjectDir->PreviewDataExists(phase->PhaseNr()));

  // A readable PNG is the phase's picture, the metafile only without one.
  std::unique_ptr<TGraphic> picture = LoadProjectPicture(*AProjectDir, Format(".stage%d", {phase->PhaseNr()}));
  if (picture) phase->SetPreviewGraphic(picture.get());
  return phase;
}

// --- From the project database --------------------------------------------------------------

std::uint16_t TPhaseLoader_SQLite::ReadCalculationType(const TPhaseParameterReader& AReader) {
  // Without the parent parameter the type is ppK0Calculation, and a parent without a child gives
  // ppNone; both end at code 7. A stored ppPlasticCalculation gives 301.
  const TPhaseParameterType type =
      ChildType(AReader, ppDeformationCalculationData, ppDeformationCalculationType, ppK0Calculation);
  switch (type) {
    case ppNone:
    case ppNoneType:
    case ppK0Calculation: return CalcTypeK0Procedure;
    case ppGravityLoadingCalculation: return CalcTypeGravityLoading;
    case ppPlasticCalculation: return CalcTypePlastic;
    case ppConsolidationCalculation: return CalcTypeConsolidation;
    case ppSafetyCalculation: return CalcTypeSafety;
    // Dynamic calculations with and without consolidation share code 4, so the distinction cannot
    // be recovered from CalcType.
    case ppDynamicCalculation:
    case ppDynamicWithConsolidationCalculation: return CalcTypeDynamic;
    case ppFullyCoupledCalculation: return CalcTypeFullyCoupled;
    case ppFieldStressCalculation: return CalcTypeFieldStress;
    case ppNoDeformationCalculation: return CalcTypeFlowOnly;
    default: RaiseUnknownType("Fatal error: Could not determine calculation type from phase parameter: %d.", type);
  }
}

std::uint16_t TPhaseLoader_SQLite::ReadLoadingType(const TPhaseParameterReader& AReader) {
  // A missing parent parameter reads as staged construction and gives 201, the same code as
  // ppNone; a stored ppTargetSumMSFLoadingType gives 202.
  const TPhaseParameterType type =
      ChildType(AReader, ppLoadingInputData, ppLoadingInputType, ppStagedConstructionLoadingType);
  switch (type) {
    case ppNone:
    case ppNoneType:
    case ppStagedConstructionLoadingType: return LoadingStagedConstruction;
    case ppMinimumPorePressureLoadingType: return LoadingMinimumPorePressure;
    case ppDegreeOfConsolidationLoadingType: return LoadingDegreeOfConsolidation;
    case ppIncrementalMultipliersLoadingType: return LoadingIncrementalMultipliers;
    case ppTargetSumMSFLoadingType: return LoadingTotalMultipliers;
    default: RaiseUnknownType("Fatal error: Could not determine loading type from phase parameter: %d.", type);
  }
}

std::int32_t TPhaseLoader_SQLite::ReadPorePressureType(const TPhaseParameterReader& AReader) {
  // Phreatic is the fallback, for a missing parent as well as for a parent without its child. A
  // new stored type needs its own case, since the default branch raises and stops the loading.
  const TPhaseParameterType type =
      ChildType(AReader, ppPorePressureCalculationData, ppPorePressureCalculationType, ppPhreaticType);
  switch (type) {
    case ppNone:
    case ppNoneType:
    case ppPhreaticType: return static_cast<std::int32_t>(vpipptPhreaticLine);
    case ppSteadyStateType: return static_cast<std::int32_t>(vpipptGWFlowSteadyState);
    case ppTransientType: return static_cast<std::int32_t>(vpipptGWFlowTransient);
    case ppUsePreviousPhaseType: return static_cast<std::int32_t>(vpipptFromPrevCalcStep);
    case ppSteadyStateWithTimeType: return static_cast<std::int32_t>(vpipptGWFlowSteadyStateWithTime);
    default: RaiseUnknownType("Fatal error: Could not determine pore pressure type from phase parameter: %d.", type);
  }
}

TFMOProject* TPhaseLoader_SQLite::GetProject() {
  // The connection state is checked before the project is requested, so a disconnected facade
  // yields null and DoPopulatePhases returns false without touching the list.
  if (!FProjectDBFacade || FProjectDBFacade->GetDatabaseConnectionState() != TDBFacade::dbsConnected) return nullptr;
  return FProjectDBFacade->GetProject();
}

// Replaces the base method completely, so it repeats the null and connection checks; only the
// facade call differs.
TFMOProject* TPhaseLoaderWithoutResults_SQLite::GetProject() {
  if (!FProjectDBFacade || FProjectDBFacade->GetDatabaseConnectionState() != TDBFacade::dbsConnected) return nullptr;
  return FProjectDBFacade->GetProjectForStatusCheck();
}

bool TPhaseLoader_SQLite::DoPopulatePhases(TPhaseDataList& APhaseDataList) {
  if (!FProjectDBFacade) return false;
  TFMOProject* project = GetProject();
  if (!project) return false;
  for (TFMOPhase* dbPhase : FProjectDBFacade->EnumeratePhasesOfProject(project)) {
    const TPhaseParameterReader reader(FProjectDBFacade, dbPhase);
    auto* phase = new TPhaseData();
    // The phase joins the list before it is filled, so the list already holds it if one of the
    // type readers below throws. Moving the Add to the end would lose the raw pointer in that
    // case.
    APhaseDataList.Add(phase);
    phase->ParameterStrings().Desc = dbPhase->Name();
    phase->ParameterStrings().Comments.clear();
    phase->ParameterStrings().Log.clear();

    TPhaseParameters& parameters = phase->Parameters();
    // Resets every parameter to its default first, so the assignments below must stay after it.
    parameters = TPhaseParameters{};
    parameters.PhaseNr = dbPhase->Number();
    // -1 stands for no parent, the value BuildParentReferences skips and CreateOrdering starts
    // from.
    parameters.StartPhaseNr = dbPhase->ParentPhase() ? dbPhase->ParentPhase()->Number() : -1;
    parameters.CalcType = ReadCalculationType(reader);
    parameters.LoadInput = ReadLoadingType(reader);
    parameters.PorePressureType = ReadPorePressureType(reader);
    parameters.MarkedForCalc = false;
    parameters.Error = 0;

    // -1 means that no step has been seen. Taking minimum and maximum makes the result independent
    // of the enumeration order: steps 12, 10, 11 give 10 to 12. A phase without steps keeps -1 for
    // both ends and has no results.
    std::int32_t first = -1, last = -1;
    bool hasResults = false;
    for (TFMOStep* step : FProjectDBFacade->EnumerateStepsOfPhase(dbPhase)) {
      const std::int32_t number = step->GlobalNumber();
      if (first == -1 || number < first) first = number;
      if (last == -1 || number > last) last = number;
      hasResults = true;
    }
    phase->SetFirstStepNr(first);
    phase->SetLastStepNr(last);
    phase->SetHasResults(hasResults);
    // Either auxiliary phase is enough to report preview data.
    phase->SetHasPreviewData(dbPhase->GetAuxiliaryPhase(phtPreview) != nullptr ||
                             dbPhase->GetAuxiliaryPhase(phtInitialCondition) != nullptr);
  }
  return true;
}

}  // namespace qvx
