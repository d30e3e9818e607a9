// A step chooser for the cross-section curves tests: always the given steps
// (none: cancelled) in the given style.
#include <memory>
#include <utility>
#include <vector>

#include "features/curves/qt/FrmCSCurves.h"
#include "visualization/core/StepSelection.h"

namespace qvx::test {

TCsCurvesStepChooser FixedCsCurvesSteps(std::vector<std::int32_t> ASteps, bool AAllSteps) {
  return [ASteps, AAllSteps](QWidget*, const TVisualizationProject_Abstract&, const TStepSelectionProperties*) {
    auto selection = std::make_unique<TStepSelectionProperties>();
    selection->PhaseSelectionStyle =
        AAllSteps ? TPhaseSelectionStyle::pssAllSteps : TPhaseSelectionStyle::pssLastStepOnly;
    return std::make_pair(ASteps, std::move(selection));
  };
}

}  // namespace qvx::test
