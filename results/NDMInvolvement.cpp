#include "results/NDMInvolvement.h"

#include <algorithm>
#include <mutex>

#include "core/ConvenientEnum.h"
#include "model/GenInfo.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "results/QueryResultTools.h"
#include "runtime/Format.h"

namespace qvx {

namespace ndm_involvement_detail {

// The tracked requests; changed under Lock.
struct TState {
  std::mutex Lock;
  std::vector<TNDMInvolvement::TGetQuery> Queries;
  TNDMInvolvement::TQueryResults QueryResults;
  TNDMInvolvement::TQueryResultComparison Comparison = TQueryResultTools::CompareQueryResultsFromSources;
};

TState& State() {
  static TState state;
  return state;
}

}  // namespace ndm_involvement_detail

using ndm_involvement_detail::State;

constinit thread_local bool TNDMInvolvement::FLegacyProviderActive = false;
constinit thread_local TNDMGetQuery TNDMInvolvement::FCurrentTry{};

TNDMGetQuery TNDMGetQuery::Create(TDataSource ADataSource, const TDataQueryContext& ADQC, TNDMDataSize ADataSize) {
  TNDMGetQuery key;
  key.DataSource = ADataSource;
  key.ContourType = ADQC.FContourType;
  key.StructureType = ADQC.FStructure ? ADQC.FStructure->StructureType() : TStructureType::fsSoil;
  key.DataSize = ADataSize;
  return key;
}

std::size_t TNDMGetQueryHash::operator()(const TNDMGetQuery& AKey) const noexcept {
  return (static_cast<std::size_t>(AKey.ContourType) << 16) ^ (static_cast<std::size_t>(AKey.StructureType) << 8) ^
         (static_cast<std::size_t>(AKey.DataSource) << 4) ^ static_cast<std::size_t>(AKey.DataSize);
}

TNDMQueryResult TNDMQueryResult::Create(std::int32_t AIndexOfGetQuery, std::int64_t ATimestamp, bool AIsCompleted,
                                        TNDMResultCode AResultCode) {
  TNDMQueryResult result;
  result.IndexOfGetQuery = AIndexOfGetQuery;
  result.Timestamp = ATimestamp;
  result.IsCompleted = AIsCompleted;
  result.ResultCode = AResultCode;
  return result;
}

std::string TNDMQueryResult::AnnotationOrEmpty() const {
  return Annotation.empty() ? std::string() : Format("[%s]", {Annotation});
}

void TNDMInvolvement::SetChangeCounter(std::int64_t AValue) {
  std::lock_guard lock(State().Lock);
  FChangeCounter.store(AValue, std::memory_order_relaxed);
}

void TNDMInvolvement::notifyTryGet(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC) {
  auto& state = State();
  const TGetQuery key = TGetQuery::Create(ADataSource, ADQC, ADataSize);
  {
    std::lock_guard lock(state.Lock);
    const std::int64_t stamp = FChangeCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    if (auto it = state.QueryResults.find(key); it != state.QueryResults.end()) {
      it->second.IsCompleted = false;
      it->second.ResultCode = rcFailure_Generic;
      it->second.Timestamp = stamp;
    } else {
      state.Queries.push_back(key);
      state.QueryResults.emplace(key, TQueryResult::Create(static_cast<std::int32_t>(state.Queries.size()) - 1, stamp,
                                                           false, rcFailure_Generic));
    }
  }
  FCurrentTry = key;
}

void TNDMInvolvement::storeQueryResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                                       std::vector<double> AResultData, TResultCode AResultCode) {
  if (!QueryTrackingEnabled()) return;
  auto& state = State();
  const TGetQuery key = TGetQuery::Create(ADataSource, ADQC, ADataSize);
  {
    std::lock_guard lock(state.Lock);
    const std::int64_t stamp = FChangeCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    auto it = state.QueryResults.find(key);
    if (it == state.QueryResults.end()) return;
    TQueryResult& entry = it->second;
    entry.IsCompleted = true;
    // A specific reason given during the try survives the Boolean outcome.
    if (entry.ResultCode == rcFailure_Generic && AResultCode != rcFailure_Generic) entry.ResultCode = AResultCode;
    entry.Timestamp = stamp;
    entry.ResultData = std::move(AResultData);
  }
  FCurrentTry.Clear();
}

void TNDMInvolvement::NotifyGetResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                                      const std::vector<double>& AResultData, bool ASuccess) {
  if (!QueryTrackingEnabled()) return;
  storeQueryResult(ADataSource, ADataSize, ADQC, AResultData, ASuccess ? rcSuccess : rcFailure_Generic);
}

void TNDMInvolvement::NotifyGetResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                                      double AResultData, TResultCode AResultCode) {
  if (!QueryTrackingEnabled()) return;
  storeQueryResult(ADataSource, ADataSize, ADQC, {AResultData}, AResultCode);
}

void TNDMInvolvement::NotifyGetResult(TDataSource ADataSource, TDataSize ADataSize, const TDataQueryContext& ADQC,
                                      const TQvxPointRec& AResultData, bool ASuccess) {
  const TGenInfo* genInfo = ADQC.GetResultData()->GenInfo();
  const bool is3D = !genInfo || genInfo->Is3D();
  if (!QueryTrackingEnabled()) return;
  std::vector<double> values{AResultData.X, AResultData.Y};
  if (is3D) values.push_back(AResultData.Z);
  storeQueryResult(ADataSource, ADataSize, ADQC, std::move(values), ASuccess ? rcSuccess : rcFailure_Generic);
}

void TNDMInvolvement::UpdateCurrentTry(TResultCode AResultCode, const std::string& AInfo) {
  if (!QueryTrackingEnabled() || !FCurrentTry.IsActive()) return;
  auto& state = State();
  std::lock_guard lock(state.Lock);
  auto it = state.QueryResults.find(FCurrentTry);
  if (it == state.QueryResults.end()) return;
  it->second.ResultCode = AResultCode;
  if (!AInfo.empty()) it->second.Info = AInfo;
}

void TNDMInvolvement::AnnotateCurrentTry(const std::string& AAnnotation) {
  if (!QueryTrackingEnabled() || !FCurrentTry.IsActive()) return;
  auto& state = State();
  std::lock_guard lock(state.Lock);
  auto it = state.QueryResults.find(FCurrentTry);
  if (it != state.QueryResults.end()) it->second.Annotation = AAnnotation;
}

void TNDMInvolvement::Clear() {
  auto& state = State();
  std::lock_guard lock(state.Lock);
  FChangeCounter.fetch_add(1, std::memory_order_relaxed);
  state.Queries.clear();
  state.QueryResults.clear();
}

std::vector<TNDMInvolvement::TGetQuery> TNDMInvolvement::Queries() {
  auto& state = State();
  std::lock_guard lock(state.Lock);
  return state.Queries;
}

TNDMInvolvement::TQueryResults TNDMInvolvement::QueryResults() {
  auto& state = State();
  std::lock_guard lock(state.Lock);
  return state.QueryResults;
}

TNDMInvolvement::TQueryResultComparison TNDMInvolvement::SetQueryResultComparison(TQueryResultComparison AComparison) {
  auto& state = State();
  std::lock_guard lock(state.Lock);
  return std::exchange(state.Comparison, std::move(AComparison));
}

std::vector<std::string> TNDMInvolvement::CreateQuerySummary() {
  auto& state = State();
  std::vector<std::pair<TGetQuery, TQueryResult>> entries;
  {
    std::lock_guard lock(state.Lock);
    if (!LegacyStorageDisabled() && state.Comparison) state.Comparison(state.QueryResults);
    entries.assign(state.QueryResults.begin(), state.QueryResults.end());
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.second.Timestamp < b.second.Timestamp; });
  std::vector<std::string> lines;
  lines.reserve(entries.size());
  for (const auto& [key, entry] : entries)
    lines.push_back(
        Format("%d: {%s, %s, %s, %s} -> {%s, %s} %s %s %s",
               {entry.Timestamp, TConvenientEnum<TDataSource>::EnumToString(key.DataSource),
                TConvenientEnum<TStructureType>::EnumToString(key.StructureType),
                TConvenientEnum<TContourType>::EnumToString(key.ContourType),
                TConvenientEnum<TDataSize>::EnumToString(key.DataSize), entry.IsCompleted ? "Complete" : "Pending",
                TConvenientEnum<TResultCode>::EnumToString(entry.ResultCode), entry.AnnotationOrEmpty(), entry.Info,
                entry.InconsistentDataInfo}));
  return lines;
}

void TNDMInvolvement::DeclareResultCodeTexts() {
  TConvenientEnum<TResultCode>::DeclareStringValues({"Success", "Success (Inconsistent result data)", "Failure",
                                                     "Failure (No mapped variable)", "Failure (No MeshEntity found)",
                                                     "Failure (No result in selected step)",
                                                     "Failure (Invalid operation requested"});
}

}  // namespace qvx
