// The stress-point transformer: the stress points of a set of mesh entities of
// one mesh as flat arrays of an unstructured grid in which every stress point
// is a cell of its own: the global coordinates of the points, the cells
// (connectivity i, offset i + 1, the handler's single-point type code) and per
// requested result one array of the values of all stress points in the same
// order (entities in the order they were added, then components, then the
// integration points of the element-topology library).
//
// Entities whose component type has no stress points take no place in the
// arrays. Inconsistent data (component data of the wrong length, node numbers
// outside the mesh, result data of the wrong size, stress-point results on an
// entity without stress points) is refused with a message naming the mesh
// entity and the result. Results are visited in the order of their identifiers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "projectdb/FacadeManagedDataTransformer.h"

namespace qvx {

class TFMOMesh;
class TStressPointTransform;

QVX_DECLARE_EXCEPTION(EFacadeManagedDataStressPointTransformer, EFacadeManagedDataTransformer);

class TFacadeManagedDataStressPointTransformer : public TFacadeManagedDataTransformer_Abstract {
public:
  // Marks an entity without stress points.
  static constexpr std::uint64_t NoStressPointOffset = ~std::uint64_t{0};

  explicit TFacadeManagedDataStressPointTransformer(std::unique_ptr<TTransformerTargetHandler_Abstract> ATargetHandler);
  ~TFacadeManagedDataStressPointTransformer() override;
  std::string ClassName() const override { return "TFacadeManagedDataStressPointTransformer"; }

  // The stress points of one component: every stress point is a cell.
  std::uint64_t GetCellCountPerComponent(std::int32_t AMeshDimension,
                                         const TFMOMeshComponentType& AMeshComponentType) override;
  // AResultingDimension (1 to 3) coordinates per stress point (zero beyond the
  // mesh dimension), and the connectivity, offsets and types of the point
  // cells; the out parameters are set only when all four are made.
  void CreateStressPointConnectivityBLOBs(TProjectDBFacade_Abstract& AFacade, const TFMOMesh& AMesh,
                                          const TFMDNodeCoordinates& ANodeCoordinates, std::int32_t AResultingDimension,
                                          std::unique_ptr<TDataOwningStrategy>& AStressPointCoordinates,
                                          std::unique_ptr<TDataOwningStrategy>& AConnectivity,
                                          std::unique_ptr<TDataOwningStrategy>& AOffsets,
                                          std::unique_ptr<TDataOwningStrategy>& ATypes);
  // AComponentSize values per stress point of the element type of the
  // interpretation, from the dlStressPoint results of the variable with that
  // component size and interpretation; points without data hold the handler's
  // default value. Null for diNone and when no result matches.
  std::unique_ptr<TDataOwningStrategy> CreateStressPointResultBLOBs(
      TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep, TProjectDB::TResultVariable AResultVariable,
      std::uint64_t AComponentSize, TProjectDB::TDataInterpretation ADataInterpretation);
  // The position of the entity's first stress point; NoStressPointOffset
  // without stress points (or for an entity not added).
  std::uint64_t StressPointOffsetOf(const TFMOMeshEntity* AMeshEntity);

private:
  const TStressPointTransform& GetStressPointTransform(std::int32_t AMeshDimension,
                                                       const TFMOMeshComponentType& AMeshComponentType);
  // The total number of stress points, from the handler's counts (which must
  // agree with the transforms).
  std::uint64_t StressPointTotal();
  void UpdateMeshEntityStressPointOffsets();
  // The values of a result that fills the whole array of ABytes bytes, read
  // once into a block that becomes the array; null when the result does not
  // cover the array or its values are not of the requested kind.
  std::unique_ptr<TDataOwningStrategy> WholeArrayOf(TProjectDBFacade_Abstract& AFacade, TFMOMeshEntityResult& AResult,
                                                    std::uint64_t ABytes,
                                                    TProjectDB::TDataInterpretation ADataInterpretation);

  std::unordered_map<const TFMOMeshComponentType*, std::unique_ptr<TStressPointTransform>> FStressPointTransforms;
  std::unordered_map<const TFMOMeshEntity*, std::uint64_t> FMeshEntityStressPointOffset;
  std::uint64_t FOffsetsForEntityCount = ~std::uint64_t{0};
};

}  // namespace qvx
