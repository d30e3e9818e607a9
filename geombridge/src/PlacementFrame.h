// The frame of a placed object (origin, main direction, X direction) as Open CASCADE's placement:
// its axes and its move by an affine map. The circle and the placed solids share it; each makes
// its gp_Ax2 in its own way.
#pragma once

#include "geombridge/Points.h"

#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

namespace qvx::placement_frame {

// The X, Y and main directions of the placement (Y completes the right-handed frame).
inline void getAxes(const gp_Ax2& placement, double& xx, double& xy, double& xz, double& yx, double& yy, double& yz,
                    double& zx, double& zy, double& zz) {
  const gp_Dir& x = placement.XDirection();
  const gp_Dir& y = placement.YDirection();
  const gp_Dir& z = placement.Direction();
  xx = x.X(), xy = x.Y(), xz = x.Z();
  yx = y.X(), yy = y.Y(), yz = y.Z();
  zx = z.X(), zy = z.Y(), zz = z.Z();
}

// Stores the placement moved by the affine map: the location and the X and Y directions are
// transformed, the main direction is X' x Y' (a mirroring map still gives a right-handed frame).
inline void storeTransformed(const gp_Ax2& placement, const gp_Trsf& trsf, WPoint& origin, WUnitVector& direction,
                             WUnitVector& xDirection) {
  const gp_Pnt location = placement.Location().Transformed(trsf);
  const gp_Dir xAxis = placement.XDirection().Transformed(trsf);
  const gp_Dir yAxis = placement.YDirection().Transformed(trsf);
  const gp_Dir main = xAxis.Crossed(yAxis);
  origin.setCoordinates(location.X(), location.Y(), location.Z());
  direction.setCoordinates(main.X(), main.Y(), main.Z());
  xDirection.setCoordinates(xAxis.X(), xAxis.Y(), xAxis.Z());
}

}  // namespace qvx::placement_frame
