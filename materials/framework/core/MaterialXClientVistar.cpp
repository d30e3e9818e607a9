#include "materials/framework/core/MaterialXClientVistar.h"

#include "loaders/resultfiles/CompatibilityChecker.h"

namespace qvx {

TMaterialXClientGeometryType TMaterialXClientVistar::GetGeometryType() const {
  return TCompatibilityChecker::DetermineExecutableProductType() == pt2DX ? mxcgt2D : mxcgt3D;
}

}  // namespace qvx
