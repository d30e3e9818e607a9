// The database loaders the step data loader calls (INDMDataLoaders), as the
// project manager registers them at start: the mesh (NDMMeshLoader.h), the
// calculation information of a step (NDMStepCalculationInfo.h), the data of a
// phase (NDMPhaseDataLoader.h) and the project properties
// (NDMProjectPropertiesLoader.h), each in a read transaction of the database.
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
