/*
 * Keeps one process-wide list of result sources and answers which was registered first. Changes to
 * the list run under a mutex, while lookups read only an atomic copy of its front entry. Both
 * writers therefore update that copy before they release the lock.
 */
#include "model/datamodel/ResultDataWithoutContourType.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace qvx {

namespace result_data_without_contour_type_detail {

struct TRegistry {
  std::mutex Lock;
  std::vector<const TResultDataWithoutContourType_Virtual*> Providers;
  // The first entry of Providers, for the readers.
  std::atomic<const TResultDataWithoutContourType_Virtual*> First{nullptr};
};

// Built on the first call, so sources can register even during static initialisation of other
// translation units.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace result_data_without_contour_type_detail

void TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(
    const TResultDataWithoutContourType_Virtual* AResultProvider) {
  if (!AResultProvider) return;
  auto& registry = result_data_without_contour_type_detail::Registry();
  std::lock_guard lock(registry.Lock);
  auto& providers = registry.Providers;
  if (std::find(providers.begin(), providers.end(), AResultProvider) != providers.end()) return;
  providers.push_back(AResultProvider);
  // Registering A and then B leaves A in place. The release store pairs with the acquire load in
  // GetResultProvider, so a reader that sees the pointer also sees the source as it was set up
  // before registration.
  registry.First.store(providers.front(), std::memory_order_release);
}

const TResultDataWithoutContourType_Virtual* TResultProviderWithoutContourTypeRegistry::GetResultProvider() {
  return result_data_without_contour_type_detail::Registry().First.load(std::memory_order_acquire);
}

void TResultProviderWithoutContourTypeRegistry::RemoveRegisteredProviders() {
  auto& registry = result_data_without_contour_type_detail::Registry();
  std::lock_guard lock(registry.Lock);
  registry.Providers.clear();
  registry.First.store(nullptr, std::memory_order_release);
}

}  // namespace qvx
