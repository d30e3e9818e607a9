#include "materials/framework/core/MaterialXClientVistar.h"

#include <atomic>

#include "loaders/resultfiles/CompatibilityChecker.h"

namespace qvx {

namespace material_x_client_vistar {

std::atomic<TMaterialXClientGeometryType> LoadedProjectGeometry{mxcgtNone};

}  // namespace material_x_client_vistar

TMaterialXClientGeometryType TMaterialXClientVistar::SetLoadedProjectGeometry(TMaterialXClientGeometryType AGeometry) {
  return material_x_client_vistar::LoadedProjectGeometry.exchange(AGeometry, std::memory_order_acq_rel);
}

TMaterialXClientGeometryType TMaterialXClientVistar::GetGeometryType() const {
  switch (TCompatibilityChecker::DetermineExecutableProductType()) {
    case pt2DX: return mxcgt2D;
    case ptUnsupported:
      return material_x_client_vistar::LoadedProjectGeometry.load(std::memory_order_acquire) == mxcgt2D ? mxcgt2D
                                                                                                        : mxcgt3D;
    default: return mxcgt3D;
  }
}

}  // namespace qvx
