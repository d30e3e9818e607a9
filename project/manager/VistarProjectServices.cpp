#include "project/manager/VistarProjectServices.h"

#include <mutex>
#include <utility>

namespace qvx {

namespace {

std::mutex& FactoriesLock() {
  static std::mutex lock;
  return lock;
}

// The one installed factory of a kind.
template <class TFactory>
TFactory& Installed() {
  static TFactory factory;
  return factory;
}

template <class TFactory>
TFactory Install(TFactory AFactory) {
  std::lock_guard<std::mutex> lock(FactoriesLock());
  return std::exchange(Installed<TFactory>(), std::move(AFactory));
}

// Made outside the lock: a factory may install or ask for others.
template <class TFactory, class TArgument>
auto Make(TArgument AArgument) -> decltype(std::declval<TFactory>()(AArgument)) {
  TFactory factory;
  {
    std::lock_guard<std::mutex> lock(FactoriesLock());
    factory = Installed<TFactory>();
  }
  if (!factory) return nullptr;
  return factory(AArgument);
}

}  // namespace

TVistarViewListFactory SetVistarViewListFactory(TVistarViewListFactory AFactory) {
  return Install(std::move(AFactory));
}
TVistarDatabaseProviderHooksFactory SetVistarDatabaseProviderHooksFactory(
    TVistarDatabaseProviderHooksFactory AFactory) {
  return Install(std::move(AFactory));
}
TVistarResultServicesFactory SetVistarResultServicesFactory(TVistarResultServicesFactory AFactory) {
  return Install(std::move(AFactory));
}
TVistarDisplayResourcesFactory SetVistarDisplayResourcesFactory(TVistarDisplayResourcesFactory AFactory) {
  return Install(std::move(AFactory));
}
TVistarPrintSettingsListFactory SetVistarPrintSettingsListFactory(TVistarPrintSettingsListFactory AFactory) {
  return Install(std::move(AFactory));
}
TVistarAutoCompleterFactory SetVistarAutoCompleterFactory(TVistarAutoCompleterFactory AFactory) {
  return Install(std::move(AFactory));
}

std::unique_ptr<IVistarViewList> CreateVistarViewList(TVistarProjectManager* AProjectManager) {
  return Make<TVistarViewListFactory>(AProjectManager);
}
std::unique_ptr<IVistarDatabaseProviderHooks> CreateVistarDatabaseProviderHooks(
    TVistarProjectManager* AProjectManager) {
  return Make<TVistarDatabaseProviderHooksFactory>(AProjectManager);
}
std::unique_ptr<IVistarResultServices> CreateVistarResultServices(TVistarProjectManager* AProjectManager) {
  return Make<TVistarResultServicesFactory>(AProjectManager);
}
std::unique_ptr<IVistarDisplayResources> CreateVistarDisplayResources(TVistarProjectManager* AProjectManager) {
  return Make<TVistarDisplayResourcesFactory>(AProjectManager);
}
std::unique_ptr<IVistarPrintSettingsList> CreateVistarPrintSettingsList(TVistarProjectManager* AProjectManager) {
  return Make<TVistarPrintSettingsListFactory>(AProjectManager);
}
std::unique_ptr<IVistarAutoCompleter> CreateVistarAutoCompleter(TQvxInterpreter_Virtual* AInterpreter) {
  return Make<TVistarAutoCompleterFactory>(AInterpreter);
}

TVistarCenterLinesManagerFactory SetVistarCenterLinesManagerFactory(TVistarCenterLinesManagerFactory AFactory) {
  return Install(std::move(AFactory));
}
std::unique_ptr<IVistarCenterLinesManager> CreateVistarCenterLinesManager(TVistarProjectManager* AProjectManager) {
  return Make<TVistarCenterLinesManagerFactory>(AProjectManager);
}

}  // namespace qvx
