// The developer's export of the soil a view shows: five text files in a
// folder, for the centre-line detection's developers to feed their tools.
//
//   nodes.txt       "x y z" per node of the data model (20 significant digits)
//   faces.txt       per outer face of the visible soil: its element's cluster − 1, then its node numbers − 1,
//                   each followed by a blank (3D: each sub-face reversed; only 3-node sub-faces)
//   elements.txt    per visible element, grouped by cluster: cluster − 1, then its node numbers − 1
//   finitemesh.txt  "-1" and the finite-mesh indices in groups of 4 (3D) or 3 (2D)
//   contour.txt     the same of the contour indices in groups of 3 (3D) or 2 (2D)
//
// A 3D face of another sub-face size stops with Exception "Expected 3 nodes per
// subface." once nodes.txt is written.
#pragma once

#include <string>

namespace qvx {

class TVisualizationData;

void ExportVisibleContours(TVisualizationData& AView, const std::string& AFolder);

// The developer menu's hook (initializeForces), and back.
void InstallVisibleContoursExport();
void UninstallVisibleContoursExport();

}  // namespace qvx
