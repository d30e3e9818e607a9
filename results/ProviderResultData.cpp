/*
 * Answers requests for result values at soil elements, nodes, stress points, material points and
 * structures by sending them through a chain of data providers. A request fills a
 * TDataQueryContext for its place, adds the caller's error status and settings, fetches the root
 * provider from TDataProviderRegistry and walks the chain once through Ask. Whole-element requests
 * fall back on the averaging of TResultData when the chain fails, and values inside an element are
 * sums of node values weighted by shape functions. The visits over many places go to the database
 * provider in one call when it would be asked first, otherwise to TResultData. The root for
 * structure radii is process-wide state, and it has to be set before radii can be known.
 */
#include "results/ProviderResultData.h"

#include <array>
#include <atomic>
#include <cmath>
#include <limits>

#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "results/DataProvider.h"
#include "results/DataProviderRegistry.h"
#include "results/FacadeResultValuesSupplier.h"
#include "results/NDMInvolvement.h"
#include "results/RootDataProvider.h"
#include "results/SQLiteDataProvider_Abstract.h"

namespace qvx {

namespace provider_result_data_detail {

// Shared by all threads and null until SetStructureRootDataProvider is called. It is a plain
// pointer that nothing here deletes, so whoever sets it keeps the provider alive while requests
// may still use it.
std::atomic<TRootDataProvider*> StructureRoot{nullptr};

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// What an interpolation answers without an element.
constexpr double NoElementValue = 1e-100;

// The four Walk overloads map the type of the result to the matching method of the root, so that
// Ask can be one template: a double goes to GetScalarData, a TStressRec to GetStressTensorData. A
// new result type needs its own overload here.
bool Walk(TRootDataProvider& ARoot, const TDataQueryContext& ADQC, double& AResult) {
  return ARoot.GetScalarData(ADQC, AResult);
}
bool Walk(TRootDataProvider& ARoot, const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  return ARoot.GetVectorData(ADQC, AResult);
}
bool Walk(TRootDataProvider& ARoot, const TDataQueryContext& ADQC, TStressRec& AResult) {
  return ARoot.GetStressTensorData(ADQC, AResult);
}
bool Walk(TRootDataProvider& ARoot, const TDataQueryContext& ADQC, TStrainRec& AResult) {
  return ARoot.GetStrainTensorData(ADQC, AResult);
}

// The caller's status: with one, failures set it (mode ermSetErrorStatus),
// without one they raise.
void SetStatus(TDataQueryContext& ADQC, bool* APErrorStatus) {
  // Without a status the mode that InitializeRecord gave stays in force. With one, the context is
  // handed the address of the flag, so the flag has to live as long as the context is used for
  // walks.
  if (!APErrorStatus) return;
  ADQC.FErrorReportingMode = ermSetErrorStatus;
  ADQC.SetErrorStatusPointer(APErrorStatus);
}

// The settings of a request besides its location: the caller's status, the
// state parameter and its default, the smoothing.
void Settle(TDataQueryContext& ADQC, bool* APErrorStatus, std::int32_t AStateParameterIndex,
            double ANoStateParameterDefaultResult, TSmoothingType ASmoothing) {
  // Requests fill the record with InitializeRecord first and settle it afterwards. The tensor
  // requests and those for structures take no state parameter and call SetStatus alone, keeping
  // the record's own state parameter settings.
  SetStatus(ADQC, APErrorStatus);
  ADQC.FStateParameterIndex = AStateParameterIndex;
  ADQC.FNoStateParameterDefaultResult = ANoStateParameterDefaultResult;
  ADQC.FSmoothingType = ASmoothing;
}

// One walk of the chain with the context; AResult as the root leaves it.
template <class T>
T Ask(TRootDataProvider* ARoot, const TDataQueryContext& ADQC, T AResult = T{}) {
  // The bool of the walk is dropped: a failure reaches the caller through the context's status or
  // as an exception, never through the return value. AResult starts as T{}, so a double that no
  // provider writes comes back as 0.0. ARoot must not be null.
  Walk(*ARoot, ADQC, AResult);
  return AResult;
}

// The tensor whose principal directions a contour type shows: a strain
// (ctEps, ctdEps, ctPEps) or the effective stress (ctSig); false for others.
bool DirectionTensorOf(TContourType AContourType, TContourType& ATensor) {
  using enum TContourType;
  // Several contour types share one tensor: ctEps1, ctEps2, ctEps3 and ctTotPrincipalStrain, for
  // example, all lead to ctEps. ATensor is written only when the answer is true, so callers must
  // test the answer before they use it.
  switch (AContourType) {
    case ctEps1:
    case ctEps2:
    case ctEps3:
    case ctTotPrincipalStrain: ATensor = ctEps; return true;
    case ctdEps1:
    case ctdEps2:
    case ctdEps3:
    case ctIncPrincipalStrain: ATensor = ctdEps; return true;
    case ctPEps1:
    case ctPEps2:
    case ctPEps3:
    case ctPhasePrincipalStrain: ATensor = ctPEps; return true;
    // Total stresses may use the effective tensor because pore pressure adds the same amount to
    // the three normal components. That shifts the principal values but leaves the axes alone:
    // effective values of -100, -50 and -50 with a pore pressure of -20 become -120, -70 and -70
    // along the same directions.
    case ctSigmaTotal1:
    case ctSigmaTotal2:
    case ctSigmaTotal3:
    case ctPrincipalTotalStress:
    case ctPrincipalEffectiveStress:
    case ctSigmaEffective1:
    case ctSigmaEffective2:
    case ctSigmaEffective3: ATensor = ctSig; return true;
    default: return false;
  }
}

// One NaN or infinite component is enough to make principal directions meaningless, so all six
// must be finite. The direction request tests this besides the error status, since a walk can end
// without a failure and still leave such a value.
bool IsFinite(const TStressRec& S) {
  return std::isfinite(S.Sxx) && std::isfinite(S.Syy) && std::isfinite(S.Szz) && std::isfinite(S.Sxy) &&
         std::isfinite(S.Syz) && std::isfinite(S.Szx);
}
bool IsFinite(const TStrainRec& E) {
  return std::isfinite(E.Exx) && std::isfinite(E.Eyy) && std::isfinite(E.Ezz) && std::isfinite(E.Gxy) &&
         std::isfinite(E.Gyz) && std::isfinite(E.Gzx);
}

// The node-vector buffer a scalar contour type is read from on the legacy
// route: that of the displacement, velocity or acceleration whose component or
// length it is; ctUndefined for others.
TContourType NodeVectorOf(TContourType AContourType) {
  using enum TContourType;
  // The first entry of each row names the buffer and the other three are its components, so the
  // order within a row matters: ctUy is found in the first row and gives ctUtot. A new family must
  // put the type its buffer is stored under first.
  static constexpr TContourType Families[][4] = {
      {ctUtot, ctUx, ctUy, ctUz}, {ctdUtot, ctdUx, ctdUy, ctdUz}, {ctPUtot, ctPUx, ctPUy, ctPUz},
      {ctVtot, ctVx, ctVy, ctVz}, {ctAtot, ctAx, ctAy, ctAz},
  };
  // The total itself is a member of its row too, so ctVtot gives ctVtot.
  for (const auto& family : Families)
    for (const TContourType member : family)
      if (member == AContourType) return family[0];
  return ctUndefined;
}

// Has the values of the nodes be loaded ahead of the walks (their loads
// overlap instead of following one another): on the database route those of
// the result the thread read last, else the legacy buffer of the type's node
// vectors.
void PrefetchNodeVectors(const TResultData& AData, TContourType AContourType, const std::int32_t* AIDs,
                         std::int32_t ACount) {
  // Only a hint for speed: no value is taken from here, and the walks that follow read what they
  // need themselves. The switch is read again on each call, so the prefetch follows the route in
  // force at that moment.
  if (TNDMInvolvement::UseNDMDatabaseForResults()) {
    TFacadeResultValuesSupplier::PrefetchNodeValues(AIDs, ACount);
    return;
  }
  // Scalar types that are no part of a node vector, and vectors this result does not hold, have no
  // buffer to prefetch. The test for the buffer comes before GetVectorContourBuffer, so that the
  // buffer is requested only when it is there.
  const TContourType vector = NodeVectorOf(AContourType);
  if (vector == TContourType::ctUndefined || !AData.HasVectorContourType(vector)) return;
  const TBufNodeVectorData& buffer = const_cast<TResultData&>(AData).GetVectorContourBuffer(vector);
  for (std::int32_t i = 0; i < ACount; ++i) buffer.PrefetchNode(AIDs[i]);
}

// The soil element of a stress point asked without one: the database
// providers find a stress point's stored values through its element.
TSoilElem* ElementOf(const TStressPoint* AStressPoint) {
  // A null stress point gives a null element, which lets the tensor requests build their context
  // without a test of their own. The const is cast away because the context and the registry take
  // a plain TSoilElem pointer.
  return AStressPoint ? const_cast<TSoilElem*>(AStressPoint->SoilElement()) : nullptr;
}

// The chain's database provider where a walk asks it first for every place (the database route reads results
// through the database, no legacy provider is being asked on this thread, the tracker, which notes each place's
// tries, is off, and the chain keeps no hints); null otherwise.
TSQLiteDataProvider_Abstract* DatabaseProviderAskedFirst(TRootDataProvider* ARoot) {
  // Each condition guards an effect that a bulk read would skip: hints kept by the chain, a legacy
  // provider being asked, and the tracker's notes for each place. The test for an empty list must
  // also come before front() below, which needs at least one provider.
  if (!ARoot || ARoot->HintCache() || ARoot->DataProviders().empty() || !TNDMInvolvement::UseNDMDatabaseForResults() ||
      TNDMInvolvement::LegacyProviderActive() || TNDMInvolvement::QueryTrackingEnabled())
    return nullptr;
  // Only the first provider counts. If another kind stands in front, the cast gives null and the
  // visits go the ordinary way, because a database provider further back would be asked only after
  // the ones before it.
  return dynamic_cast<TSQLiteDataProvider_Abstract*>(ARoot->DataProviders().front());
}

// A place of a visit as the database provider's tag: the element's position in the list, the place's in the element.
constexpr std::int64_t PlacesPerElement = std::int64_t{1} << 16;
// Packs both positions into one number that the database provider carries along with a request.
// Element 3 and place 5 give 3 * 65536 + 5 = 196613. The place must stay below 65536, or it would
// run into the next element's range.
std::int64_t TagOf(std::size_t AElement, std::int32_t APlace) {
  return static_cast<std::int64_t>(AElement) * PlacesPerElement + APlace;
}
// The inverse of TagOf: 196613 / 65536 gives element 3 and the remainder gives place 5. Both rely
// on tags that are not negative.
std::size_t ElementOfTag(std::int64_t ATag) { return static_cast<std::size_t>(ATag / PlacesPerElement); }
std::int32_t PlaceOfTag(std::int64_t ATag) { return static_cast<std::int32_t>(ATag % PlacesPerElement); }

// The places of a visit one after the other: APlaceCount(element) of each element of the list, null ones passed over.
template <class TPlaceCount, class TPut>
TSQLiteDataProvider_Abstract::TNextPlace PlacesOf(std::span<TSoilElem* const> AElements, TPlaceCount APlaceCount,
                                                  TPut APut) {
  // The callable keeps its position in e and k between calls, which is why it is mutable, and each
  // call yields one place. A copy continues from its own position, so one walk over the places
  // must go on with the same object. The span is only a view: the list of elements must outlive
  // the callable.
  return [AElements, APlaceCount, APut, e = std::size_t{0}, k = std::int32_t{-1}](TDataQueryContext& AContext,
                                                                                  std::int64_t& ATag) mutable {
    // The loop has no start value because it resumes where the last call stopped. Moving on to the
    // next element sets k back to -1, so that the increment in the test below starts at place 0.
    for (; e < AElements.size(); ++e, k = -1) {
      TSoilElem* element = AElements[e];
      // The null test comes first and so keeps k untouched for a missing element. An element with
      // 3 places yields k = 0, 1 and 2; the fourth call raises k to 3 and moves on. An element
      // without places is passed over at once.
      if (!element || ++k >= APlaceCount(*element)) continue;
      AContext.FSoilElem = element;
      APut(AContext, *element, k);
      // The tag holds the position in the caller's list, null entries counted, so that AVisit
      // receives indices that fit the original span.
      ATag = TagOf(e, k);
      return true;
    }
    // The end of the list is reached and e stays at its size, so further calls answer false as
    // well.
    return false;
  };
}

// Visits the places of AElements through the database provider: the values it reads for many places at once go to
// AVisit, and a place it does not give is asked on its own (AAlone(element, place, missing): its value, as a
// request of that one place answers it), as is done where no database is asked first.
template <class TPlaceCount, class TPut, class TAlone, class TVisit>
void VisitPlaces(TSQLiteDataProvider_Abstract& ADatabase, TDataQueryContext& AContext,
                 std::span<TSoilElem* const> AElements, TPlaceCount APlaceCount, TPut APut, TAlone AAlone,
                 const TVisit& AVisit) {
  // One context serves all places: the callable from PlacesOf changes only the element and the
  // node or stress point in it. Answers are matched to their place by the tag and not by the order
  // in which they arrive.
  ADatabase.AnswerScalarsAt(
      AContext, PlacesOf(AElements, APlaceCount, APut),
      [&](std::int64_t ATag, double AValue) { AVisit(ElementOfTag(ATag), PlaceOfTag(ATag), AValue); },
      [&](std::int64_t ATag) {
        const std::size_t e = ElementOfTag(ATag);
        const std::int32_t k = PlaceOfTag(ATag);
        // Each place asked on its own gets a fresh flag, so that a failure at one place does not
        // hide the value of the next. A place that is still missing is not reported to AVisit at
        // all, so the visitor must not count on one call for each place.
        bool missing = false;
        const double value = AAlone(*AElements[e], k, missing);
        if (!missing) AVisit(e, k, value);
      });
}

}  // namespace provider_result_data_detail

namespace prd = provider_result_data_detail;

TRootDataProvider* TProviderResultData::StructureRootDataProvider() {
  // Acquire pairs with the release in the setter: a thread that sees the new pointer also sees
  // everything the setting thread wrote to the provider before publishing it.
  return prd::StructureRoot.load(std::memory_order_acquire);
}

void TProviderResultData::SetStructureRootDataProvider(TRootDataProvider* ARoot) {
  prd::StructureRoot.store(ARoot, std::memory_order_release);
}

double TProviderResultData::GetMaterialLSpacing(TStructure* AStructure) {
  // The test runs before the inherited calculation, so a structure that is null or has no material
  // spacing raises a distinct exception instead of yielding a number.
  if (!AStructure || !MaterialLSpacingOf(*this, *AStructure)) throw EDataProviderMaterialMissing();
  return TResultData::GetMaterialLSpacing(AStructure);
}

double TProviderResultData::StructureRadius(TStructure* AStructure) {
  TRootDataProvider* root = StructureRootDataProvider();
  // Without a root there is no chain to ask, and NaN marks the radius as unknown.
  if (!root) return prd::NaN;
  TDataQueryContext context;
  context.InitializeRecord(this, TContourType::ctX, AStructure);
  // A radius the chain does not know makes the spacing unknown (NaN), not an error.
  context.FErrorReportingMode = ermReturnDefault;
  // Starts from the context's default rather than from 0, so that a walk that writes nothing
  // leaves the default. This is why the root is called directly and not through Ask without a
  // start value.
  double radius = context.FDefaultScalar;
  root->GetScalarData(context, radius);
  return radius;
}

// --- soil ---------------------------------------------------------------------------------

double TProviderResultData::GetSoilElementScalarData(TContourType AContourType, TSoilElem* ASoilElem,
                                                     bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, ASoilElem, static_cast<TStructure*>(nullptr));
  // The walk reports into a local flag even when the caller gave no status. Otherwise a failure
  // would raise here and the averaging below would never be reached.
  bool failed = false;
  context.FErrorReportingMode = ermSetErrorStatus;
  context.SetErrorStatusPointer(&failed);
  const double value = prd::Ask<double>(TDataProviderRegistry::GetDataProviderFor(this, ASoilElem), context);
  if (!failed) {
    // The context wrote only to the local flag, so the caller's status has to be cleared here.
    // After a failure the caller's pointer goes to TResultData, which then decides the outcome.
    if (APErrorStatus) *APErrorStatus = false;
    return value;
  }
  // What the element itself does not have: the mean of its stress points' values.
  return TResultData::GetSoilElementScalarData(AContourType, ASoilElem, APErrorStatus);
}

double TProviderResultData::GetSoilNodeScalarData(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                                  std::int32_t AStateParameterIndex,
                                                  double ANoStateParameterDefaultResult, bool ASmoothed,
                                                  bool* APErrorStatus) {
  // The same request without a contextual structure.
  return GetSoilNodeContourTypeScalar(AContourType, ASoilElem, ANode, nullptr, AStateParameterIndex,
                                      ANoStateParameterDefaultResult, ASmoothed, APErrorStatus);
}

double TProviderResultData::GetSoilNodeContourTypeScalar(TContourType AContourType, TSoilElem* ASoilElem,
                                                         const TNode& ANode, TStructure* AContextualStructure,
                                                         std::int32_t AStateParameterIndex,
                                                         double ANoStateParameterDefaultResult, bool ASmoothed,
                                                         bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, ASoilElem, ANode, AContextualStructure);
  prd::Settle(context, APErrorStatus, AStateParameterIndex, ANoStateParameterDefaultResult,
              SmoothingTypeFromBoolean(ASmoothed));
  // The context carries the smoothing and the state parameter, so the choice of the root depends
  // only on the result, the element and the node.
  return prd::Ask<double>(TDataProviderRegistry::GetDataProviderFor(this, ASoilElem, ANode), context);
}

void TProviderResultData::VisitSoilNodeScalarData(TContourType AContourType, std::span<TSoilElem* const> AElements,
                                                  std::int32_t AStateParameterIndex,
                                                  double ANoStateParameterDefaultResult, bool ASmoothed,
                                                  const TSoilPlaceVisitor& AVisit) {
  // The root is looked up once for the whole visit, with no element and an empty node. The cast
  // gives the null a type, so that the overload for soil nodes is chosen.
  TSQLiteDataProvider_Abstract* database = prd::DatabaseProviderAskedFirst(
      TDataProviderRegistry::GetDataProviderFor(this, static_cast<TSoilElem*>(nullptr), TNode{}));
  if (!database) {
    TResultData::VisitSoilNodeScalarData(AContourType, AElements, AStateParameterIndex, ANoStateParameterDefaultResult,
                                         ASmoothed, AVisit);
    return;
  }
  // The context of every place, as GetSoilNodeContourTypeScalar makes it for one.
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, static_cast<TSoilElem*>(nullptr), TNode{}, nullptr);
  // The context needs a flag so that a place without a value does not raise and end the whole
  // visit. The flag itself is not read afterwards: what is missing is decided for each place in
  // VisitPlaces.
  bool failed = false;
  prd::Settle(context, &failed, AStateParameterIndex, ANoStateParameterDefaultResult,
              SmoothingTypeFromBoolean(ASmoothed));
  prd::VisitPlaces(
      *database, context, AElements, [](const TSoilElem& AElement) { return AElement.NodeCount(); },
      [](TDataQueryContext& AContext, const TSoilElem& AElement, std::int32_t APlace) {
        AContext.FNode = AElement.Node(APlace);
      },
      [&](TSoilElem& AElement, std::int32_t APlace, bool& AMissing) {
        // Places the bulk read does not give take the single request with the same settings, which
        // walks the whole chain, so that providers behind the database get their turn.
        return GetSoilNodeScalarData(AContourType, &AElement, AElement.Node(APlace), AStateParameterIndex,
                                     ANoStateParameterDefaultResult, ASmoothed, &AMissing);
      },
      AVisit);
}

void TProviderResultData::VisitSoilStressPointScalarData(TContourType AContourType,
                                                         std::span<TSoilElem* const> AElements,
                                                         std::int32_t AStateParameterIndex,
                                                         double ANoStateParameterDefaultResult,
                                                         const TSoilPlaceVisitor& AVisit) {
  // Works as the visit of nodes does, but asks for the root of stress points: the type of the
  // second null selects that overload.
  TSQLiteDataProvider_Abstract* database = prd::DatabaseProviderAskedFirst(TDataProviderRegistry::GetDataProviderFor(
      this, static_cast<TSoilElem*>(nullptr), static_cast<TStressPoint*>(nullptr)));
  if (!database) {
    TResultData::VisitSoilStressPointScalarData(AContourType, AElements, AStateParameterIndex,
                                                ANoStateParameterDefaultResult, AVisit);
    return;
  }
  // The context of every place, as GetScalarData makes it for one.
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, static_cast<TSoilElem*>(nullptr), static_cast<TStressPoint*>(nullptr));
  bool failed = false;
  // Values at stress points are requested without smoothing, here as in GetScalarData, so that a
  // place gets the same answer from the bulk read and on its own.
  prd::Settle(context, &failed, AStateParameterIndex, ANoStateParameterDefaultResult, stNoSmoothing);
  prd::VisitPlaces(
      *database, context, AElements, [](const TSoilElem& AElement) { return AElement.NrStressPoints(); },
      [](TDataQueryContext& AContext, const TSoilElem& AElement, std::int32_t APlace) {
        AContext.FStressPoint = AElement.GetStressPoint(APlace);
      },
      [&](TSoilElem& AElement, std::int32_t APlace, bool& AMissing) {
        return GetScalarData(AContourType, &AElement, AElement.GetStressPoint(APlace), AStateParameterIndex,
                             ANoStateParameterDefaultResult, &AMissing);
      },
      AVisit);
}

double TProviderResultData::GetSoilScalarDataAt(TContourType AContourType, TSoilElem* ASoilElem, double Xi, double Eta,
                                                double Zeta, std::int32_t AStateParameterIndex,
                                                double ANoStateParameterDefaultResult, bool ASmoothed,
                                                bool* APErrorStatus) {
  if (!ASoilElem) return prd::NoElementValue;
  const TShapeArray shape = ASoilElem->GetShapeArray(Xi, Eta, Zeta);
  // One context for all nodes: only the node changes from one to the next.
  TDataQueryContext context;
  // The node is left empty here and filled in before each walk below.
  context.InitializeRecord(this, AContourType, ASoilElem, TNode{}, nullptr);
  prd::Settle(context, APErrorStatus, AStateParameterIndex, ANoStateParameterDefaultResult,
              SmoothingTypeFromBoolean(ASmoothed));
  // The root is fetched once with an empty node and then serves all nodes of the element.
  TRootDataProvider* root = TDataProviderRegistry::GetDataProviderFor(this, ASoilElem, TNode{});
  double sum = 0.0;
  // Nodes and shape values are paired by index, so the shorter of the two sets the limit.
  const std::int32_t count = std::min<std::int32_t>(ASoilElem->NodeCount(), static_cast<std::int32_t>(shape.size()));
  // The element's nodes lie apart in memory, and a walk of the chain is long
  // enough to keep the processor from reaching the next node's records while
  // one is waited for: read all node numbers first (their loads overlap) and
  // have the node vectors of a legacy buffer loaded ahead of the walks.
  std::array<TNode, MaxShapeNodes> nodes;
  // The numbers exist only for the prefetch, with -1 standing for an empty node. The walks use the
  // nodes themselves.
  std::array<std::int32_t, MaxShapeNodes> ids{};
  for (std::int32_t i = 0; i < count; ++i) {
    nodes[static_cast<std::size_t>(i)] = ASoilElem->Node(i);
    ids[static_cast<std::size_t>(i)] =
        nodes[static_cast<std::size_t>(i)] ? nodes[static_cast<std::size_t>(i)].ID() : -1;
  }
  // Must come before the loop of walks, or the loads would have nothing to overlap with.
  prd::PrefetchNodeVectors(*this, AContourType, ids.data(), count);
  for (std::int32_t i = 0; i < count; ++i) {
    const double weight = shape[static_cast<std::size_t>(i)];
    // At a corner of the element the other nodes have a weight of practically zero. Skipping them
    // saves walks and keeps a missing or NaN value there out of the sum, since 0 times NaN is
    // still NaN. With weights of 0.25 and 0.75 and node values of 10 and 20 the sum is 17.5.
    if (std::fabs(weight) < NegligibleShapeValue) continue;
    context.FNode = nodes[static_cast<std::size_t>(i)];
    sum += weight * prd::Ask<double>(root, context);
  }
  // Held to the fixed range; comparisons with NaN are false, so a NaN sum takes the bound.
  double bound = 0.0;
  // Interpolation can overshoot the range of the node values, because shape functions of higher
  // order can be negative. With a fixed range of 0 to 1, a sum of 1.03 becomes 1, while NaN
  // becomes 0 at the first test and then passes the second. The negated comparisons are what
  // catches NaN, so they must not be turned into plain ones.
  if (GetContourTypeFixedMinimum(AContourType, bound) && !(sum > bound)) sum = bound;
  if (GetContourTypeFixedMaximum(AContourType, bound) && !(sum < bound)) sum = bound;
  return sum;
}

TQvxPointRec TProviderResultData::GetSoilNodeContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem,
                                                               const TNode& ANode, TStructure* AContextualStructure,
                                                               std::int32_t AStateParameterIndex,
                                                               double ANoStateParameterDefaultResult, bool ASmoothed,
                                                               bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, ASoilElem, ANode, AContextualStructure);
  prd::Settle(context, APErrorStatus, AStateParameterIndex, ANoStateParameterDefaultResult,
              SmoothingTypeFromBoolean(ASmoothed));
  return prd::Ask<TQvxPointRec>(TDataProviderRegistry::GetDataProviderFor(this, ASoilElem, ANode), context);
}

TStressRec TProviderResultData::GetSoilNodeContourTypeStressTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                                   const TNode& ANode, bool ASmoothed,
                                                                   bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, ASoilElem, ANode, nullptr);
  // A stress tensor has no state parameter settings to pass on, so only the status and the
  // smoothing are set.
  prd::SetStatus(context, APErrorStatus);
  context.FSmoothingType = SmoothingTypeFromBoolean(ASmoothed);
  return prd::Ask<TStressRec>(TDataProviderRegistry::GetDataProviderFor(this, ASoilElem, ANode), context);
}

TStrainRec TProviderResultData::GetSoilNodeContourTypeStrainTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                                   const TNode& ANode, bool ASmoothed,
                                                                   bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, ASoilElem, ANode, nullptr);
  prd::SetStatus(context, APErrorStatus);
  context.FSmoothingType = SmoothingTypeFromBoolean(ASmoothed);
  return prd::Ask<TStrainRec>(TDataProviderRegistry::GetDataProviderFor(this, ASoilElem, ANode), context);
}

double TProviderResultData::GetScalarData(TContourType AContourType, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                                          std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                                          bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, ASoilElem, AStressPoint);
  // Stress points hold the calculated values themselves, so the request is made with stNoSmoothing
  // and offers the caller no choice.
  prd::Settle(context, APErrorStatus, AStateParameterIndex, ANoStateParameterDefaultResult, stNoSmoothing);
  return prd::Ask<double>(TDataProviderRegistry::GetDataProviderFor(this, ASoilElem, AStressPoint), context);
}

TQvxPointRec TProviderResultData::GetSoilStressPointContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem,
                                                                      TStressPoint* AStressPoint,
                                                                      std::int32_t AStateParameterIndex,
                                                                      double ANoStateParameterDefaultResult,
                                                                      bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, ASoilElem, AStressPoint);
  prd::Settle(context, APErrorStatus, AStateParameterIndex, ANoStateParameterDefaultResult, stNoSmoothing);
  return prd::Ask<TQvxPointRec>(TDataProviderRegistry::GetDataProviderFor(this, ASoilElem, AStressPoint), context);
}

TQvxPointRec TProviderResultData::GetSoilStressPointVector(TContourType AContourType, TSoilElem* ASoilElem,
                                                           TStressPoint* AStressPoint, bool* APErrorStatus) {
  // State parameter index 0 and a default of NaN stand in for the settings this shorter form does
  // not take.
  return GetSoilStressPointContourTypeVector(AContourType, ASoilElem, AStressPoint, 0, prd::NaN, APErrorStatus);
}

TStressRec TProviderResultData::GetSoilStressPointStressTensor(TContourType AContourType, TStressPoint* AStressPoint,
                                                               bool* APErrorStatus) {
  // The element goes both into the context and to the registry, so that the chain is chosen for
  // the same place it is asked about.
  TSoilElem* element = prd::ElementOf(AStressPoint);
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, element, AStressPoint);
  prd::SetStatus(context, APErrorStatus);
  return prd::Ask<TStressRec>(TDataProviderRegistry::GetDataProviderFor(this, element, AStressPoint), context);
}

TStrainRec TProviderResultData::GetSoilStressPointStrainTensor(TContourType AContourType, TStressPoint* AStressPoint,
                                                               bool* APErrorStatus) {
  TSoilElem* element = prd::ElementOf(AStressPoint);
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, element, AStressPoint);
  prd::SetStatus(context, APErrorStatus);
  return prd::Ask<TStrainRec>(TDataProviderRegistry::GetDataProviderFor(this, element, AStressPoint), context);
}

TTensor TProviderResultData::GetSoilStressPointDirectionTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                               TStressPoint* AStressPoint,
                                                               std::int32_t AStateParameterIndex,
                                                               double ANoStateParameterDefaultResult,
                                                               bool& AHasTensor) {
  // The global axes are the answer whenever no tensor can be given. AHasTensor tells that case
  // from a real tensor that happens to lie along the axes, so callers must look at it.
  const TTensor axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  AHasTensor = false;
  TContourType tensorType = TContourType::ctUndefined;
  if (!prd::DirectionTensorOf(AContourType, tensorType)) return axes;
  TDataQueryContext context;
  context.InitializeRecord(this, tensorType, ASoilElem, AStressPoint);
  // Failures are caught in a local flag and turned into AHasTensor = false, so a missing value
  // does not raise here.
  bool missing = false;
  prd::Settle(context, &missing, AStateParameterIndex, ANoStateParameterDefaultResult, stNoSmoothing);
  TRootDataProvider* root = TDataProviderRegistry::GetDataProviderFor(this, ASoilElem, AStressPoint);
  TTensor tensor = axes;
  if (tensorType == TContourType::ctSig) {
    const TStressRec stress = prd::Ask<TStressRec>(root, context);
    // Tested before the directions are determined, so that these are never calculated from missing
    // or non-finite components. AHasTensor is still false on this return.
    if (missing || !prd::IsFinite(stress)) return axes;
    stress.DeterminePrincipalDirections(tensor.T1, tensor.T2, tensor.T3);
  } else {
    const TStrainRec strain = prd::Ask<TStrainRec>(root, context);
    if (missing || !prd::IsFinite(strain)) return axes;
    tensor = strain.Tensor();
  }
  AHasTensor = true;
  return tensor;
}

// --- material points ----------------------------------------------------------------------

double TProviderResultData::GetSoilMaterialPointScalarData(TContourType AContourType,
                                                           const TMaterialPoint& AMaterialPoint,
                                                           std::int32_t AStateParameterIndex,
                                                           double ANoStateParameterDefaultResult) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, AMaterialPoint);
  // The flag only keeps a failure from raising; its value is not passed on. The caller gets what
  // the walk left in the result and has to recognise a missing value from that.
  bool missing = false;
  prd::Settle(context, &missing, AStateParameterIndex, ANoStateParameterDefaultResult, stNoSmoothing);
  return prd::Ask<double>(TDataProviderRegistry::GetDataProviderFor(this, AMaterialPoint), context);
}

TQvxPointRec TProviderResultData::GetSoilMaterialPointVector(TContourType AContourType,
                                                             const TMaterialPoint& AMaterialPoint,
                                                             double ANoStateParameterDefaultResult) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, AMaterialPoint);
  bool missing = false;
  // The state parameter index stays as InitializeRecord set it, since this request takes only the
  // default value.
  prd::SetStatus(context, &missing);
  context.FNoStateParameterDefaultResult = ANoStateParameterDefaultResult;
  return prd::Ask<TQvxPointRec>(TDataProviderRegistry::GetDataProviderFor(this, AMaterialPoint), context);
}

// --- structures ---------------------------------------------------------------------------

double TProviderResultData::GetStructureElementScalarData(TContourType AContourType, TStructure* AStructure,
                                                          bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, AStructure);
  // As for soil elements, the local flag keeps a failure from raising, so that the mean of the
  // node values can be tried next.
  bool failed = false;
  prd::SetStatus(context, &failed);
  const double value = prd::Ask<double>(TDataProviderRegistry::GetDataProviderFor(this, AStructure), context);
  if (!failed) {
    if (APErrorStatus) *APErrorStatus = false;
    return value;
  }
  // What the element itself does not have: the mean of its node values.
  return TResultData::GetStructureElementScalarData(AContourType, AStructure, APErrorStatus);
}

double TProviderResultData::GetStructureNodeScalarData(TContourType AContourType, TStructure* AStructure,
                                                       const TNode& ANode, TSmoothingType ASmoothingType,
                                                       bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, AStructure, ANode);
  prd::SetStatus(context, APErrorStatus);
  // Structures take the full smoothing type here, where the soil requests take a yes or no that
  // SmoothingTypeFromBoolean translates.
  context.FSmoothingType = ASmoothingType;
  return prd::Ask<double>(TDataProviderRegistry::GetDataProviderFor(this, AStructure, ANode), context);
}

double TProviderResultData::GetStructureNodeContourTypeScalar(TContourType AContourType, TStructure* AStructure,
                                                              const TNode& ANode, bool ASmoothed, bool* APErrorStatus) {
  return GetStructureNodeScalarData(AContourType, AStructure, ANode, SmoothingTypeFromBoolean(ASmoothed),
                                    APErrorStatus);
}

TQvxPointRec TProviderResultData::GetStructureNodeContourTypeVector(TContourType AContourType, TStructure* AStructure,
                                                                    const TNode& ANode, bool ASmoothed,
                                                                    bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, AStructure, ANode);
  prd::SetStatus(context, APErrorStatus);
  context.FSmoothingType = SmoothingTypeFromBoolean(ASmoothed);
  return prd::Ask<TQvxPointRec>(TDataProviderRegistry::GetDataProviderFor(this, AStructure, ANode), context);
}

double TProviderResultData::GetStructureStressPointScalarData(TContourType AContourType, TStructure* AStructure,
                                                              TStressPoint* AStressPoint, bool* APErrorStatus) {
  TDataQueryContext context;
  context.InitializeRecord(this, AContourType, AStructure, AStressPoint);
  prd::SetStatus(context, APErrorStatus);
  return prd::Ask<double>(TDataProviderRegistry::GetDataProviderFor(this, AStructure, AStressPoint), context);
}

double TProviderResultData::GetStructureScalarDataAt(TContourType AContourType, TStructure* AStructure, double Xi,
                                                     double Eta, double, TSmoothingType ASmoothingType,
                                                     bool* APErrorStatus) {
  if (!AStructure) return prd::NoElementValue;
  // A structure is described by two local coordinates, so the third argument has no name and plays
  // no part.
  const TShapeArray shape = AStructure->GetShapeArray(Xi, Eta);
  const TStructureNodeList& nodes = AStructure->Nodes();
  double sum = 0.0;
  bool failed = false;
  // The loop ends at the shorter of the node list and the shape values, so neither is read past
  // its end.
  for (std::int32_t i = 0; i < nodes.Count() && i < static_cast<std::int32_t>(shape.size()); ++i) {
    const double weight = shape[static_cast<std::size_t>(i)];
    if (std::fabs(weight) < NegligibleShapeValue) continue;
    // Each node gets its own flag, and the results are gathered in failed. With one shared flag a
    // later node that succeeds could wipe out an earlier failure.
    bool missing = false;
    // A null status is passed on as null, so that a missing node raises for callers who asked for
    // exceptions. With a status the loop goes on to the end, and the sum then includes whatever
    // the failed node returned.
    sum += weight * GetStructureNodeScalarData(AContourType, AStructure, nodes.Items(i), ASmoothingType,
                                               APErrorStatus ? &missing : nullptr);
    failed = failed || missing;
  }
  // Written once after the loop, true if at least one node with a noticeable weight had no value.
  // The sum is returned in either case, so the status must be read first.
  if (APErrorStatus) *APErrorStatus = failed;
  return sum;
}

TQvxPointRec TProviderResultData::GetStructureContourTypeVector(TContourType AContourType, TStructure* AStructure,
                                                                double Xi, double Eta, double, bool ASmoothed,
                                                                bool* APErrorStatus) {
  TQvxPointRec sum;
  bool failed = false;
  // Without a structure the answer is the vector as its default constructor leaves it, not the
  // special number the scalar version gives.
  if (!AStructure) return sum;
  const TShapeArray shape = AStructure->GetShapeArray(Xi, Eta);
  const TStructureNodeList& nodes = AStructure->Nodes();
  for (std::int32_t i = 0; i < nodes.Count() && i < static_cast<std::int32_t>(shape.size()); ++i) {
    const double weight = shape[static_cast<std::size_t>(i)];
    if (std::fabs(weight) < NegligibleShapeValue) continue;
    bool missing = false;
    // The same weighting as for scalars, applied to whole vectors: each node is asked once for all
    // components, so they come from the same walk.
    sum = sum + weight * GetStructureNodeContourTypeVector(AContourType, AStructure, nodes.Items(i), ASmoothed,
                                                           APErrorStatus ? &missing : nullptr);
    failed = failed || missing;
  }
  if (APErrorStatus) *APErrorStatus = failed;
  return sum;
}

}  // namespace qvx
