/*
 * Tells the shared face label renderer which records are triangle texts and where a label goes on
 * a triangle's front or back.
 */
#include "visualization/rendering/records/PlotRecTriTextRenderer.h"

#include "visualization/core/PlotRecTris.h"

namespace qvx {

bool TPlotRecTriTextRenderer1::IsLabelRecord(const TPlotRec* ARecord) const {
  return dynamic_cast<const TPlotRecTriText*>(ARecord) != nullptr;
}

bool TPlotRecTriTextRenderer1::LabelPlace(const TPlotRecTriangle& ARecord, bool ABack,
                                          face_labels::TLabelPlace& APlace) const {
  // Swapping P1 and P3 reverses the winding for the back.
  if (ABack) return face_labels::TrianglePlace(ARecord.P3(), ARecord.P2(), ARecord.P1(), APlace);
  return face_labels::TrianglePlace(ARecord.P1(), ARecord.P2(), ARecord.P3(), APlace);
}

}  // namespace qvx
