// Providers for tests of the provider chains: a recording provider that
// answers the contour types it is given (or a handler's answer), counts what it
// is asked and post-processed, and can raise; a chain builder; and a guard that
// restores the involvement tracker's switches and empties its records.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "results/DataProvider.h"
#include "results/NDMInvolvement.h"
#include "results/RootDataProvider.h"

namespace qvx::test {

class TRecordingDataProvider : public TAtomicDataProvider {
public:
  TRecordingDataProvider(TRootDataProvider* ARoot, std::string AName = "TRecordingDataProvider",
                         TDataSource ASource = srcLegacy)
      : TAtomicDataProvider(ARoot), Name(std::move(AName)), Source(ASource) {}

  std::string Name;
  TDataSource Source;
  // Answers by contour type; a handler, when set, decides instead (it may raise).
  std::map<TContourType, double> Scalars;
  std::map<TContourType, TQvxPointRec> Vectors;
  std::map<TContourType, TStressRec> Stresses;
  std::map<TContourType, TStrainRec> Strains;
  std::function<bool(TRecordingDataProvider&, const TDataQueryContext&, double&)> OnScalar;
  // What was asked, in order, and how often an answer was post-processed.
  std::vector<TContourType> Asked;
  int PostProcessed = 0;
  // The legacy-provider switch as this provider saw it when asked.
  std::vector<bool> LegacyActiveWhenAsked;

  std::string_view UnitName() const override { return "FakeDataProviders"; }
  std::string_view ClassName() const override { return Name; }

  // Exposed for tests of the slots themselves.
  using TDataProvider::PostProcessScalarData;

protected:
  TDataSource GetDataSource() const override { return Source; }
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override {
    record(ADQC);
    if (OnScalar) return OnScalar(*this, ADQC, AResult);
    return find(Scalars, ADQC, AResult);
  }
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override {
    record(ADQC);
    return find(Vectors, ADQC, AResult);
  }
  bool DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) override {
    record(ADQC);
    return find(Stresses, ADQC, AResult);
  }
  bool DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) override {
    record(ADQC);
    return find(Strains, ADQC, AResult);
  }
  void PostProcessScalarData(const TDataQueryContext& ADQC, double& AResult) override {
    ++PostProcessed;
    TAtomicDataProvider::PostProcessScalarData(ADQC, AResult);
  }

private:
  void record(const TDataQueryContext& ADQC) {
    Asked.push_back(ADQC.FContourType);
    LegacyActiveWhenAsked.push_back(TNDMInvolvement::LegacyProviderActive());
  }
  template <class T>
  static bool find(const std::map<TContourType, T>& AAnswers, const TDataQueryContext& ADQC, T& AResult) {
    const auto it = AAnswers.find(ADQC.FContourType);
    if (it == AAnswers.end()) return false;
    AResult = it->second;
    return true;
  }
};

// Appends recording providers of the given names and sources to a root, in order.
struct TChainLink {
  std::string Name;
  TDataSource Source = srcLegacy;
};
inline std::vector<TRecordingDataProvider*> BuildChain(TRootDataProvider& ARoot,
                                                       const std::vector<TChainLink>& ALinks) {
  std::vector<TRecordingDataProvider*> providers;
  for (const TChainLink& link : ALinks)
    providers.push_back(ARoot.AddDataProvider<TRecordingDataProvider>(link.Name, link.Source));
  return providers;
}

// Restores the tracker's switches and empties its records around a test.
class ScopedNDMInvolvement {
public:
  ScopedNDMInvolvement()
      : FTracking(TNDMInvolvement::QueryTrackingEnabled()),
        FUseDatabase(TNDMInvolvement::UseNDMDatabaseForResults()),
        FLegacyDisabled(TNDMInvolvement::LegacyStorageDisabled()),
        FReturnDefault(ReturnDefaultOnAllExceptions()) {
    TNDMInvolvement::Clear();
  }
  ~ScopedNDMInvolvement() {
    TNDMInvolvement::SetQueryTrackingEnabled(FTracking);
    TNDMInvolvement::SetUseNDMDatabaseForResults(FUseDatabase);
    TNDMInvolvement::SetLegacyStorageDisabled(FLegacyDisabled);
    TNDMInvolvement::SetLegacyProviderActive(false);
    SetReturnDefaultOnAllExceptions(FReturnDefault);
    TNDMInvolvement::Clear();
  }
  ScopedNDMInvolvement(const ScopedNDMInvolvement&) = delete;
  ScopedNDMInvolvement& operator=(const ScopedNDMInvolvement&) = delete;

private:
  bool FTracking;
  bool FUseDatabase;
  bool FLegacyDisabled;
  bool FReturnDefault;
};

}  // namespace qvx::test
