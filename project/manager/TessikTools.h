// The new calculation kernel's route: meshes and step results that libvistar
// reads from the kernel's own files (model/VistarXWrapper.h), and what the rest
// of the viewer needs of them copied into the data model: the materials of the
// clusters, the activity of the soil elements, the deformed node coordinates of
// an updated-mesh step and the step's calculation information.
//
// The route is switched on by the hidden toggle VISTAR_TESSIK; without it both
// construct operations answer false and create nothing. The tools keep no
// state: the interfaces they hand out are held by the data model (the mesh)
// and the result data (the results). Registered at start-up as the step data
// loader's new-kernel tools (TDataLoaderServices::SetTessikTools).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/UniqueID.h"
#include "loaders/resultfiles/DataLoaderServices.h"

namespace qvx {

class TQvxMaterialList_Virtual;
class TQvxMaterialXList_Virtual;

class TTessikTools : public ITessikTools {
public:
  // For the generated mesh, the node and stress-point selection and the
  // unnamed generated mesh (call types 1, 2 and 9): the directory's SoilMesh
  // file in material-point mode (MPM_MODE), else its mesher output file;
  // otherwise the DAT file. False (and nothing made) when the toggle is off or
  // the file does not exist.
  bool ConstructTessikMeshInterface(TProjectDir& AProjectDir, TCallType ACallType, const std::string& APhaseName,
                                    std::shared_ptr<IMesh>& AMesh, std::string& AFileName, bool AIs3D) override;
  // For calculation results, the project file and results for curves (call
  // types 5, 10 and 6). A ".dat" file (any letter case) maps AStep to the step
  // under which the kernel holds its results through the kernel's project
  // (ERangeError for a negative step or a mapped step beyond 32 bits); any
  // other file is asked for AStep itself, and a negative one raises Exception
  // "Cannot load tessik results for this step: %d".
  bool ConstructTessikResultsInterface(const std::string& AFileName, const std::string& APhaseName, TCallType ACallType,
                                       std::int32_t AStep, std::shared_ptr<IResults>& AResults, bool AIs3D) override;
  // Updated coordinates (only when the calculation information says the mesh
  // is updated), element activity, then cluster materials by name.
  void ApplyResultsToDataModel(const std::shared_ptr<IResults>& AResults, TDataModel& ADataModel) override;
  // The 14 values of the step from the result data's kernel results; nothing
  // when the result data holds none. ERangeError for a negative step.
  void LoadCalculationInfoTessik(TDataModel& ADataModel, std::int32_t AGlobalStep, TCalcInfo& ACalcInfo,
                                 TReached& AReached) override;

  // The identifier of a phase: the root name of the phase's entity
  // description, the empty identifier when the phase has no description file.
  // The data model's phase number is what it was afterwards, also when reading
  // the description raises (an unreadable description, a root name that is no
  // identifier: EConvertError).
  static TUniqueID GetGUIDOfPhase(std::int32_t APhaseNr, TProjectDir& AProjectDir, TDataModel& ADataModel);
};

// The 1-based number, among the soil materials of the data model's classic
// list (framework soil materials when the model holds framework materials), of
// the first one named exactly AName; 0 when none.
std::int32_t SoilMaterialNumberByName(const TDataModel& ADataModel, const std::string& AName);

}  // namespace qvx
