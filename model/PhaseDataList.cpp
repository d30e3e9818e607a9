/*
 * Finds phases by number, step or flag through linear scans over a list that keeps the order of
 * insertion. Lookups by number go through GetPhaseData or GetIndexOfPhase, which take the first
 * match, and lookups by step build on GetPhaseDataOfStep. No index is kept, so phases may be
 * renumbered or given a new range without telling the list.
 */
#include "model/PhaseDataList.h"

#include <algorithm>

#include "runtime/Exceptions.h"
#include "model/Functional.h"

namespace qvx {

// The null check lets the scans below dereference each entry without testing it.
void TPhaseDataList::Add(TPhaseData* APhaseData) {
  if (!APhaseData) throw EArgumentNilException("A phase list holds no empty phase");
  FPhaseDatas.Add(APhaseData);
}

TPhaseData* TPhaseDataList::GetPhaseData(std::int32_t APhaseNr) const {
  // A parent number of -1 therefore finds the initial phase, not null.
  const std::int32_t nr = std::max(APhaseNr, 0);
  return TFunctional::FindFirst(FPhaseDatas, [nr](const TPhaseData* p) { return p->PhaseNr() == nr; });
}

std::int32_t TPhaseDataList::GetIndexOfPhase(std::int32_t APhaseNr) const {
  const std::int32_t nr = std::max(APhaseNr, 0);
  for (std::int32_t i = 0; i < Count(); ++i)
    if (FPhaseDatas.Items(i)->PhaseNr() == nr) return i;
  return -1;
}

TPhaseData* TPhaseDataList::GetPhaseDataOfStep(std::int32_t AStepNr) const {
  // Step 0 belongs to the first phase whatever its range says.
  if (AStepNr == 0) return Items(0);
  // Where ranges overlap, the phase added earlier wins. A range whose last step lies before its
  // first covers no step.
  return TFunctional::FindFirst(FPhaseDatas, [AStepNr](const TPhaseData* p) { return p->HasStep(AStepNr); });
}

std::int32_t TPhaseDataList::DeterminePhaseNrOfStep(std::int32_t AStepNr) const {
  const TPhaseData* phase = GetPhaseDataOfStep(AStepNr);
  // The -1 stands for a step outside the ranges; step 0 on an empty list throws before this point.
  return phase ? phase->PhaseNr() : -1;
}

std::int32_t TPhaseDataList::DetermineLastStepNrOfPhase(std::int32_t APhaseNr) const {
  const TPhaseData* phase = GetPhaseData(APhaseNr);
  return phase ? phase->LastStepNr() : -1;
}

std::int32_t TPhaseDataList::TotalStepsCount() const {
  // Phases with an unset range add 0, since StepsCount already filters them.
  return TFunctional::Sum(FPhaseDatas, [](const TPhaseData* p) { return p->StepsCount(); });
}

std::int32_t TPhaseDataList::GetHighestStepNr() const {
  if (Count() == 0) return -1;
  // Starting from a real phase keeps the result right when the last steps are negative.
  std::int32_t result = FPhaseDatas.First()->LastStepNr();
  for (const TPhaseData* p : FPhaseDatas) result = std::max(result, p->LastStepNr());
  return result;
}

std::int32_t TPhaseDataList::GetLastPhaseNrForPreview() const {
  // Last means last in list order; the phase numbers play no part.
  for (std::int32_t i = Count() - 1; i >= 0; --i)
    if (FPhaseDatas.Items(i)->HasPreviewData()) return FPhaseDatas.Items(i)->PhaseNr();
  return -1;
}

std::int32_t TPhaseDataList::GetLastPhaseNrWithResults() const {
  for (std::int32_t i = Count() - 1; i >= 0; --i)
    if (FPhaseDatas.Items(i)->HasResults()) return FPhaseDatas.Items(i)->PhaseNr();
  return -1;
}

TOptional<std::int32_t> TPhaseDataList::GetLastPhaseNrWithSteps() const {
  for (std::int32_t i = Count() - 1; i >= 0; --i)
    if (FPhaseDatas.Items(i)->StepsCount() > 0) return FPhaseDatas.Items(i)->PhaseNr();
  // An empty result keeps "no phase has steps" apart from any phase number.
  return {};
}

bool TPhaseDataList::IsIdenticalTo(const TPhaseDataList* APhaseDataList) const {
  // Equal counts make each index of the loop valid in both lists. The same phases in another order
  // do not count as identical.
  if (!APhaseDataList || APhaseDataList->Count() != Count()) return false;
  for (std::int32_t i = 0; i < Count(); ++i)
    if (!APhaseDataList->Items(i)->IsIdenticalTo(Items(i))) return false;
  return true;
}

}  // namespace qvx
