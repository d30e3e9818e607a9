// Target handlers: they adapt the data transformers to one consumer of their
// arrays. For a mesh component type a handler says which stored nodes of a
// component form which cells and in which order (a data view), how many
// connectivity entries and stress points one component yields, the cell type
// codes, the stress-point transform to use and the value of a point without
// data. TTransformerTargetHandler_Vistar is the viewer's own handler: one cell
// per element holding all its nodes, with VTK cell type codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <optional>
#include <variant>

#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFMOMeshComponentType;
class TFacadeManagedDataView;
class TStressPointTransform;

QVX_DECLARE_EXCEPTION(ETransformerTargetHandler, Exception);
QVX_DECLARE_EXCEPTION(ETransformerTargetHandler_Vistar, ETransformerTargetHandler);

// The value of a point without data: empty (no values) or a number of the
// width the data interpretation names.
using TTransformerDefaultValue = std::variant<std::monostate, double, std::uint8_t, std::int8_t, std::uint16_t,
                                              std::int16_t, std::uint32_t, std::int32_t, std::uint64_t, std::int64_t>;

// The default value every target shares: nothing for diNone, the quiet NaN with
// the sign bit set for floating point, and for integers the unsigned maximum or
// -1; empty for a data interpretation that is none of these.
std::optional<TTransformerDefaultValue> StandardTransformerDefaultValue(
    TProjectDB::TDataInterpretation ADataInterpretation);

class TTransformerTargetHandler_Abstract : public TObject {
public:
  std::string ClassName() const override { return "TTransformerTargetHandler_Abstract"; }
  // A new view of the cells of one component (the caller's).
  virtual std::unique_ptr<TFacadeManagedDataView> CreateViewFor(const TFMOMeshComponentType& AMeshComponentType,
                                                                std::int32_t AResultComponentSize) const = 0;
  virtual std::unique_ptr<TStressPointTransform> CreateStressPointTransformFor(
      std::int32_t AMeshDimension, const TFMOMeshComponentType& AMeshComponentType) const = 0;
  // Connectivity entries per component: primitives × nodes per primitive of the view.
  virtual std::uint64_t GetNodeCountFor(const TFMOMeshComponentType& AMeshComponentType) const = 0;
  virtual std::uint64_t GetStressPointCountFor(const TFMOMeshComponentType& AMeshComponentType) const = 0;
  virtual std::uint64_t GetTypeOrdinalFor(const TFMOMeshComponentType& AMeshComponentType) const = 0;
  virtual std::uint64_t GetTypeOrdinalForStressPoint() const = 0;
  virtual TTransformerDefaultValue GetDefaultValue(TProjectDB::TDataInterpretation ADataInterpretation) const = 0;
};

class TTransformerTargetHandler_Vistar : public TTransformerTargetHandler_Abstract {
public:
  std::string ClassName() const override { return "TTransformerTargetHandler_Vistar"; }
  // ETransformerTargetHandler_Vistar "Cannot create Vistar view for nothing."
  // for metNone, "Unexpected MeshElementType encountered: %d" for a type
  // without a cell, and a message naming the type when the element-topology
  // library counts other nodes than the cell holds.
  std::unique_ptr<TFacadeManagedDataView> CreateViewFor(const TFMOMeshComponentType& AMeshComponentType,
                                                        std::int32_t AResultComponentSize) const override;
  std::unique_ptr<TStressPointTransform> CreateStressPointTransformFor(
      std::int32_t AMeshDimension, const TFMOMeshComponentType& AMeshComponentType) const override;
  // The node count of the element type; the errors of CreateViewFor.
  std::uint64_t GetNodeCountFor(const TFMOMeshComponentType& AMeshComponentType) const override;
  std::uint64_t GetStressPointCountFor(const TFMOMeshComponentType& AMeshComponentType) const override;
  // VTK codes: 1 vertex, 3 line, 21 quadratic edge, 22 quadratic triangle,
  // 24 quadratic tetrahedron. "Cannot return Vistar type ordinal for nothing."
  // for metNone.
  std::uint64_t GetTypeOrdinalFor(const TFMOMeshComponentType& AMeshComponentType) const override;
  std::uint64_t GetTypeOrdinalForStressPoint() const override { return VtkVertex; }
  // NaN for floating point, all bits set for integers, empty for diNone;
  // "Unknown DataInterpretation encountered: %d" otherwise.
  TTransformerDefaultValue GetDefaultValue(TProjectDB::TDataInterpretation ADataInterpretation) const override;

  static constexpr std::uint64_t VtkVertex = 1;
};

}  // namespace qvx
