// The database loaders the step data loader calls (INDMDataLoaders), as the
// project manager registers them at start: the mesh (NDMMeshLoader.h) and the
// calculation information of a step (NDMStepCalculationInfo.h). The phase data
// and project properties loaders are not part of this program yet: asking for
// them raises Exception "Loading %s from the project database is not supported
// yet", so that a database project fails to load with a clear message.
#pragma once

#include "loaders/resultfiles/DataLoaderServices.h"

namespace qvx {

class TNDMDataLoaders : public INDMDataLoaders {
public:
  void LoadMesh(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel) override;
  void LoadCalculationInfo(TProjectDBFacade_Abstract& AFacade, std::int32_t AStepNumber, TCalcInfo& ACalcInfo,
                           TReached& AReached) override;
  void LoadPhaseData(TPhaseLoaderData& APhaseLoaderData, TProjectDBFacade_Abstract& AFacade) override;
  void LoadProjectProperties(TProjectDBFacade_Abstract& AFacade, TGenInfo& AGenInfo) override;
};

}  // namespace qvx
