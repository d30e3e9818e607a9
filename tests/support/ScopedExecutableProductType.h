// Sets the edition of the running program for the life of the guard and puts
// the former one back afterwards.
#pragma once

#include "loaders/resultfiles/VersionCompatibility.h"

namespace qvx::test {

class ScopedExecutableProductType {
public:
  explicit ScopedExecutableProductType(VersionCompatibility::TProductType AValue)
      : FSaved(SetExecutableProductTypeSetting(AValue)) {}
  ~ScopedExecutableProductType() { SetExecutableProductTypeSetting(FSaved); }
  ScopedExecutableProductType(const ScopedExecutableProductType&) = delete;
  ScopedExecutableProductType& operator=(const ScopedExecutableProductType&) = delete;

private:
  VersionCompatibility::TProductType FSaved;
};

}  // namespace qvx::test
