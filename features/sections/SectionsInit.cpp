#include "features/sections/SectionsInit.h"

#include <memory>

#include "features/sections/CrossSectionLine.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/MaterialPointsTemporaryInterface.h"
#include "features/sections/MeshCrossSection.h"
#include "project/manager/VistarScriptingServices.h"

namespace qvx {

namespace sections_init {

// The kinds CreateFromCSPoints makes.
void InstallKindMakers() {
  TBaseCrossSection::SetKindMaker(TCrossSectionType::cst3DLine, [](TDataModel* AModel, std::uint8_t ANumber,
                                                                   const TCrossSectionPoints& APoints,
                                                                   const TSoilElemFilter* AFilter) {
    return std::make_unique<TCrossSectionLine>(AModel, ANumber, APoints.P1, APoints.P2, APoints.IsInfinite, AFilter);
  });
}

void RemoveKindMakers() { TBaseCrossSection::SetKindMaker(TCrossSectionType::cst3DLine, {}); }

}  // namespace sections_init

void initializeSections() {
  TMaterialPointsTemporaryInterface::InitializeCache();
  SetCrossSectionPointsMaker([] { return std::make_unique<TCrossSectionPoints>(); });
  ReadLineCrossSectionToggles();
  sections_init::InstallKindMakers();
}

void finalizeSections() {
  sections_init::RemoveKindMakers();
  SetCrossSectionPointsMaker({});
  TMaterialPointsTemporaryInterface::FinalizeCache();
}

}  // namespace qvx
