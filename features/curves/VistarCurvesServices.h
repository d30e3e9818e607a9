// What the project manager asks of the curves: the curve point collection of a
// project, and the curves manager, which the curves manager's own unit makes
// through the maker it installs (without one a project has no curves manager).
#pragma once

#include <functional>
#include <memory>

#include "project/manager/VistarScriptingServices.h"

namespace qvx {

using TCurvesManagerMaker = std::function<std::unique_ptr<TCurvesManager_Virtual>(
    TVistarProjectManager& AProjectManager, TCurvePointCreatedProc AOnCurvePointCreated)>;

// Installs the maker (an empty one removes it) and answers the one before.
TCurvesManagerMaker SetCurvesManagerMaker(TCurvesManagerMaker AMaker);

class TVistarCurvesServices : public IVistarCurvesServices {
public:
  QvxPtr<TCurvePoints_Virtual> CreateCurvePoints(TQvxObjectManager* AObjectManager, TDataModel* ADataModel) override;
  // From the installed maker; null without one.
  std::unique_ptr<TCurvesManager_Virtual> CreateCurvesManager(TVistarProjectManager& AProjectManager,
                                                              TCurvePointCreatedProc AOnCurvePointCreated) override;
  // The tree of result types of the project ("ResultTypes").
  QvxPtr<TQvxObject> CreateResultTypes(TVistarProjectManager& AProjectManager) override;
};

}  // namespace qvx
