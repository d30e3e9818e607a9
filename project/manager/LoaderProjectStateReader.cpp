/*
 * Fills a phase list and reports whether the project has a mesh, using a project loader built for
 * the one call and freed on return.
 */
#include "project/manager/LoaderProjectStateReader.h"

#include <memory>

#include "model/PhaseDataList.h"
#include "project/manager/PhaseLoader.h"
#include "project/manager/ProjectLoader.h"
#include "project/manager/ProjectLoaderDispencer.h"

namespace qvx {

bool TLoaderProjectStateReader::ReadProjectState(TProjectDir& AProjectDir, TProjectDBFacade_Abstract* AFacade,
                                                 TPhaseDataList& APhases) const {
  // Cleared before the loader is created, so a false return for want of a loader leaves an empty
  // list, not an earlier project's phases.
  APhases.Clear();
  const bool database = AFacade != nullptr;
  const std::unique_ptr<TProjectLoader_Abstract> loader =
      TProjectLoaderDispencer::CreateProjectLoader(&AProjectDir, AFacade, database);
  if (!loader) return false;
  // A status check reads the database's meshes and phases, never its results.
  if (database) loader->SetPhaseLoader(std::make_unique<TPhaseLoaderWithoutResults_SQLite>(AFacade));
  loader->LoadPhases(APhases);
  // Answers for the mesh alone: the phases stay in the list even when this is false.
  return loader->MeshDataExists();
}

const TLoaderProjectStateReader& TLoaderProjectStateReader::Instance() {
  static const TLoaderProjectStateReader instance;
  return instance;
}

}  // namespace qvx
