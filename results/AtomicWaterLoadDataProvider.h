// The water loads at a node of a water-load structure.
#pragma once

#include "results/DataProvider.h"

namespace qvx {

class TAtomicWaterLoadDataProvider : public TAtomicDataProvider {
public:
  using TAtomicDataProvider::TAtomicDataProvider;
  std::string_view UnitName() const override { return "AtomicWaterLoadDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicWaterLoadDataProvider"; }

protected:
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

}  // namespace qvx
