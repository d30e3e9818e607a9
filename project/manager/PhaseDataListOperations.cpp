/*
 * Links phases to their start phases, numbers them in tree order and lists the steps that have
 * results. The operations share one borrowed list and do nothing, or return an empty list, when it
 * is null. Numbering reads the start-phase numbers itself rather than the parent links, so neither
 * tree operation has to run before the other.
 */
#include "project/manager/PhaseDataListOperations.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/PhaseDataList.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/resultfiles/DatabaseSteps.h"
#include "loaders/resultfiles/ProjectDir.h"

namespace qvx {

namespace phase_data_list_operations {

// The phase a start-phase number names, as the list's own lookup finds it (the
// first phase of the number; a negative number counts as 0), without a scan per phase.
class TPhasesByNumber {
public:
  explicit TPhasesByNumber(const TPhaseDataList& AList) {
    // try_emplace leaves an existing entry alone, so of two phases with number 4 the earlier one
    // in the list is found.
    for (TPhaseData* phase : AList) FFirst.try_emplace(phase->PhaseNr(), phase);
  }
  TPhaseData* Find(std::int32_t APhaseNr) const {
    const auto it = FFirst.find(APhaseNr < 0 ? 0 : APhaseNr);
    return it == FFirst.end() ? nullptr : it->second;
  }

private:
  std::unordered_map<std::int32_t, TPhaseData*> FFirst;
};

}  // namespace phase_data_list_operations

using namespace phase_data_list_operations;

void TPhaseDataListOperations::BuildParentReferences() {
  if (!FPhaseDataList) return;
  const TPhasesByNumber phases(*FPhaseDataList);
  for (TPhaseData* phase : *FPhaseDataList) {
    const std::int32_t start = phase->Parameters().StartPhaseNr;
    // Must come before the lookup, which would turn -1 into 0 and make phase 0 the parent of a
    // root.
    if (start == -1) continue;
    TPhaseData* parent = phases.Find(start);
    if (!parent) throw Exception(Format("Invalid start phase %d.", {start}));
    phase->SetParent(parent);
  }
}

void TPhaseDataListOperations::CreateOrdering() {
  if (!FPhaseDataList) return;
  std::unordered_map<std::int32_t, std::vector<TPhaseData*>> children;
  // Each vector keeps list order, which decides the order of siblings; the map is only looked up,
  // never walked.
  for (TPhaseData* phase : *FPhaseDataList) children[phase->Parameters().StartPhaseNr].push_back(phase);
  std::unordered_set<const TPhaseData*> numbered;
  std::unordered_set<std::int32_t> expanded{-1};
  std::int32_t counter = 0;
  // Visit(n) without recursion: the numbers being expanded, each with the next child to look at.
  std::vector<std::pair<std::int32_t, std::size_t>> stack{{-1, 0}};
  // With 1 and 2 starting from 0, and 3 from 1, the order becomes 0, 1, 3, 2: a branch is finished
  // before its next sibling.
  while (!stack.empty()) {
    const std::int32_t number = stack.back().first;
    const std::size_t next = stack.back().second;
    const auto it = children.find(number);
    if (it == children.end() || next >= it->second.size()) {
      stack.pop_back();
      continue;
    }
    // Advance before pushing: emplace_back may move the stack's storage, and a skipped child must
    // not be looked at again.
    ++stack.back().second;
    TPhaseData* child = it->second[next];
    if (!numbered.insert(child).second) continue;
    child->SetOrdering(counter++);
    if (expanded.insert(child->PhaseNr()).second) stack.emplace_back(child->PhaseNr(), 0);
  }
}

std::unique_ptr<TObjectList<TStep>> TPhaseDataListOperations::CreateExistingStepsList(
    bool AIsNDMEnabled, TProjectDBFacade_Abstract* AProjectDBFacade, const TProjectDir* AProjectDir,
    TStepSelection AStepSelection) const {
  auto steps = std::make_unique<TObjectList<TStep>>();
  if (!FPhaseDataList || FPhaseDataList->Count() == 0) return steps;
  const bool firstOnly = AStepSelection == ssFirstExistingInPhase;

  if (AIsNDMEnabled) {
    const TDatabaseSteps existing = GetDatabaseSteps(AProjectDBFacade);
    for (TPhaseData* phase : *FPhaseDataList)
      for (const std::int32_t step : DatabaseStepsOfPhase(existing, *phase)) {
        steps->Add(std::make_unique<TStep>(phase, TStepNr::FromInteger(step)));
        if (firstOnly) break;
      }
    return steps;
  }

  if (!AProjectDir) return steps;
  TCaseInsensitiveLookupScope lookups;
  for (TPhaseData* phase : *FPhaseDataList) {
    if (!phase->HasResults()) continue;
    // The 64-bit counter can pass a last step equal to the largest 32-bit number, where a 32-bit
    // one would overflow. With steps 3 to 6 and files for 4 and 6, this adds 4 and 6, or just 4
    // for the first-only selection.
    for (std::int64_t i = phase->FirstStepNr(); i <= phase->LastStepNr(); ++i) {
      const auto step = static_cast<std::int32_t>(i);
      if (!AProjectDir->StepDataExists(step)) continue;
      steps->Add(std::make_unique<TStep>(phase, TStepNr::FromInteger(step)));
      if (firstOnly) break;
    }
  }
  return steps;
}

}  // namespace qvx
