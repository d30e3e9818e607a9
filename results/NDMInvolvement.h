// The process-wide tracker of data requests: which source was tried for every
// kind of request (source, contour type, structure type, shape), whether the
// try finished, how it ended and why it failed; and the switches that decide
// whether database providers take part at all.
//
// Recording happens only while tracking is on (the debugging window switches
// it on). Tracking off costs every report one relaxed load; tracking on takes
// one lock for the list of keys, the dictionary of outcomes and the change
// counter. The legacy-provider switch and the current try belong to each
// thread, so that walks on worker threads neither skip providers because of a
// walk on another thread nor report against another thread's try.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "results/DataProvider.h"

namespace qvx {

// clang-format off
#define QVX_NDM_DATA_SIZE(X) X(szScalar) X(szVector) X(szStrainTensor) X(szStressTensor)
// clang-format on
QVX_ENUM(TNDMDataSize, std::uint8_t, QVX_NDM_DATA_SIZE)
#undef QVX_NDM_DATA_SIZE
using enum TNDMDataSize;

// The outcome of a try. Its texts ("Success", "Failure (No mapped variable)",
// ...) are declared when the result units are initialised.
// clang-format off
#define QVX_NDM_RESULT_CODE(X)                                                                            \
  X(rcSuccess) X(rcSuccess_InconsistentResultData) X(rcFailure_Generic) X(rcFailure_NoMappedVariable) \
  X(rcFailure_NoMeshEntityFound) X(rcFailure_NoResultInSelectedStep) X(rcFailure_InvalidOperationRequested)
// clang-format on
QVX_ENUM(TNDMResultCode, std::uint8_t, QVX_NDM_RESULT_CODE)
#undef QVX_NDM_RESULT_CODE
using enum TNDMResultCode;

// The key of a tracked request; a contour type of 0 marks an inactive key.
struct TNDMGetQuery {
  TDataSource DataSource = srcLegacy;
  TContourType ContourType = TContourType::ctUndefined;
  TStructureType StructureType = TStructureType::fsSoil;
  TNDMDataSize DataSize = szScalar;

  static TNDMGetQuery Create(TDataSource ADataSource, const TDataQueryContext& ADQC, TNDMDataSize ADataSize);
  void Clear() { ContourType = TContourType::ctUndefined; }
  bool IsActive() const { return ContourType != TContourType::ctUndefined; }
  friend bool operator==(const TNDMGetQuery&, const TNDMGetQuery&) = default;
};
struct TNDMGetQueryHash {
  std::size_t operator()(const TNDMGetQuery& AKey) const noexcept;
};

// The outcome of the latest try of one key.
struct TNDMQueryResult {
  std::int32_t IndexOfGetQuery = 0;
  std::int64_t Timestamp = 0;
  bool IsCompleted = false;
  TNDMResultCode ResultCode = rcFailure_Generic;
  std::vector<double> ResultData;
  std::string Info;
  std::string InconsistentDataInfo;
  std::string Annotation;

  static TNDMQueryResult Create(std::int32_t AIndexOfGetQuery, std::int64_t ATimestamp, bool AIsCompleted,
                                TNDMResultCode AResultCode);
  // "[annotation]", or empty without one.
  std::string AnnotationOrEmpty() const;
};

class TNDMInvolvement {
public:
  using TDataSize = TNDMDataSize;
  using TResultCode = TNDMResultCode;

  using TGetQuery = TNDMGetQuery;
  using TGetQueryHash = TNDMGetQueryHash;
  using TQueryResult = TNDMQueryResult;
  using TQueryResults = std::unordered_map<TGetQuery, TQueryResult, TGetQueryHash>;
  // Compares the two sources' answers over the recorded outcomes and may mark
  // entries; run by CreateQuerySummary unless legacy storage is disabled
  // (TQueryResultTools::CompareQueryResultsFromSources unless replaced).
  using TQueryResultComparison = std::function<void(TQueryResults&)>;

  TNDMInvolvement() = delete;

  // --- switches -------------------------------------------------------------------------
  static bool QueryTrackingEnabled() { return FQueryTrackingEnabled.load(std::memory_order_relaxed); }
  static void SetQueryTrackingEnabled(bool AValue) { FQueryTrackingEnabled.store(AValue, std::memory_order_relaxed); }
  static bool UseNDMDatabaseForResults() { return FUseNDMDatabaseForResults.load(std::memory_order_relaxed); }
  static void SetUseNDMDatabaseForResults(bool AValue) {
    FUseNDMDatabaseForResults.store(AValue, std::memory_order_relaxed);
  }
  static bool LegacyStorageDisabled() { return FLegacyStorageDisabled.load(std::memory_order_relaxed); }
  static void SetLegacyStorageDisabled(bool AValue) { FLegacyStorageDisabled.store(AValue, std::memory_order_relaxed); }
  // Per thread: true while a root walk of this thread asks a legacy provider.
  static bool LegacyProviderActive() { return FLegacyProviderActive; }
  static void SetLegacyProviderActive(bool AValue) { FLegacyProviderActive = AValue; }
  static std::int64_t ChangeCounter() { return FChangeCounter.load(std::memory_order_relaxed); }
  static void SetChangeCounter(std::int64_t AValue);
  // This thread's current try (inactive between tries).
  static TGetQuery CurrentTry() { return FCurrentTry; }

  static bool IsNDMDataProvider(const TDataProvider& ADataProvider) { return ADataProvider.DataSource() == srcSQLite; }

  // --- reports --------------------------------------------------------------------------
  static void NotifyTryGet(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC) {
    if (QueryTrackingEnabled()) notifyTryGet(ADataSource, ADataSize, ADQC);
  }
  static void NotifyGetResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                              const std::vector<double>& AResultData, bool ASuccess);
  static void NotifyGetResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                              double AResultData, bool ASuccess) {
    if (QueryTrackingEnabled()) storeQueryResult(ADataSource, ADataSize, ADQC, {AResultData}, resultCodeOf(ASuccess));
  }
  static void NotifyGetResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                              double AResultData, TResultCode AResultCode);
  // Two components in a 2D model, three in 3D; the model dimension is read from
  // the context's result data also when tracking is off.
  static void NotifyGetResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                              const TQvxPointRec& AResultData, bool ASuccess);
  static void NotifyGetResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                              const TStressRec& AResultData, bool ASuccess) {
    const TStressRec& s = AResultData;
    if (QueryTrackingEnabled())
      storeQueryResult(ADataSource, ADataSize, ADQC, {s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx},
                       resultCodeOf(ASuccess));
  }
  static void NotifyGetResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                              const TStrainRec& AResultData, bool ASuccess) {
    const TStrainRec& e = AResultData;
    if (QueryTrackingEnabled())
      storeQueryResult(ADataSource, ADataSize, ADQC, {e.Exx, e.Eyy, e.Ezz, e.Gxy, e.Gyz, e.Gzx},
                       resultCodeOf(ASuccess));
  }
  // A provider explains this thread's current try; an empty info keeps the earlier text.
  static void UpdateCurrentTry(TResultCode AResultCode, const std::string& AInfo);
  static void AnnotateCurrentTry(const std::string& AAnnotation);

  // Forgets every tracked request (raises the change counter, also when tracking is off).
  static void Clear();
  // One line per tracked key, in the order of their last try or result.
  static std::vector<std::string> CreateQuerySummary();
  // Copies of what is tracked, for the debugging window and tests.
  static std::vector<TGetQuery> Queries();
  static TQueryResults QueryResults();
  // Replaces the comparison of the two sources (empty: none); the previous one.
  static TQueryResultComparison SetQueryResultComparison(TQueryResultComparison AComparison);

  // Declares the texts of the result codes (at start-up).
  static void DeclareResultCodeTexts();

private:
  static TResultCode resultCodeOf(bool ASuccess) { return ASuccess ? rcSuccess : rcFailure_Generic; }
  static void notifyTryGet(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC);
  static void storeQueryResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                               std::vector<double> AResultData, TResultCode AResultCode);

  static inline std::atomic<bool> FQueryTrackingEnabled{false};
  static inline std::atomic<bool> FUseNDMDatabaseForResults{true};
  static inline std::atomic<bool> FLegacyStorageDisabled{false};
  static inline std::atomic<std::int64_t> FChangeCounter{0};
  // Constant-initialised, so that reading them costs no call of a thread-local wrapper.
  static constinit thread_local bool FLegacyProviderActive;
  static constinit thread_local TNDMGetQuery FCurrentTry;
};

// Sets this thread's legacy-provider switch on for its lifetime and restores
// the previous value when it ends, also when the provider raises.
class TLegacyProviderActiveScope {
public:
  TLegacyProviderActiveScope() : FPrevious(TNDMInvolvement::LegacyProviderActive()) {
    TNDMInvolvement::SetLegacyProviderActive(true);
  }
  ~TLegacyProviderActiveScope() { TNDMInvolvement::SetLegacyProviderActive(FPrevious); }
  TLegacyProviderActiveScope(const TLegacyProviderActiveScope&) = delete;
  TLegacyProviderActiveScope& operator=(const TLegacyProviderActiveScope&) = delete;

private:
  bool FPrevious;
};

}  // namespace qvx
