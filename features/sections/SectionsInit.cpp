#include "features/sections/SectionsInit.h"

#include <memory>

#include "features/sections/CrossSectionPoints.h"
#include "features/sections/MaterialPointsTemporaryInterface.h"
#include "project/manager/VistarScriptingServices.h"

namespace qvx {

void initializeSections() {
  TMaterialPointsTemporaryInterface::InitializeCache();
  SetCrossSectionPointsMaker([] { return std::make_unique<TCrossSectionPoints>(); });
}

void finalizeSections() {
  SetCrossSectionPointsMaker({});
  TMaterialPointsTemporaryInterface::FinalizeCache();
}

}  // namespace qvx
