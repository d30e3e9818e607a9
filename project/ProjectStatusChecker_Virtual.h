// The abstract base of the project status checkers. For any file that the user
// or the input program names (the project file, a step file, a file inside the
// project's data folder, or a name with a step attached after a "|") a checker
// tells which project file it belongs to, which step it names, how the project
// is to be opened and whether the mesh and the step results exist.
//
// The checkers are used as classes: a checker class is one stateless object of
// its class (TProjectStatusCheckerClass points to it), whose two operations the
// implementations (projects kept in files, projects kept in the project
// database) supply. The base owns the file-name routines both share.
#pragma once

#include <cstdint>
#include <string>

#include "core/Optional.h"
#include "runtime/Enum.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

#define QVX_PHASE_STATUS(X) X(psStepExists) X(psMeshExists)
QVX_ENUM(TPhaseStatus, std::uint8_t, QVX_PHASE_STATUS)
#undef QVX_PHASE_STATUS
using enum TPhaseStatus;
using TPhaseStatusSet = EnumSet<TPhaseStatus>;

struct TProjectInfo {
  // The project file the examined file belongs to.
  std::string ProjectFileName;
  // The step number the file names, as the checker determines it (-1: none).
  std::int32_t StepNr = 0;
  // How the project is to be opened for this file.
  TCallType CallType = TCallType::cltUndefined;
  // Whether the step and the mesh exist.
  TPhaseStatusSet PhaseStatusSet;
  TProjectType ProjectType = ptUndefined;

  bool operator==(const TProjectInfo&) const = default;
};

class TProjectStatusChecker_Virtual {
public:
  virtual ~TProjectStatusChecker_Virtual() = default;
  TProjectStatusChecker_Virtual(const TProjectStatusChecker_Virtual&) = delete;
  TProjectStatusChecker_Virtual& operator=(const TProjectStatusChecker_Virtual&) = delete;

  virtual std::string ClassName() const { return "TProjectStatusChecker_Virtual"; }

  // The project information of a file; empty when nothing was found.
  TOptional<TProjectInfo> GetProjectInfo(const std::string& AProjectFileName) const {
    return DoGetProjectInfo(AProjectFileName);
  }
  // A status code whose values the implementing checkers define.
  std::int32_t CheckProjectStatus(const std::string& AProjectFileName, std::int32_t AStepNr,
                                  TCallType ACallType) const {
    return DoCheckProjectStatus(AProjectFileName, AStepNr, ACallType);
  }

  // The project file that AFileName belongs to (found without regard to letter
  // case, as it is on disk, then as the project directory derives it); empty
  // when there is none. Errors of the project directory pass on.
  static TOptional<std::string> FindProjectFileName(const std::string& AFileName);
  // The extension of the name (from its last "."); when it contains a "|", only
  // the text after the first "|".
  static std::string GetStepExtension(const std::string& AFileName);
  // The step number the name carries (the last run of digits of its step
  // extension); -1 for a project-file extension and when there is none.
  static std::int32_t GetStepNumberFromFileName(const std::string& AFileName);

protected:
  TProjectStatusChecker_Virtual() = default;

  virtual TOptional<TProjectInfo> DoGetProjectInfo(const std::string& AProjectFileName) const = 0;
  virtual std::int32_t DoCheckProjectStatus(const std::string& AProjectFileName, std::int32_t AStepNr,
                                            TCallType ACallType) const = 0;
};

using TProjectStatusCheckerClass = const TProjectStatusChecker_Virtual*;

}  // namespace qvx
