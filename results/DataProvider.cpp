/*
 * Carries a result request from its context to a provider's answer, and its errors back out with a
 * trail of the levels passed. A context is reset and filled by an InitializeRecord overload, then
 * read through getters that raise a specific exception for a missing part. The typed Get calls run
 * getData, which guards answer: that reports to the tracker, calls the matching DoGet hook and
 * post-processes a successful result. A provider that needs another quantity asks the root again
 * through the GetRoot methods, whose nesting is bounded per thread.
 */
#include "results/DataProvider.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "core/ConvenientEnum.h"
#include "core/HiddenSettings.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureForces.h"
#include "results/NDMInvolvement.h"
#include "results/RootDataProvider.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

namespace qvx {

namespace data_provider_detail {

constexpr double QuietNaN = std::numeric_limits<double>::quiet_NaN();

// Copied into each context when it is initialized, so a change reaches only contexts initialized
// afterwards. Relaxed order is enough because no other data is published with the flag.
std::atomic<bool> ReturnDefaultOnAllExceptionsAtStart{false};

TStressRec NaNStress() { return {QuietNaN, QuietNaN, QuietNaN, QuietNaN, QuietNaN, QuietNaN}; }

// Maps the C++ result type to the size tag the tracker expects. The last branch takes every type
// not named before it, so a new result type needs a branch of its own or it counts as a strain
// tensor.
template <class T>
constexpr TNDMDataSize SizeOf() {
  if constexpr (std::is_same_v<T, double>) return szScalar;
  else if constexpr (std::is_same_v<T, TQvxPointRec>) return szVector;
  else if constexpr (std::is_same_v<T, TStressRec>) return szStressTensor;
  else return szStrainTensor;
}

// The query-path line of a provider level.
std::string QueryPathLine(const TDataProvider& AProvider, std::string_view ADataTypeName, TContourType AContourType) {
  return Format("%s.%s.%s(%s)",
                {AProvider.UnitName(), AProvider.ClassName(), Format("%s<%s>", {"GetData", ADataTypeName}),
                 ContourTypeIdentifierText(AContourType)});
}

}  // namespace data_provider_detail

using namespace data_provider_detail;

bool ReturnDefaultOnAllExceptions() { return ReturnDefaultOnAllExceptionsAtStart.load(std::memory_order_relaxed); }
void SetReturnDefaultOnAllExceptions(bool AValue) {
  ReturnDefaultOnAllExceptionsAtStart.store(AValue, std::memory_order_relaxed);
}

// Falls back to the ordinal as text when the value lies outside the table or its identifier is
// empty, so the result is never empty.
std::string ContourTypeIdentifierText(TContourType AContourType) {
  const auto i = static_cast<std::size_t>(AContourType);
  if (i < ContourTypeCount) {
    const std::string_view identifier = ContourTypeIdentifiers()[AContourType];
    if (!identifier.empty()) return std::string(identifier);
  }
  return std::to_string(i);
}

// --- TDataQueryContext -------------------------------------------------------------------

void TDataQueryContext::InitializeRecord(TResultData* AResultData) {
  *this = TDataQueryContext{};
  // The record has just been reset as a whole, so a reused context carries no element, node,
  // stress point or error pointer over from its previous request. The other overloads all end up
  // here first and then set their own parts; setting a part before calling them would lose it.
  FResultData = AResultData;
  FErrorReportingMode = ermRaiseException;
  FReturnDefaultOnAllExceptions = ReturnDefaultOnAllExceptions();
  // Not-a-number defaults keep an unanswered request apart from a real zero.
  FDefaultScalar = QuietNaN;
  FDefaultVector = TQvxPointRec(QuietNaN, QuietNaN, QuietNaN);
  FDefaultStressTensor = NaNStress();
  FDefaultStrainTensor = TStrainRec::NotANumber();
}

void TDataQueryContext::InitializeRecord(TResultData* AResultData, TContourType AContourType) {
  InitializeRecord(AResultData);
  FContourType = AContourType;
}

void TDataQueryContext::InitializeRecord(TResultData* AResultData, TContourType AContourType, TSoilElem* ASoilElem,
                                         TStructure* AContextualStructure) {
  InitializeRecord(AResultData, AContourType);
  FSoilElem = ASoilElem;
  FContextualStructure = AContextualStructure;
}

void TDataQueryContext::InitializeRecord(TResultData* AResultData, TContourType AContourType, TSoilElem* ASoilElem,
                                         const TNode& ANode, TStructure* AContextualStructure) {
  InitializeRecord(AResultData, AContourType, ASoilElem, AContextualStructure);
  FNode = ANode;
}

// The contextual structure stays unset here, unlike in the overloads for a soil element alone or
// with a node.
void TDataQueryContext::InitializeRecord(TResultData* AResultData, TContourType AContourType, TSoilElem* ASoilElem,
                                         TStressPoint* AStressPoint) {
  InitializeRecord(AResultData, AContourType);
  FSoilElem = ASoilElem;
  FStressPoint = AStressPoint;
}

void TDataQueryContext::InitializeRecord(TResultData* AResultData, TContourType AContourType, TStructure* AStructure) {
  InitializeRecord(AResultData, AContourType);
  FStructure = AStructure;
}

void TDataQueryContext::InitializeRecord(TResultData* AResultData, TStructure* AStructure) {
  InitializeRecord(AResultData, TContourType::ctUndefined, AStructure);
}

void TDataQueryContext::InitializeRecord(TResultData* AResultData, TContourType AContourType, TStructure* AStructure,
                                         const TNode& ANode) {
  InitializeRecord(AResultData, AContourType, AStructure);
  FNode = ANode;
}

void TDataQueryContext::InitializeRecord(TResultData* AResultData, TContourType AContourType, TStructure* AStructure,
                                         TStressPoint* AStressPoint) {
  InitializeRecord(AResultData, AContourType, AStructure);
  FStressPoint = AStressPoint;
}

void TDataQueryContext::InitializeRecord(TResultData* AResultData, TContourType AContourType,
                                         const TMaterialPoint& AMaterialPoint) {
  InitializeRecord(AResultData, AContourType);
  FMaterialPoint = AMaterialPoint;
}

// Clears the caller's flag at once, so an old error is not taken for one of this request. The
// context keeps the bare pointer, and so do its copies: the flag must outlive them all. Null
// switches the reporting off.
void TDataQueryContext::SetErrorStatusPointer(bool* APErrorStatus) {
  FErrorStatus = APErrorStatus;
  if (FErrorStatus) *FErrorStatus = false;
}

// Const because it writes through the pointer and leaves the context itself unchanged; providers
// receive the context as const.
void TDataQueryContext::SetErrorStatus(bool AValue) const {
  if (FErrorStatus) *FErrorStatus = AValue;
}

// Only the contour type differs. Location, smoothing, defaults and the error pointer stay, so an
// error set through the copy shows up in the original caller's flag.
TDataQueryContext TDataQueryContext::CreateModifiedCopy(TContourType AContourType) const {
  TDataQueryContext copy = *this;
  copy.FContourType = AContourType;
  return copy;
}

TResultData* TDataQueryContext::GetResultData() const {
  if (!FResultData) throw EDataProviderGetResultData();
  return FResultData;
}

TSoilElem* TDataQueryContext::GetSoilElem() const {
  if (!FSoilElem) throw EDataProviderGetSoilElem();
  return FSoilElem;
}

TStructure* TDataQueryContext::GetStructure() const {
  if (!FStructure) throw EDataProviderGetStructure();
  return FStructure;
}

// A node counts as given by its own boolean test. The reference points into this context and must
// not be kept beyond it.
const TNode& TDataQueryContext::GetNode() const {
  if (!FNode) throw EDataProviderGetNode();
  return FNode;
}

TStressPoint* TDataQueryContext::GetStressPoint() const {
  if (!FStressPoint) throw EDataProviderGetStressPoint();
  return FStressPoint;
}

// A missing soil element raises its own exception in GetSoilElem; the cluster exception means the
// element is there but belongs to no cluster.
TCluster* TDataQueryContext::GetCluster() const {
  TCluster* cluster = GetSoilElem()->Cluster();
  if (!cluster) throw EDataProviderGetCluster();
  return cluster;
}

TMaterialProperties TDataQueryContext::GetMaterialProperties() const { return GetCluster()->MaterialProperties(); }

const TStructureForces& TDataQueryContext::GetStructureForces() const {
  const TStructure* structure = GetStructure();
  // A stress point takes precedence over a node, and the smoothing type plays no part for it.
  // Without forces at the point the request fails here and does not fall back to nodal forces.
  if (FStressPoint) {
    if (const TStructureForces* forces = structure->GetSPForce(FStressPoint)) return *forces;
    throw EDataProviderGetForce();
  }
  const std::int32_t id = GetNode().ID();
  const TStructureForces* forces = nullptr;
  // A smoothed set is consulted only when it matches the smoothing type and holds entries.
  if (FSmoothingType == stNormalSmoothing && structure->SmoothedForces().Count() > 0)
    forces = structure->SmoothedForces().Get(id);
  else if (FSmoothingType == stSmoothingIgnoreTransitions &&
           structure->SmoothedForcesIgnoringDiscontinuities().Count() > 0)
    forces = structure->SmoothedForcesIgnoringDiscontinuities().Get(id);
  // Reached without forces when no smoothing is wanted, when the smoothed set is empty or when it
  // lacks this node. The plain nodal forces then answer, so a smoothed request can return
  // unsmoothed forces without notice.
  if (!forces) forces = structure->Forces().Get(id);
  if (!forces) throw EDataProviderGetForce();
  return *forces;
}

// The first part present wins, from the element down to the stress point: a context with a soil
// element and a node names only the element.
std::string TDataQueryContext::GetLocationDescription() const {
  if (FSoilElem)
    return Format("Soil elem %d (cluster %d)", {FSoilElem->GlobalID().AsOneBasedIndex(), FSoilElem->ClusterID()});
  if (FStructure)
    return Format("%s elem Global ID %d, Local ID %d",
                  {TConvenientEnum<TStructureType>::EnumToString(FStructure->StructureType()), FStructure->GlobalID(),
                   FStructure->ID()});
  if (FNode) return Format("node ID %d", {FNode.ID()});
  if (FStressPoint)
    return Format("stresspoint Global ID %d, Local ID %d", {FStressPoint->GlobalID(), FStressPoint->ID()});
  return "(Insufficient information)";
}

// Unlike GetLocationDescription this lists every part that is set, then the common settings after
// an empty line. Lines are appended, so existing content of the list stays.
void TDataQueryContext::ToStrings(std::vector<std::string>& AStrings) const {
  if (FSoilElem)
    AStrings.push_back(Format("\t%s.%s [GlobalID=%d]",
                              {"SoilElements", FSoilElem->ClassName(), FSoilElem->GlobalID().AsOneBasedIndex()}));
  if (FStructure) {
    // An ID of -1 is left out of the text, as the structure then has no element number to show.
    if (FStructure->ID() == -1)
      AStrings.push_back(
          Format("\t%s.%s [GlobalID=%d]", {"Structure", FStructure->ClassName(), FStructure->GlobalID()}));
    else
      AStrings.push_back(Format("\t%s.%s [ElementNo=%d, GlobalID=%d]",
                                {"Structure", FStructure->ClassName(), FStructure->ID(), FStructure->GlobalID()}));
  }
  if (FNode) AStrings.push_back(Format("\t%s.%s [GlobalID=%d]", {"Nodes", "TNode", FNode.ID()}));
  if (FStressPoint)
    AStrings.push_back(Format("\t%s.%s [GlobalID=%d]", {"StressPoints", "TStressPoint", FStressPoint->GlobalID()}));
  AStrings.emplace_back();
  AStrings.emplace_back("Common settings:");
  AStrings.push_back(Format("\tStateParameterIndex=%d", {FStateParameterIndex}));
  // Diagnostics read the same in every locale.
  AStrings.push_back(
      Format("\tNoStateParameterDefaultResult=%.2f", {FNoStateParameterDefaultResult}, InvariantFormatSettings()));
  // Stays null for a value outside the enumeration, which the check below turns into an exception.
  // The lines appended before that remain in the list.
  const char* smoothing = nullptr;
  switch (FSmoothingType) {
    case stNoSmoothing: smoothing = "No smoothing"; break;
    case stNormalSmoothing: smoothing = "Normal smoothing"; break;
    case stSmoothingIgnoreTransitions: smoothing = "Smoothing ignoring transitions"; break;
  }
  if (!smoothing)
    throw Exception(Format("Fatal error: unknown smoothing type: %d", {static_cast<std::int32_t>(FSmoothingType)}));
  AStrings.push_back(Format("\tUseDataSmoothing=%s", {smoothing}));
}

// --- TDataProvider -----------------------------------------------------------------------

TDataProvider::TDataProvider(TRootDataProvider* ARootDataProvider) : FRootDataProvider(ARootDataProvider) {}

TRootDataProvider* TDataProvider::RootDataProvider() const {
  if (!FRootDataProvider) throw EDataProviderGetRootDataProvider();
  return FRootDataProvider;
}

// The base hooks answer nothing and leave the result untouched, so a provider overrides only the
// kinds of data it can deliver.
bool TDataProvider::DoGetScalarData(const TDataQueryContext&, double&) { return false; }
bool TDataProvider::DoGetVectorData(const TDataQueryContext&, TQvxPointRec&) { return false; }
bool TDataProvider::DoGetStressTensorData(const TDataQueryContext&, TStressRec&) { return false; }
bool TDataProvider::DoGetStrainTensorData(const TDataQueryContext&, TStrainRec&) { return false; }

// Clamps a scalar to the fixed range of its contour type. With bounds 0 and 1, -0.2 becomes 0 and
// 1.3 becomes 1. A bound that is not a number turns the result into one that is not either. The
// maximum is applied last and so wins should the two bounds cross.
void TDataProvider::PostProcessScalarData(const TDataQueryContext& ADQC, double& AResult) {
  // Comparisons with NaN are false, so each bound is applied only to a number
  // and a NaN answer (or bound) stays NaN.
  double bound = 0.0;
  if (GetContourTypeFixedMinimum(ADQC.FContourType, bound)) {
    if (std::isnan(bound)) AResult = QuietNaN;
    else if (AResult < bound) AResult = bound;
  }
  if (GetContourTypeFixedMaximum(ADQC.FContourType, bound)) {
    if (std::isnan(bound)) AResult = QuietNaN;
    else if (AResult > bound) AResult = bound;
  }
}

// Vectors and tensors pass unchanged unless a derived class overrides these.
void TDataProvider::PostProcessVectorData(const TDataQueryContext&, TQvxPointRec&) {}
void TDataProvider::PostProcessStressTensorData(const TDataQueryContext&, TStressRec&) {}
void TDataProvider::PostProcessStrainTensorData(const TDataQueryContext&, TStrainRec&) {}

template <class T>
bool TDataProvider::answer(const TDataQueryContext& ADQC, T& AResult) {
  constexpr TNDMDataSize size = SizeOf<T>();
  // The source is asked only for the tracker, so an untracked request costs
  // one test of the tracking switch per report.
  if (TNDMInvolvement::QueryTrackingEnabled()) TNDMInvolvement::NotifyTryGet(GetDataSource(), size, ADQC);
  // Post-processing runs only after a hook has answered, so the default a caller put into the
  // result is never clamped. The report below therefore sees the final value.
  bool answered = false;
  if constexpr (std::is_same_v<T, double>) {
    answered = DoGetScalarData(ADQC, AResult);
    if (answered) PostProcessScalarData(ADQC, AResult);
  } else if constexpr (std::is_same_v<T, TQvxPointRec>) {
    answered = DoGetVectorData(ADQC, AResult);
    if (answered) PostProcessVectorData(ADQC, AResult);
  } else if constexpr (std::is_same_v<T, TStressRec>) {
    answered = DoGetStressTensorData(ADQC, AResult);
    if (answered) PostProcessStressTensorData(ADQC, AResult);
  } else {
    answered = DoGetStrainTensorData(ADQC, AResult);
    if (answered) PostProcessStrainTensorData(ADQC, AResult);
  }
  // Vector results are reported even while tracking is off, the other kinds only while it is on.
  // The switch is read afresh here, so it may differ from the first report if it changed during
  // the hook.
  if (std::is_same_v<T, TQvxPointRec> || TNDMInvolvement::QueryTrackingEnabled())
    TNDMInvolvement::NotifyGetResult(GetDataSource(), size, ADQC, AResult, answered);
  return answered;
}

// The template's body lives in this source file; these instantiations make it available to callers
// elsewhere for the four result types.
template bool TDataProvider::answer(const TDataQueryContext&, double&);
template bool TDataProvider::answer(const TDataQueryContext&, TQvxPointRec&);
template bool TDataProvider::answer(const TDataQueryContext&, TStressRec&);
template bool TDataProvider::answer(const TDataQueryContext&, TStrainRec&);

void TDataProvider::addQueryPathLine(EDataProvider& AException, std::string_view ADataTypeName,
                                     TContourType AContourType) const {
  AException.AddQueryPathLine(QueryPathLine(*this, ADataTypeName, AContourType));
}

EDataProviderExceptionWrapper TDataProvider::wrap(const std::exception& AError, std::string_view ADataTypeName,
                                                  TContourType AContourType) const {
  // An error from outside the program's own Exception family has no ClassName, so it is listed
  // under the general name "std::exception".
  const auto* ours = dynamic_cast<const Exception*>(&AError);
  EDataProviderExceptionWrapper wrapper;
  wrapper.SetMessage(AError.what());
  wrapper.SetContextInfo(Format("Wrapped exception class:   %s\nWrapped exception message: %s\n\nWrapped stack-trace:",
                                {ours ? ours->ClassName() : "std::exception", AError.what()}));
  // The wrapper starts its trail with the level that caught the foreign error.
  wrapper.AddQueryPathLine(QueryPathLine(*this, ADataTypeName, AContourType));
  return wrapper;
}

template <class T>
bool TDataProvider::getData(const TDataQueryContext& ADQC, T& AResult) {
  try {
    return answer(ADQC, AResult);
  } catch (EDataProvider& e) {
    // The line is added to the exception in flight, and the bare throw passes on that same object,
    // so its class and the lines gathered so far survive. Nested requests add their lines from the
    // innermost level outward.
    addQueryPathLine(e, DataTypeName<T>(), ADQC.FContourType);
    throw;
  } catch (const std::exception& e) {
    // Any other error is wrapped, so that the root can tell where it came from.
    throw wrap(e, DataTypeName<T>(), ADQC.FContourType);
  }
}

bool TDataProvider::GetScalarData(const TDataQueryContext& ADQC, double& AResult) { return getData(ADQC, AResult); }
bool TDataProvider::GetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  return getData(ADQC, AResult);
}
bool TDataProvider::GetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) {
  return getData(ADQC, AResult);
}
bool TDataProvider::GetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) {
  return getData(ADQC, AResult);
}

namespace data_provider_detail {

// Each thread counts its own nesting, so parallel requests do not use up one another's allowance
// and the count needs no lock.
thread_local int RootWalkDepth = 0;

// Counts one open root request of the calling thread while it lives.
class TRootWalkLevel {
public:
  // The check precedes the increment: a refused level has not been counted, and since its
  // constructor threw, its destructor will not run either. The count thus stays balanced. At most
  // MaxRootWalkDepth levels are open at once, which ends providers that keep asking the root for
  // each other's quantities before the stack runs out.
  TRootWalkLevel() {
    if (RootWalkDepth >= TDerivedDataProvider::MaxRootWalkDepth)
      throw EDataProviderResultNotAvailable(
          Format("The request nests deeper than %d chain walks", {TDerivedDataProvider::MaxRootWalkDepth}));
    ++RootWalkDepth;
  }
  // Runs on exceptions as well, so a failed request gives its level back.
  ~TRootWalkLevel() { --RootWalkDepth; }
  TRootWalkLevel(const TRootWalkLevel&) = delete;
  TRootWalkLevel& operator=(const TRootWalkLevel&) = delete;
};

}  // namespace data_provider_detail

int TDerivedDataProvider::RootWalkDepth() { return data_provider_detail::RootWalkDepth; }

// Starts the chain again from the root. The level must be a named local that lives until the
// return, or the nested request would not be counted. Whether the root answered is not passed on:
// the caller gets the context's default when the result was left untouched.
double TDataProvider::GetRootScalarData(const TDataQueryContext& ADQC) const {
  data_provider_detail::TRootWalkLevel level;
  double result = ADQC.FDefaultScalar;
  RootDataProvider()->GetScalarData(ADQC, result);
  return result;
}

// The vector and tensor variants follow the scalar one, each starting from the default of its own
// type and sharing the same depth count.
TQvxPointRec TDerivedDataProvider::GetRootVectorData(const TDataQueryContext& ADQC) const {
  data_provider_detail::TRootWalkLevel level;
  TQvxPointRec result = ADQC.FDefaultVector;
  RootDataProvider()->GetVectorData(ADQC, result);
  return result;
}

TStressRec TDerivedDataProvider::GetRootStressTensorData(const TDataQueryContext& ADQC) const {
  data_provider_detail::TRootWalkLevel level;
  TStressRec result = ADQC.FDefaultStressTensor;
  RootDataProvider()->GetStressTensorData(ADQC, result);
  return result;
}

TStrainRec TDerivedDataProvider::GetRootStrainTensorData(const TDataQueryContext& ADQC) const {
  data_provider_detail::TRootWalkLevel level;
  TStrainRec result = ADQC.FDefaultStrainTensor;
  RootDataProvider()->GetStrainTensorData(ADQC, result);
  return result;
}

// Needs result data and a structure in the context; either missing raises its getter's exception.
double TDataProvider::GetMaterialLSpacing(const TDataQueryContext& ADQC) const {
  TResultData* resultData = ADQC.GetResultData();
  TStructure* structure = ADQC.GetStructure();
  const std::optional<double> spacing = MaterialLSpacingOf(*resultData, *structure);
  if (!spacing) throw EDataProviderMaterialMissing();
  // Only a fixed anchor in an axisymmetric model has its spacing divided by the ctX value, which
  // the root supplies for the same context: a spacing of 6 at ctX 3 gives 2. Without general
  // information the model is treated as not axisymmetric and the spacing returned as found.
  const TGenInfo* genInfo = resultData->GenInfo();
  if (genInfo && genInfo->Axisymmetric() && structure->StructureType() == TStructureType::fsFixedAnchor)
    return *spacing / GetRootScalarData(ADQC.CreateModifiedCopy(TContourType::ctX));
  return *spacing;
}

}  // namespace qvx
