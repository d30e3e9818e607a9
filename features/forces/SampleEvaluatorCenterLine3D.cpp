/*
 * Selects, for beams and for plates in 3D, which stress is integrated and how. Beams integrate
 * over a cut plane, plates along a cut line. In both classes the constructor sets a valid contour
 * type, SetContourType admits only supported ones, and the switch in IntegrateCrossSection must
 * cover exactly that set. The literal indices in the switches are positions in the class's own
 * GetRequiredContourTypes list.
 */
#include "features/forces/SampleEvaluatorCenterLine3D.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

// --- beams ---------------------------------------------------------------------------------------------

TSampleEvaluatorCenterLine3D::TSampleEvaluatorCenterLine3D(TVisualizationProject_Abstract* AProject, bool AUseSmoothing)
    : TSampleEvaluatorCenterLine(AProject, AUseSmoothing) {
  // The virtual check inside SetContourType resolves to this class here, since the base part is
  // already built.
  SetContourType(TContourType::ctLinearStructureN);
}

bool TSampleEvaluatorCenterLine3D::IsSupportedContourType(TContourType AContourType) const {
  using enum TContourType;
  switch (AContourType) {
    case ctLinearStructureN:
    case ctLinearStructureM2:
    case ctLinearStructureM3:
    case ctPlaneStructureQ23:
    case ctPlaneStructureQ13: return true;
    default: return false;
  }
}

std::vector<TContourType> TSampleEvaluatorCenterLine3D::GetRequiredContourTypes() const {
  using enum TContourType;
  // Changing this order means changing the indices 0, 1 and 2 below.
  return {ctTotNormalStress, ctVerticalShearStress, ctHorizontalShearStress};
}

double TSampleEvaluatorCenterLine3D::IntegrateCrossSection(const TBaseCrossSection& ACrossSection,
                                                           const TSampleFrame& AFrame) const {
  using enum TContourType;
  switch (FContourType) {
    case ctLinearStructureN: return IntegratePlaneForce(ACrossSection, 0, AFrame.Magnitude);
    case ctLinearStructureM2:
      // Both moments use normal stress, value 0, and differ only in the lever. Axes count from
      // zero, so Axes[1] is A2 and Axes[2], used for M3, is A3.
      return IntegratePlaneMoment(ACrossSection, AFrame.Origin, AFrame.Axes[1], 0, AFrame.Magnitude);
    case ctLinearStructureM3:
      return IntegratePlaneMoment(ACrossSection, AFrame.Origin, AFrame.Axes[2], 0, AFrame.Magnitude);
    // Q13 takes the vertical shear stress, value 1, and Q23 the horizontal one, value 2.
    case ctPlaneStructureQ13: return IntegratePlaneForce(ACrossSection, 1, AFrame.Magnitude);
    case ctPlaneStructureQ23: return IntegratePlaneForce(ACrossSection, 2, AFrame.Magnitude);
    // Not reached with a type accepted by SetContourType; it catches a type added to
    // IsSupportedContourType but not to this switch.
    default: throw Exception(Format("ContourType not supported: %d", {static_cast<int>(FContourType)}));
  }
}

// --- plates ---------------------------------------------------------------------------------------------

TSampleEvaluatorCenterLine3DCrossSection::TSampleEvaluatorCenterLine3DCrossSection(
    TVisualizationProject_Abstract* AProject, bool AUseSmoothing)
    : TSampleEvaluatorCenterLine(AProject, AUseSmoothing) {
  SetContourType(TContourType::ctPlaneStructureN11);
}

bool TSampleEvaluatorCenterLine3DCrossSection::IsSupportedContourType(TContourType AContourType) const {
  // Tests a range of ordinals, so it relies on the order of the enumeration. A new enumerator
  // between N11 and M12 would be accepted here and then throw in IntegrateCrossSection.
  const auto ordinal = static_cast<int>(AContourType);
  return ordinal >= static_cast<int>(TContourType::ctPlaneStructureN11) &&
         ordinal <= static_cast<int>(TContourType::ctPlaneStructureM12);
}

std::vector<TContourType> TSampleEvaluatorCenterLine3DCrossSection::GetRequiredContourTypes() const {
  using enum TContourType;
  // These are the in-plane stresses first, then the two transverse shear stresses.
  return {ctSigxxT, ctSigyyT, ctSigxy, ctSigzx, ctSigyz};
}

double TSampleEvaluatorCenterLine3DCrossSection::IntegrateCrossSection(const TBaseCrossSection& ACrossSection,
                                                                       const TSampleFrame& AFrame) const {
  using enum TContourType;
  switch (FContourType) {
    case ctPlaneStructureN11: return IntegrateLineForce(ACrossSection, 0, AFrame.Magnitude);
    case ctPlaneStructureN22: return IntegrateLineForce(ACrossSection, 1, AFrame.Magnitude);
    case ctPlaneStructureQ12: return IntegrateLineForce(ACrossSection, 2, AFrame.Magnitude);
    case ctPlaneStructureQ13: return IntegrateLineForce(ACrossSection, 3, AFrame.Magnitude);
    case ctPlaneStructureQ23: return IntegrateLineForce(ACrossSection, 4, AFrame.Magnitude);
    // The moments reuse values 0 to 2: M11 integrates the same stress as N11, but with its lever
    // from the sample point. Values 3 and 4 serve shear forces only.
    case ctPlaneStructureM11: return IntegrateLineMoment(ACrossSection, AFrame.Origin, 0, AFrame.Magnitude);
    case ctPlaneStructureM22: return IntegrateLineMoment(ACrossSection, AFrame.Origin, 1, AFrame.Magnitude);
    case ctPlaneStructureM12: return IntegrateLineMoment(ACrossSection, AFrame.Origin, 2, AFrame.Magnitude);
    default: throw Exception(Format("Fatal error: contour type not supported: %d", {static_cast<int>(FContourType)}));
  }
}

}  // namespace qvx
