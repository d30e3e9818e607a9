// Operations over the phase list of a project: linking each phase to the phase
// it starts from, numbering the phases in tree order, and listing the steps
// that really have results (from the step files or the project database).
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Enum.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "loaders/resultfiles/DatabaseSteps.h"

namespace qvx {

class TPhaseDataList;
class TProjectDBFacade_Abstract;
class TProjectDir;
class TStep;

#define QVX_STEP_SELECTION(X) X(ssFirstExistingInPhase) X(ssAllExistingInPhase)
QVX_ENUM(TStepSelection, std::uint8_t, QVX_STEP_SELECTION)
#undef QVX_STEP_SELECTION
using enum TStepSelection;

class TPhaseDataListOperations : public TObject {
public:
  explicit TPhaseDataListOperations(TPhaseDataList* APhaseDataList) : FPhaseDataList(APhaseDataList) {}
  std::string ClassName() const override { return "TPhaseDataListOperations"; }

  // Sets the parent of every phase whose start phase is not -1 to the first
  // phase with that number; Exception "Invalid start phase %d." when the list
  // has none. Phases starting from nothing keep their parent.
  void BuildParentReferences();
  // Numbers the phases depth first from the phases starting from nothing,
  // children in list order. Each phase is numbered once and each phase number
  // expanded once, so repeated numbers and start phases that form a loop end the
  // walk; phases no chain joins to a root keep their number.
  void CreateOrdering();
  // The steps with results, by phase in list order and by step ascending (the
  // first of each phase with ssFirstExistingInPhase): on the database route
  // those the project's steps carry (nothing without a connected facade and
  // project), otherwise those whose step file exists (nothing without a
  // directory). The list and its steps are the caller's.
  std::unique_ptr<TObjectList<TStep>> CreateExistingStepsList(bool AIsNDMEnabled,
                                                              TProjectDBFacade_Abstract* AProjectDBFacade,
                                                              const TProjectDir* AProjectDir,
                                                              TStepSelection AStepSelection) const;

private:
  TPhaseDataList* FPhaseDataList = nullptr;  // not owned
};

}  // namespace qvx
