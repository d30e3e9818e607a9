/*
 * Connects the section classes to the registries through which other code creates and finds them,
 * and disconnects them again. initializeSections hands over factories and a search object;
 * finalizeSections withdraws them in reverse order, ending with the cache that was set up first.
 * The factories capture nothing, so they hold no state between calls and build a new object from
 * their arguments.
 */
#include "features/sections/SectionsInit.h"

#include <memory>

#include "features/sections/CenterLine.h"
#include "features/sections/CenterLinePersisters.h"
#include "features/sections/CrossSectionLine.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/MaterialPointsTemporaryInterface.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/MeshCrossSection2D.h"
#include "features/sections/NodeStressPointFinder.h"
#include "features/sections/PlaneCrossSections.h"
#include "features/sections/VisualizationDataCSStructures.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "project/manager/VistarScriptingServices.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx {

namespace sections_init {

// The kinds CreateFromCSPoints makes.
void InstallKindMakers() {
  using TPoints = TCrossSectionPoints;
  // The makers share one signature, and each takes from the points what its kind needs. The
  // horizontal one reads just the height.
  TBaseCrossSection::SetKindMaker(
      TCrossSectionType::cstHorizontal,
      [](TDataModel* AModel, std::uint8_t ANumber, const TPoints& APoints, const TSoilElemFilter* AFilter) {
        return std::make_unique<THorizontalMeshCrossSection>(AModel, ANumber, APoints.Height(), AFilter);
      });
  // P1 and P2 fix the vertical plane; IsInfinite decides whether it ends at them. P3 is not passed
  // on.
  TBaseCrossSection::SetKindMaker(
      TCrossSectionType::cstVertical,
      [](TDataModel* AModel, std::uint8_t ANumber, const TPoints& APoints, const TSoilElemFilter* AFilter) {
        return std::make_unique<TVerticalCrossSection>(AModel, ANumber, APoints.P1, APoints.P2, APoints.IsInfinite,
                                                       AFilter);
      });
  // Needs P1, P2 and P3 to span the plane. IsInfinite is not passed on, since the constructor has
  // no parameter for it.
  TBaseCrossSection::SetKindMaker(
      TCrossSectionType::cstFree,
      [](TDataModel* AModel, std::uint8_t ANumber, const TPoints& APoints, const TSoilElemFilter* AFilter) {
        return std::make_unique<TFreeMeshCrossSection>(AModel, ANumber, APoints.P1, APoints.P2, APoints.P3, AFilter);
      });
  // Takes the same values from the points as the vertical kind; the section type alone selects the
  // class that is built.
  TBaseCrossSection::SetKindMaker(TCrossSectionType::cst2D, [](TDataModel* AModel, std::uint8_t ANumber,
                                                               const TPoints& APoints, const TSoilElemFilter* AFilter) {
    return std::make_unique<TMeshCrossSection2D>(AModel, ANumber, APoints.P1, APoints.P2, APoints.IsInfinite, AFilter);
  });
  TBaseCrossSection::SetKindMaker(TCrossSectionType::cst3DLine, [](TDataModel* AModel, std::uint8_t ANumber,
                                                                   const TCrossSectionPoints& APoints,
                                                                   const TSoilElemFilter* AFilter) {
    return std::make_unique<TCrossSectionLine>(AModel, ANumber, APoints.P1, APoints.P2, APoints.IsInfinite, AFilter);
  });
}

void RemoveKindMakers() {
  // Keep this list equal to the kinds set in InstallKindMakers: a kind added there but not here
  // would keep its maker after finalizeSections. An empty maker takes the place of the old one.
  for (const TCrossSectionType kind :
       {TCrossSectionType::cstHorizontal, TCrossSectionType::cstVertical, TCrossSectionType::cstFree,
        TCrossSectionType::cst2D, TCrossSectionType::cst3DLine})
    TBaseCrossSection::SetKindMaker(kind, {});
}

}  // namespace sections_init

void initializeSections() {
  TMaterialPointsTemporaryInterface::InitializeCache();
  SetCrossSectionPointsMaker([] { return std::make_unique<TCrossSectionPoints>(); });
  // The one step here without a counterpart in finalizeSections.
  ReadLineCrossSectionToggles();
  sections_init::InstallKindMakers();
  RegisterCenterLineClasses();
  RegisterCenterLinePersisters();
  SetNodeAndStressPointSearch(std::make_shared<TNodeStressPointFinder>());
  // The class name given here is the key finalizeSections unregisters by, so the two strings must
  // stay identical. The factory returns a unique_ptr to the base class, which makes the caller the
  // owner of the new view data.
  TVisualizationDataManager::Register(
      TVisualizationDataCrossSection::kViewIdentifier, "TVisualizationDataCrossSection",
      [](TVisualizationProject_Abstract* AProject) {
        return std::unique_ptr<TVisualizationDataBase>(TVisualizationDataCrossSection::CreateEmpty(AProject));
      });
  TVisualizationDataManager::Register(
      TVisualizationDataCSStructures::kViewIdentifier, "TVisualizationDataCSStructures",
      [](TVisualizationProject_Abstract* AProject) {
        return std::unique_ptr<TVisualizationDataBase>(TVisualizationDataCSStructures::CreateEmpty(AProject));
      });
}

void finalizeSections() {
  // From here on the steps mirror initializeSections backwards; a registration added there needs
  // its removal at the matching place here.
  TVisualizationDataManager::Unregister("TVisualizationDataCSStructures");
  TVisualizationDataManager::Unregister("TVisualizationDataCrossSection");
  // Replaces the shared finder with null, which gives up the reference handed over at the start.
  SetNodeAndStressPointSearch(nullptr);
  UnregisterCenterLinePersisters();
  UnregisterCenterLineClasses();
  sections_init::RemoveKindMakers();
  SetCrossSectionPointsMaker({});
  TMaterialPointsTemporaryInterface::FinalizeCache();
}

}  // namespace qvx
