// The options of a view of structural forces in volume plates: what its scene
// draws and how finely the centre lines' cross sections are sampled. The
// dialog shows them, the view applies them.
//
//   TSoilStructureForcesOptions options = SoilStructureForcesOptionsOf(scene);
//   options.SecondarySubdivisionCount = 4;
//   ApplySoilStructureForcesOptions(options, scene, lines);  // every segment cut again
#pragma once

#include <cstdint>

namespace qvx {

class TStructuralForcesCenterLines;
class TVisualizationSoilStructureForces;

// The most sample points a subdivision inserts between two cut points.
inline constexpr int kMaxSubdivisionCount = 100;

struct TSoilStructureForcesOptions {
  bool SoilLine = true;
  bool Forces = true;
  bool PrimarySamplePoints = false;
  bool SecondarySamplePoints = false;
  // The extra sample points between consecutive cut points (0 to kMaxSubdivisionCount); process-wide.
  int PrimarySubdivisionCount = 0;
  int SecondarySubdivisionCount = 0;
};

// What the scene draws now, with the process-wide subdivision counts.
TSoilStructureForcesOptions SoilStructureForcesOptionsOf(const TVisualizationSoilStructureForces& AScene);

// The counts (held to 0 to kMaxSubdivisionCount) become the process-wide ones; when either count changed every
// segment of the lines (when given) is invalidated to be cut again. Then the drawing options go to the scene
// (soil line and forces through their setters, which redraw). True when segments were invalidated.
bool ApplySoilStructureForcesOptions(const TSoilStructureForcesOptions& AOptions,
                                     TVisualizationSoilStructureForces& AScene, TStructuralForcesCenterLines* ALines);

}  // namespace qvx
