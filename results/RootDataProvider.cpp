#include "results/RootDataProvider.h"

#include "model/datamodel/ResultData.h"
#include "results/NDMInvolvement.h"
#include "runtime/Format.h"

namespace qvx {

// --- hint cache --------------------------------------------------------------------------

TDataProvider* TRootDataProvider::THintBasedDataProviderCache::GetDataProviderFor(const TDataQueryContext& ADQC) const {
  const auto it = FHintDataToDataProvider.find(ADQC.FContourType);
  return it == FHintDataToDataProvider.end() ? nullptr : it->second;
}

void TRootDataProvider::THintBasedDataProviderCache::Add(const TDataQueryContext& ADQC, TDataProvider* ADataProvider) {
  const auto [it, added] = FHintDataToDataProvider.try_emplace(ADQC.FContourType, ADataProvider);
  // Two providers answering one contour type: no hint for it from now on.
  if (!added && it->second != ADataProvider) it->second = nullptr;
}

// --- root --------------------------------------------------------------------------------

TRootDataProvider::~TRootDataProvider() {
  FHintBasedDataProviderCache.reset();
  FLinks.clear();
  FDataProviderView.clear();
  FDataProviders.clear();
}

void TRootDataProvider::AddDataProviders(const std::vector<TDataProviderClass>& ADataProviderClasses) {
  for (const TDataProviderClass& make : ADataProviderClasses) make(this);
}

void TRootDataProvider::appendDataProvider(std::unique_ptr<TDataProvider> ADataProvider) {
  FDataProviderView.push_back(ADataProvider.get());
  FLinks.push_back(
      {ADataProvider.get(), TNDMInvolvement::IsNDMDataProvider(*ADataProvider), ADataProvider->ReadsStoredValues()});
  FDataProviders.push_back(std::move(ADataProvider));
}

void TRootDataProvider::SetupLocalCaching() {
  if (FHintBasedDataProviderCache) return;
  FHintBasedDataProviderCache = std::make_unique<THintBasedDataProviderCache>();
  FHintCacheThread = std::this_thread::get_id();
}

TRootDataProvider::THintBasedDataProviderCache* TRootDataProvider::hintCache() {
  if (!FHintBasedDataProviderCache || FHintCacheThread != std::this_thread::get_id()) return nullptr;
  return FHintBasedDataProviderCache.get();
}

namespace root_data_provider_detail {

const double& DefaultOf(const TDataQueryContext& ADQC, const double&) { return ADQC.FDefaultScalar; }
const TQvxPointRec& DefaultOf(const TDataQueryContext& ADQC, const TQvxPointRec&) { return ADQC.FDefaultVector; }
const TStressRec& DefaultOf(const TDataQueryContext& ADQC, const TStressRec&) { return ADQC.FDefaultStressTensor; }
const TStrainRec& DefaultOf(const TDataQueryContext& ADQC, const TStrainRec&) { return ADQC.FDefaultStrainTensor; }

// This thread's legacy-provider switch, on from Enter to Leave (or the end of
// its scope), then back to what it was. Consecutive legacy providers share one
// Enter: nothing between them reads the switch.
class TLegacyProviderSwitch {
public:
  TLegacyProviderSwitch() : FPrevious(TNDMInvolvement::LegacyProviderActive()) {}
  ~TLegacyProviderSwitch() { Leave(); }
  TLegacyProviderSwitch(const TLegacyProviderSwitch&) = delete;
  TLegacyProviderSwitch& operator=(const TLegacyProviderSwitch&) = delete;
  void Enter() {
    if (FOn) return;
    TNDMInvolvement::SetLegacyProviderActive(true);
    FOn = true;
  }
  void Leave() {
    if (!FOn) return;
    TNDMInvolvement::SetLegacyProviderActive(FPrevious);
    FOn = false;
  }

private:
  bool FPrevious;
  bool FOn = false;
};

// Whether a data-provider error leaves the walk: not in mode ermSetErrorStatus
// (which marks the caller's status instead) nor when the context returns the
// default on all exceptions.
bool raises(const TDataQueryContext& ADQC) {
  if (ADQC.FErrorReportingMode == ermSetErrorStatus) {
    ADQC.SetErrorStatus(true);
    return false;
  }
  return !ADQC.FReturnDefaultOnAllExceptions;
}

}  // namespace root_data_provider_detail

template <class T>
bool TRootDataProvider::walk(const TDataQueryContext& ADQC, T& AResult) {
  using namespace root_data_provider_detail;
  // The provider being asked, while it is asked: an exception then comes from it.
  TDataProvider* asking = nullptr;
  try {
    THintBasedDataProviderCache* hints = hintCache();
    if (hints) {
      if (TDataProvider* hinted = hints->GetDataProviderFor(ADQC)) {
        asking = hinted;
        if (hinted->answer(ADQC, AResult)) return true;
        asking = nullptr;
      }
    }
    const bool legacyStorageDisabled = TNDMInvolvement::LegacyStorageDisabled();
    // Whether the contour type counts as present for legacy providers: the same
    // for all of them in one walk, so asked of the result data once.
    enum class TPresence : std::uint8_t { Unknown, Present, Absent } presence = TPresence::Unknown;
    // On while legacy providers are asked; restored before a database provider,
    // and when the walk ends or raises.
    TLegacyProviderSwitch legacySwitch;
    for (const TLink& link : FLinks) {
      TDataProvider* provider = link.Provider;
      bool answered = false;
      if (link.IsDatabase) {
        legacySwitch.Leave();
        if (!TNDMInvolvement::UseNDMDatabaseForResults() || TNDMInvolvement::LegacyProviderActive()) continue;
        asking = provider;
        answered = provider->answer(ADQC, AResult);
        asking = nullptr;
      } else {
        if (legacyStorageDisabled) continue;
        // A reader of the block files asks for its inputs among the block
        // files' values alone. A derived provider reads nothing itself: the
        // inputs it asks for come from whichever store holds them (on the
        // database route, from the database, also where no block file was
        // written), so it leaves the switch as the walk's caller had it.
        if (link.ReadsStoredValues) legacySwitch.Enter();
        else legacySwitch.Leave();
        if (FShouldCheckContourTypePresence) {
          if (presence == TPresence::Unknown)
            presence =
                ADQC.GetResultData()->IsContourTypePresent(ADQC.FContourType) ? TPresence::Present : TPresence::Absent;
          if (presence == TPresence::Absent) continue;
        }
        asking = provider;
        answered = provider->answer(ADQC, AResult);
        asking = nullptr;
      }
      if (answered) {
        if (hints) hints->Add(ADQC, provider);
        return true;
      }
    }
    switch (ADQC.FErrorReportingMode) {
      case ermRaiseException: throw EDataProviderResultNotAvailable();
      case ermReturnDefault: AResult = DefaultOf(ADQC, AResult); return false;
      case ermSetErrorStatus:
        ADQC.SetErrorStatus(true);
        AResult = DefaultOf(ADQC, AResult);
        return false;
    }
    throw Exception(Format("Invalid error reporting mode: %d", {static_cast<std::int32_t>(ADQC.FErrorReportingMode)}));
  } catch (EDataProviderResultRefused& e) {
    // Values the database refused: the place has none, as where no provider answers, whatever the mode (a mode
    // that raises has the refusal).
    if (asking) asking->addQueryPathLine(e, DataTypeName<T>(), ADQC.FContourType);
    if (ADQC.FErrorReportingMode == ermRaiseException) {
      ComposeMessage(e, ADQC);
      throw;
    }
    if (ADQC.FErrorReportingMode == ermSetErrorStatus) ADQC.SetErrorStatus(true);
  } catch (EDataProvider& e) {
    // The provider being asked leaves its level of the query path.
    if (asking) asking->addQueryPathLine(e, DataTypeName<T>(), ADQC.FContourType);
    if (raises(ADQC)) {
      ComposeMessage(e, ADQC);
      throw;
    }
  } catch (const std::exception& e) {
    // A foreign error of a provider is wrapped; one of the walk itself passes.
    if (!asking) throw;
    EDataProviderExceptionWrapper wrapper = asking->wrap(e, DataTypeName<T>(), ADQC.FContourType);
    if (raises(ADQC)) {
      ComposeMessage(wrapper, ADQC);
      throw wrapper;
    }
  }
  AResult = DefaultOf(ADQC, AResult);
  return false;
}

bool TRootDataProvider::GetScalarData(const TDataQueryContext& ADQC, double& AResult) { return walk(ADQC, AResult); }
bool TRootDataProvider::GetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  return walk(ADQC, AResult);
}
bool TRootDataProvider::GetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) {
  return walk(ADQC, AResult);
}
bool TRootDataProvider::GetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) {
  return walk(ADQC, AResult);
}

void TRootDataProvider::ComposeMessage(EDataProvider& AException, const TDataQueryContext& ADQC) const {
  std::vector<std::string> lines;
  lines.push_back(Format("Data-query failed for %s", {ContourTypeIdentifierText(ADQC.FContourType)}));
  lines.emplace_back();
  lines.emplace_back("Stack-trace:");
  for (const std::string& line : AException.QueryPathStackTrace()) lines.push_back("\t" + line);
  lines.emplace_back();
  lines.emplace_back("Data providers:");
  for (const TDataProvider* provider : FDataProviderView)
    lines.push_back(Format("\t%s.%s", {provider->UnitName(), provider->ClassName()}));
  lines.emplace_back();
  lines.emplace_back("Data context:");
  ADQC.ToStrings(lines);
  if (!AException.ContextInfo().empty()) {
    lines.emplace_back();
    lines.push_back(AException.ContextInfo());
  }
  std::string message;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) message += '\n';
    message += lines[i];
  }
  AException.SetMessage(std::move(message));
}

}  // namespace qvx
