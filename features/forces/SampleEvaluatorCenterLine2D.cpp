/*
 * Maps the three 2D contour types to line integrals of two stresses: normal stress for the normal
 * force and the moment, shear stress for the shear force.
 */
#include "features/forces/SampleEvaluatorCenterLine2D.h"

namespace qvx {

bool TSampleEvaluatorCenterLine2D::IsSupportedContourType(TContourType AContourType) const {
  using enum TContourType;
  return AContourType == ct2DNx || AContourType == ct2DQ || AContourType == ct2DM;
}

std::vector<TContourType> TSampleEvaluatorCenterLine2D::GetRequiredContourTypes() const {
  // The order is binding: IntegrateCrossSection addresses these as values 0 and 1, so reordering
  // would swap the normal and shear forces.
  return {TContourType::ctTotNormalStress, TContourType::ctTotShearStress};
}

double TSampleEvaluatorCenterLine2D::IntegrateCrossSection(const TBaseCrossSection& ACrossSection,
                                                           const TSampleFrame& AFrame) const {
  using enum TContourType;
  switch (FContourType) {
    case ct2DNx: return IntegrateLineForce(ACrossSection, 0, AFrame.Magnitude);
    case ct2DQ: return IntegrateLineForce(ACrossSection, 1, AFrame.Magnitude);
    case ct2DM: return IntegrateLineMoment(ACrossSection, AFrame.Origin, 0, AFrame.Magnitude);
    default: return 0.0;  // no contour type set yet
  }
}

}  // namespace qvx
