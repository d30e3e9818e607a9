// The values at a stress point of a structure: the forces of its force
// record by structure type, the stresses of interfaces and discontinuities, and
// numbers. A stress point without a force record shows 0 for every value.
#pragma once

#include "results/AtomicStressPointDataProvider.h"

namespace qvx {

class TAtomicStructureStressPointDataProvider : public TAtomicStressPointDataProvider {
public:
  using TAtomicStressPointDataProvider::TAtomicStressPointDataProvider;
  std::string_view UnitName() const override { return "AtomicStructureStressPointDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicStructureStressPointDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
};

}  // namespace qvx
