// The values of a structural element itself: mesh qualities, length or area,
// curvature, discharges and heads of wells and drains, material position,
// numbers, the rigid bodies' positions and rotations and the added masses' levels.
#pragma once

#include "results/DataProvider.h"

namespace qvx {

class TAtomicStructureDataProvider : public TAtomicDataProvider {
public:
  using TAtomicDataProvider::TAtomicDataProvider;
  std::string_view UnitName() const override { return "AtomicStructureDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicStructureDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
};

// Whether a structural element of the kind has the mesh measure (a quality, its length or area, its curvature) in a
// model of the dimension; true for a contour type that is no such measure.
bool StructureHasMeasure(TStructureType AKind, TContourType AContourType, bool AIs3D);

}  // namespace qvx
