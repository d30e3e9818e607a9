#include "project/manager/ProjectLoaderDispencer.h"

#include "project/manager/ProjectLoader.h"

namespace qvx {

std::unique_ptr<TProjectLoader_Abstract> TProjectLoaderDispencer::CreateProjectLoader(
    TProjectDir* AProjectDir, TProjectDBFacade_Abstract* AProjectDBFacade, bool AIsNDMEnabled) {
  if (AIsNDMEnabled) return TProjectLoader_SQLiteBased::CreateProjectLoader(AProjectDir, AProjectDBFacade);
  return TProjectLoader_FileBased::CreateProjectLoader(AProjectDir);
}

}  // namespace qvx
