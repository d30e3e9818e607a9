// Data transformers: they turn what the project database holds for a set of
// mesh entities of one mesh (the node numbers of their components, the node
// coordinates, the results of a step) into the flat arrays of an unstructured
// grid: point coordinates, cell connectivity, cell end offsets, cell type
// codes, one value array per requested result and one entity name per cell.
// Every array is allocated once at its final size and filled in place; the
// caller owns it and it outlives the transformer.
//
// The nodal transformers come in two kinds: common nodes (the points are the
// mesh nodes, shared between elements) and separate nodes (each element gets
// its own copies of its nodes, so values jumping across element borders keep
// their jumps). A target handler, owned by the transformer, says how a mesh
// component type becomes cells.
//
// Inconsistent data (node numbers outside the mesh, component or result data
// of the wrong length) is refused with a message naming the mesh entity and
// the result; nothing is read or written outside an array. Results are
// visited in the order of their identifiers, so where two entities share a
// node the value kept there is the same on every run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Object.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/ProjectDBTypes.h"
#include "projectdb/TransformerTargetHandler.h"

namespace qvx {

class TProjectDBFacade_Abstract;
class TFMDNodeCoordinates;
class TFMOMeshComponentType;
class TFMOMeshEntity;
class TFMOMeshEntityResult;
class TFMOStep;
class TFacadeManagedDataView;

QVX_DECLARE_EXCEPTION(EFacadeManagedDataTransformer, Exception);
QVX_DECLARE_EXCEPTION(EFacadeManagedDataNodalTransformer, EFacadeManagedDataTransformer);

// A result the database computes on request: layout dlNone, creator
// crDerivedResultsGenerator, component size 0, interpretation diNone.
bool IsDerivedResultPlaceholder(const TFMOMeshEntityResult& AResult);

// Bytes per value of a result array of the interpretation; 0 for diNone.
// E "Unknown DataInterpretation encountered: %d" for one that is no number.
template <class E>
std::uint64_t ResultValueWidth(TProjectDB::TDataInterpretation ADataInterpretation) {
  using namespace TProjectDB;
  switch (ADataInterpretation) {
    case diNone: return 0;
    case diUnsignedInt8:
    case diSignedInt8: return 1;
    case diUnsignedInt16:
    case diSignedInt16: return 2;
    case diFloat:
    case diUnsignedInt32:
    case diSignedInt32: return 4;
    case diDouble:
    case diUnsignedInt64:
    case diSignedInt64: return 8;
    default:
      throw E(Format("Unknown DataInterpretation encountered: %d", {static_cast<std::int32_t>(ADataInterpretation)}));
  }
}

// "Mesh entity (id=%d, name "%s")": how refusals name an entity.
std::string EntityText(const TFMOMeshEntity& AEntity);

// Checked arithmetic of counts and sizes (EIntOverflow "Integer overflow").
std::uint64_t CheckedMul(std::uint64_t A, std::uint64_t B);
std::uint64_t CheckedAdd(std::uint64_t A, std::uint64_t B);

class TFacadeManagedDataTransformer_Abstract : public TObject {
public:
  explicit TFacadeManagedDataTransformer_Abstract(std::unique_ptr<TTransformerTargetHandler_Abstract> ATargetHandler);
  ~TFacadeManagedDataTransformer_Abstract() override;
  TFacadeManagedDataTransformer_Abstract(const TFacadeManagedDataTransformer_Abstract&) = delete;
  TFacadeManagedDataTransformer_Abstract& operator=(const TFacadeManagedDataTransformer_Abstract&) = delete;
  std::string ClassName() const override { return "TFacadeManagedDataTransformer_Abstract"; }

  // Appends the entity (of the facade; not owned) and counts its components
  // under its component type. An entity without a component type is refused.
  virtual void AddMeshEntity(TFMOMeshEntity* AMeshEntity);
  // Cells one component of the type yields.
  virtual std::uint64_t GetCellCountPerComponent(std::int32_t AMeshDimension,
                                                 const TFMOMeshComponentType& AMeshComponentType) = 0;
  // Per cell, in cell order, the entity's name in UTF-8 up to its first NUL,
  // and one NUL byte. ERangeError/EIntOverflow past 2^31 − 1 bytes.
  std::unique_ptr<TDataOwningStrategy> CreateMeshEntityNameBLOB();

  const TTransformerTargetHandler_Abstract& TargetHandler() const { return *FTargetHandler; }

protected:
  // Sum over the component types of APerComponent(type) × component count.
  template <class F>
  std::uint64_t SumOverComponentTypes(F APerComponent) const {
    std::uint64_t total = 0;
    for (const auto& [type, count] : FComponentCountsPerType)
      total = CheckedAdd(total, CheckedMul(APerComponent(*type), count));
    return total;
  }
  // The mesh-entity results of the step on the added entities that AAccept
  // takes, each once, in the order of their identifiers.
  std::vector<TFMOMeshEntityResult*> CollectResults(
      TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep,
      const std::function<bool(const TFMOMeshEntityResult&)>& AAccept) const;
  // An owned array of ACount values of AWidth bytes, each ADefault converted
  // to the element type of the interpretation.
  static std::unique_ptr<TDataOwningStrategy> CreateFilledArray(std::uint64_t ACount,
                                                                TProjectDB::TDataInterpretation ADataInterpretation,
                                                                const TTransformerDefaultValue& ADefault);

  std::unique_ptr<TTransformerTargetHandler_Abstract> FTargetHandler;
  std::vector<TFMOMeshEntity*> FMeshEntities;
  // In the order the types were first met.
  std::vector<std::pair<const TFMOMeshComponentType*, std::uint64_t>> FComponentCountsPerType;
};

class TFacadeManagedDataNodalTransformer_Base : public TFacadeManagedDataTransformer_Abstract {
public:
  TFacadeManagedDataNodalTransformer_Base(std::uint64_t AMeshNodeCount,
                                          std::unique_ptr<TTransformerTargetHandler_Abstract> ATargetHandler);
  ~TFacadeManagedDataNodalTransformer_Base() override;
  std::string ClassName() const override { return "TFacadeManagedDataNodalTransformer_Base"; }

  // The primitive count of the type's view; the dimension is not used.
  std::uint64_t GetCellCountPerComponent(std::int32_t AMeshDimension,
                                         const TFMOMeshComponentType& AMeshComponentType) override;
  // 3 doubles per point (z 0.0 for a 2D mesh).
  virtual std::unique_ptr<TDataOwningStrategy> CreateNodeCoordinates(TProjectDBFacade_Abstract& AFacade,
                                                                     const TFMDNodeCoordinates& ANodeCoordinates,
                                                                     std::int32_t AMeshDimension) = 0;
  // Connectivity (point indices), offsets (cell ends) and type codes, unsigned
  // 64-bit each; the out parameters are set only when all three are made.
  void CreateNodalConnectivityBLOBs(TProjectDBFacade_Abstract& AFacade,
                                    std::unique_ptr<TDataOwningStrategy>& AConnectivity,
                                    std::unique_ptr<TDataOwningStrategy>& AOffsets,
                                    std::unique_ptr<TDataOwningStrategy>& ATypes);
  // AComponentSize values per point, of the element type of the
  // interpretation; points no result reaches hold the handler's default value.
  // Null for diNone and when no result delivers data. Stored results must be
  // dlNodal of the requested variable, component size and interpretation;
  // derived-result placeholders of the variable are computed by the database.
  // A derived result of another component size (unless AComponentSize is 0,
  // which takes the size of the first derived result) or interpretation
  // (float is widened to double) is skipped with a message. ADerivedComponentSize
  // receives the component size of the values.
  std::unique_ptr<TDataOwningStrategy> CreateNodalResultBLOBs(TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep,
                                                              TProjectDB::TResultVariable AResultVariable,
                                                              std::uint64_t AComponentSize,
                                                              TProjectDB::TDataInterpretation ADataInterpretation,
                                                              TProjectDB::TDataLayout ADataLayout,
                                                              std::uint64_t& ADerivedComponentSize);

protected:
  // One entity's cells, ready to walk: the view, the stored node numbers and
  // the source position of every node of every cell of one component.
  struct TEntityCells {
    TFMOMeshEntity* Entity = nullptr;
    const TFacadeManagedDataView* View = nullptr;
    std::shared_ptr<const void> ComponentDataHolder;
    const std::uint64_t* NodeNumbers = nullptr;
    std::uint64_t ComponentCount = 0;
    std::uint64_t SourceNodeCount = 0;
    std::uint64_t NodesPerCell = 0;
    std::vector<std::uint64_t> CellPositions;  // primitives × nodes per primitive
    std::uint64_t TypeCode = 0;
  };
  // Refuses component data that does not hold ComponentCount × SourceNodeCount
  // numbers and a handler whose node count differs from its view.
  TEntityCells CellsOf(TProjectDBFacade_Abstract& AFacade, TFMOMeshEntity* AEntity);
  // The 0-based mesh node index of a stored node number; refused unless it is
  // a node of the first ANodeCount.
  static std::uint64_t NodeIndexOf(const TEntityCells& ACells, std::uint64_t AStoredNumber, std::uint64_t ANodeCount);
  const TFacadeManagedDataView& GetView(const TFMOMeshComponentType& AMeshComponentType,
                                        std::int32_t AResultComponentSize);
  // The point index of cell node APosition of component AComponent (the
  // connectivity entry).
  virtual std::uint64_t NextPointIndex(const TEntityCells& ACells, std::uint64_t AComponent, std::uint64_t APosition,
                                       std::uint64_t& ANextPoint) const = 0;
  virtual std::uint64_t PointCount() const = 0;
  // Whether the entity's stored node values, in their order, are the values of every point.
  virtual bool HoldsEveryPointInOrder(const TEntityCells&) const { return false; }
  virtual TProjectDB::TDataLayout DerivedLayout(TProjectDB::TDataLayout ARequested) const = 0;
  // Copies AValueBytes bytes per stored node of each component of the
  // entity (ASource holds exactly that many, checked by the caller) into the
  // result array, one tuple per point.
  virtual void CopyResult(const TEntityCells& ACells, const TFMOMeshEntityResult& AResult, const std::uint8_t* ASource,
                          std::uint64_t AValueBytes, std::uint8_t* ATarget) = 0;

  std::uint64_t FMeshNodeCount = 0;
  std::unordered_map<const TFMOMeshComponentType*, std::unique_ptr<TFacadeManagedDataView>> FViews;
};

class TFacadeManagedDataNodalTransformer_CommonNodes : public TFacadeManagedDataNodalTransformer_Base {
public:
  using TFacadeManagedDataNodalTransformer_Base::TFacadeManagedDataNodalTransformer_Base;
  std::string ClassName() const override { return "TFacadeManagedDataNodalTransformer_CommonNodes"; }
  // The FMeshNodeCount mesh nodes; "Unhandled mesh dimension: %d" for a
  // dimension other than 2 or 3 (with at least one node), and a refusal when
  // ANodeCoordinates holds fewer nodes.
  std::unique_ptr<TDataOwningStrategy> CreateNodeCoordinates(TProjectDBFacade_Abstract& AFacade,
                                                             const TFMDNodeCoordinates& ANodeCoordinates,
                                                             std::int32_t AMeshDimension) override;

protected:
  std::uint64_t NextPointIndex(const TEntityCells& ACells, std::uint64_t AComponent, std::uint64_t APosition,
                               std::uint64_t& ANextPoint) const override;
  std::uint64_t PointCount() const override { return FMeshNodeCount; }
  TProjectDB::TDataLayout DerivedLayout(TProjectDB::TDataLayout) const override { return TProjectDB::dlNodal; }
  void CopyResult(const TEntityCells& ACells, const TFMOMeshEntityResult& AResult, const std::uint8_t* ASource,
                  std::uint64_t AValueBytes, std::uint8_t* ATarget) override;
};

class TFacadeManagedDataNodalTransformer_SeparateNodes : public TFacadeManagedDataNodalTransformer_Base {
public:
  using TFacadeManagedDataNodalTransformer_Base::TFacadeManagedDataNodalTransformer_Base;
  std::string ClassName() const override { return "TFacadeManagedDataNodalTransformer_SeparateNodes"; }
  // Also counts the entity's points (the handler's node count × components).
  void AddMeshEntity(TFMOMeshEntity* AMeshEntity) override;
  // One point per cell node, in walk order; registers each entity's first
  // point, so it runs once (a second call is refused). "Unhandled mesh
  // dimension: %d" for a dimension other than 2 or 3 (with at least one point).
  std::unique_ptr<TDataOwningStrategy> CreateNodeCoordinates(TProjectDBFacade_Abstract& AFacade,
                                                             const TFMDNodeCoordinates& ANodeCoordinates,
                                                             std::int32_t AMeshDimension) override;
  std::uint64_t NewNodeCount() const { return FNewNodeCount; }

protected:
  std::uint64_t NextPointIndex(const TEntityCells& ACells, std::uint64_t AComponent, std::uint64_t APosition,
                               std::uint64_t& ANextPoint) const override;
  std::uint64_t PointCount() const override { return FNewNodeCount; }
  bool HoldsEveryPointInOrder(const TEntityCells& ACells) const override;
  TProjectDB::TDataLayout DerivedLayout(TProjectDB::TDataLayout ARequested) const override { return ARequested; }
  void CopyResult(const TEntityCells& ACells, const TFMOMeshEntityResult& AResult, const std::uint8_t* ASource,
                  std::uint64_t AValueBytes, std::uint8_t* ATarget) override;

private:
  std::uint64_t FNewNodeCount = 0;
  std::unordered_map<const TFMOMeshEntity*, std::uint64_t> FMeshEntityComponentNodalStartIndex;
};

}  // namespace qvx
