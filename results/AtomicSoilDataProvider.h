// The values of a soil element that the element itself carries: its mesh
// qualities, size, curvature, material position and numbers.
#pragma once

#include "results/DataProvider.h"

namespace qvx {

class TAtomicSoilDataProvider : public TAtomicDataProvider {
public:
  using TAtomicDataProvider::TAtomicDataProvider;
  std::string_view UnitName() const override { return "AtomicSoilDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicSoilDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
};

// Whether the soil elements of a model of the dimension have the mesh measure (quality spheres and volumes in 3D,
// the mesh quality and areas in 2D); true for a contour type that is no measure of one dimension alone.
bool SoilHasMeasure(TContourType AContourType, bool AIs3D);

// The material position of a soil element among the framework soil materials,
// -1 when it has none.
double SoilMaterialIndex(const TResultData& AResultData, const TSoilElem& AElement);

}  // namespace qvx
