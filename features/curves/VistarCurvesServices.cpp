/*
 * Hands the project manager its curve objects. Curve points and the result type tree are created
 * here directly, while the curves manager comes from one maker function shared by every project,
 * so the maker must be installed before a project asks for its manager.
 */
#include "features/curves/VistarCurvesServices.h"

#include <utility>

#include "features/curves/CurvePoints.h"
#include "features/curves/ResultTypes.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"

namespace qvx {

namespace vistar_curves_services {
TCurvesManagerMaker curvesManagerMaker;
}

TCurvesManagerMaker SetCurvesManagerMaker(TCurvesManagerMaker AMaker) {
  // Exchanging in one step lets a caller keep the former maker and put it back later.
  return std::exchange(vistar_curves_services::curvesManagerMaker, std::move(AMaker));
}

QvxPtr<TCurvePoints_Virtual> TVistarCurvesServices::CreateCurvePoints(TQvxObjectManager* AObjectManager,
                                                                      TDataModel* ADataModel) {
  return TCurvePoints::Create(AObjectManager, ADataModel);
}

std::unique_ptr<TCurvesManager_Virtual> TVistarCurvesServices::CreateCurvesManager(
    TVistarProjectManager& AProjectManager, TCurvePointCreatedProc AOnCurvePointCreated) {
  const TCurvesManagerMaker& maker = vistar_curves_services::curvesManagerMaker;
  // Calling an empty std::function would throw, so it is tested first.
  return maker ? maker(AProjectManager, std::move(AOnCurvePointCreated)) : nullptr;
}

QvxPtr<TQvxObject> TVistarCurvesServices::CreateResultTypes(TVistarProjectManager& AProjectManager) {
  TDataModel* model = AProjectManager.DataModel();
  // Without a data model the tree is built as for a 2D project.
  return TResultTypes::CreateHierarchy("ResultTypes", AProjectManager.ObjectManager(), model,
                                       AProjectManager.ResultTypeMapper(), model && model->Is3D());
}

}  // namespace qvx
