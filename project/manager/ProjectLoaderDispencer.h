// The one decision every road that opens a project ends in: which project
// loader reads it, from the database toggle and the project type.
#pragma once

#include <memory>

namespace qvx {

class TProjectDBFacade_Abstract;
class TProjectDir;
class TProjectLoader_Abstract;

class TProjectLoaderDispencer {
public:
  TProjectLoaderDispencer() = delete;
  // The database loader with AIsNDMEnabled, else the file-based one; null for a
  // project type no loader reads. The loader is the caller's; directory and
  // facade must outlive it.
  static std::unique_ptr<TProjectLoader_Abstract> CreateProjectLoader(TProjectDir* AProjectDir,
                                                                      TProjectDBFacade_Abstract* AProjectDBFacade,
                                                                      bool AIsNDMEnabled);
};

}  // namespace qvx
