// What the data model asks of the project directory: the names of per-project
// files beside the project file. The project directory implements it; the
// names need not exist on disk, and callers find them without regard to case.
#pragma once

#include <cstdint>
#include <string>

namespace qvx {

class IProjectDirFileNames {
public:
  virtual ~IProjectDirFileNames() = default;
  // The entity description file of a phase: the project's file name with the
  // extension ".e" and the phase number in at least two digits; for a project
  // read after a calculation the one with ".calc" before that extension when
  // it exists.
  virtual std::string GetEXX(std::int32_t APhase) const = 0;
  // The curve-points file: the project file name with the extension ".nsl".
  virtual std::string NSL() const = 0;
};

}  // namespace qvx
