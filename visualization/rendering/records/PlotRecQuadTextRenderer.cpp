/*
 * Tells quadrilateral texts from other records and places their labels on either side of the face.
 */
#include "visualization/rendering/records/PlotRecQuadTextRenderer.h"

#include "visualization/core/PlotRecTris.h"

namespace qvx {

bool TPlotRecQuadTextRenderer1::IsLabelRecord(const TPlotRec* ARecord) const {
  return dynamic_cast<const TPlotRecQuadText*>(ARecord) != nullptr;
}

bool TPlotRecQuadTextRenderer1::LabelPlace(const TPlotRecTriangle& ARecord, bool ABack,
                                           face_labels::TLabelPlace& APlace) const {
  // Only quadrilateral texts reach here (IsLabelRecord).
  const auto& quad = static_cast<const TPlotRecQuadText&>(ARecord);
  // P4 to P1 runs round the corners in the opposite sense, so the back's layout has the opposite
  // orientation.
  if (ABack) return face_labels::QuadPlace(quad.P4(), quad.P3(), quad.P2(), quad.P1(), APlace);
  return face_labels::QuadPlace(quad.P1(), quad.P2(), quad.P3(), quad.P4(), APlace);
}

}  // namespace qvx
