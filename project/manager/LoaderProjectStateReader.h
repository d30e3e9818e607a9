// The project loaders as the status checkers of the layer below reach them: a
// project's phases and whether its mesh exists, through the loader the
// dispenser chooses for the route.
#pragma once

#include "loaders/resultfiles/ProjectStateReader.h"

namespace qvx {

class TLoaderProjectStateReader : public IProjectStateReader {
public:
  bool ReadProjectState(TProjectDir& AProjectDir, TProjectDBFacade_Abstract* AFacade,
                        TPhaseDataList& APhases) const override;
  static const TLoaderProjectStateReader& Instance();
};

}  // namespace qvx
