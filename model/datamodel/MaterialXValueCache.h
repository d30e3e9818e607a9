// Values derived from framework materials, cached per material and value name
// in the storage units of the general information. The result data holds one;
// the data model clears it when units change. Providers fill and read it from
// worker threads, so every operation takes the cache's lock.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace qvx {

class TQvxMaterialX_Virtual;

class TMaterialXValueCache {
public:
  // The cached value; false when there is none.
  bool TryGetValue(const TQvxMaterialX_Virtual* AMaterial, std::string_view AName, double& AValue) const {
    std::lock_guard lock(FLock);
    const auto material = FValues.find(AMaterial);
    if (material == FValues.end()) return false;
    const auto it = material->second.find(AName);
    if (it == material->second.end()) return false;
    AValue = it->second;
    return true;
  }
  void SetValue(const TQvxMaterialX_Virtual* AMaterial, std::string_view AName, double AValue) {
    std::lock_guard lock(FLock);
    TNames& names = FValues[AMaterial];
    if (const auto it = names.find(AName); it != names.end()) it->second = AValue;
    else names.emplace(std::string(AName), AValue);
  }
  // The cached value, computed by AMake (any callable returning the value) and
  // kept on the first question; AMake runs outside the lock.
  template <class TMake>
  double GetOrAdd(const TQvxMaterialX_Virtual* AMaterial, std::string_view AName, TMake&& AMake) {
    double value = 0.0;
    if (TryGetValue(AMaterial, AName, value)) return value;
    value = AMake();
    SetValue(AMaterial, AName, value);
    return value;
  }
  void Clear() {
    std::lock_guard lock(FLock);
    FValues.clear();
  }
  std::size_t Count() const {
    std::lock_guard lock(FLock);
    std::size_t count = 0;
    for (const auto& [material, names] : FValues) count += names.size();
    return count;
  }

private:
  // A material's few values by name (names compare exactly).
  using TNames = std::map<std::string, double, std::less<>>;
  mutable std::mutex FLock;
  std::unordered_map<const TQvxMaterialX_Virtual*, TNames> FValues;
};

}  // namespace qvx
