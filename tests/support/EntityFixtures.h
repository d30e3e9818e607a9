// Helpers of the entity-model tests: the structure-type lists of a fixture data
// model (as the processing after loading fills them: every structure in its
// type's list, its GlobalID its position in the structure list), and a project
// directory whose entity descriptions are written into a temporary folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Format.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeProjectDir.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::test {

inline void FillStructureTypeLists(TDataModel& AModel) { AModel.FillStructureTypeList(); }

// The two tetrahedra as the 3D model the entity model is built over, at phase APhase and step AStep.
inline void BuildEntityFixtureModel(TDataModel& AModel, std::int32_t APhase, std::int32_t AStep) {
  BuildTwoTetrahedraModel(AModel);
  AModel.SetIs3D(true);
  FillStructureTypeLists(AModel);
  AModel.SetPhaseNr(APhase);
  AModel.SetStepNr(AStep);
}

// The first child of AParent with that description; null when none has it.
inline TEntity* ChildDescribed(TEntity* AParent, const std::string& ADescription) {
  for (TEntity* child : AParent->Children())
    if (child->Description() == ADescription) return child;
  return nullptr;
}

// A project "project" in a temporary folder; descriptions are "project.eNN".
class TEntityDescriptionFolder {
public:
  TEntityDescriptionFolder() : FProjectDir(FFolder.Folder(), "project") {}
  const IProjectDirFileNames* ProjectDir() const { return &FProjectDir; }
  std::string Write(std::int32_t APhase, std::string_view AJson) const {
    return FFolder.WriteFile(Format("project.e%.2d", {APhase}), AJson);
  }
  std::string WriteNamed(std::string_view AName, std::string_view ABytes) const {
    return FFolder.WriteFile(AName, ABytes);
  }
  std::string Path(std::int32_t APhase) const { return FProjectDir.GetEXX(APhase); }

private:
  ScopedTempFolder FFolder;
  TFakeProjectDir FProjectDir;
};

}  // namespace qvx::test
