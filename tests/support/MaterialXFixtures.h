// Scope guards and a family of test parameter groups for the material model
// framework's tests.
//
//   ScopedMaterialXClient client(mxcgt2D);  // the viewer's client, in the 2D edition
#pragma once

#include <memory>
#include <optional>

#include "loaders/resultfiles/VersionCompatibility.h"
#include "materials/framework/core/MaterialXClientVistar.h"
#include "tests/support/ScopedExecutableProductType.h"

namespace qvx::test {

// For the life of the guard: the viewer's material client, in the 2D edition
// (pt2DX) for mxcgt2D and the 3D edition otherwise; or, with mxcgtNone, no client
// at all. Afterwards the client that existed before (or none) is back.
class ScopedMaterialXClient {
public:
  explicit ScopedMaterialXClient(TMaterialXClientGeometryType AGeometry)
      : FEdition(AGeometry == mxcgt2D ? pt2DX : pt3D),
        FSaved(TMaterialXClient_Abstract::ReleaseInstance()) {
    if (AGeometry != mxcgtNone) TMaterialXClient_Abstract::Install(std::make_unique<TMaterialXClientVistar>());
  }
  ~ScopedMaterialXClient() {
    TMaterialXClient_Abstract::FreeInstance();
    if (FSaved) TMaterialXClient_Abstract::Install(std::move(FSaved));
  }
  ScopedMaterialXClient(const ScopedMaterialXClient&) = delete;
  ScopedMaterialXClient& operator=(const ScopedMaterialXClient&) = delete;

private:
  ScopedExecutableProductType FEdition;
  std::unique_ptr<TMaterialXClient_Abstract> FSaved;
};

}  // namespace qvx::test
