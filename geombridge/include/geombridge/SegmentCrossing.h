#pragma once

// Whether a target shape lies across a probe shape in a direction: from a point just behind each
// face of the probe a straight segment runs along the direction up to a height, and Open
// CASCADE's general fuse tells whether the target cuts it. The soil queries use it to tell on
// which side of a surface a volume lies.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>

namespace qvx {

// The probe's faces are meshed afresh (their old triangulation removed), except faces on discrete
// surfaces, which keep their own triangles throughout. True at the first segment the target cuts
// (the probe then keeps its new triangulation); false once eight segments were fused without a cut
// or the points ran out (the new triangulation is then removed). A face of the target on a
// discrete surface cuts a segment where one of its own triangles does. A segment that cannot be
// made (the height lies behind its point along the direction, or at its point) and a fuse that
// fails skip their point without counting it.
GEOMBRIDGE_API bool segmentCrossesShape(const TopoDS_Shape& target, const TopoDS_Shape& probe, const gp_Dir& direction,
                                        double height);

}  // namespace qvx
