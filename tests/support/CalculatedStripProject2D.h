// The triangle strip as a calculated 2D project of the fixture writers, for
// tests that open it with the 2D loaders:
//
//   TProjectFolder project(folder.Folder(), "strip", ptQuelto2DX);
//   const auto strip = WriteCalculatedStripProject2D(project, 5, 1);  // data.inp, data.msh, data.005, ...
#pragma once

#include <cstdint>
#include <memory>

#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/StepResultFiles2D.h"

namespace qvx::test {

// The triangle strip (quadratic elements) as a calculated 2D project: its
// input and mesh files, the fake readers' materials "Sand" and "Clay", and the
// files of step AStep with its phase file APhaseFile. Answers the strip written.
inline std::unique_ptr<TDataModel> WriteCalculatedStripProject2D(const TProjectFolder& AProject, std::int32_t AStep,
                                                                 std::int32_t APhaseFile) {
  auto strip = CreateDataModel();
  BuildTriangleStripModel(*strip);
  strip->FillStructureTypeList();
  strip->GenInfo()->SetNrSideNodes(3);
  WriteMeshProject2D(AProject, MeshFileOf(*strip));
  WriteMaterialFileOf(AProject, ".qvxml", {"Sand", "Clay"});
  WriteStepFiles2D(AProject, *strip, AStep, APhaseFile);
  return strip;
}

}  // namespace qvx::test
