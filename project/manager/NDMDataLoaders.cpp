#include "project/manager/NDMDataLoaders.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "project/manager/NDMMeshLoader.h"
#include "project/manager/NDMStepCalculationInfo.h"

namespace qvx {

void TNDMDataLoaders::LoadMesh(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel) {
  TNDMMeshLoader::LoadMesh(AFacade, AMesh, ADataModel);
}

void TNDMDataLoaders::LoadCalculationInfo(TProjectDBFacade_Abstract& AFacade, std::int32_t AStepNumber,
                                          TCalcInfo& ACalcInfo, TReached& AReached) {
  TNDMStepCalculationInfo::LoadCalculationInfo(AFacade, AStepNumber, ACalcInfo, AReached);
}

void TNDMDataLoaders::LoadPhaseData(TPhaseLoaderData&, TProjectDBFacade_Abstract&) {
  throw Exception(Format("Loading %s from the project database is not supported yet", {std::string("phase data")}));
}

void TNDMDataLoaders::LoadProjectProperties(TProjectDBFacade_Abstract&, TGenInfo&) {
  throw Exception(
      Format("Loading %s from the project database is not supported yet", {std::string("project properties")}));
}

}  // namespace qvx
