/*
 * Answers requests for the values of a variable on a mesh entity at a step, either as stored or
 * converted to another data layout. A request reads the entity's shape and its stored rows,
 * returns a row that already has the layout wanted, and otherwise picks the nearest stored layout
 * to convert from. Conversions either copy tuples by index or go through TNodeValues, which gives
 * an element's values at its nodes as doubles; these are then written out, interpolated to stress
 * points or averaged over neighbouring elements. Elements must have their connectivity loaded
 * before a source of unique nodal values is opened, because the reader keeps a pointer into that
 * block. Rows are checked against the entity's tuple count before their values are used, and
 * floats leave as doubles.
 */
#include "platform/tabulon/library/TabulonDerived.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "platform/quadrix/ElementTopology.h"
#include "platform/tabulon/ProjectDBVocabulary.h"

namespace tabulon {

namespace tabulon_derived {

using namespace qvx::TProjectDB;

// Weights and averages within this of 0 count as 0.
constexpr double Negligible = 1e-10;
// Marks a node of the mesh that the smoothed entity does not use. Smooth numbers its slots from 0,
// so the largest value serves as the marker.
constexpr std::uint32_t NoSlot = std::numeric_limits<std::uint32_t>::max();

constexpr std::uint64_t Id(TDataLayout ALayout) { return static_cast<std::uint64_t>(ALayout); }
constexpr std::uint64_t Id(TDataInterpretation AValue) { return static_cast<std::uint64_t>(AValue); }
constexpr std::uint64_t Id(TApplication AValue) { return static_cast<std::uint64_t>(AValue); }

// Averaging, extrapolation and interpolation are open to these two kinds only; other kinds can
// still be copied tuple by tuple.
bool IsFloating(std::uint64_t AInterpretation) {
  return AInterpretation == Id(diFloat) || AInterpretation == Id(diDouble);
}

// The first three have one tuple per element node and so share one shape. The unique layout has
// one tuple per distinct node, so callers that rely on the shared shape exclude it separately.
bool IsNodalKind(std::uint64_t ALayout) {
  return ALayout == Id(dlNodal) || ALayout == Id(dlSmoothNodal) || ALayout == Id(dlSmoothNodalIgnoreTransitions) ||
         ALayout == Id(dlUniqueNodal);
}

std::string Describe(std::uint64_t AVariableId, std::uint64_t AMeshEntityId, std::uint64_t AStepId) {
  return "variable " + std::to_string(AVariableId) + " on mesh entity " + std::to_string(AMeshEntityId) + " at step " +
         std::to_string(AStepId);
}

// --- stored values --------------------------------------------------------------

// Checks a stored result against the entity; its number of tuples.
std::uint64_t CheckedTuples(TDatabase& ADatabase, std::uint64_t AMeshEntityId, const TComponentShape& AShape,
                            const TStoredResult& AResult) {
  const std::uint64_t width = InterpretationWidth(AResult.Interpretation);
  const std::string row = "row " + std::to_string(AResult.Id) + ": ";
  // This must come before the size check: with 0 components the expected size would be 0 bytes for
  // whatever number of tuples, and an empty row would pass.
  if (width == 0 || AResult.ComponentSize == 0)
    ADatabase.Raise(TABULON_CORRUPT_ROW, "result", row + "holds values of no kind or no components");
  const std::uint64_t tuples = TupleCount(ADatabase, AMeshEntityId, AShape, AResult.Layout);
  // The size must match exactly. For example 30 tuples of 3 doubles need 30 * 3 * 8 = 720 bytes.
  // The readers below compute their offsets from these numbers without checking them again.
  if (AResult.Bytes != Multiply(Multiply(tuples, AResult.ComponentSize), width))
    ADatabase.Raise(TABULON_CORRUPT_ROW, "result",
                    row + std::to_string(AResult.Bytes) + " bytes do not fit " + std::to_string(tuples) + " tuples");
  return tuples;
}

// The values of a stored result, whole, as stored.
TCallerBuffer<std::uint8_t> ReadStored(TDatabase& ADatabase, std::uint64_t AMeshEntityId, const TComponentShape& AShape,
                                       const TStoredResult& AResult, std::uint64_t& ATuples) {
  // Checked before the read, so that the buffer returned holds exactly ATuples * ComponentSize
  // values of the row's interpretation.
  ATuples = CheckedTuples(ADatabase, AMeshEntityId, AShape, AResult);
  TCallerBuffer<std::uint8_t> data(
      static_cast<std::uint8_t*>(ReadBlobForCaller(ADatabase, "result", "data", AResult.Id, AResult.Bytes)));
  CheckStoredValues(ADatabase, "result", AResult.Id, AResult.Interpretation, data.get(), AResult.Bytes);
  return data;
}

// ACount tuples from AFirst on of a stored result, as stored.
TCallerBuffer<std::uint8_t> ReadStoredTuples(TDatabase& ADatabase, std::uint64_t AMeshEntityId,
                                             const TComponentShape& AShape, const TStoredResult& AResult,
                                             std::uint64_t AFirst, std::uint64_t ACount) {
  const std::uint64_t tuples = CheckedTuples(ADatabase, AMeshEntityId, AShape, AResult);
  // Written as a subtraction so that AFirst + ACount cannot overflow and slip under the limit. The
  // first test keeps tuples - AFirst from wrapping below 0.
  if (AFirst > tuples || ACount > tuples - AFirst)
    ADatabase.Raise(TABULON_CORRUPT_ROW, "result",
                    "row " + std::to_string(AResult.Id) + ": tuple " + std::to_string(AFirst + ACount) + " past its " +
                        std::to_string(tuples) + " tuples");
  // Offsets count in whole tuples: with 3 floats a tuple takes 12 bytes, so 10 tuples from tuple
  // 40 on are bytes 480 to 599.
  const std::uint64_t tupleBytes = AResult.ComponentSize * InterpretationWidth(AResult.Interpretation);
  TCallerBuffer<std::uint8_t> data(static_cast<std::uint8_t*>(AllocateForCaller(ACount * tupleBytes)));
  ReadBlobRange(ADatabase, "result", "data", AResult.Id, AResult.Bytes, AFirst * tupleBytes, ACount * tupleBytes,
                data.get());
  // Only the part read is checked. The last argument is the index in the whole row of the first
  // value read: tuple 40 of 3 components begins at value 120.
  CheckStoredValues(ADatabase, "result", AResult.Id, AResult.Interpretation, data.get(), ACount * tupleBytes,
                    AFirst * AResult.ComponentSize);
  return data;
}

// Takes the float block over and releases it on return, so both blocks exist while the values are
// copied. ACount is the number of single values, not of tuples.
TCallerBuffer<std::uint8_t> WidenFloats(TCallerBuffer<std::uint8_t> AValues, std::uint64_t ACount) {
  TCallerBuffer<std::uint8_t> doubles(static_cast<std::uint8_t*>(AllocateForCaller(ACount * sizeof(double))));
  const auto* in = reinterpret_cast<const float*>(AValues.get());
  auto* out = reinterpret_cast<double*>(doubles.get());
  // The values are independent, so ranges can be widened on several threads; the grain is 2^19 =
  // 524288 values.
  ParallelFor(ACount, std::uint64_t{1} << 19, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
    for (std::uint64_t i = AFirst; i < AEnd; ++i) out[i] = in[i];
  });
  return doubles;
}

// Floats widened to doubles; other values as they are.
TCallerBuffer<std::uint8_t> Widened(TCallerBuffer<std::uint8_t> AValues, std::uint64_t AInterpretation,
                                    std::uint64_t ACount) {
  // The buffer is handed over in both cases: values that are not floats come back in the same
  // block without a copy.
  return AInterpretation == Id(diFloat) ? WidenFloats(std::move(AValues), ACount) : std::move(AValues);
}

// Has to agree with Widened: callers label their output with this and take the byte size of a
// tuple from it.
std::uint64_t WidenedInterpretation(std::uint64_t AInterpretation) {
  return AInterpretation == Id(diFloat) ? Id(diDouble) : AInterpretation;
}

// --- elements -------------------------------------------------------------------

// The elements of a full-element entity.
struct TElements {
  // Names the entity in later reads and messages; LoadAll reads the connectivity by it.
  std::uint64_t Id = NullId;
  TComponentShape Shape;
  TMeshElementType Type = metNone;
  TIntegrationMethodType Method = imtNone;
  // At least 1 once ElementsOf has returned, so it can be divided by.
  std::uint64_t Nodes = 0;   // per element
  std::uint64_t Points = 0;  // integration points per element (0: none)
  // Node numbers of the elements, once loaded (LoadAll).
  TCallerBuffer<std::uint64_t> Connectivity;
  // Stays 0 until LoadAll has run. Loops over elements therefore do nothing on an entity that was
  // not loaded, and code that works without loading uses Shape.ComponentCount instead.
  std::uint64_t Count = 0;
};

// Fills in what follows from the shape alone and leaves the connectivity unread, so that index
// copies and most curve points do not pay for it. Raises for an entity that is not made of full
// elements or whose element type has no nodes.
TElements ElementsOf(TDatabase& ADatabase, std::uint64_t AMeshEntityId, const TComponentShape& AShape) {
  TElements elements;
  elements.Id = AMeshEntityId;
  elements.Shape = AShape;
  if (AShape.Application != Id(appFullElement))
    ADatabase.Raise(
        TABULON_NOT_AVAILABLE, "result",
        "mesh entity " + std::to_string(AMeshEntityId) + " is made of no whole elements: its values keep their layout");
  // Numbers above 255 become 0 before the cast, so that a large number cannot be cut down to that
  // of a known type. The message below still shows the number as the row has it.
  elements.Type = static_cast<TMeshElementType>(AShape.ElementType > 255 ? 0 : AShape.ElementType);
  elements.Method = static_cast<TIntegrationMethodType>(AShape.IntegrationMethod > 255 ? 0 : AShape.IntegrationMethod);
  const int nodes = quadrix::NodeCount(elements.Type);
  if (nodes <= 0)
    ADatabase.Raise(TABULON_CORRUPT_ROW, "mesh_entity",
                    "row " + std::to_string(AMeshEntityId) + ": element type " + std::to_string(AShape.ElementType) +
                        " is unknown");
  elements.Nodes = static_cast<std::uint64_t>(nodes);
  // A combination without integration points gives 0 rather than an error, since nodal conversions
  // do not need them. PointWeights raises when they are needed.
  elements.Points =
      static_cast<std::uint64_t>(std::max(0, quadrix::IntegrationPointCount(elements.Type, elements.Method)));
  return elements;
}

// The connectivity is one flat list, element after element: with 10 nodes per element, element 2
// has entries 20 to 29. Call it before OpenSource when the source may be unique nodal.
void LoadAll(TDatabase& ADatabase, TElements& AElements) {
  std::uint64_t count = 0;
  AElements.Connectivity = ReadComponentData(ADatabase, AElements.Id, AElements.Shape, count);
  AElements.Count = count / AElements.Nodes;
}

// The measure of an element from the positions of its corners: the volume of
// a tetrahedron, twice the area of a triangle or quadrilateral, the length of a
// line; 1 for the other types.
double Measure(TMeshElementType AType, const double* ACoordinates, std::int32_t ADimension,
               const std::uint64_t* ANodes) {
  // Node numbers start at 1 and coordinates at 0, so node 5 in 3 dimensions begins at value 12. In
  // 2 dimensions the third coordinate is 0, which lets the cross product serve both cases.
  auto point = [&](int k) {
    const double* p = ACoordinates + (ANodes[k] - 1) * static_cast<std::uint64_t>(ADimension);
    return std::array<double, 3>{p[0], p[1], ADimension == 3 ? p[2] : 0.0};
  };
  auto minus = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  };
  auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  auto norm = [](const std::array<double, 3>& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); };
  switch (AType) {
    case metTetrahedronOrder1:
    case metTetrahedronOrder2: {
      const auto p0 = point(0);
      const auto c = cross(minus(point(2), p0), minus(point(3), p0));
      const auto a = minus(point(1), p0);
      // The triple product is signed by the order of the nodes, hence the absolute value. The
      // tetrahedron with corners at the origin and at 1 on each axis gives 1/6.
      return std::fabs(a[0] * c[0] + a[1] * c[1] + a[2] * c[2]) / 6.0;
    }
    case metTriangleOrder1:
    case metTriangleOrder2:
    case metTriangleOrder4: {
      const auto p0 = point(0);
      // The factor 2 is left in: it cancels in a weighted mean whose elements are all measured in
      // this way. The triangle (0,0), (1,0), (0,1) gives 1 for an area of 0.5.
      return norm(cross(minus(point(1), p0), minus(point(2), p0)));
    }
    case metQuadFirstOrder:
    // The cross product of the two diagonals. For the unit square they are (1,1) and (-1,1), which
    // gives 1 * 1 - 1 * (-1) = 2, twice the area.
    case metQuadSecondOrder: return norm(cross(minus(point(2), point(0)), minus(point(3), point(1))));
    case metLineOrder1:
    case metLineOrder2:
    case metLineOrder4: return norm(minus(point(1), point(0)));
    // Elements of other types all weigh the same, so their average is a plain mean.
    default: return 1.0;
  }
}

// --- values at the nodes of an element ---------------------------------------------

// The values of an element at its nodes, Nodes × W doubles, from stored values.
class TNodeValues {
public:
  // Readers are held through pointers to this base, so the destructor has to be virtual for their
  // vectors to be released.
  virtual ~TNodeValues() = default;
  // AElement: an element of the elements the values were made for.
  virtual void AtNodes(std::uint64_t AElement, double* AOut) const = 0;
};

// Stored per element node (nodal and smoothed nodal values).
template <class T>
class TPerElementNode : public TNodeValues {
public:
  // Keeps a pointer to the values without owning them; the buffer has to outlive this object.
  // TSource holds the two together.
  TPerElementNode(const T* AData, std::uint64_t ANodes, std::uint64_t AWidth) : FData(AData), FCount(ANodes * AWidth) {}
  void AtNodes(std::uint64_t AElement, double* AOut) const override {
    // With 10 nodes and 3 components an element takes 30 values, so element 2 begins at value 60.
    // When only one element's tuples were read, they are element 0 here.
    const T* in = FData + AElement * FCount;
    for (std::uint64_t i = 0; i < FCount; ++i) AOut[i] = static_cast<double>(in[i]);
  }

private:
  const T* FData;
  std::uint64_t FCount;
};

// Stored per distinct node, ascending (unique nodal values).
template <class T>
class TPerNode : public TNodeValues {
public:
  // The node numbers are read through their block, which stays where it is
  // while the elements that own it are moved.
  TPerNode(const T* AData, const TElements& AElements, std::vector<std::uint64_t> ANodes, std::uint64_t AWidth)
      : FData(AData),
        FConnectivity(AElements.Connectivity.get()),
        FNodesPerElement(AElements.Nodes),
        FNodes(std::move(ANodes)),
        FWidth(AWidth) {}
  // Reads only members that no call changes, so several threads may call it at once, each with an
  // output of its own.
  void AtNodes(std::uint64_t AElement, double* AOut) const override {
    const std::uint64_t* numbers = FConnectivity + AElement * FNodesPerElement;
    for (std::uint64_t k = 0; k < FNodesPerElement; ++k) {
      // The rank of a node among the sorted distinct nodes is the index of its tuple: with nodes
      // 3, 7 and 9, node 7 has tuple 1. The search does not test for a miss, so FNodes must
      // contain each node of the connectivity; MakeNodeValues builds it from the same entity's
      // node numbers.
      const auto rank =
          static_cast<std::uint64_t>(std::lower_bound(FNodes.begin(), FNodes.end(), numbers[k]) - FNodes.begin());
      for (std::uint64_t w = 0; w < FWidth; ++w) AOut[k * FWidth + w] = static_cast<double>(FData[rank * FWidth + w]);
    }
  }

private:
  const T* FData;
  const std::uint64_t* FConnectivity;
  std::uint64_t FNodesPerElement;
  // Has to be ascending and without duplicates, as both the search and the order of the stored
  // tuples depend on it.
  std::vector<std::uint64_t> FNodes;
  std::uint64_t FWidth;
};

// One tuple per element (AStride 1) or for the whole entity (AStride 0), at every node.
template <class T>
class TConstant : public TNodeValues {
public:
  // One class serves both layouts, since they differ only in how far the read position moves from
  // one element to the next.
  TConstant(const T* AData, std::uint64_t AStride, std::uint64_t ANodes, std::uint64_t AWidth)
      : FData(AData), FStride(AStride), FNodes(ANodes), FWidth(AWidth) {}
  void AtNodes(std::uint64_t AElement, double* AOut) const override {
    // With stride 0 the product is 0 for each element, so all of them read the entity's single
    // tuple.
    const T* in = FData + AElement * FStride * FWidth;
    for (std::uint64_t k = 0; k < FNodes; ++k)
      for (std::uint64_t w = 0; w < FWidth; ++w) AOut[k * FWidth + w] = static_cast<double>(in[w]);
  }

private:
  const T* FData;
  std::uint64_t FStride, FNodes, FWidth;
};

// Stored per stress point, extrapolated to the nodes with the element type's weights.
template <class T>
class TExtrapolated : public TNodeValues {
public:
  // Turns the dense matrix of nodes by points into lists of the terms that matter, once, so that
  // AtNodes does not multiply by zeros for each element. AWeights is needed only during
  // construction.
  TExtrapolated(const T* AData, const std::vector<double>& AWeights, std::uint64_t ANodes, std::uint64_t APoints,
                std::uint64_t AWidth)
      : FData(AData), FNodes(ANodes), FPoints(APoints), FWidth(AWidth) {
    // Only the weights that count, node by node.
    for (std::uint64_t n = 0; n < ANodes; ++n) {
      // FFirst[n] is where node n's terms begin. If node 0 keeps 3 terms and node 1 keeps 2,
      // FFirst becomes 0, 3, 5.
      FFirst.push_back(FTerms.size());
      for (std::uint64_t s = 0; s < APoints; ++s)
        if (std::fabs(AWeights[n * APoints + s]) >= Negligible) FTerms.push_back({s, AWeights[n * APoints + s]});
    }
    // The end of the last node's terms. AtNodes reads FFirst[n + 1] for the last node as well, and
    // a node without terms has equal begin and end and gets 0.
    FFirst.push_back(FTerms.size());
  }
  void AtNodes(std::uint64_t AElement, double* AOut) const override {
    const T* in = FData + AElement * FPoints * FWidth;
    for (std::uint64_t n = 0; n < FNodes; ++n) {
      double* out = AOut + n * FWidth;
      // The caller's buffer is reused from element to element, so it has to be cleared before
      // terms are added to it.
      for (std::uint64_t w = 0; w < FWidth; ++w) out[w] = 0.0;
      for (std::size_t t = FFirst[n]; t < FFirst[n + 1]; ++t) {
        const T* point = in + FTerms[t].Point * FWidth;
        const double weight = FTerms[t].Weight;
        for (std::uint64_t w = 0; w < FWidth; ++w) out[w] += weight * static_cast<double>(point[w]);
      }
    }
  }

private:
  struct TTerm {
    std::uint64_t Point;
    double Weight;
  };
  const T* FData;
  std::uint64_t FNodes, FPoints, FWidth;
  std::vector<TTerm> FTerms;
  std::vector<std::size_t> FFirst;
};

// A stored result with what is needed to read its values at the nodes.
struct TSource {
  TStoredResult Result;
  // Values reads from this block, so it must be kept as long as Values is in use.
  TCallerBuffer<std::uint8_t> Data;
  // For unique nodal values this also points into the connectivity of the elements it was made
  // for, which therefore have to live as long as the source.
  std::unique_ptr<TNodeValues> Values;
};

// T must be the type the row stores, since the bytes are read as T without conversion; OpenSource
// chooses it from the interpretation. Width here is the number of components, not a byte size.
template <class T>
std::unique_ptr<TNodeValues> MakeNodeValues(TDatabase& ADatabase, const TStoredResult& AResult, const void* AData,
                                            const TElements& AElements) {
  const auto* data = static_cast<const T*>(AData);
  const std::uint64_t width = AResult.ComponentSize;
  switch (static_cast<TDataLayout>(AResult.Layout)) {
    case dlNodal:
    case dlSmoothNodal:
    case dlSmoothNodalIgnoreTransitions: return std::make_unique<TPerElementNode<T>>(data, AElements.Nodes, width);
    case dlUniqueNodal: {
      std::uint64_t count = 0;
      // Read again as a local copy, only to list the distinct nodes, and released on return. The
      // reader takes its element nodes from AElements.Connectivity, so that must have been loaded
      // already.
      const TCallerBuffer<std::uint64_t> all = ReadComponentData(ADatabase, AElements.Id, AElements.Shape, count);
      return std::make_unique<TPerNode<T>>(data, AElements, UniqueNodes(all.get(), count, AElements.Shape.NodeCount),
                                           width);
    }
    case dlElement: return std::make_unique<TConstant<T>>(data, 1, AElements.Nodes, width);
    // Stride 0: the layout has one tuple, which stands for all elements.
    case dlMeshEntity: return std::make_unique<TConstant<T>>(data, 0, AElements.Nodes, width);
    case dlStressPoint: {
      // An empty matrix means that the element type and method have no extrapolation, which is
      // reported as not available rather than as a damaged row.
      const std::vector<double> weights = quadrix::ExtrapolationMatrix(AElements.Type, AElements.Method);
      if (weights.empty())
        ADatabase.Raise(TABULON_NOT_AVAILABLE, "result",
                        "row " + std::to_string(AResult.Id) + ": element type " +
                            std::to_string(AElements.Shape.ElementType) + " with integration method " +
                            std::to_string(AElements.Shape.IntegrationMethod) + " has no extrapolation to its nodes");
      return std::make_unique<TExtrapolated<T>>(data, weights, AElements.Nodes, AElements.Points, width);
    }
    default:
      ADatabase.Raise(TABULON_NOT_AVAILABLE, "result",
                      "row " + std::to_string(AResult.Id) + ": data layout " + std::to_string(AResult.Layout) +
                          " holds no values to convert");
  }
}

// Reads a stored floating-point result (all of it, or the tuples of the elements
// held when AElements holds one element) and makes its values at the nodes.
TSource OpenSource(TDatabase& ADatabase, const TStoredResult& AResult, const TElements& AElements, bool AOneElement,
                   std::uint64_t AElement) {
  TSource source;
  source.Result = AResult;
  std::uint64_t tuples = 0;
  // Unique nodal values are read whole even for one element, because its nodes may lie anywhere
  // among the distinct ones. The caller then passes the element's own number to AtNodes, but 0
  // after a partial read.
  if (!AOneElement || AResult.Layout == Id(dlUniqueNodal)) {
    source.Data = ReadStored(ADatabase, AElements.Id, AElements.Shape, AResult, tuples);
  } else {
    // These starting values are already right for the entity layout, whose one tuple serves
    // whichever element is asked for.
    std::uint64_t first = 0, count = 1;
    if (AResult.Layout == Id(dlStressPoint)) {
      first = AElement * AElements.Points;
      count = AElements.Points;
    } else if (AResult.Layout == Id(dlElement)) {
      first = AElement;
    } else if (AResult.Layout != Id(dlMeshEntity)) {
      // What remains are the layouts stored per element node: element 4 of 10 nodes has tuples 40
      // to 49.
      first = AElement * AElements.Nodes;
      count = AElements.Nodes;
    }
    source.Data = ReadStoredTuples(ADatabase, AElements.Id, AElements.Shape, AResult, first, count);
  }
  // Anything but float is read as double here, so callers must have made sure that the
  // interpretation is one of the two.
  source.Values = AResult.Interpretation == Id(diFloat)
                      ? MakeNodeValues<float>(ADatabase, AResult, source.Data.get(), AElements)
                      : MakeNodeValues<double>(ADatabase, AResult, source.Data.get(), AElements);
  return source;
}

// --- choosing what to convert from --------------------------------------------------

// The stored result to convert from for the layout wanted: the nearest kind first.
const TStoredResult* ChooseSource(const std::vector<TStoredResult>& AStored, std::uint64_t AWanted) {
  // Nodal values come before stress points because they need no extrapolation; one tuple per
  // element or entity has the least detail and comes last.
  static constexpr TDataLayout ForNodal[] = {
      dlNodal, dlSmoothNodal, dlSmoothNodalIgnoreTransitions, dlUniqueNodal, dlStressPoint, dlElement, dlMeshEntity};
  static constexpr TDataLayout ForStressPoint[] = {
      dlStressPoint, dlNodal, dlSmoothNodal, dlSmoothNodalIgnoreTransitions, dlUniqueNodal, dlElement, dlMeshEntity};
  std::span<const TDataLayout> order;
  // For other layouts the order stays empty and the result is null, which callers report as not
  // convertible.
  if (IsNodalKind(AWanted)) order = ForNodal;
  else if (AWanted == Id(dlStressPoint)) order = ForStressPoint;
  // The layouts form the outer loop, so preference decides and not the order of the rows: an
  // element row listed before a nodal one still loses to it. The pointer returned points into
  // AStored and is valid only as long as that vector is.
  for (const TDataLayout layout : order)
    for (const TStoredResult& result : AStored)
      if (result.Layout == Id(layout)) return &result;
  return nullptr;
}

// Conversions that only repeat or spread stored tuples, for values of any interpretation.
bool IsIndexMap(std::uint64_t AFrom, std::uint64_t ATo) {
  // From stress points the nodes need weighted sums, while from the other layouts each element
  // node takes one stored tuple as it is. Averaged targets fall through to false, since they
  // combine several tuples.
  if (ATo == Id(dlNodal)) return AFrom != Id(dlStressPoint);
  // Nodal sources are left out because a value at a stress point is interpolated from all nodes of
  // its element.
  if (ATo == Id(dlStressPoint)) return AFrom == Id(dlElement) || AFrom == Id(dlMeshEntity);
  return false;
}

// Fewer tuples are not worth a thread of their own.
constexpr std::uint64_t TuplesPerThread = std::uint64_t{1} << 18;

// Tuple i of ATo is tuple ASourceOf(i) of AFrom, for i below ACount; the tuples are copied on several threads, and
// the common sizes (one to three 4- or 8-byte values) by a copy of fixed size.
template <class F>
void CopyTuplesInParallel(std::uint64_t ACount, std::uint64_t ATupleBytes, const std::uint8_t* AFrom, std::uint8_t* ATo,
                          const F& ASourceOf) {
  // The size is a template argument so that memcpy gets a constant length in the common cases. 0
  // stands for a size known only at run time.
  const auto copy = [&]<std::uint64_t Bytes>(std::integral_constant<std::uint64_t, Bytes>) {
    ParallelFor(ACount, TuplesPerThread, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
      const std::uint64_t bytes = Bytes ? Bytes : ATupleBytes;
      // Each i writes its own tuple of ATo, so the ranges need no locking. Several i may read the
      // same source tuple. ATo and AFrom must not overlap.
      for (std::uint64_t i = AFirst; i < AEnd; ++i) std::memcpy(ATo + i * bytes, AFrom + ASourceOf(i) * bytes, bytes);
    });
  };
  switch (ATupleBytes) {
    case 4: copy(std::integral_constant<std::uint64_t, 4>{}); break;
    case 8: copy(std::integral_constant<std::uint64_t, 8>{}); break;
    case 12: copy(std::integral_constant<std::uint64_t, 12>{}); break;
    case 16: copy(std::integral_constant<std::uint64_t, 16>{}); break;
    case 24: copy(std::integral_constant<std::uint64_t, 24>{}); break;
    default: copy(std::integral_constant<std::uint64_t, 0>{}); break;
  }
}

// The places among the entity's distinct nodes of its element nodes, in their order: those the database keeps when
// they are the entity's, else worked out (from the node numbers) and kept in their stead. Null when the distinct
// nodes are too many for the places' width.
const std::vector<std::uint32_t>* NodePlacesOf(TDatabase& ADatabase, const TElements& AElements) {
  // Both the entity and the size of its shape have to match before the kept places are used. The
  // pointer returned is into the database object and holds until a call for another entity
  // replaces the places.
  TDatabase::TNodePlaces& kept = ADatabase.NodePlaces();
  if (kept.MeshEntityId == AElements.Id && kept.Bytes == AElements.Shape.Bytes) return &kept.Places;
  // Gone before the next entity's are made, so that only one entity's are held.
  kept = {};
  std::uint64_t count = 0;
  const TCallerBuffer<std::uint64_t> data = ReadComponentData(ADatabase, AElements.Id, AElements.Shape, count);
  const std::uint64_t nodeCount = AElements.Shape.NodeCount;
  const std::vector<std::uint64_t> nodes = UniqueNodes(data.get(), count, nodeCount);
  // Leaves the kept places empty, so the caller has to work out ranks of 64 bits itself.
  if (nodes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  std::vector<std::uint32_t> places(count);
  const std::uint64_t* numbers = data.get();
  std::uint32_t* to = places.data();
  if (DenseNodeNumbers(count, nodeCount)) {
    // One entry more than there are nodes, because numbers start at 1. With distinct nodes 3, 7
    // and 9 it holds rank[3] = 0, rank[7] = 1 and rank[9] = 2, and each element node is then a
    // single lookup.
    std::vector<std::uint32_t> rank(nodeCount + 1, 0);
    for (std::uint64_t i = 0; i < nodes.size(); ++i) rank[nodes[i]] = static_cast<std::uint32_t>(i);
    const std::uint32_t* ranks = rank.data();
    ParallelFor(count, TuplesPerThread, [numbers, ranks, to](std::uint64_t AFirst, std::uint64_t AEnd) {
      for (std::uint64_t i = AFirst; i < AEnd; ++i) to[i] = ranks[numbers[i]];
    });
  } else {
    // Without a dense numbering a table over all nodes is not built; each node is searched for in
    // the sorted list, which gives the same ranks.
    ParallelFor(count, TuplesPerThread, [numbers, &nodes, to](std::uint64_t AFirst, std::uint64_t AEnd) {
      for (std::uint64_t i = AFirst; i < AEnd; ++i)
        to[i] = static_cast<std::uint32_t>(std::lower_bound(nodes.begin(), nodes.end(), numbers[i]) - nodes.begin());
    });
  }
  // Stored only once complete: an error raised on the way leaves no half-made places behind, since
  // the old ones were cleared above.
  kept.Places = std::move(places);
  kept.Bytes = AElements.Shape.Bytes;
  kept.MeshEntityId = AElements.Id;
  return &kept.Places;
}

// The tuples of AValues (ATupleBytes each) spread to the nodal or stress-point layout.
TCallerBuffer<std::uint8_t> MapTuples(TDatabase& ADatabase, const TElements& AElements, std::uint64_t AFrom,
                                      TCallerBuffer<std::uint8_t> AValues, std::uint64_t ATupleBytes,
                                      std::uint64_t AOutTuples) {
  // Smoothed values have the nodal shape already.
  if (IsNodalKind(AFrom) && AFrom != Id(dlUniqueNodal)) return AValues;
  // The output has its own block, as one stored tuple can go to many places; the input is released
  // on return.
  TCallerBuffer<std::uint8_t> out(static_cast<std::uint8_t*>(AllocateForCaller(Multiply(AOutTuples, ATupleBytes))));
  if (AFrom == Id(dlUniqueNodal)) {
    const std::uint8_t* from = AValues.get();
    std::uint8_t* to = out.get();
    // The usual way: once the places are kept, converting another variable or step of the same
    // entity needs neither the connectivity nor the sorting of its nodes.
    if (const std::vector<std::uint32_t>* places = NodePlacesOf(ADatabase, AElements)) {
      const std::uint32_t* place = places->data();
      CopyTuplesInParallel(places->size(), ATupleBytes, from, to, [place](std::uint64_t i) { return place[i]; });
      return out;
    }
    // Reached when the distinct nodes do not fit 32-bit places. It does the same mapping with
    // 64-bit ranks and keeps nothing for the next call.
    std::uint64_t count = 0;
    const TCallerBuffer<std::uint64_t> data = ReadComponentData(ADatabase, AElements.Id, AElements.Shape, count);
    const std::uint64_t nodeCount = AElements.Shape.NodeCount;
    const std::vector<std::uint64_t> nodes = UniqueNodes(data.get(), count, nodeCount);
    const std::uint64_t* numbers = data.get();
    if (DenseNodeNumbers(count, nodeCount)) {
      std::vector<std::uint64_t> rank(nodeCount + 1, 0);
      for (std::uint64_t i = 0; i < nodes.size(); ++i) rank[nodes[i]] = i;
      const std::uint64_t* ranks = rank.data();
      CopyTuplesInParallel(count, ATupleBytes, from, to,
                           [numbers, ranks](std::uint64_t i) { return ranks[numbers[i]]; });
    } else {
      CopyTuplesInParallel(count, ATupleBytes, from, to, [numbers, &nodes](std::uint64_t i) {
        return static_cast<std::uint64_t>(std::lower_bound(nodes.begin(), nodes.end(), numbers[i]) - nodes.begin());
      });
    }
    return out;
  }
  // Element values once per element, entity values once.
  const std::uint64_t per =
      AFrom == Id(dlMeshEntity) ? AOutTuples : AOutTuples / std::max<std::uint64_t>(1, AElements.Shape.ComponentCount);
  // With 3 elements and 30 output tuples, per is 10 and tuple 17 takes element 17 / 10 = 1. This
  // serves nodes and stress points alike, since per follows from the output's size.
  for (std::uint64_t t = 0; t < AOutTuples; ++t) {
    const std::uint64_t from = AFrom == Id(dlMeshEntity) ? 0 : t / per;
    std::memcpy(out.get() + t * ATupleBytes, AValues.get() + from * ATupleBytes, ATupleBytes);
  }
  return out;
}

// Shape functions of the element type at its integration points: Points × Nodes.
std::vector<double> PointWeights(TDatabase& ADatabase, const TElements& AElements) {
  const std::span<const double> points = quadrix::IntegrationPointCoordinates(AElements.Type, AElements.Method);
  const int dimension = std::max(0, quadrix::Dimension(AElements.Type));
  // Checked before the coordinates are used. A mesh entity can have nodal values and still no
  // stress points to interpolate to.
  if (AElements.Points == 0)
    ADatabase.Raise(TABULON_NOT_AVAILABLE, "result",
                    "mesh entity " + std::to_string(AElements.Id) + " has no stress points");
  std::vector<double> weights(AElements.Points * AElements.Nodes);
  for (std::uint64_t s = 0; s < AElements.Points; ++s) {
    // Coordinates beyond the element's dimension stay 0, so that ShapeFunctions gets three values
    // for lines and surfaces too.
    double local[3] = {0, 0, 0};
    for (int d = 0; d < dimension; ++d)
      local[d] = points[s * static_cast<std::uint64_t>(dimension) + static_cast<std::uint64_t>(d)];
    // Row s holds one weight per node, the layout Interpolate reads. The weights depend on type
    // and method only, so one matrix serves all elements of the entity.
    quadrix::ShapeFunctions(AElements.Type, local, weights.data() + s * AElements.Nodes);
  }
  return weights;
}

// Interpolates the element's nodal values (Nodes × W) at point AFirst to AFirst + ACount - 1.
void Interpolate(const std::vector<double>& APointWeights, const TElements& AElements, const double* ANodal,
                 std::uint64_t AWidth, std::uint64_t AFirst, std::uint64_t ACount, double* AOut) {
  for (std::uint64_t s = AFirst; s < AFirst + ACount; ++s) {
    const double* n = APointWeights.data() + s * AElements.Nodes;
    // The output begins with point AFirst, so a caller that wants a single point needs room for
    // one tuple only.
    double* out = AOut + (s - AFirst) * AWidth;
    for (std::uint64_t w = 0; w < AWidth; ++w) {
      double sum = 0;
      // With weights 0.5, 0.25 and 0.25 and nodal values 4, 8 and 0 a point gets 2 + 2 + 0 = 4,
      // for each component separately.
      for (std::uint64_t k = 0; k < AElements.Nodes; ++k) sum += n[k] * ANodal[k * AWidth + w];
      out[w] = sum;
    }
  }
}

// --- smoothing ----------------------------------------------------------------------

struct TParticipant {
  // Kept beside the source because the source's reader may point into the connectivity, and
  // because Smooth needs the node numbers to find the shared nodes.
  TElements Elements;
  TSource Source;
};

// The soil entities of the mesh beside AElements that have the variable at the
// step, with their values at the nodes.
std::vector<TParticipant> OtherSoilEntities(TDatabase& ADatabase, const TElements& AElements, const TSource& ASource,
                                            std::uint64_t AVariableId, std::uint64_t AStepId) {
  std::vector<TParticipant> others;
  // Entities of other element types are averaged on their own; an empty list makes Smooth use the
  // entity's elements alone.
  if (!IsSoilElementType(AElements.Shape.Dimension == 3, AElements.Type)) return others;
  // The ids are collected first, so that the statement is finished before the loop below runs
  // queries of its own for each entity.
  std::vector<std::uint64_t> ids;
  {
    // Found through the index of the mesh's entities, read from the table: an entity the index lists and the table
    // does not hold is damage, not an entity that takes no part.
    TStatement statement = ADatabase.Prepare(
        "SELECT t.id, t.mesh_id FROM mesh_entity s LEFT JOIN mesh_entity t ON t.id = s.id "
        "WHERE s.mesh_id = ?1 AND s.id <> ?3 AND (t.id IS NULL OR t.application = ?2) ORDER BY s.id",
        "mesh_entity");
    statement.RowsFoundThroughIndex()
        .BindKey(1, AElements.Shape.MeshId)
        .Bind(2, Id(appFullElement))
        .BindKey(3, AElements.Id);
    while (statement.Step()) {
      const TRow row(ADatabase, statement);
      row.RequireKey(1, AElements.Shape.MeshId);
      ids.push_back(row.Id(0));
    }
  }
  for (const std::uint64_t id : ids) {
    const TComponentShape shape = ShapeOfMeshEntity(ADatabase, id);
    // Unsuitable types are passed over here, before ElementsOf, which would raise for an unknown
    // one and fail the whole request.
    if (shape.ElementType > 255 ||
        !IsSoilElementType(shape.Dimension == 3, static_cast<TMeshElementType>(shape.ElementType)) ||
        shape.ComponentCount == 0)
      continue;
    const std::vector<TStoredResult> stored = StoredResults(ADatabase, AVariableId, id, AStepId);
    const TStoredResult* source = ChooseSource(stored, Id(dlNodal));
    // An entity without a usable result for this variable and step simply adds nothing to the
    // shared nodes.
    if (!source) continue;
    // The sums add component by component, so a differing number of components would mix values or
    // read past a tuple.
    if (source->ComponentSize != ASource.Result.ComponentSize || !IsFloating(source->Interpretation))
      ADatabase.Raise(TABULON_SIZE_MISMATCH, "result",
                      "row " + std::to_string(source->Id) + " holds values of another kind than row " +
                          std::to_string(ASource.Result.Id) + " of the same variable");
    TParticipant participant;
    participant.Elements = ElementsOf(ADatabase, id, shape);
    // Has to come before OpenSource, which takes the address of the connectivity for unique nodal
    // values.
    LoadAll(ADatabase, participant.Elements);
    participant.Source = OpenSource(ADatabase, *source, participant.Elements, false, 0);
    // Moving hands over the blocks without relocating them, so the pointers inside the reader
    // still hold after the vector grows.
    others.push_back(std::move(participant));
  }
  return others;
}

// Elements per thread at least, in the loops over elements.
constexpr std::uint64_t ElementsPerThread = 16384;

// A working array of ACount values of T, each AValue; large ones on huge pages,
// filled by several threads.
template <class T>
TCallerBuffer<T> Filled(std::uint64_t ACount, T AValue) {
  TCallerBuffer<T> values(static_cast<T*>(AllocateForCaller(Multiply(ACount, sizeof(T)))));
  ParallelFor(ACount, ElementsPerThread * 16, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
    std::fill(values.get() + AFirst, values.get() + AEnd, AValue);
  });
  return values;
}

// The weights of the elements: the reciprocal of their measure, 0 for a measure up to 1e-10.
TCallerBuffer<double> ElementWeights(const TElements& AElements, const TMeshCoordinates& AMesh) {
  // Small elements count more at a shared node: lines of length 0.5 and 2 weigh 2 and 0.5. A
  // weight of 0 does not mean that the element is ignored; Smooth uses it to send the element to
  // the plain mean.
  TCallerBuffer<double> weights = Filled(AElements.Count, 0.0);
  ParallelFor(AElements.Count, ElementsPerThread, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
    for (std::uint64_t e = AFirst; e < AEnd; ++e) {
      const double measure = Measure(AElements.Type, AMesh.Values.get(), AMesh.Dimension,
                                     AElements.Connectivity.get() + e * AElements.Nodes);
      weights.get()[e] = measure > Negligible ? 1.0 / measure : 0.0;
    }
  });
  return weights;
}

// Averages the values at the nodes of AElements (and of AOthers at those nodes)
// and writes them per element node, or per distinct node for AUnique.
void Smooth(TDatabase& ADatabase, const TElements& AElements, const TNodeValues& AValues,
            const std::vector<TParticipant>& AOthers, std::uint64_t AWidth, bool AUnique, bool ACleanUp, double* AOut) {
  const TMeshCoordinates mesh = ReadMeshCoordinates(ADatabase, AElements.Shape.MeshId);
  const std::uint64_t nodes = AElements.Nodes;
  const std::uint64_t* connectivity = AElements.Connectivity.get();
  const std::uint64_t values = AElements.Count * nodes;
  for (const TParticipant& other : AOthers)
    if (other.Elements.Shape.MeshId != AElements.Shape.MeshId)
      ADatabase.Raise(TABULON_INTERNAL_ERROR, "mesh_entity", "entities of different meshes smoothed together");
  // The node numbers were checked against the mesh's node count as the
  // entities' rows give it; the tables below are as long as the coordinates
  // read now. The two must agree, and every number is checked once more where
  // it is written.
  auto outside = [&](std::uint64_t ANode) {
    ADatabase.Raise(TABULON_CORRUPT_ROW, "mesh",
                    "row " + std::to_string(AElements.Shape.MeshId) + ": node " + std::to_string(ANode) +
                        " outside its " + std::to_string(mesh.NodeCount) + " nodes");
  };
  // Catches a mismatch of the two counts before tables sized by the one are indexed with numbers
  // checked against the other.
  if (AElements.Shape.NodeCount != mesh.NodeCount) outside(AElements.Shape.NodeCount);
  for (const TParticipant& other : AOthers)
    if (other.Elements.Shape.NodeCount != mesh.NodeCount) outside(other.Elements.Shape.NodeCount);
  // Slots of the entity's nodes, ascending by node number.
  const TCallerBuffer<std::uint32_t> slotTable = Filled(mesh.NodeCount + 1, NoSlot);
  std::uint32_t* slot = slotTable.get();
  for (std::uint64_t i = 0; i < values; ++i) {
    // Node 0 and numbers past the table are refused before the write in the next step. The value
    // written is only a mark that the node is in use.
    if (connectivity[i] == 0 || connectivity[i] > mesh.NodeCount) outside(connectivity[i]);
    slot[connectivity[i]] = 0;
  }
  std::uint32_t slots = 0;
  // Gives the marked nodes their slots. Connectivity 7, 3, 9, 3 leads to slot 0 for node 3, 1 for
  // node 7 and 2 for node 9. This ascending order is also that of unique nodal tuples, so the sums
  // can be copied out as they are.
  for (std::uint64_t n = 1; n <= mesh.NodeCount; ++n)
    if (slot[n] == 0) slot[n] = slots++;

  // The entity's values per element node: in the output itself when it has that shape. Values once per distinct
  // node are a fraction of that size; they are read element by element as they are added instead.
  double* perNode = AUnique ? nullptr : AOut;
  if (!AUnique)
    ParallelFor(AElements.Count, ElementsPerThread, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
      for (std::uint64_t e = AFirst; e < AEnd; ++e) AValues.AtNodes(e, perNode + e * nodes * AWidth);
    });
  // Holds one element's values when the output is too small to hold all of them; empty otherwise.
  std::vector<double> own(AUnique ? static_cast<std::size_t>(nodes) * AWidth : 0);
  // For unique output the pointer is to a buffer that the next call overwrites, so the values have
  // to be added before another element is asked for, and only by one thread.
  auto valuesOf = [&](std::uint64_t AElement) -> const double* {
    if (!AUnique) return perNode + AElement * nodes * AWidth;
    AValues.AtNodes(AElement, own.data());
    return own.data();
  };
  const TCallerBuffer<double> elementWeightTable = ElementWeights(AElements, mesh);
  const double* elementWeights = elementWeightTable.get();

  const TCallerBuffer<double> sumTable = Filled(Multiply(slots, AWidth), 0.0);
  const TCallerBuffer<double> weightTable = Filled<double>(slots, 0.0);
  double* sums = sumTable.get();
  double* weights = weightTable.get();
  // Sized for the largest element type, since the other entities may have more nodes per element
  // than this one.
  std::vector<double> element(static_cast<std::size_t>(quadrix::MaxNodes) * AWidth);
  // Adds AValues of element e (weighted by AWeight, or plainly where APlain and
  // no weighted value reached the node).
  auto add = [&](const std::uint64_t* ANumbers, std::uint64_t ANodes, const double* AAtNodes, double AWeight,
                 bool APlain) {
    for (std::uint64_t k = 0; k < ANodes; ++k) {
      // Other entities' numbers were not tested in the marking loop, so they are tested here
      // before the table is read.
      if (ANumbers[k] > mesh.NodeCount) continue;
      const std::uint32_t s = slot[ANumbers[k]];
      // Nodes the smoothed entity does not use are left out. In the plain pass so are nodes that
      // already have a weighted sum, which keeps elements without measure from changing it.
      if (s == NoSlot || (APlain && weights[s] != 0.0)) continue;
      double* sum = sums + static_cast<std::size_t>(s) * AWidth;
      const double* v = AAtNodes + k * AWidth;
      for (std::uint64_t w = 0; w < AWidth; ++w) sum[w] += AWeight * v[w];
      // The plain pass leaves the weight at 0. If it were raised, the second such element at a
      // node would be skipped as already weighted.
      if (!APlain) weights[s] += AWeight;
    }
  };
  // Spares the work of reading or extrapolating values for elements of other entities that share
  // no node, which can be most of a large neighbour.
  auto touches = [&](const std::uint64_t* ANumbers, std::uint64_t ANodes) {
    for (std::uint64_t k = 0; k < ANodes; ++k)
      if (ANumbers[k] <= mesh.NodeCount && slot[ANumbers[k]] != NoSlot) return true;
    return false;
  };
  auto addOthers = [&](bool APlain) {
    for (const TParticipant& other : AOthers) {
      const TCallerBuffer<double> otherWeights = ElementWeights(other.Elements, mesh);
      for (std::uint64_t e = 0; e < other.Elements.Count; ++e) {
        const std::uint64_t* numbers = other.Elements.Connectivity.get() + e * other.Elements.Nodes;
        const double weight = otherWeights.get()[e];
        // Each element takes part in exactly one of the two passes: the weighted one if it has a
        // weight, the plain one if not.
        if ((weight == 0.0) != APlain || !touches(numbers, other.Elements.Nodes)) continue;
        other.Source.Values->AtNodes(e, element.data());
        add(numbers, other.Elements.Nodes, element.data(), APlain ? 1.0 : weight, APlain);
      }
    }
  };
  // Runs on one thread, because neighbouring elements add to the same slots. Values 10 and 40 from
  // elements of measure 1 and 2 sum to 10 * 1 + 40 * 0.5 = 30 with weight 1.5, so the mean is 20.
  for (std::uint64_t e = 0; e < AElements.Count; ++e)
    if (elementWeights[e] != 0.0) add(connectivity + e * nodes, nodes, valuesOf(e), elementWeights[e], false);
  addOthers(false);
  // Nodes that only elements without measure touch take their plain mean.
  std::vector<double> counts;
  // A weight still at 0 after both weighted rounds means that no element with a measure touches
  // the node. Without such nodes the second round is skipped and counts stays empty.
  if (std::find(weights, weights + slots, 0.0) != weights + slots) {
    counts.assign(slots, 0.0);
    auto count = [&](const TElements& AEach, const double* AWeights) {
      for (std::uint64_t e = 0; e < AEach.Count; ++e) {
        if (AWeights[e] != 0.0) continue;
        for (std::uint64_t k = 0; k < AEach.Nodes; ++k) {
          const std::uint64_t n = AEach.Connectivity.get()[e * AEach.Nodes + k];
          // Uses the same conditions as the plain pass of add, so that each count equals the
          // number of values summed at the slot.
          if (n <= mesh.NodeCount && slot[n] != NoSlot && weights[slot[n]] == 0.0) counts[slot[n]] += 1.0;
        }
      }
    };
    count(AElements, elementWeights);
    for (const TParticipant& other : AOthers) count(other.Elements, ElementWeights(other.Elements, mesh).get());
    for (std::uint64_t e = 0; e < AElements.Count; ++e)
      if (elementWeights[e] == 0.0) add(connectivity + e * nodes, nodes, valuesOf(e), 1.0, true);
    addOthers(true);
  }
  ParallelFor(slots, ElementsPerThread, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
    for (std::uint64_t s = AFirst; s < AEnd; ++s) {
      // Never 0: a slot exists only for a node of one of the entity's own elements, which has
      // either added its weight or been counted. counts is read only where a weight is 0, and in
      // that case it was filled.
      const double divisor = weights[s] != 0.0 ? weights[s] : counts[s];
      double* sum = sums + s * AWidth;
      for (std::uint64_t w = 0; w < AWidth; ++w) {
        sum[w] /= divisor;
        // Applied only to values that came from stress points, where rounding in the extrapolation
        // leaves tiny remainders. Stored nodal values keep small numbers as they are.
        if (ACleanUp && std::fabs(sum[w]) < Negligible) sum[w] = 0.0;
      }
    }
  });
  if (AUnique) {
    std::memcpy(AOut, sums, static_cast<std::size_t>(slots) * AWidth * sizeof(double));
    return;
  }
  // Spreads the means back to the element nodes, overwriting the values kept in the output so far.
  // This is possible only now that all sums are complete.
  ParallelFor(values, ElementsPerThread * nodes, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
    for (std::uint64_t i = AFirst; i < AEnd; ++i)
      std::memcpy(AOut + i * AWidth, sums + static_cast<std::size_t>(slot[connectivity[i]]) * AWidth,
                  AWidth * sizeof(double));
  });
}

// --- requests -------------------------------------------------------------------------

TDerivedValues AsStored(TDatabase& ADatabase, std::uint64_t AMeshEntityId, const TComponentShape& AShape,
                        const TStoredResult& ASource, bool AWithValues) {
  TDerivedValues out;
  out.Layout = ASource.Layout;
  out.ComponentSize = ASource.ComponentSize;
  out.Interpretation = WidenedInterpretation(ASource.Interpretation);
  out.ResultId = ASource.Id;
  // The row is still checked against the entity, so a request for sizes alone reports a damaged
  // row too. Data stays empty.
  if (!AWithValues) {
    out.Tuples = CheckedTuples(ADatabase, AMeshEntityId, AShape, ASource);
    return out;
  }
  TCallerBuffer<std::uint8_t> values = ReadStored(ADatabase, AMeshEntityId, AShape, ASource, out.Tuples);
  // The interpretation set above already names the widened kind, so the values have to be widened
  // here to match it.
  out.Data = Widened(std::move(values), ASource.Interpretation, out.Tuples * ASource.ComponentSize);
  return out;
}

TDerivedValues Converted(TDatabase& ADatabase, std::uint64_t AVariableId, std::uint64_t AMeshEntityId,
                         std::uint64_t AStepId, const TComponentShape& AShape, const TStoredResult& ASource,
                         std::uint64_t AWanted, bool AWithValues) {
  TElements elements = ElementsOf(ADatabase, AMeshEntityId, AShape);
  const bool indexMap = IsIndexMap(ASource.Layout, AWanted);
  // Raised even when no values are asked for, so that a caller asking for sizes first learns that
  // the conversion is impossible.
  if (!indexMap && !IsFloating(ASource.Interpretation))
    ADatabase.Raise(TABULON_NOT_AVAILABLE, "result",
                    "row " + std::to_string(ASource.Id) + ": values of data interpretation " +
                        std::to_string(ASource.Interpretation) + " are not averaged, extrapolated or interpolated");
  TDerivedValues out;
  out.Layout = AWanted;
  out.ComponentSize = ASource.ComponentSize;
  out.Interpretation = WidenedInterpretation(ASource.Interpretation);
  out.ResultId = ASource.Id;
  out.Tuples = TupleCount(ADatabase, AMeshEntityId, AShape, AWanted);
  // The count is not needed here; the call is made for its checks, so that a damaged row is
  // reported also without values.
  CheckedTuples(ADatabase, AMeshEntityId, AShape, ASource);
  // An entity without components has no values, whatever size a tuple declares.
  if (!AWithValues || out.Tuples == 0) return out;
  const std::uint64_t width = ASource.ComponentSize;
  if (indexMap) {
    std::uint64_t tuples = 0;
    TCallerBuffer<std::uint8_t> stored = ReadStored(ADatabase, AMeshEntityId, AShape, ASource, tuples);
    // Widened before the spreading, while there are fewer tuples: an entity value repeated at 30
    // element nodes is widened once instead of 30 times. MapTuples then gets the size of a widened
    // tuple.
    TCallerBuffer<std::uint8_t> values = Widened(std::move(stored), ASource.Interpretation, tuples * width);
    out.Data = MapTuples(ADatabase, elements, ASource.Layout, std::move(values),
                         width * InterpretationWidth(out.Interpretation), out.Tuples);
    return out;
  }
  LoadAll(ADatabase, elements);
  const TSource source = OpenSource(ADatabase, ASource, elements, false, 0);
  // From here on the source is floating, and the results are written as doubles whatever the row
  // stores.
  out.Data.reset(static_cast<std::uint8_t*>(AllocateForCaller(Multiply(out.Tuples, width * sizeof(double)))));
  auto* values = reinterpret_cast<double*>(out.Data.get());
  // The other nodal sources were handled as index maps, so this is the extrapolation from stress
  // points. Each element writes its own range, which lets the threads share the output.
  if (AWanted == Id(dlNodal)) {
    ParallelFor(elements.Count, ElementsPerThread, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
      for (std::uint64_t e = AFirst; e < AEnd; ++e) source.Values->AtNodes(e, values + e * elements.Nodes * width);
    });
  } else if (AWanted == Id(dlStressPoint)) {
    const std::vector<double> weights = PointWeights(ADatabase, elements);
    ParallelFor(elements.Count, ElementsPerThread, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
      // One buffer for each range of elements, so that threads do not overwrite each other's nodal
      // values.
      std::vector<double> nodal(elements.Nodes * width);
      for (std::uint64_t e = AFirst; e < AEnd; ++e) {
        source.Values->AtNodes(e, nodal.data());
        Interpolate(weights, elements, nodal.data(), width, 0, elements.Points, values + e * elements.Points * width);
      }
    });
  } else {
    // The wanted layout is now one of the averaged ones. Other entities take part only for the
    // layout that ignores transitions; with an empty list the average stops at the entity's
    // boundary.
    std::vector<TParticipant> others;
    if (AWanted == Id(dlSmoothNodalIgnoreTransitions))
      others = OtherSoilEntities(ADatabase, elements, source, AVariableId, AStepId);
    Smooth(ADatabase, elements, *source.Values, others, width, AWanted == Id(dlUniqueNodal),
           ASource.Layout == Id(dlStressPoint), values);
  }
  return out;
}

// The entity a curve point or partial element is part of.
std::uint64_t PartOf(TDatabase& ADatabase, std::uint64_t AMeshEntityId) {
  // Turns the null answer of WholeOf into an error, for callers that cannot go on without the
  // whole.
  const std::uint64_t whole = WholeOf(ADatabase, AMeshEntityId);
  if (whole == NullId)
    ADatabase.RaiseNotFound("mesh_entity_link",
                            "mesh entity " + std::to_string(AMeshEntityId) + " is part of no other");
  return whole;
}

}  // namespace tabulon_derived

using namespace tabulon_derived;

// Follows one link only, so nested parts need a call for each level. If an entity has several such
// links, the one with the lowest id counts. Returns NullId when there is none.
std::uint64_t WholeOf(TDatabase& ADatabase, std::uint64_t AMeshEntityId) {
  // Found through the index of the links, read from the link itself (see TContext).
  TStatement link = ADatabase.Prepare(
      "SELECT t.target_id, t.source_id, t.link_type FROM mesh_entity_link s "
      "LEFT JOIN mesh_entity_link t ON t.id = s.id WHERE s.source_id = ?1 AND s.link_type = ?2 "
      "ORDER BY s.id LIMIT 1",
      "mesh_entity_link");
  const auto partOf = static_cast<std::uint64_t>(icIsPartOf);
  link.RowsFoundThroughIndex().BindKey(1, AMeshEntityId).Bind(2, partOf);
  if (!link.Step()) return NullId;
  const TRow row(ADatabase, link);
  // The joined row is compared with what was searched for, because the index and the table are
  // separate data and a damaged index may lead to another row. An id without a row comes back as
  // nulls through the left join instead of vanishing.
  row.RequireKey(1, AMeshEntityId);
  row.RequireKey(2, partOf);
  return row.Id(0);
}

// Lists the rows in ascending id, without reading their values: only the length of the data is
// selected. An empty list means that the index found nothing, not yet that nothing is stored.
std::vector<TStoredResult> StoredResults(TDatabase& ADatabase, std::uint64_t AVariableId, std::uint64_t AMeshEntityId,
                                         std::uint64_t AStepId) {
  // Found through the index, read from the rows themselves (see TContext).
  TStatement statement = ADatabase.Prepare(
      "SELECT t.id, t.data_layout, t.component_size, t.data_interpretation, typeof(t.data), length(t.data) AS data, "
      "t.mesh_entity_id, t.step_id, t.variable_id FROM result s LEFT JOIN result t ON t.id = s.id "
      "WHERE s.mesh_entity_id = ?1 AND s.step_id = ?2 AND s.variable_id = ?3 ORDER BY s.id",
      "result");
  statement.RowsFoundThroughIndex().BindKey(1, AMeshEntityId).BindKey(2, AStepId).BindKey(3, AVariableId);
  std::vector<TStoredResult> results;
  while (statement.Step()) {
    const TRow row(ADatabase, statement);
    row.RequireKey(6, AMeshEntityId);
    row.RequireKey(7, AStepId);
    row.RequireKey(8, AVariableId);
    // In SQLite a column can hold a value of another type whatever its declaration, and length()
    // of a text counts characters and not bytes, so the size is meaningful only for a BLOB.
    if (row.Text(4) != "blob") row.Corrupt(5, "holds no BLOB");
    const TStoredResult result{row.Id(0), row.Enumeration(1), row.Unsigned(2), row.Enumeration(3), row.Unsigned(5)};
    // A variable on an entity at a step is stored once per layout: it is what
    // a result is asked for by, so a second row would hand out the values of
    // the one for the other.
    for (const TStoredResult& other : results)
      if (other.Layout == result.Layout)
        ADatabase.Raise(TABULON_CORRUPT_ROW, "result",
                        "rows " + std::to_string(other.Id) + " and " + std::to_string(result.Id) + " both hold " +
                            Describe(AVariableId, AMeshEntityId, AStepId) + " in data layout " +
                            std::to_string(result.Layout));
    results.push_back(result);
  }
  return results;
}

namespace tabulon_derived {

// Raises that no result of the variable on the entity at the step is stored (TABULON_NOT_FOUND, an answer: a
// variable the program asks for need not be stored), unless the table holds one its index does not list: then the
// index's pages are damaged. The table is scanned without the index for it, which reads the pages of its rows but
// not their values: a few pages for the results of a whole project.
[[noreturn]] void RaiseNoStoredResult(TDatabase& ADatabase, std::uint64_t AVariableId, std::uint64_t AMeshEntityId,
                                      std::uint64_t AStepId, const std::string& AWhat) {
  // The first search went through the index, so asking it again would give the same answer. NOT
  // INDEXED makes SQLite look at the rows themselves.
  TStatement scan = ADatabase.Prepare(
      "SELECT id FROM result NOT INDEXED WHERE mesh_entity_id = ?1 AND step_id = ?2 AND variable_id = ?3 LIMIT 1",
      "result");
  scan.BindKey(1, AMeshEntityId).BindKey(2, AStepId).BindKey(3, AVariableId);
  // A hit here means that table and index disagree, which is reported as damage and not as a
  // missing result.
  if (scan.Step())
    ADatabase.RaiseDamage(SQLITE_CORRUPT, "result",
                          "row " + std::to_string(TRow(ADatabase, scan).Unsigned(0)) + " holds " + AWhat +
                              ", which the table's index does not list");
  ADatabase.Raise(TABULON_NOT_FOUND, "result", "no result of " + AWhat);
}

}  // namespace tabulon_derived

// Tries the cheapest answer first: a stored row in the wanted layout, then a conversion from the
// nearest stored one. With AWithValues false the same decisions and row checks are made, but Data
// stays empty.
TDerivedValues DeriveResult(TDatabase& ADatabase, std::uint64_t AVariableId, std::uint64_t AMeshEntityId,
                            std::uint64_t AStepId, std::uint64_t ALayout, std::int32_t ACalculationLayout,
                            bool AWithValues) {
  if (ACalculationLayout != 0 && ACalculationLayout != 1)
    ADatabase.Raise(TABULON_INVALID_ARGUMENT, "result",
                    "calculation layout " + std::to_string(ACalculationLayout) + " (0 or 1)");
  const TComponentShape shape = ShapeOfMeshEntity(ADatabase, AMeshEntityId);
  const std::vector<TStoredResult> stored = StoredResults(ADatabase, AVariableId, AMeshEntityId, AStepId);
  const std::string what = Describe(AVariableId, AMeshEntityId, AStepId);
  if (stored.empty()) RaiseNoStoredResult(ADatabase, AVariableId, AMeshEntityId, AStepId, what);
  // With dlNone the first row, the one with the lowest id, is returned in whatever layout it has.
  // This path does not need whole elements, unlike the conversions below.
  for (const TStoredResult& result : stored)
    if (ALayout == Id(dlNone) || result.Layout == ALayout)
      return AsStored(ADatabase, AMeshEntityId, shape, result, AWithValues);
  // The pointer is into the local list of stored rows, which lives until the conversion has
  // returned.
  const TStoredResult* source = ChooseSource(stored, ALayout);
  if (!source)
    ADatabase.Raise(TABULON_NOT_AVAILABLE, "result",
                    "data layout " + std::to_string(stored.front().Layout) + " of " + what +
                        " is not converted to layout " + std::to_string(ALayout));
  return Converted(ADatabase, AVariableId, AMeshEntityId, AStepId, shape, *source, ALayout, AWithValues);
}

// Gives one tuple at a single node or stress point. It resolves the point to an element of a whole
// entity, then reads a stored tuple directly where it can, and else works out that one element's
// values.
TDerivedValues CurveResult(TDatabase& ADatabase, std::uint64_t ACurvePointId, std::uint64_t AVariableId,
                           std::uint64_t AStepId) {
  const TComponentShape point = ShapeOfMeshEntity(ADatabase, ACurvePointId);
  const bool nodal = point.Application == Id(appPartialNodal);
  if (!nodal && point.Application != Id(appPartialIntegrationPoint))
    ADatabase.Raise(TABULON_INVALID_ARGUMENT, "mesh_entity",
                    "mesh entity " + std::to_string(ACurvePointId) + " is no curve point");
  const std::string row = "row " + std::to_string(ACurvePointId) + ": ";
  std::uint64_t count = 0;
  const TCallerBuffer<std::uint64_t> indices = ReadComponentData(ADatabase, ACurvePointId, point, count);
  // Both entries are read next: the first is the node or stress point within the element, the
  // second the element's number.
  if (count < 2) ADatabase.Raise(TABULON_CORRUPT_ROW, "mesh_entity", row + "a curve point without components");
  const std::uint64_t local = indices.get()[0];
  std::uint64_t element = indices.get()[1];
  std::uint64_t parent = PartOf(ADatabase, ACurvePointId);
  TComponentShape shape = ShapeOfMeshEntity(ADatabase, parent);
  // A partial element lists which elements of the whole it contains, so the number has to be
  // translated: with the list 12, 15, 40, element 1 becomes element 15 of the entity it is part
  // of. One such level is resolved.
  if (shape.Application == Id(appPartialElement)) {
    std::uint64_t mapped = 0;
    const TCallerBuffer<std::uint64_t> map = ReadComponentData(ADatabase, parent, shape, mapped);
    // Checked before the lookup, as the number comes from the curve point's row and the list from
    // another row.
    if (element >= mapped)
      ADatabase.Raise(TABULON_CORRUPT_ROW, "mesh_entity",
                      row + "component " + std::to_string(element) + " past the " + std::to_string(mapped) +
                          " components of mesh entity " + std::to_string(parent));
    element = map.get()[element];
    parent = PartOf(ADatabase, parent);
    shape = ShapeOfMeshEntity(ADatabase, parent);
  }
  if (shape.Application != Id(appFullElement))
    ADatabase.Raise(TABULON_INVALID_ARGUMENT, "mesh_entity",
                    "curve point " + std::to_string(ACurvePointId) + " lies in no entity of whole elements");
  TElements elements = ElementsOf(ADatabase, parent, shape);
  const std::uint64_t perElement = nodal ? elements.Nodes : elements.Points;
  // Both limits are needed: in an entity of 10 nodes per element, local node 12 of element 4 would
  // otherwise land on tuple 52, which belongs to element 5.
  if (element >= shape.ComponentCount || local >= perElement)
    ADatabase.Raise(TABULON_CORRUPT_ROW, "mesh_entity",
                    row + (nodal ? "node " : "stress point ") + std::to_string(local) + " of element " +
                        std::to_string(element) + " lies outside mesh entity " + std::to_string(parent));
  const std::uint64_t wanted = nodal ? Id(dlNodal) : Id(dlStressPoint);
  const std::vector<TStoredResult> stored = StoredResults(ADatabase, AVariableId, parent, AStepId);
  const std::string what = Describe(AVariableId, parent, AStepId);
  if (stored.empty()) RaiseNoStoredResult(ADatabase, AVariableId, parent, AStepId, what);
  const TStoredResult* source = ChooseSource(stored, wanted);
  if (!source)
    ADatabase.Raise(TABULON_NOT_AVAILABLE, "result",
                    "data layout " + std::to_string(stored.front().Layout) + " of " + what + " gives no curve values");
  TDerivedValues out;
  out.Layout = wanted;
  out.ComponentSize = source->ComponentSize;
  out.Interpretation = WidenedInterpretation(source->Interpretation);
  out.ResultId = source->Id;
  out.Tuples = 1;
  const std::uint64_t width = source->ComponentSize;
  // A stored tuple that is the value itself.
  std::uint64_t tuple = NullId;
  if (source->Layout == wanted || (nodal && IsNodalKind(source->Layout) && source->Layout != Id(dlUniqueNodal)))
    tuple = element * perElement + local;
  else if (source->Layout == Id(dlElement)) tuple = element;
  else if (source->Layout == Id(dlMeshEntity)) tuple = 0;
  if (tuple != NullId) {
    // Works for values of any interpretation, because a single tuple is copied without arithmetic.
    out.Data = Widened(ReadStoredTuples(ADatabase, parent, shape, *source, tuple, 1), source->Interpretation, width);
    return out;
  }
  if (!IsFloating(source->Interpretation))
    ADatabase.Raise(TABULON_NOT_AVAILABLE, "result",
                    "row " + std::to_string(source->Id) + ": values of data interpretation " +
                        std::to_string(source->Interpretation) + " are not extrapolated or interpolated");
  // Only unique-nodal values need the node numbers (of all elements, to rank the nodes).
  if (source->Layout == Id(dlUniqueNodal)) LoadAll(ADatabase, elements);
  // Reads just this element's tuples, except for a unique nodal source, which is read whole.
  const TSource values = OpenSource(ADatabase, *source, elements, true, element);
  // Has to match what OpenSource read: a partial read has the element's tuples at position 0,
  // while unique nodal values are found through the element's own node numbers.
  const std::uint64_t at = source->Layout == Id(dlUniqueNodal) ? element : 0;
  std::vector<double> atNodes(elements.Nodes * width);
  values.Values->AtNodes(at, atNodes.data());
  out.Data.reset(static_cast<std::uint8_t*>(AllocateForCaller(width * sizeof(double))));
  auto* result = reinterpret_cast<double*>(out.Data.get());
  // Picks the one node from the element's values; for a stress point the values at all nodes are
  // interpolated at that point only.
  if (nodal) std::memcpy(result, atNodes.data() + local * width, width * sizeof(double));
  else Interpolate(PointWeights(ADatabase, elements), elements, atNodes.data(), width, local, 1, result);
  return out;
}

// Decides by the entity alone and does not look at stored results: it returns no ids unless the
// entity has full elements of a type with nodes, the condition ElementsOf sets for conversions.
std::vector<std::uint64_t> DerivableVariables(TDatabase& ADatabase, std::uint64_t AMeshEntityId,
                                              const std::uint64_t* AIds, std::uint64_t ACount) {
  const TComponentShape shape = ShapeOfMeshEntity(ADatabase, AMeshEntityId);
  if (shape.Application != Id(appFullElement) || shape.ElementType > 255 ||
      quadrix::NodeCount(static_cast<TMeshElementType>(shape.ElementType)) <= 0)
    return {};
  std::vector<std::uint64_t> ids(AIds, AIds + ACount);
  // Sorted because std::unique removes only neighbouring duplicates: 7, 3, 7 becomes 3, 7. The
  // caller's order is not kept.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace tabulon
