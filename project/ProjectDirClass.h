// What the units of the project environment need of the project directory
// object, which the result-file loaders provide: the project type of an
// extension, and a short-lived project directory opened on a project file that
// names the project file it derives. The loaders register their class when they
// start; until then there is none and the users raise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Enum.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

// How a project directory uses its folder.
#define QVX_OPERATION_MODE(X) X(omNormal) X(omReadonly) X(omSyncToTemp)
QVX_ENUM(TOperationMode, std::uint8_t, QVX_OPERATION_MODE)
#undef QVX_OPERATION_MODE
using enum TOperationMode;

// One opened project directory.
class IProjectDir {
public:
  virtual ~IProjectDir() = default;
  // The project file name derived for the opened file (the extension follows
  // from the project type, or is kept when no type is known).
  virtual std::string GetProject() = 0;
};

// The class of the project directory: its class operations and its constructor.
class IProjectDirClass {
public:
  virtual ~IProjectDirClass() = default;
  // The project type whose project-file extension equals AExtension (case
  // ignored); ptUndefined when the extension belongs to no project type.
  virtual TProjectType DetermineProjectTypeFromFileExtension(const std::string& AExtension) const = 0;
  // Opens a project directory on AProjectFile (ATempDir may be empty).
  virtual std::unique_ptr<IProjectDir> Create(const std::string& AProjectFile, const std::string& ATempDir,
                                              TOperationMode AOperationMode) const = 0;
};

// Registers the class (null withdraws it); the registered object must outlive
// its registration. Returns the class registered before.
const IProjectDirClass* SetProjectDirClass(const IProjectDirClass* AClass);
// The registered class; raises Exception "No project directory class is
// registered" when there is none.
const IProjectDirClass& GetProjectDirClass();

}  // namespace qvx
