/*
 * Moves the display choices between a scene and a plain options record. Four flags belong to the
 * scene, while the two subdivision counts are shared by the whole process. Applying stores the
 * counts first, invalidates the segments if needed and sets the flags last.
 */
#include "features/forces/SoilStructureForcesOptions.h"

#include <algorithm>

#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationSoilStructureForces.h"

namespace qvx {

TSoilStructureForcesOptions SoilStructureForcesOptionsOf(const TVisualizationSoilStructureForces& AScene) {
  TSoilStructureForcesOptions options;
  options.SoilLine = AScene.ShowSoilLine();
  options.Forces = AScene.ShowForces();
  options.PrimarySamplePoints = AScene.ShowPrimarySamplePoints();
  options.SecondarySamplePoints = AScene.ShowSecondarySamplePoints();
  options.PrimarySubdivisionCount = PrimarySubdivisionCount();
  options.SecondarySubdivisionCount = SecondarySubdivisionCount();
  return options;
}

bool ApplySoilStructureForcesOptions(const TSoilStructureForcesOptions& AOptions,
                                     TVisualizationSoilStructureForces& AScene, TStructuralForcesCenterLines* ALines) {
  // Read before the new counts are stored, and compared with the clamped values: asking for 250
  // while the count is already 100 clamps to 100 and cuts nothing again.
  const int primaryBefore = PrimarySubdivisionCount();
  const int secondaryBefore = SecondarySubdivisionCount();
  // A negative count inserts nothing: the counts stay in their range.
  const int primary = std::clamp(AOptions.PrimarySubdivisionCount, 0, kMaxSubdivisionCount);
  const int secondary = std::clamp(AOptions.SecondarySubdivisionCount, 0, kMaxSubdivisionCount);
  SetPrimarySubdivisionCount(primary);
  SetSecondarySubdivisionCount(secondary);
  // Without lines the new counts are still stored, but the result is false because no segment was
  // invalidated.
  const bool cutAgain = (primary != primaryBefore || secondary != secondaryBefore) && ALines;
  if (cutAgain)
    ALines->WalkSegments([](TStructuralForcesSegment& ASegment) {
      ASegment.Invalidate(TStructuralForcesSegmentInvalidationType::sfsitIntersect);
    });
  // After the invalidations: an invalidated line shows all its items again, which would undo the choice.
  AScene.SetShowSoilLine(AOptions.SoilLine);
  AScene.SetShowForces(AOptions.Forces);
  AScene.SetShowPrimarySamplePoints(AOptions.PrimarySamplePoints);
  AScene.SetShowSecondarySamplePoints(AOptions.SecondarySamplePoints);
  return cutAgain;
}

}  // namespace qvx
