// What the project status checkers need of the project loaders, which live in
// the layer above: a project's phases and whether its mesh exists. The project
// manager's layer implements it and registers it when it starts.
#pragma once

namespace qvx {

class TPhaseDataList;
class TProjectDBFacade_Abstract;
class TProjectDir;

class IProjectStateReader {
public:
  virtual ~IProjectStateReader() = default;
  // Clears APhases and loads the phases of the project of AProjectDir into it:
  // with AFacade null through the file-based project loader (phases with their
  // results), else through the database project loader over AFacade, whose
  // phase loader reads the phases without their results. Answers whether the
  // loader reports mesh data. A project type no loader reads leaves the list
  // empty and answers false; errors of the loaders pass on.
  virtual bool ReadProjectState(TProjectDir& AProjectDir, TProjectDBFacade_Abstract* AFacade,
                                TPhaseDataList& APhases) const = 0;
};

// Registers the reader (null withdraws it); answers the one registered before.
// The reader must outlive its registration.
const IProjectStateReader* SetProjectStateReader(const IProjectStateReader* AReader);
// The registered reader; Exception "No project state reader is registered" without one.
const IProjectStateReader& GetProjectStateReader();

}  // namespace qvx
