// A view over the component data of a mesh entity (and optionally its node
// coordinates and a result): which of the node numbers stored per component it
// uses (the source node references, in view order) and how they form
// primitives (per primitive, local indices into the references), and the
// component size of the result. Made as TFacadeManagedDataViewWithInitializer
// and filled with SetNodeInterpretation and AddPrimitiveResultDefinition.
//
// Walking the components of an entity (EnumerateComponentsOfMeshEntity) reads
// the blocks in place, without copying: each component is described by the
// addresses of its node numbers, its result values and the coordinates.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "projectdb/FacadeManagedData.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EFacadeManagedDataView, Exception);

class TFacadeManagedDataView : public TObject {
public:
  // Never succeeds: raises EFacadeManagedDataView "This class should not be instantiated directly".
  TFacadeManagedDataView();
  ~TFacadeManagedDataView() override;
  TFacadeManagedDataView(const TFacadeManagedDataView&) = delete;
  TFacadeManagedDataView& operator=(const TFacadeManagedDataView&) = delete;
  std::string ClassName() const override { return "TFacadeManagedDataView"; }

  // Node numbers stored per component.
  std::int32_t SourceNodeCount() const { return FSourceNodeCount; }
  // Number of source node references.
  std::int32_t NodeCount() const { return static_cast<std::int32_t>(FSourceNodeReferences.size()); }
  std::uint64_t PrimitiveCount() const { return FPrimitiveResultDefinitions.size(); }
  // Local nodes of the first primitive; -1 without primitives.
  std::int32_t NodeCountPerPrimitive() const;
  // The source position the view's node AIndex refers to; EListError "List
  // index out of bounds (%d)" for an index out of range.
  std::int32_t GetSourceNodeReference(std::int32_t AIndex) const;
  // The source position of local node ANodeIndex of primitive APrimitiveIndex;
  // EListError "List index out of bounds (%d)" for an index out of range,
  // ERangeError for one beyond the signed 32-bit range.
  std::uint64_t GetNodeIndexInPrimitive(std::uint64_t APrimitiveIndex, std::uint64_t ANodeIndex) const;
  std::int32_t ResultComponentSize() const { return FResultComponentSize; }

  // One component of a mesh entity, read in place.
  struct TMeshComponentWithResult {
    const TFacadeManagedDataView* FView = nullptr;
    // Dimension of the coordinates' mesh; 0 without coordinates.
    std::int32_t FMeshDimension = 0;
    // The component's first stored node number.
    const std::uint64_t* FMeshEntityComponentPtr = nullptr;
    // The component's first result value (8 bytes each); null without result data.
    const std::uint8_t* FAttributesPtr = nullptr;
    // The first node coordinate; null without coordinates.
    const double* FGlobalCoordinatesPtr = nullptr;

    // The 0-based global node number of the view's node AIndex (the number
    // stored for the source node it refers to, less 1). EIntOverflow for a
    // stored 0; EListError for AIndex out of range.
    std::uint64_t GetGlobalNodeIndex(std::int32_t AIndex) const;
  };

  class TMeshComponentWithResultEnumerator {
  public:
    TMeshComponentWithResultEnumerator(const TFacadeManagedDataView& AView, std::int32_t AMeshDimension,
                                       const std::uint64_t* AComponents, std::uint64_t AComponentCount,
                                       const std::uint8_t* AResults, const double* ACoordinates)
        : FView(AView),
          FMeshDimension(AMeshDimension),
          FComponents(AComponents),
          FCount(AComponentCount),
          FResults(AResults),
          FCoordinates(ACoordinates) {}
    bool MoveNext() { return ++FIndex < FCount; }
    // EListError before the first move and past the last component.
    TMeshComponentWithResult Current() const;
    std::uint64_t Count() const { return FCount; }

    // A for-each loop over the enumerator moves it (from where it stands) and
    // reads each component in turn. Loop straight over
    // EnumerateComponentsOfMeshEntity(...) (the loop holds the enumerator) or
    // over a held one, never over EnumerateComponentsOfMeshEntity(...)->
    // GetEnumerator(): the pointer it comes in ends before the loop's body runs.
    class iterator {
    public:
      explicit iterator(TMeshComponentWithResultEnumerator* AEnumerator) : FEnumerator(AEnumerator) { advance(); }
      TMeshComponentWithResult operator*() const { return FEnumerator->Current(); }
      iterator& operator++() {
        advance();
        return *this;
      }
      friend bool operator==(const iterator& A, const iterator& B) { return A.FEnumerator == B.FEnumerator; }

    private:
      void advance() {
        if (FEnumerator && !FEnumerator->MoveNext()) FEnumerator = nullptr;
      }
      TMeshComponentWithResultEnumerator* FEnumerator;
    };
    TMeshComponentWithResultEnumerator& GetEnumerator() { return *this; }
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(nullptr); }

  private:
    const TFacadeManagedDataView& FView;
    std::int32_t FMeshDimension;
    const std::uint64_t* FComponents;
    std::uint64_t FCount;
    const std::uint8_t* FResults;
    const double* FCoordinates;
    std::uint64_t FIndex = ~std::uint64_t{0};
  };

  // The components of one mesh entity: (size of the component data) div 8 div
  // SourceNodeCount of them. ANodeCoordinates and AMeshEntityResultData may be
  // null. The blocks are read through the facade's data classes (EInvalidCast
  // for other objects) and must outlive the enumerator. Result data shorter
  // than the components' values (SourceNodeCount × ResultComponentSize each)
  // raises EFacadeManagedDataView "DataView result data holds %d bytes, too few
  // for %d components of %d nodes with %d values each", so that no component
  // reads past it.
  std::unique_ptr<TMeshComponentWithResultEnumerator> EnumerateComponentsOfMeshEntity(
      const TDBFacadeManagedData* ANodeCoordinates, const TDBFacadeManagedData* AMeshEntityComponentData,
      const TDBFacadeManagedData* AMeshEntityResultData) const;

protected:
  struct TInitialize {};
  TFacadeManagedDataView(TInitialize, std::int32_t AResultComponentSize);

  std::int32_t FSourceNodeCount = 0;
  std::vector<std::int32_t> FSourceNodeReferences;
  std::vector<std::unique_ptr<std::vector<std::int32_t>>> FPrimitiveResultDefinitions;
  std::int32_t FResultComponentSize = 0;
};

// for (const auto component : view.EnumerateComponentsOfMeshEntity(...)): the
// loop keeps the enumerator it is handed until it ends (none: no components).
inline TFacadeManagedDataView::TMeshComponentWithResultEnumerator::iterator begin(
    const std::unique_ptr<TFacadeManagedDataView::TMeshComponentWithResultEnumerator>& AEnumerator) {
  return TFacadeManagedDataView::TMeshComponentWithResultEnumerator::iterator(AEnumerator.get());
}
inline TFacadeManagedDataView::TMeshComponentWithResultEnumerator::iterator end(
    const std::unique_ptr<TFacadeManagedDataView::TMeshComponentWithResultEnumerator>&) {
  return TFacadeManagedDataView::TMeshComponentWithResultEnumerator::iterator(nullptr);
}

class TFacadeManagedDataViewWithInitializer : public TFacadeManagedDataView {
public:
  // A view with no references and no primitives yet.
  explicit TFacadeManagedDataViewWithInitializer(std::int32_t AResultComponentSize)
      : TFacadeManagedDataView(TInitialize{}, AResultComponentSize) {}
  std::string ClassName() const override { return "TFacadeManagedDataViewWithInitializer"; }

  // Sets the node numbers stored per component and the references used.
  // EFacadeManagedDataView "DataView invalid node interpretation: Node reference
  // %d while the count is %d" for a reference outside [0, ASourceNodeCount)
  // (a negative one too: it would read before the component's node numbers);
  // the view is unchanged then.
  void SetNodeInterpretation(std::int32_t ASourceNodeCount, std::span<const std::int32_t> AReferences);
  // Appends one primitive. EFacadeManagedDataView "Local node index out of
  // bounds: %d" for an index outside the references; "Unsupported primitive
  // result definitions: different sizes encountered" when it differs in length
  // from the one before. The view is unchanged when it raises.
  void AddPrimitiveResultDefinition(std::span<const std::int32_t> ALocalNodeIndices);
};

}  // namespace qvx
