// The evaluators of 3D segments.
//
// TSampleEvaluatorCenterLine3D, for beams (piles): the secondary cross section
// is the plane across the segment through the sample point, spanned by the
// local axes A2 and A3. The total normal stress on it gives the normal force
// ctLinearStructureN and the moments ctLinearStructureM2 and
// ctLinearStructureM3 (levers along A2 and A3 from the sample point); the
// vertical and horizontal shear stresses give the shear forces, reported under
// ctPlaneStructureQ13 and ctPlaneStructureQ23. There is no torsion moment.
//
// TSampleEvaluatorCenterLine3DCrossSection, for plates (walls) cut by a
// cross-section plane: the secondary cross section is a line across the plate
// whose cut points carry the stresses in the plate's local axes (e1 along the
// segment, e2 the plane normal, e3 their cross product): ctSigxxT, ctSigyyT,
// ctSigxy, ctSigzx, ctSigyz. Integrated along the line they give the forces
// ctPlaneStructureN11 to ctPlaneStructureQ23 and the moments
// ctPlaneStructureM11 to ctPlaneStructureM12 per unit width.
#pragma once

#include <string>
#include <vector>

#include "features/forces/SampleEvaluator.h"

namespace qvx {

class TSampleEvaluatorCenterLine3D : public TSampleEvaluatorCenterLine {
public:
  // Starts with ctLinearStructureN.
  TSampleEvaluatorCenterLine3D(TVisualizationProject_Abstract* AProject, bool AUseSmoothing);
  std::string ClassName() const override { return "TSampleEvaluatorCenterLine3D"; }

  bool IsSupportedContourType(TContourType AContourType) const override;
  // 0 ctTotNormalStress, 1 ctVerticalShearStress, 2 ctHorizontalShearStress.
  std::vector<TContourType> GetRequiredContourTypes() const override;
  // Exception "ContourType not supported: %d" for another contour type.
  double IntegrateCrossSection(const TBaseCrossSection& ACrossSection, const TSampleFrame& AFrame) const override;
};

class TSampleEvaluatorCenterLine3DCrossSection : public TSampleEvaluatorCenterLine {
public:
  // Starts with ctPlaneStructureN11.
  TSampleEvaluatorCenterLine3DCrossSection(TVisualizationProject_Abstract* AProject, bool AUseSmoothing);
  std::string ClassName() const override { return "TSampleEvaluatorCenterLine3DCrossSection"; }

  bool IsSupportedContourType(TContourType AContourType) const override;
  // 0 ctSigxxT, 1 ctSigyyT, 2 ctSigxy, 3 ctSigzx, 4 ctSigyz.
  std::vector<TContourType> GetRequiredContourTypes() const override;
  // Exception "Fatal error: contour type not supported: %d" for another contour type.
  double IntegrateCrossSection(const TBaseCrossSection& ACrossSection, const TSampleFrame& AFrame) const override;
};

}  // namespace qvx
