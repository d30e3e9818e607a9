// The values at a node of a structure: the forces of its force record by
// structure type, the foot force of an embedded-pile chain, the loads,
// prescribed displacements, relative displacements across interfaces and the
// structure's own numbers; what is not the structure's goes to the node values.
#pragma once

#include "results/AtomicNodeDataProvider.h"

namespace qvx {

class TAtomicStructureNodeDataProvider : public TAtomicNodeDataProvider {
public:
  using TAtomicNodeDataProvider::TAtomicNodeDataProvider;
  std::string_view UnitName() const override { return "AtomicStructureNodeDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicStructureNodeDataProvider"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
};

}  // namespace qvx
