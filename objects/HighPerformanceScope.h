// Holds an object manager (or none) in its high-performance mode for a scope:
// bulk work that takes the manager's mutex and suspends undo recording.
#pragma once

#include "objects/QvxObjectManager.h"

namespace qvx {

class THighPerformanceScope {
public:
  explicit THighPerformanceScope(TQvxObjectManager* AManager) : FManager(AManager) {
    if (FManager) FManager->BeginHighPerformanceMode();
  }
  ~THighPerformanceScope() {
    if (FManager) FManager->EndHighPerformanceMode();
  }
  THighPerformanceScope(const THighPerformanceScope&) = delete;
  THighPerformanceScope& operator=(const THighPerformanceScope&) = delete;

private:
  TQvxObjectManager* FManager;
};

}  // namespace qvx
