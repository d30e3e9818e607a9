// The project states the status checkers tell apart, written into a project
// folder (ProjectFolders.h): mesh files, phase and groundwater files of a
// phase, step files, and a project database with or without mesh, steps and a
// preview phase. The legacy checker asks only whether files exist, so the
// block files are empty.
//
//   TProjectFolder project(folder.Folder(), "dam");
//   WriteMeshFiles(project);                 // data.zin, data.zms
//   WritePhasePreviewFiles(project, 0);      // data.l00, data.w00
//   WriteStatusDatabase(project, {.Mesh = true, .Steps = 2});
#pragma once

#include <cstdint>

#include "runtime/Format.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolders.h"

namespace qvx::test {

// The mesh files of the kind: data.inp and data.msh (plane), else data.zin and data.zms.
inline void WriteMeshFiles(const TProjectFolder& AProject, bool APlane = false) {
  AProject.WriteDataFile(APlane ? ".inp" : ".zin");
  AProject.WriteDataFile(APlane ? ".msh" : ".zms");
}

// The phase file data.lNN and the groundwater file data.wNN of a phase.
inline void WritePhasePreviewFiles(const TProjectFolder& AProject, std::int32_t APhase) {
  AProject.WritePhaseFile(APhase);
  AProject.WriteDataFile(Format(".w%.2d", {APhase}));
}

struct TStatusDatabaseSpec {
  bool Mesh = false;
  // Steps of the one phase (number 0); the database numbers them from 0 over the project.
  std::int32_t Steps = 0;
  // Whether the phase has a preview phase.
  bool Preview = false;
};

// data.vpi (naming data.db) and data.db with one phase.
inline void WriteStatusDatabase(const TProjectFolder& AProject, const TStatusDatabaseSpec& ASpec) {
  AProject.WriteVPI({});
  TPhaseDatabasePlan plan;
  plan.WithMesh = ASpec.Mesh;
  plan.Phases.push_back({0, -1, "Initial", ASpec.Steps, ASpec.Preview});
  WritePhaseDatabase(AProject.DataFile(".db"), plan);
}

}  // namespace qvx::test
