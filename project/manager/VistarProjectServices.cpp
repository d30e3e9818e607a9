#include "project/manager/VistarProjectServices.h"

#include <mutex>
#include <utility>

namespace qvx {

namespace {

std::mutex& FactoriesLock() {
  static std::mutex lock;
  return lock;
}
TVistarViewListFactory& ViewListFactory() {
  static TVistarViewListFactory factory;
  return factory;
}
TVistarDatabaseProviderHooksFactory& ProviderHooksFactory() {
  static TVistarDatabaseProviderHooksFactory factory;
  return factory;
}

}  // namespace

TVistarViewListFactory SetVistarViewListFactory(TVistarViewListFactory AFactory) {
  std::lock_guard<std::mutex> lock(FactoriesLock());
  return std::exchange(ViewListFactory(), std::move(AFactory));
}

TVistarDatabaseProviderHooksFactory SetVistarDatabaseProviderHooksFactory(
    TVistarDatabaseProviderHooksFactory AFactory) {
  std::lock_guard<std::mutex> lock(FactoriesLock());
  return std::exchange(ProviderHooksFactory(), std::move(AFactory));
}

std::unique_ptr<IVistarViewList> CreateVistarViewList(TVistarProjectManager* AProjectManager) {
  TVistarViewListFactory factory;
  {
    std::lock_guard<std::mutex> lock(FactoriesLock());
    factory = ViewListFactory();
  }
  return factory ? factory(AProjectManager) : nullptr;
}

std::unique_ptr<IVistarDatabaseProviderHooks> CreateVistarDatabaseProviderHooks(
    TVistarProjectManager* AProjectManager) {
  TVistarDatabaseProviderHooksFactory factory;
  {
    std::lock_guard<std::mutex> lock(FactoriesLock());
    factory = ProviderHooksFactory();
  }
  return factory ? factory(AProjectManager) : nullptr;
}

}  // namespace qvx
