// The phases of one opened project, in the order the loaders added them, with
// the lookups from a step number to its phase and back.
#pragma once

#include <cstdint>

#include "core/Optional.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "model/PhaseData.h"

namespace qvx {

class TPhaseDataList : public TObject {
public:
  using const_iterator = TObjectList<TPhaseData>::const_iterator;

  TPhaseDataList() = default;
  TPhaseDataList(const TPhaseDataList&) = delete;
  TPhaseDataList& operator=(const TPhaseDataList&) = delete;

  std::string ClassName() const override { return "TPhaseDataList"; }

  // Appends; the list owns the phase from then on.
  void Add(TPhaseData* APhaseData);
  // Removes and frees every phase.
  void Clear() { FPhaseDatas.Clear(); }
  std::int32_t Count() const { return FPhaseDatas.Count(); }
  // The phase at a 0-based position; EArgumentOutOfRangeException outside the list.
  TPhaseData* Items(std::int32_t AIndex) const { return FPhaseDatas.Items(AIndex); }
  TPhaseData* operator[](std::int32_t AIndex) const { return Items(AIndex); }

  // The first phase with the number (a negative number counts as 0), or null.
  TPhaseData* GetPhaseData(std::int32_t APhaseNr) const;
  // The position of that phase, or -1.
  std::int32_t GetIndexOfPhase(std::int32_t APhaseNr) const;
  // Step 0: the first phase of the list (EArgumentOutOfRangeException when the
  // list is empty); another step: the first phase whose range covers it, or null.
  TPhaseData* GetPhaseDataOfStep(std::int32_t AStepNr) const;
  // The number of that phase, or -1.
  std::int32_t DeterminePhaseNrOfStep(std::int32_t AStepNr) const;
  // The last step of the phase with the number, or -1.
  std::int32_t DetermineLastStepNrOfPhase(std::int32_t APhaseNr) const;
  // The sum of the phases' step counts.
  std::int32_t TotalStepsCount() const;
  // The largest last step of all phases; -1 for an empty list.
  std::int32_t GetHighestStepNr() const;
  // The number of the last phase in the list with preview data, results, or
  // steps; -1 (empty for steps) when none has them.
  std::int32_t GetLastPhaseNrForPreview() const;
  std::int32_t GetLastPhaseNrWithResults() const;
  TOptional<std::int32_t> GetLastPhaseNrWithSteps() const;
  // The same count, and position by position identical phases.
  bool IsIdenticalTo(const TPhaseDataList* APhaseDataList) const;

  const_iterator begin() const { return FPhaseDatas.begin(); }
  const_iterator end() const { return FPhaseDatas.end(); }

private:
  TObjectList<TPhaseData> FPhaseDatas;
};

}  // namespace qvx
