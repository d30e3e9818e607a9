// The transformer target of VTK files: each element type becomes VTK cells of
// one type (higher-order lines and triangles several quadratic cells, an
// interface element cells over its even and over its odd nodes), every
// written cell with nodes of its own; stress points are vertex cells; results
// no element supplies are NaN (floating point) or all bits set (integers).
// Stateless.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "projectdb/TransformerTargetHandler.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(ETransformerTargetHandler_VTK, ETransformerTargetHandler);

class TTransformerTargetHandler_VTK : public TTransformerTargetHandler_Abstract {
public:
  std::string ClassName() const override { return "TTransformerTargetHandler_VTK"; }
  // "Cannot create VTK view for nothing." for metNone, "Unexpected
  // MeshElementType encountered: %d" for a type after metTetrahedronOrder2.
  std::unique_ptr<TFacadeManagedDataView> CreateViewFor(const TFMOMeshComponentType& AMeshComponentType,
                                                        std::int32_t AResultComponentSize) const override;
  std::unique_ptr<TStressPointTransform> CreateStressPointTransformFor(
      std::int32_t AMeshDimension, const TFMOMeshComponentType& AMeshComponentType) const override;
  // Written nodes per element (cells × nodes per cell).
  std::uint64_t GetNodeCountFor(const TFMOMeshComponentType& AMeshComponentType) const override;
  std::uint64_t GetStressPointCountFor(const TFMOMeshComponentType& AMeshComponentType) const override;
  std::uint64_t GetTypeOrdinalFor(const TFMOMeshComponentType& AMeshComponentType) const override;
  std::uint64_t GetTypeOrdinalForStressPoint() const override { return 1; }
  TTransformerDefaultValue GetDefaultValue(TProjectDB::TDataInterpretation ADataInterpretation) const override;
};

}  // namespace qvx
