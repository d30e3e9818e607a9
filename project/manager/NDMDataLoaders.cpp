#include "project/manager/NDMDataLoaders.h"

#include "project/manager/NDMMeshLoader.h"
#include "project/manager/NDMPhaseDataLoader.h"
#include "project/manager/NDMProjectPropertiesLoader.h"
#include "project/manager/NDMStepCalculationInfo.h"

namespace qvx {

void TNDMDataLoaders::LoadMesh(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel) {
  TNDMMeshLoader::LoadMesh(AFacade, AMesh, ADataModel);
}

void TNDMDataLoaders::LoadCalculationInfo(TProjectDBFacade_Abstract& AFacade, std::int32_t AStepNumber,
                                          TCalcInfo& ACalcInfo, TReached& AReached) {
  TNDMStepCalculationInfo::LoadCalculationInfo(AFacade, AStepNumber, ACalcInfo, AReached);
}

void TNDMDataLoaders::LoadPhaseData(TPhaseLoaderData& APhaseLoaderData, TProjectDBFacade_Abstract& AFacade) {
  TNDMPhaseDataLoader(APhaseLoaderData, &AFacade).Load();
}

void TNDMDataLoaders::LoadProjectProperties(TProjectDBFacade_Abstract& AFacade, TGenInfo& AGenInfo) {
  TNDMProjectPropertiesLoader(&AFacade, &AGenInfo).Load();
}

}  // namespace qvx
