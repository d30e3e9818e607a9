// Keeps the self tests' registry, coverage recorder and log aside for the life
// of the guard: a fresh empty registry and log inside, the previous ones back
// afterwards (the recorder as it was).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "selftest/SelfTestFramework.h"
#include "selftest/TestCoverage.h"

namespace qvx::test {

class SelfTestRegistryScope {
public:
  SelfTestRegistryScope()
      : FRegistry(ExchangeSelfTestRegistry(std::make_unique<TSelfTestSuite>("All tests"))),
        FLog(std::exchange(SelfTestLog(), {})),
        FHadRecorder(TestCoverage() != nullptr) {}
  ~SelfTestRegistryScope() {
    ExchangeSelfTestRegistry(std::move(FRegistry));
    SelfTestLog() = std::move(FLog);
    if (!FHadRecorder) FinalizeSelfTests();
  }
  SelfTestRegistryScope(const SelfTestRegistryScope&) = delete;
  SelfTestRegistryScope& operator=(const SelfTestRegistryScope&) = delete;

private:
  std::unique_ptr<TSelfTestSuite> FRegistry;
  std::vector<std::string> FLog;
  bool FHadRecorder = false;
};

}  // namespace qvx::test
