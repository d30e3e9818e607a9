/*
 * Walks the project's property records and copies the three wanted values into the general
 * information, using one reader and one iterator for all of them. Stored analysis types pass
 * through ToAnalysisType on the way.
 */
#include "project/manager/NDMProjectPropertiesLoader.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/GenInfo.h"
#include "projectdb/FMOProjectProperties.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "project/manager/SUFPhaseParameterReader.h"

namespace qvx {

using namespace TProjectDB;

// AFacade is dereferenced here already and must not be null; AGenInfo is first used in Load.
TNDMProjectPropertiesLoader::TNDMProjectPropertiesLoader(TProjectDBFacade_Abstract* AFacade, TGenInfo* AGenInfo)
    : FFacade(AFacade), FProject(AFacade->GetProject()), FGenInfo(AGenInfo) {}

TAnalysisType TNDMProjectPropertiesLoader::ToAnalysisType(TProjectProperties AStoredValue) {
  switch (AStoredValue) {
    // A 3D project yields atUndefined as a regular result; unknown stored values raise instead.
    case prAnalysisType3D: return TAnalysisType::atUndefined;
    case prAnalysisTypePlaneStrain: return TAnalysisType::atPlaneStrain;
    case prAnalysisTypeAxisymmetry: return TAnalysisType::atAxisymmetric;
    default:
      throw Exception(Format("Unexpected project properties type: %d", {static_cast<std::int32_t>(AStoredValue)}));
  }
}

void TNDMProjectPropertiesLoader::Load() {
  const TProjectPropertiesDataReader reader(FFacade, FProject);
  TBlobIterator value = EmptyBlobIterator();
  for (TFMOProjectProperties* property : FFacade->EnumerateProjectProperties(FProject)) {
    const TProjectProperties type = property->ParameterType();
    // Filtering comes before reading, so a property of another type can never raise an error here.
    if (type != prGravity && type != prWaterWeight && type != prAnalysisType) continue;
    if (!reader.TryGetIterator(type, value)) continue;
    try {
      if (type == prGravity) FGenInfo->SetGravity(value.ToDouble(0));
      else if (type == prWaterWeight) FGenInfo->SetWWater(value.ToDouble(0));
      else FGenInfo->SetAnalysisType(ToAnalysisType(value.ToProjectProperties(0)));
    } catch (Exception& E) {
      // The message names the property it was raised for.
      E.SetMessage(E.Message() + " (project property " +
                   std::string(IdentifiersOf(type)[static_cast<std::size_t>(type)]) + ")");
      // The bare throw passes on the same exception object, so its class is kept along with the
      // extended message.
      throw;
    }
  }
}

}  // namespace qvx
