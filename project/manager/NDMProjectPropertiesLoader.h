// TNDMProjectPropertiesLoader: the project properties of a database project
// that the general information holds: gravity, the unit weight of water and
// the analysis type (3D, plane strain or axisymmetric). Run after every phase
// load; a property the project does not have leaves its value as it was.
#pragma once

#include <string>

#include "runtime/Object.h"
#include "project/GlobalDataModelDefinitions.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFMOProject;
class TGenInfo;
class TProjectDBFacade_Abstract;

class TNDMProjectPropertiesLoader : public TObject {
public:
  // Keeps both (not owned) and takes the project from the facade, which raises
  // "GetProject failed, database is not connected." without a connection.
  TNDMProjectPropertiesLoader(TProjectDBFacade_Abstract* AFacade, TGenInfo* AGenInfo);
  std::string ClassName() const override { return "TNDMProjectPropertiesLoader"; }

  // Copies the properties in the facade's order. An analysis type other than
  // 3D, plane strain and axisymmetric raises Exception "Unexpected project
  // properties type: %d" (its ordinal); a value of the wrong kind or without
  // value raises the BLOB iterator's error; either message ends with " (project
  // property <type>)". The properties before the error keep their values.
  void Load();

  // The analysis type a stored analysis-type value stands for (the same error).
  static TAnalysisType ToAnalysisType(TProjectDB::TProjectProperties AStoredValue);

private:
  TProjectDBFacade_Abstract* FFacade = nullptr;
  TFMOProject* FProject = nullptr;
  TGenInfo* FGenInfo = nullptr;
};

}  // namespace qvx
