// The phase results: an index of what a calculated project holds per phase and
// per step, independent of the step loaded into the data model. For each phase
// its steps with results, the calculation information and reached values of
// each such step, and per structure type the structures enabled in the phase.
//
// The project manager builds it on first request, the step data loader fills
// it (LoadPhaseResults), then FixCalcInfo runs; step tables, step selectors and
// the step times read it afterwards.
//
// Steps with results: on the file route those whose step file exists, on the
// new-kernel route every step of the phase's range, and on the database route
// those the project database holds (so that database projects get step times
// and step tables too). Lookups are linear and the first entry of a number
// wins, as in the integer lists that hold them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/QvxIntegerList.h"
#include "runtime/Object.h"
#include "runtime/QvxPtr.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCalcInfo;
class TPhaseData;
class TPhaseDataList;
class TPhaseResult;
class TProjectDBFacade_Abstract;
class TProjectDir;
class TReached;

class TStepResult : public TObject {
public:
  // Creates the reached values and the calculation information over them, and
  // appends itself to APhaseResult's steps under AStepNr (APhaseResult must outlive it).
  TStepResult(TPhaseResult* APhaseResult, std::int32_t AStepNr);
  ~TStepResult() override;
  TStepResult(const TStepResult&) = delete;
  TStepResult& operator=(const TStepResult&) = delete;

  std::string ClassName() const override { return "TStepResult"; }

  std::int32_t StepNr() const { return FStepNr; }
  void SetStepNr(std::int32_t AValue) { FStepNr = AValue; }
  // The phase number of the phase result's phase; 0 without a phase result.
  std::int32_t PhaseNr() const;
  TCalcInfo* CalcInfo() const { return FCalcInfo.get(); }
  TReached* Reached() const { return FReached.get(); }
  TPhaseResult* PhaseResult() const { return FPhaseResult; }
  // The step is its phase's last step with results.
  bool IsPhaseStep() const;
  // Why the step could not be read (its summary refused, or the step refused as damaged); empty for a step that
  // reads. The calculation information and reached values of such a step are partial or their start values: they
  // are no values of the step, and nothing shows them. The project learns of a refused step at any time and on any
  // thread, hence the lock.
  std::string Problem() const;
  void SetProblem(const std::string& AProblem);
  bool IsUnreadable() const { return !Problem().empty(); }

private:
  // The calculation information refers to the reached values: it goes first.
  QvxPtr<TReached> FReached;
  QvxPtr<TCalcInfo> FCalcInfo;
  TPhaseResult* FPhaseResult = nullptr;  // not owned
  std::int32_t FStepNr = 0;
  mutable std::mutex FProblemLock;
  std::string FProblem;
};

class TPhaseResult : public TObject {
public:
  static constexpr std::size_t StructureTypeCount = EnumCount<TStructureType>();

  explicit TPhaseResult(TPhaseData* APhaseData) : FPhaseData(APhaseData) {}
  TPhaseResult(const TPhaseResult&) = delete;
  TPhaseResult& operator=(const TPhaseResult&) = delete;

  std::string ClassName() const override { return "TPhaseResult"; }

  TPhaseData* PhaseData() const { return FPhaseData; }
  std::string Description() const;
  // The phase's step results in ascending step order (not owned).
  const TQvxIntegerList& Steps() const { return FSteps; }
  TQvxIntegerList& Steps() { return FSteps; }
  // The number and the result of the phase's last step; the list's index error
  // for a phase without step results.
  std::int32_t StepNr() const { return FSteps.Items(FSteps.Count() - 1); }
  TStepResult* LastStep() const;
  // The structures of the type enabled in the phase, as the step-result readers append them.
  TQvxIntegerList& GetEnabledStructures(TStructureType AStructure) {
    return FEnabledStructures[static_cast<std::size_t>(AStructure)];
  }

private:
  TPhaseData* FPhaseData = nullptr;  // not owned
  TQvxIntegerList FSteps;
  std::array<TQvxIntegerList, StructureTypeCount> FEnabledStructures;
};

class TPhaseResults : public TObject {
public:
  // Builds the index over the phases (not owned; they must outlive it). With
  // AIsTessik every step of a phase's range counts; otherwise, with a facade
  // (the database route) the steps the database holds, without one the steps
  // whose step file the directory finds.
  TPhaseResults(TPhaseDataList* APhaseList, const TProjectDir* AProjectDir, bool AIsTessik,
                TProjectDBFacade_Abstract* AProjectDBFacade = nullptr);
  ~TPhaseResults() override;
  TPhaseResults(const TPhaseResults&) = delete;
  TPhaseResults& operator=(const TPhaseResults&) = delete;

  std::string ClassName() const override { return "TPhaseResults"; }

  // Key: phase number, object: its TPhaseResult; one per phase, in list order.
  const TQvxIntegerList& Phases() const { return FPhases; }
  // Key: step number, object: its TStepResult; phase after phase, ascending within a phase.
  const TQvxIntegerList& Steps() const { return FSteps; }
  // The last step result; null without any.
  TStepResult* Step() const;
  TPhaseDataList* PhaseList() const { return FPhaseList; }

  // Null when the number has no entry.
  TPhaseResult* GetPhaseResult(std::int32_t Phase) const;
  TStepResult* GetStepResults(std::int32_t Step) const;
  // Each step result's calculation type from phase becomes its phase's calculation type.
  void FixCalcInfo();

private:
  void AddPhase(TPhaseData* APhase, std::vector<std::int32_t> ASteps);

  TPhaseDataList* FPhaseList = nullptr;  // not owned
  std::vector<std::unique_ptr<TPhaseResult>> FOwnedPhases;
  std::vector<std::unique_ptr<TStepResult>> FOwnedSteps;
  TQvxIntegerList FPhases;
  TQvxIntegerList FSteps;
};

}  // namespace qvx
