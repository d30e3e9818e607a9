// TPhaseLoaderData: the loading targets of one phase. Phase data read from the
// project database is written through these references into the lists of the
// data model; only the structure dictionary and the three fixation lists
// belong to the record itself.
#pragma once

#include <array>

#include "core/QvxIntegerList.h"
#include "runtime/Dictionary.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TBoundaryConditions;
class TCalcInfo;
class TClusterList;
class TFMOPhase;
class TNodeList;
class TRigidBodyInfo;
class TSafetyData;
class TSoilElemList;
class TStructureFootDataList;
class TStructureList;

struct TPhaseLoaderData {
  bool FIs3D = false;
  TClusterList* FSoils = nullptr;
  // Not owning: the values are the data model's per-type structure lists.
  TDictionary<TStructureType, TStructureList*> FStructures;
  TBoundaryConditions* FBoundaryConditions = nullptr;
  TNodeList* FPhreaticLines = nullptr;
  TNodeList* FNodes = nullptr;
  TSafetyData* FSafetyData = nullptr;
  // The fixed node numbers in x, y and z.
  std::array<TQvxIntegerList, 3> FFixationsArray;
  TStructureList* FAllStructures = nullptr;
  TFMOPhase* FPhase = nullptr;
  TQvxIntegerList* FRotationFixities = nullptr;
  TRigidBodyInfo* FRigidBodyInfo = nullptr;
  TSoilElemList* FSoilElemList = nullptr;
  TCalcInfo* FCalcInfo = nullptr;
  TStructureFootDataList* FEmbeddedPileFootDataList = nullptr;
};

}  // namespace qvx
