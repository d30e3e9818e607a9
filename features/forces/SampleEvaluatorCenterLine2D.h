// The evaluator of 2D segments (plane-strain and axisymmetric models): the
// secondary cross section is a line across the plate or wall; the total normal
// and shear stresses on it give, per unit of model thickness (axisymmetric:
// weighted by the radius), the normal force ct2DNx, the shear force ct2DQ and
// the moment ct2DM about the sample point. Until a contour type is set it has
// none and integrates to 0.
#pragma once

#include <string>
#include <vector>

#include "features/forces/SampleEvaluator.h"

namespace qvx {

class TSampleEvaluatorCenterLine2D : public TSampleEvaluatorCenterLine {
public:
  using TSampleEvaluatorCenterLine::TSampleEvaluatorCenterLine;
  std::string ClassName() const override { return "TSampleEvaluatorCenterLine2D"; }

  bool IsSupportedContourType(TContourType AContourType) const override;
  // 0 ctTotNormalStress, 1 ctTotShearStress.
  std::vector<TContourType> GetRequiredContourTypes() const override;
  double IntegrateCrossSection(const TBaseCrossSection& ACrossSection, const TSampleFrame& AFrame) const override;
};

}  // namespace qvx
