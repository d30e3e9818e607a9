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
#include <utility>

namespace qvx {

class TQvxMaterialX_Virtual;

class TMaterialXValueCache {
public:
  // The cached value; false when there is none.
  bool TryGetValue(const TQvxMaterialX_Virtual* AMaterial, std::string_view AName, double& AValue) const {
    std::lock_guard lock(FLock);
    const auto it = FValues.find(TKey{AMaterial, std::string(AName)});
    if (it == FValues.end()) return false;
    AValue = it->second;
    return true;
  }
  void SetValue(const TQvxMaterialX_Virtual* AMaterial, std::string_view AName, double AValue) {
    std::lock_guard lock(FLock);
    FValues.insert_or_assign(TKey{AMaterial, std::string(AName)}, AValue);
  }
  // The cached value, computed by AMake and kept on the first question.
  double GetOrAdd(const TQvxMaterialX_Virtual* AMaterial, std::string_view AName,
                  const std::function<double()>& AMake) {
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
    return FValues.size();
  }

private:
  using TKey = std::pair<const TQvxMaterialX_Virtual*, std::string>;
  mutable std::mutex FLock;
  std::map<TKey, double> FValues;
};

}  // namespace qvx
