/*
 * Holds the one factory for default colours that the whole program shares, behind a mutex.
 */
#include "project/manager/DefaultColors.h"

#include <mutex>
#include <utility>

#include "objects/QvxObservableObject.h"

namespace qvx {

namespace default_colors {

std::mutex& FactoryLock() {
  static std::mutex lock;
  return lock;
}

TDefaultColorsFactory& Factory() {
  static TDefaultColorsFactory factory;
  return factory;
}

}  // namespace default_colors

TDefaultColorsFactory SetDefaultColorsFactory(TDefaultColorsFactory AFactory) {
  std::lock_guard lock(default_colors::FactoryLock());
  return std::exchange(default_colors::Factory(), std::move(AFactory));
}

QvxPtr<TQvxObservableObject> CreateDefaultColors() {
  TDefaultColorsFactory factory;
  {
    std::lock_guard lock(default_colors::FactoryLock());
    // Works on a copy so that the factory runs with the lock released; it may then call
    // SetDefaultColorsFactory itself without a deadlock.
    factory = default_colors::Factory();
  }
  return factory ? factory() : nullptr;
}

}  // namespace qvx
