// The viewer's material client: the geometry follows the edition of the running
// program (the 2D edition pt2DX is 2D, the 3D edition 3D); a program that names
// no edition serves both and follows the project whose materials were loaded
// last (3D before any). Dynamics are always offered, thermal parameters in 2D only.
#pragma once

#include <string>

#include "materials/framework/core/MaterialXClient_Abstract.h"

namespace qvx {

class TMaterialXClientVistar : public TMaterialXClient_Abstract {
public:
  TMaterialXClientVistar() = default;
  std::string ClassName() const override { return "TMaterialXClientVistar"; }

  // The geometry of the project whose materials are loaded (mxcgtNone: none yet); answers the one before.
  // Only a program that names no edition follows it.
  static TMaterialXClientGeometryType SetLoadedProjectGeometry(TMaterialXClientGeometryType AGeometry);

protected:
  bool GetIs2D() const override { return GetGeometryType() == mxcgt2D; }
  bool GetIs3D() const override { return GetGeometryType() == mxcgt3D; }
  TMaterialXClientGeometryType GetGeometryType() const override;
  bool GetIsThermalAvailable() const override { return !Is3D(); }
  bool GetIsDynamicAvailable() const override { return true; }
};

}  // namespace qvx
