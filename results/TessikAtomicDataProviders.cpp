/*
 * Answers requests for soil results at nodes, stress points and material points from a calculation
 * kernel. Each request first searches for a kernel result index by contour type and data size,
 * then reads the value through the kernel interface and converts it to the program's own record.
 * The node and stress point providers hand the request to their base class when there are no
 * kernel results or the search finds nothing. The material point provider has no such fallback: it
 * throws unless kernel results exist and the program is in MPM mode. Shared templates select
 * sizes, defaults and kernel calls by value type.
 */
#include "results/TessikAtomicDataProviders.h"

#include <span>

#include "model/MPMMode.h"
#include "model/Nodes.h"
#include "model/VistarXWrapper.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "results/AtomicProviderSupport.h"

namespace qvx {

namespace tessik_atomic_data_providers {

using TKernelTensor = IResults::TTensor;

// The data sizes tried for each kind of value, in order.
constexpr TTessikResultDataSize ScalarSizes[] = {1};
// A contour type may be stored with two or three components. The two-component form is tried
// first, and both are read by the same vector call.
constexpr TTessikResultDataSize VectorSizes[] = {2, 3};
// The size serves to find the result. Reading goes through one tensor type whichever size matched.
constexpr TTessikResultDataSize TensorSizes[] = {3, 4, 9};

// Picks the size list at compile time. Any type other than double and TQvxPointRec is treated as a
// tensor, so a new value type would need its own branch here.
template <class T>
std::span<const TTessikResultDataSize> SizesOf() {
  if constexpr (std::is_same_v<T, double>) return ScalarSizes;
  else if constexpr (std::is_same_v<T, TQvxPointRec>) return VectorSizes;
  else return TensorSizes;
}

// Takes the request's own default for the value type. The last branch serves TStrainRec.
template <class T>
T DefaultOf(const TDataQueryContext& ADQC) {
  if constexpr (std::is_same_v<T, double>) return ADQC.FDefaultScalar;
  else if constexpr (std::is_same_v<T, TQvxPointRec>) return ADQC.FDefaultVector;
  else if constexpr (std::is_same_v<T, TStressRec>) return ADQC.FDefaultStressTensor;
  else return ADQC.FDefaultStrainTensor;
}

// Copies the first six components in the kernel's order. Both branches have the same form because
// the stress and strain records are each built from six values.
template <class T>
T FromTensor(const TKernelTensor& A) {
  if constexpr (std::is_same_v<T, TStressRec>) return {A[0], A[1], A[2], A[3], A[4], A[5]};
  else return {A[0], A[1], A[2], A[3], A[4], A[5]};
}

// An index below 0 is outside every result.
std::uint64_t CheckedIndex(std::int64_t AIndex) {
  // Without this test the conversion to unsigned would turn -1 into 18446744073709551615, and the
  // kernel would be asked for that index.
  if (AIndex < 0) throw ERangeError("Range check error");
  return static_cast<std::uint64_t>(AIndex);
}

// One value of kernel result AResult at a node (AElement −1: the global node value).
template <class T>
T ReadNode(IResults& AResults, std::uintptr_t AResult, std::int64_t AElement, std::uint64_t ANode) {
  // Chooses the scalar, vector or tensor call by value type. The return value of each kernel call
  // goes through SafeCallCheck before the data is used. ANode counts within the element when an
  // element is given, and over the whole mesh when AElement is -1.
  if constexpr (std::is_same_v<T, double>) {
    double value = 0.0;
    SafeCallCheck(AResults.GetNodeScalar(AResult, AElement, ANode, value));
    return value;
  } else if constexpr (std::is_same_v<T, TQvxPointRec>) {
    TQvxPointRec v;
    SafeCallCheck(AResults.GetNodeVector(AResult, AElement, ANode, v.X, v.Y, v.Z));
    return v;
  } else {
    TKernelTensor tensor{};
    SafeCallCheck(AResults.GetNodeTensor(AResult, AElement, ANode, tensor));
    return FromTensor<T>(tensor);
  }
}

// Works like ReadNode, but the element index is unsigned: a stress point belongs to an element, so
// there is no global form with -1.
template <class T>
T ReadStressPoint(IResults& AResults, std::uintptr_t AResult, std::uint64_t AElement, std::uint64_t APoint) {
  if constexpr (std::is_same_v<T, double>) {
    double value = 0.0;
    SafeCallCheck(AResults.GetStressPointScalar(AResult, AElement, APoint, value));
    return value;
  } else if constexpr (std::is_same_v<T, TQvxPointRec>) {
    TQvxPointRec v;
    SafeCallCheck(AResults.GetStressPointVector(AResult, AElement, APoint, v.X, v.Y, v.Z));
    return v;
  } else {
    TKernelTensor tensor{};
    SafeCallCheck(AResults.GetStressPointTensor(AResult, AElement, APoint, tensor));
    return FromTensor<T>(tensor);
  }
}

// The first kernel result at nodes that holds the contour type, by data size,
// then by the continuities the request may use.
bool FindNodeResult(TResultData& AData, TContourType AType, std::span<const TTessikResultDataSize> ASizes,
                    bool ASmoothed, bool AHasSoilElem, std::uintptr_t& AResult) {
  using enum TTessikNodalContinuity;
  // With smoothing, the continuous result is preferred and the less continuous ones are used when
  // it is missing.
  static constexpr TTessikNodalContinuity smoothed[] = {ncFullyContinuous, ncPartiallyContinuous, ncDiscontinuous};
  // Without smoothing but with an element, just the discontinuous result is accepted, so jumps
  // between elements stay visible.
  static constexpr TTessikNodalContinuity ofElement[] = {ncDiscontinuous};
  // With neither smoothing nor an element there is no element to pick a value from, so the result
  // must have one value per node.
  static constexpr TTessikNodalContinuity global[] = {ncFullyContinuous};
  const std::span<const TTessikNodalContinuity> continuities =
      ASmoothed ? std::span<const TTessikNodalContinuity>(smoothed)
                : (AHasSoilElem ? std::span<const TTessikNodalContinuity>(ofElement)
                                : std::span<const TTessikNodalContinuity>(global));
  // Size is the outer loop. A smoothed vector request tries size 2 with all three continuities
  // before size 3, which makes six lookups at most. A discontinuous result of size 2 therefore
  // wins over a fully continuous one of size 3.
  for (const TTessikResultDataSize size : ASizes)
    for (const TTessikNodalContinuity continuity : continuities)
      if (AData.GetTessikResultIdx_Node(AType, size, continuity, AResult)) return true;
  return false;
}

// Stress point results have no continuity, so the first size that matches decides. AResult is
// meaningful only when true is returned.
bool FindStressPointResult(TResultData& AData, TContourType AType, std::span<const TTessikResultDataSize> ASizes,
                           std::uintptr_t& AResult) {
  for (const TTessikResultDataSize size : ASizes)
    if (AData.GetTessikResultIdx_StressPoint(AType, size, AResult)) return true;
  return false;
}

// The same search among the material point results.
bool FindMaterialPointResult(TResultData& AData, TContourType AType, std::span<const TTessikResultDataSize> ASizes,
                             std::uintptr_t& AResult) {
  for (const TTessikResultDataSize size : ASizes)
    if (AData.GetTessikResultIdx_MaterialPoint(AType, size, AResult)) return true;
  return false;
}

// The kernel results of a material-point request, after its two guards.
IResults& MaterialPointResults(const TDataQueryContext& ADQC) {
  // The null test comes first, so a project without kernel results gets that message whatever the
  // mode. After both guards the reference can be used without further tests.
  IResults* results = ADQC.GetResultData()->TessikResults().get();
  if (!results) throw Exception("This is not a Tessik project");
  if (!IsMPMMode()) throw Exception("MPM not supported in this version");
  return *results;
}

// Asks the kernel for the position on each call, with the point's FID as the kernel's index.
TQvxPointRec MaterialPointPosition(IResults& AResults, const TMaterialPoint& APoint) {
  TQvxPointRec p;
  SafeCallCheck(AResults.GetMaterialPointCoordinates(APoint.FID, p.X, p.Y, p.Z));
  return p;
}

}  // namespace tessik_atomic_data_providers

// --- soil nodes --------------------------------------------------------------------------

template <class T>
bool TAtomicNodeDataProviderTessik::read(const TDataQueryContext& ADQC, T& AResult) {
  using namespace tessik_atomic_data_providers;
  // The caller must have checked that kernel results exist, because results is dereferenced
  // without a test.
  TResultData& data = *ADQC.GetResultData();
  IResults* results = data.TessikResults().get();
  // The default is set before the search, so AResult has a defined value even when false is
  // returned.
  AResult = DefaultOf<T>(ADQC);
  const bool hasSoilElem = ADQC.HasSoilElem();
  std::uintptr_t index = 0;
  if (!FindNodeResult(data, ADQC.FContourType, SizesOf<T>(), ADQC.UseDataSmoothing(), hasSoilElem, index)) return false;
  const TNode& node = ADQC.GetNode();
  if (hasSoilElem) {
    const TSoilElem& element = *ADQC.GetSoilElem();
    // The element is addressed by its zero-based global index and the node by its place within the
    // element. A negative place makes CheckedIndex throw instead of reading another node's value.
    AResult = ReadNode<T>(*results, index, element.GlobalID().AsZeroBasedIndex(),
                          CheckedIndex(element.GetNodeIndex(node.ID())));
  } else {
    // Node IDs start at 1 and kernel indices at 0, so node 1 is read at index 0, while an ID of 0
    // gives -1 and throws. The long long literal does the subtraction in 64 bits.
    AResult = ReadNode<T>(*results, index, -1, CheckedIndex(node.ID() - 1ll));
  }
  return true;
}

// A false from read leads on to the base class, but an exception from read is passed to the caller
// and does not trigger the fallback.
bool TAtomicNodeDataProviderTessik::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  if (!ADQC.GetResultData()->TessikResults()) return TAtomicSoilNodeDataProvider::DoGetScalarData(ADQC, AResult);
  return read(ADQC, AResult) || TAtomicSoilNodeDataProvider::DoGetScalarData(ADQC, AResult);
}

bool TAtomicNodeDataProviderTessik::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  TResultData& data = *ADQC.GetResultData();
  if (!data.TessikResults()) return TAtomicSoilNodeDataProvider::DoGetVectorData(ADQC, AResult);
  // Positions come from the mesh node itself and not from a kernel result. UpdatedMesh decides
  // which of the node's positions is meant.
  if (ADQC.FContourType == TContourType::ctXYZ) {
    AResult = atomic_providers::PositionOf(ADQC.GetNode(), atomic_providers::UpdatedMesh(data));
    return true;
  }
  return read(ADQC, AResult) || TAtomicSoilNodeDataProvider::DoGetVectorData(ADQC, AResult);
}

bool TAtomicNodeDataProviderTessik::DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) {
  // The null test has to stay ahead of read, which dereferences the kernel results.
  if (!ADQC.GetResultData()->TessikResults()) return TAtomicSoilNodeDataProvider::DoGetStressTensorData(ADQC, AResult);
  return read(ADQC, AResult) || TAtomicSoilNodeDataProvider::DoGetStressTensorData(ADQC, AResult);
}

bool TAtomicNodeDataProviderTessik::DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) {
  if (!ADQC.GetResultData()->TessikResults()) return TAtomicSoilNodeDataProvider::DoGetStrainTensorData(ADQC, AResult);
  // The type of AResult selects the strain version of read, with its own default and the tensor
  // sizes.
  return read(ADQC, AResult) || TAtomicSoilNodeDataProvider::DoGetStrainTensorData(ADQC, AResult);
}

// --- soil stress points ------------------------------------------------------------------

template <class T>
bool TAtomicStressPointDataProviderTessik::read(const TDataQueryContext& ADQC, T& AResult) {
  using namespace tessik_atomic_data_providers;
  // Needs both a soil element and a stress point in the request, and kernel results that the
  // caller has already checked for.
  TResultData& data = *ADQC.GetResultData();
  IResults* results = data.TessikResults().get();
  AResult = DefaultOf<T>(ADQC);
  std::uintptr_t index = 0;
  if (!FindStressPointResult(data, ADQC.FContourType, SizesOf<T>(), index)) return false;
  const TSoilElem& element = *ADQC.GetSoilElem();
  const std::int32_t count = element.GetNrStressPoints();
  const std::int32_t position = element.GetStressPointIndex(ADQC.GetStressPoint()->ID());
  // Reduces the index to a place within one element: with 4 points per element, position 6 becomes
  // 2. A count of 0 or a negative position gives -1, which CheckedIndex rejects below. The count
  // test also prevents a division by zero.
  const std::int64_t local = count > 0 && position >= 0 ? position % count : -1;
  AResult =
      ReadStressPoint<T>(*results, index, CheckedIndex(element.GlobalID().AsZeroBasedIndex()), CheckedIndex(local));
  return true;
}

// Follows the same pattern as the node provider: kernel first, then the base class for contour
// types the kernel does not hold.
bool TAtomicStressPointDataProviderTessik::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  if (!ADQC.GetResultData()->TessikResults()) return TAtomicSoilStressPointDataProvider::DoGetScalarData(ADQC, AResult);
  return read(ADQC, AResult) || TAtomicSoilStressPointDataProvider::DoGetScalarData(ADQC, AResult);
}

bool TAtomicStressPointDataProviderTessik::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  TResultData& data = *ADQC.GetResultData();
  if (!data.TessikResults()) return TAtomicSoilStressPointDataProvider::DoGetVectorData(ADQC, AResult);
  // As at nodes, the position is taken from the model's stress point and returned before any
  // kernel search.
  if (ADQC.FContourType == TContourType::ctXYZ) {
    AResult = atomic_providers::PositionOf(*ADQC.GetStressPoint(), atomic_providers::UpdatedMesh(data));
    return true;
  }
  return read(ADQC, AResult) || TAtomicSoilStressPointDataProvider::DoGetVectorData(ADQC, AResult);
}

bool TAtomicStressPointDataProviderTessik::DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) {
  if (!ADQC.GetResultData()->TessikResults())
    return TAtomicSoilStressPointDataProvider::DoGetStressTensorData(ADQC, AResult);
  // The base class runs after a failed read and receives AResult already set to the default stress
  // tensor.
  return read(ADQC, AResult) || TAtomicSoilStressPointDataProvider::DoGetStressTensorData(ADQC, AResult);
}

bool TAtomicStressPointDataProviderTessik::DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) {
  if (!ADQC.GetResultData()->TessikResults())
    return TAtomicSoilStressPointDataProvider::DoGetStrainTensorData(ADQC, AResult);
  // The strain version differs from the stress one in its default and in the record that
  // FromTensor builds.
  return read(ADQC, AResult) || TAtomicSoilStressPointDataProvider::DoGetStrainTensorData(ADQC, AResult);
}

// --- material points ---------------------------------------------------------------------

bool TAtomicMaterialPointDataProviderTessik::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace tessik_atomic_data_providers;
  // Fetching the results first means that the guards apply to each contour type, even to the ID,
  // which needs no kernel call.
  IResults& results = MaterialPointResults(ADQC);
  const TMaterialPoint& point = ADQC.GetMaterialPoint();
  AResult = ADQC.FDefaultScalar;
  std::uintptr_t index = 0;
  switch (ADQC.FContourType) {
    // A double holds whole numbers exactly up to 2 to the power 53, so IDs up to that size are
    // shown unchanged.
    case TContourType::ctMaterialPointID: AResult = static_cast<double>(point.FID); break;
    case TContourType::ctX: AResult = MaterialPointPosition(results, point).X; break;
    case TContourType::ctY: AResult = MaterialPointPosition(results, point).Y; break;
    case TContourType::ctZ: AResult = MaterialPointPosition(results, point).Z; break;
    default:
      // A scalar is stored with one size, so this is a single lookup. If it fails, AResult keeps
      // the default set above.
      if (FindMaterialPointResult(*ADQC.GetResultData(), ADQC.FContourType, ScalarSizes, index))
        SafeCallCheck(results.GetMaterialPointScalar(index, point.FID, AResult));
      break;
  }
  // Answered also when the kernel holds nothing: the default then stands.
  return true;
}

// Unlike the scalar version, this one returns false when the kernel has no such vector, with the
// default left in AResult.
bool TAtomicMaterialPointDataProviderTessik::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  using namespace tessik_atomic_data_providers;
  IResults& results = MaterialPointResults(ADQC);
  const TMaterialPoint& point = ADQC.GetMaterialPoint();
  AResult = ADQC.FDefaultVector;
  if (ADQC.FContourType == TContourType::ctXYZ) {
    AResult = MaterialPointPosition(results, point);
    return true;
  }
  std::uintptr_t index = 0;
  if (!FindMaterialPointResult(*ADQC.GetResultData(), ADQC.FContourType, VectorSizes, index)) return false;
  // The kernel writes straight into AResult. The default set earlier is the starting value of the
  // three components.
  SafeCallCheck(results.GetMaterialPointVector(index, point.FID, AResult.X, AResult.Y, AResult.Z));
  return true;
}

bool TAtomicMaterialPointDataProviderTessik::DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) {
  using namespace tessik_atomic_data_providers;
  IResults& results = MaterialPointResults(ADQC);
  AResult = ADQC.FDefaultStressTensor;
  std::uintptr_t index = 0;
  // Tries the sizes 3, 4 and 9 in turn. The point is not asked for until a result has been found.
  if (!FindMaterialPointResult(*ADQC.GetResultData(), ADQC.FContourType, TensorSizes, index)) return false;
  // The kernel fills its own tensor type first, and AResult is replaced only after the call has
  // been checked.
  TKernelTensor tensor{};
  SafeCallCheck(results.GetMaterialPointTensor(index, ADQC.GetMaterialPoint().FID, tensor));
  AResult = FromTensor<TStressRec>(tensor);
  return true;
}

bool TAtomicMaterialPointDataProviderTessik::DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) {
  // Called for its two guards alone, and its return value is dropped. A request outside an MPM
  // kernel project therefore throws here as in the other methods; otherwise the answer is false
  // with the default strain tensor.
  tessik_atomic_data_providers::MaterialPointResults(ADQC);
  AResult = ADQC.FDefaultStrainTensor;
  return false;
}

}  // namespace qvx
