// The project manager's step and phase navigation and the texts that describe
// the step shown (declared in ProjectManager.h).
#include "project/manager/ProjectManager.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/FileHelpers.h"
#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/BlockFile.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseDataListOperations.h"

namespace qvx {

namespace project_manager_steps {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Digits of the step time in texts.
constexpr int StepTimeDigits = 4;

// Callers treat these types apart: SetPhaseNr asks for preview data, StepName shows the phase
// number and GetPhaseStepDescription leaves the step out.
bool IsPreviewCallType(TCallType ACallType) {
  return ACallType == TCallType::cltWaterPreview || ACallType == TCallType::cltPreview;
}

// Wider than the test in GetPhaseStepDescription: a cltProjectFile counts here, so it gets a
// FileListText but no phase and step description.
bool IsResultsCallType(TCallType ACallType) {
  return ACallType == TCallType::cltCalculationResults || ACallType == TCallType::cltProjectFile ||
         ACallType == TCallType::cltPreviewIntermediateResults;
}

// The value at APosition of the step file's time block.
double TimeBlockValue(TFloatBlock& ABlock, std::int32_t APosition, const std::string& AFileName) {
  // APosition counts from zero, so a block of 3 values refuses position 3 and the message asks for
  // 4. The error passes through GetStepInfo, and StepProblem turns it into a text.
  if (ABlock.Count() <= APosition)
    throw EReadError(Format("The block \"%s\" of %s holds %d values; the step time needs %d",
                            {TProjectManager::StepTimeBlockName, AFileName, ABlock.Count(), APosition + 1}));
  return ABlock.GetDoubleValue(APosition);
}

}  // namespace project_manager_steps

using namespace project_manager_steps;

// --- Changing the step ---------------------------------------------------------------------------

std::unique_ptr<TObjectList<TStep>> TProjectManager::CreateExistingStepsList() const {
  // Builds a new list on each call, which the caller owns. SetStepNr drops it after its search,
  // while EnableCachedStepList keeps it.
  return TPhaseDataListOperations(FPhaseList.get())
      .CreateExistingStepsList(IsNDMEnabled(), GetDBFacade(), FProjectDir.get(), ssAllExistingInPhase);
}

// A step number can match in more than one phase. Each match is then changed to in list order, and
// the result is that of the last one: matches (5, 1) and (5, 2) end with the answer for phase 2.
TChangeStepErrorType TProjectManager::SetStepNr(std::int32_t AStepNr) {
  if (!FPhaseList || FPhaseList->Count() == 0) return ceStepNotFound;
  // The matching steps are taken first: a step change may rebuild or drop the cached list.
  std::vector<std::pair<std::int32_t, std::int32_t>> matches;  // step, phase
  {
    // Owns the list only when none is cached; steps merely borrows whichever list is used. The
    // inner block frees a temporary list before the first step change.
    std::unique_ptr<TObjectList<TStep>> created;
    const TObjectList<TStep>* steps = FCachedStepList.get();
    if (!steps) {
      created = CreateExistingStepsList();
      steps = created.get();
    }
    for (int i = 0; i < steps->Count(); ++i) {
      const TStep* step = steps->Items(i);
      if (step->StepNr().FValue == AStepNr) matches.emplace_back(step->StepNr().FValue, step->PhaseNr());
    }
  }
  TChangeStepErrorType result = ceStepNotFound;
  for (const auto& [step, phase] : matches) result = DoChangeStep(step, phase);
  return result;
}

// Moves to the last step of the phase. Unlike SetStepNr it doesn't test FPhaseList, so a list must
// be present whenever APhaseNr differs from the current phase.
TChangeStepErrorType TProjectManager::SetPhaseNr(std::int32_t APhaseNr) {
  if (APhaseNr == PhaseNr()) return ceNone;
  const std::int32_t lastStep = FPhaseList->DetermineLastStepNrOfPhase(APhaseNr);
  // In a preview the phase must exist and have preview data. The test comes before DoChangeStep,
  // so a refusal leaves the current step as it was.
  if (IsPreviewCallType(GetCallType())) {
    const TPhaseData* phase = FPhaseList->GetPhaseData(APhaseNr);
    if (!phase || !phase->HasPreviewData()) return ceStepNotFound;
  }
  return DoChangeStep(lastStep, APhaseNr);
}

// Starts at 0, so the result is never negative, and no list or an empty one gives 0. Last steps 5,
// 12 and 9 give 12.
std::int32_t TProjectManager::GetMaxStepNr() const {
  std::int32_t result = 0;
  if (!FPhaseList) return result;
  for (const TPhaseData* phase : *FPhaseList)
    if (phase->LastStepNr() >= result) result = phase->LastStepNr();
  return result;
}

// The cached list is a snapshot that spares SetStepNr a rebuild on each call. Steps that appear
// later are not in it until it is built again. With no phases, an earlier cache stays in place.
void TProjectManager::EnableCachedStepList() {
  if (!FPhaseList || FPhaseList->Count() == 0) return;
  FCachedStepList = CreateExistingStepsList();
}

void TProjectManager::DisableCachedStepList() { FCachedStepList.reset(); }

// --- Step times ------------------------------------------------------------------------------------

TStepInfo TProjectManager::GetStepInfo(std::int32_t AStepNr) {
  {
    // The braces release the lock before the slow read below. That read may throw, in which case
    // nothing is stored and the next call reads again, unless StepProblem has noted the step
    // meanwhile.
    std::lock_guard<std::mutex> lock(FStepTimesLock);
    // A step refused as damaged has no time, whatever was read of it before its refusal.
    if (FUnreadableSteps.contains(AStepNr)) return {};
    if (const auto found = FStepTimes.find(AStepNr); found != FStepTimes.end()) return found->second;
  }
  // Read outside the lock (the phase results may run a task); the first answer stored stays.
  const TStepInfo info = IsNDMEnabled() ? GetStepInfoFromPhaseResults(AStepNr) : ReadStepInfoFromStepFile(AStepNr);
  // Two threads may have read the same step at once; emplace keeps the entry already there, so
  // both return the same answer. An info without a time is stored too, so a step file that appears
  // later is not read while that entry stands.
  std::lock_guard<std::mutex> lock(FStepTimesLock);
  return FStepTimes.emplace(AStepNr, info).first->second;
}

// A missing file is no error and gives the default info, whereas a file that is there but lacks a
// usable time block throws. StepProblem relies on this difference to report damaged files only.
TStepInfo TProjectManager::ReadStepInfoFromStepFile(std::int32_t AStepNr) const {
  TStepInfo info;
  const std::string fileName = FProjectDir->GetXXX(AStepNr);
  if (!FileExistsIgnoringCase(fileName)) return info;
  TBinaryFile file(fileName, cmCacheOnDemand, imIndexOnDemand);
  // A time no calculation writes makes the step unreadable (StepProblem), as its load would.
  file.RefuseValuesNoWriterMakes();
  info.IsDynamic = file.Header().find(DynamicHeaderMarker) != std::string::npos;
  // The cast gives null both for an absent block and for one of another class, so the single test
  // below covers both cases.
  auto* block = dynamic_cast<TFloatBlock*>(file.GetByName(StepTimeBlockName, btFloat));
  if (!block) throw EReadError(Format("The step file %s has no float block \"%s\"", {fileName, StepTimeBlockName}));
  double value = NaN;
  TQuantityType_DataModel quantity = TQuantityType_DataModel::qtdmTime;
  // The header marker decides which position holds the time and which quantity converts it. A
  // dynamic step takes its time untested. For the others the value at TimeStepTestPosition must
  // exceed NoTimeTolerance in size, whatever its sign; otherwise value stays NaN, meaning no time.
  if (info.IsDynamic) {
    value = TimeBlockValue(*block, DynamicTimePosition, fileName);
    quantity = TQuantityType_DataModel::qtdmDynamicTime;
  } else if (std::fabs(TimeBlockValue(*block, TimeStepTestPosition, fileName)) > NoTimeTolerance) {
    value = TimeBlockValue(*block, StaticTimePosition, fileName);
  }
  info.Time = std::isnan(value) ? NaN : FDataModel->GenInfo()->GetPresentationValueFromStorage(value, quantity);
  return info;
}

// The counterpart of ReadStepInfoFromStepFile when NDM is enabled. Missing results give the
// default info instead of an error.
TStepInfo TProjectManager::GetStepInfoFromPhaseResults(std::int32_t AStepNr) {
  TStepInfo info;
  if (!IsResultsCallType(GetCallType())) return info;
  TPhaseResults* phaseResults = GetPhaseResults();
  TStepResult* stepResult = phaseResults ? phaseResults->GetStepResults(AStepNr) : nullptr;
  if (!stepResult) return info;
  // Set before the unreadable test, so that even a step without a time tells whether it is
  // dynamic.
  info.IsDynamic = stepResult->CalcInfo()->IsDynamic();
  // A step whose summary could not be read has no time (its reached values are their start values).
  if (stepResult->IsUnreadable()) return info;
  const TReached& reached = *stepResult->Reached();
  info.Time = info.IsDynamic ? FDataModel->GenInfo()->GetPresentationValueFromStorage(
                                   reached.SumMDynTime(), TQuantityType_DataModel::qtdmDynamicTime)
                             : FDataModel->GenInfo()->GetPresentationValueFromStorage(
                                   reached.SumMTime(), TQuantityType_DataModel::qtdmTime);
  return info;
}

// Gives an empty text for a step without a time. A format passed in must take two texts, first the
// time and then its unit. Read errors from GetStepInfo pass on to the caller.
std::string TProjectManager::GetFormattedStepTime(std::int32_t AStepNr, const std::string& AFormat) {
  const TStepInfo info = GetStepInfo(AStepNr);
  if (std::isnan(info.Time)) return {};
  const std::string format = AFormat.empty() ? TranslateText("(Time %s %s)") : AFormat;
  const std::string unit = info.IsDynamic
                               ? TranslateText("s")
                               : FDataModel->GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmTime);
  return Format(format, {FloatToFormattedText(info.Time, StepTimeDigits), unit});
}

// From here on GetStepInfo returns no time for this step, even if one was stored before. A later
// problem replaces the earlier one. AProblem must not be empty, since an empty text reads as "no
// problem" in StepProblem.
void TProjectManager::NoteUnreadableStep(std::int32_t AStepNr, const std::string& AProblem) {
  std::lock_guard<std::mutex> lock(FStepTimesLock);
  FUnreadableSteps.insert_or_assign(AStepNr, AProblem);
}

// Returns a copy, so the caller's text stays valid after the lock is released.
std::string TProjectManager::UnreadableStepProblem(std::int32_t AStepNr) const {
  std::lock_guard<std::mutex> lock(FStepTimesLock);
  const auto found = FUnreadableSteps.find(AStepNr);
  return found == FUnreadableSteps.end() ? std::string() : found->second;
}

// Finds damage by trying to get the step's time. A failure is noted, so later calls answer from
// the note without reading again. Call it without holding FStepTimesLock: the methods used here
// take that lock, and a std::mutex can't be locked twice by one thread.
std::string TProjectManager::StepProblem(std::int32_t AStepNr) {
  if (std::string problem = UnreadableStepProblem(AStepNr); !problem.empty()) return problem;
  try {
    GetStepInfo(AStepNr);
    return {};
  } catch (const std::exception& E) {
    const std::string file = ProjectDir() ? ProjectDir()->GetXXX(AStepNr) : std::string();
    const std::string problem =
        file.empty() ? E.what() : Format(TranslateText("File \"%s\" is damaged: %s"), {file, E.what()});
    NoteUnreadableStep(AStepNr, problem);
    return problem;
  }
}

// The current step is not tested and gives an empty text. For another step the message names the
// step asked for, then the current one, with the problem on the next line.
std::string TProjectManager::UnreadableStepMessage(std::int32_t AStepNr) {
  if (AStepNr == StepNr()) return {};
  const std::string problem = StepProblem(AStepNr);
  if (problem.empty()) return {};
  return Format(TranslateText(kUnreadableStepText), {AStepNr, StepNr()}) + "\n" + problem;
}

// --- Texts ------------------------------------------------------------------------------------------

std::string TProjectManager::StepName() const {
  // Numbers are padded to three digits: 7 becomes "007", while 1234 stays as it is. A negative
  // step number gives "XXX".
  switch (GetCallType()) {
    case TCallType::cltGeneratedMesh:
    case TCallType::cltMeshPointSelection: return "0";
    case TCallType::cltWaterPreview:
    case TCallType::cltPreview: return Format("%.3d", {PhaseNr()});
    default: return StepNr() < 0 ? "XXX" : Format("%.3d", {StepNr()});
  }
}

std::string TProjectManager::GetPhaseStepDescription() const {
  const TCallType callType = GetCallType();
  const bool withStep =
      callType == TCallType::cltCalculationResults || callType == TCallType::cltPreviewIntermediateResults;
  if (!withStep && !IsPreviewCallType(callType)) return {};
  const TPhaseData* phase = FPhaseList->GetPhaseData(PhaseNr());
  if (!phase) return {};
  if (!withStep) return phase->Description();
  // Phase 2 at step 17 reads as its description followed by "(2/17)".
  return Format("%s (%d/%d)", {phase->Description(), PhaseNr(), StepNr()});
}

std::string TProjectManager::FileListText() const {
  if (!IsResultsCallType(GetCallType())) return {};
  std::string home = FProjectDir->HomeProjectDir();
  // The closing slash is needed both to append the file name and for the parent search below,
  // which starts just before it.
  if (!home.empty() && home.back() != '/') home += '/';
  std::string fullName = home + FHomeProjectName + ProjectFileExtension();
  // The project's data folder holds no project file ("box.q3dat/box.q3d"): the entry names the file beside it,
  // which opening the entry finds.
  if (const std::size_t parent = home.find_last_of('/', home.size() >= 2 ? home.size() - 2 : 0);
      !FileExistsLongPath(fullName) && parent != std::string::npos) {
    // For "/a/box.q3dat/" the search skips the closing slash and finds the one at index 2, so
    // "/a/" is kept and the project file is looked for there. If it isn't there either, the name
    // inside the folder stays.
    const std::string beside = home.substr(0, parent + 1) + FHomeProjectName + ProjectFileExtension();
    if (FileExistsLongPath(beside)) fullName = beside;
  }
  return Format("%s (" + TranslateText("step") + " %s)", {fullName, StepName()});
}

std::string TProjectManager::CallTypeName() const { return CallTypeNames()[GetCallType()]; }

std::string TProjectManager::AnalysisTypeName() const { return AnalysisTypeNames()[AnalysisType()]; }

}  // namespace qvx
