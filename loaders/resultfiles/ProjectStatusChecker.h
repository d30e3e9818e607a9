// The project status checkers: for a file the user or the input program names
// they tell which project it belongs to, with which step and call type it
// opens (GetProjectInfo), and whether the data for a request is there
// (CheckProjectStatus). TProjectStatusChecker looks at the legacy block files,
// TNDMProjectStatusChecker at the project database; TProjectDir picks one by
// the hidden setting ENABLE_NDM. Both are stateless: every call opens the
// directory, database and loaders it needs and frees them before it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Exceptions.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "project/ProjectStatusChecker_Virtual.h"

namespace qvx {

class TPhaseDataList;
class TProjectDir;

// The status codes of CheckProjectStatus.
namespace ProjectStatus {
// The project file does not exist (legacy checker only).
inline constexpr std::uint8_t NoProjectFile = 0;
inline constexpr std::uint8_t NoMesh = 1;
// Mesh of a 2D project, requested results absent (database checker only).
inline constexpr std::uint8_t Mesh2DWithoutResults = 2;
inline constexpr std::uint8_t MeshWithoutResults = 3;
// Mesh and preview data: the call type is for the user to choose.
inline constexpr std::uint8_t MeshAndPreview = 4;
// Mesh and the preview files of the requested phase (legacy checker only).
inline constexpr std::uint8_t MeshAndPhasePreview = 5;
inline constexpr std::uint8_t MeshAndResults = 6;
}  // namespace ProjectStatus

// Over the legacy block files. Never raises for missing data.
class TProjectStatusChecker : public TProjectStatusChecker_Virtual {
public:
  std::string ClassName() const override { return "TProjectStatusChecker"; }
  static const TProjectStatusChecker& Instance();

protected:
  TProjectStatusChecker() = default;
  // The project file of the name; the step its extension carries with call
  // type 10 (no step) or 5; ".lNN" gives 4, ".wNN" 3, ".zms" and ".msh" 1
  // with step 0. Empty when no project file is found.
  TOptional<TProjectInfo> DoGetProjectInfo(const std::string& AProjectFileName) const override;
  // 0 without the project file; 6 when mesh and step results exist; 5 when
  // the mesh, phase 0's and the requested phase's phase and groundwater files
  // exist; 4 with the mesh and phase 0's files; 3 with the mesh; else 1. For a
  // step below 0 the results exist when some phase of the project has results.
  std::int32_t DoCheckProjectStatus(const std::string& AProjectFileName, std::int32_t AStepNr,
                                    TCallType ACallType) const override;
};

QVX_DECLARE_EXCEPTION(ENDMProjectStatusException, Exception);

// Over the project database. Raises ENDMProjectStatusException for a missing
// project file, a missing or unreachable database and when the database route
// is off; errors of the project and phase loaders pass on.
class TNDMProjectStatusChecker : public TProjectStatusChecker_Virtual {
public:
  std::string ClassName() const override { return "TNDMProjectStatusChecker"; }
  static const TNDMProjectStatusChecker& Instance();

  // A facade connected read-only to the directory's database.
  static std::unique_ptr<TProjectDBFacade_Abstract> CreateProjectDBFacade(const TProjectDir& AProjectDir);

protected:
  TNDMProjectStatusChecker() = default;
  // The project file and the name's step; the call type from the database
  // (10 for no step, then with a mesh 5 when a phase holds the step, else 4
  // with a preview phase, else 1). Empty when no project file is found.
  TOptional<TProjectInfo> DoGetProjectInfo(const std::string& AProjectFileName) const override;
  // 6 with mesh and the step (call types 5, 10, 11); 4 with mesh and a preview
  // phase (call types 3, 4); 1 without mesh; else 2 for a 2D project, 3 otherwise.
  std::int32_t DoCheckProjectStatus(const std::string& AProjectFileName, std::int32_t AStepNr,
                                    TCallType ACallType) const override;

private:
  // The project's phases (without results) read from its database, with its
  // file name, mesh flag and project type.
  static TProjectInfo ReadProjectState(const std::string& AProjectFileName, TPhaseDataList& APhases);
};

}  // namespace qvx
