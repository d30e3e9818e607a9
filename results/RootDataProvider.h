// The root of a provider chain: the single object callers ask for a value. It
// owns the chain and asks its providers in order until one answers; the first
// answer wins. With the tracker's switches it decides which providers may be
// asked (database providers, legacy providers), skips legacy providers for
// contour types the loaded step does not have, and turns an unanswered request
// or a data-provider exception into what the context's error-reporting mode
// asks for.
//
// A root that asks every contour type for very many locations (a local chain
// of one loader) can cache which provider answered which contour type; the
// cache serves only the thread that set it up.
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "results/DataProvider.h"

namespace qvx {

class TRootDataProvider {
public:
  // A provider class a chain is built from: makes a provider with the root and
  // appends it (see DataProviderClass).
  using TDataProviderClass = std::function<void(TRootDataProvider*)>;

  // Which provider answered which contour type; a null entry marks a contour
  // type that different providers answered (no hint for it any more).
  class THintBasedDataProviderCache {
  public:
    TDataProvider* GetDataProviderFor(const TDataQueryContext& ADQC) const;
    void Add(const TDataQueryContext& ADQC, TDataProvider* ADataProvider);

  private:
    std::unordered_map<TContourType, TDataProvider*> FHintDataToDataProvider;
  };

  TRootDataProvider() = default;
  TRootDataProvider(const TRootDataProvider&) = delete;
  TRootDataProvider& operator=(const TRootDataProvider&) = delete;
  ~TRootDataProvider();

  // Makes one provider of each class, in the order given.
  void AddDataProviders(const std::vector<TDataProviderClass>& ADataProviderClasses);
  // Makes a provider of class T with this root and appends it; the chain owns
  // it. A provider whose construction fails is not appended.
  template <class T, class... TArgs>
  T* AddDataProvider(TArgs&&... AArgs) {
    auto provider = std::make_unique<T>(this, std::forward<TArgs>(AArgs)...);
    T* result = provider.get();
    appendDataProvider(std::move(provider));
    return result;
  }

  // Creates the hint cache for the calling thread; again changes nothing.
  void SetupLocalCaching();
  const THintBasedDataProviderCache* HintCache() const { return FHintBasedDataProviderCache.get(); }

  bool ShouldCheckContourTypePresence() const { return FShouldCheckContourTypePresence; }
  void SetShouldCheckContourTypePresence(bool AValue) { FShouldCheckContourTypePresence = AValue; }

  const std::vector<TDataProvider*>& DataProviders() const { return FDataProviderView; }

  // One chain walk each; true exactly when a provider answered.
  bool GetScalarData(const TDataQueryContext& ADQC, double& AResult);
  bool GetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult);
  bool GetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult);
  bool GetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult);

  // Replaces the message of a data-provider exception leaving this root by the
  // composed diagnostic (contour type, query path, chain, context, extra info).
  void ComposeMessage(EDataProvider& AException, const TDataQueryContext& ADQC) const;

private:
  void appendDataProvider(std::unique_ptr<TDataProvider> ADataProvider);
  template <class T>
  bool walk(const TDataQueryContext& ADQC, T& AResult);
  // The hint cache when the calling thread may use it.
  THintBasedDataProviderCache* hintCache();

  std::vector<std::unique_ptr<TDataProvider>> FDataProviders;
  std::vector<TDataProvider*> FDataProviderView;
  // The chain as the walk reads it: each provider with whether it reads the
  // project database and whether it reads stored values at all (both fixed by
  // its class, so read once, when it joins).
  struct TLink {
    TDataProvider* Provider;
    bool IsDatabase;
    bool ReadsStoredValues;
  };
  std::vector<TLink> FLinks;
  std::unique_ptr<THintBasedDataProviderCache> FHintBasedDataProviderCache;
  std::thread::id FHintCacheThread;
  bool FShouldCheckContourTypePresence = true;
};

// The provider class T, for AddDataProviders.
template <class T>
TRootDataProvider::TDataProviderClass DataProviderClass() {
  return [](TRootDataProvider* ARoot) { ARoot->AddDataProvider<T>(); };
}

}  // namespace qvx
