#include "project/manager/NDMDataLoaders.h"

#include "project/manager/NDMMeshLoader.h"
#include "project/manager/NDMPhaseDataLoader.h"
#include "project/manager/NDMProjectPropertiesLoader.h"
#include "project/manager/NDMStepCalculationInfo.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

// Each load reads the database in one read transaction: it sees one state of the
// file, and its many small reads need not lock the file one by one.
void TNDMDataLoaders::LoadMesh(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel) {
  const TProjectDBReadTransaction transaction(AFacade);
  TNDMMeshLoader::LoadMesh(AFacade, AMesh, ADataModel);
}

void TNDMDataLoaders::LoadCalculationInfo(TProjectDBFacade_Abstract& AFacade, std::int32_t AStepNumber,
                                          TCalcInfo& ACalcInfo, TReached& AReached) {
  const TProjectDBReadTransaction transaction(AFacade);
  TNDMStepCalculationInfo::LoadCalculationInfo(AFacade, AStepNumber, ACalcInfo, AReached);
}

void TNDMDataLoaders::LoadPhaseData(TPhaseLoaderData& APhaseLoaderData, TProjectDBFacade_Abstract& AFacade) {
  const TProjectDBReadTransaction transaction(AFacade);
  TNDMPhaseDataLoader(APhaseLoaderData, &AFacade).Load();
}

void TNDMDataLoaders::LoadProjectProperties(TProjectDBFacade_Abstract& AFacade, TGenInfo& AGenInfo) {
  const TProjectDBReadTransaction transaction(AFacade);
  TNDMProjectPropertiesLoader(&AFacade, &AGenInfo).Load();
}

}  // namespace qvx
