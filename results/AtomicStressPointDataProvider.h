// The values of any stress point, soil or structure: its plastic state and
// history, its number and its position.
#pragma once

#include "results/DataProvider.h"

namespace qvx {

class TAtomicStressPointDataProvider : public TAtomicDataProvider {
public:
  using TAtomicDataProvider::TAtomicDataProvider;
  std::string_view UnitName() const override { return "AtomicStressPointDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicStressPointDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

}  // namespace qvx
