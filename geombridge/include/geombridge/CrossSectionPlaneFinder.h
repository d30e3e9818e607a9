#pragma once

// The cross-section plane finder finds the plane in which a set of objects lies (the faces or only
// the lines of a cross section) and the rigid transformation that carries global coordinates into
// the plane's own frame, where the plane is z = 0: a plane within 30° of horizontal keeps global X
// (projected) as its x axis and its normal up; a steeper plane takes the in-plane up direction as
// its y axis and its x axis towards increasing x + y.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>

#include <vector>

namespace qvx {

class WObject_Export;

class GEOMBRIDGE_API CrossSectionPlaneFinder_Export {
public:
  virtual ~CrossSectionPlaneFinder_Export();
  // Takes a copy of the object's shape; a planar shape weighs by its bounding box's squared diagonal.
  virtual void addObject(WObject_Export* object) = 0;
  // The 3×4 matrix row by row (a11 a12 a13 tx, a21 …): p maps to (a11·px + a12·py + a13·pz + tx, …).
  // False, with the identity, when neither a planar shape nor a straight curve was added.
  virtual bool findPlaneTransformation(double& a11, double& a12, double& a13, double& tx, double& a21, double& a22,
                                       double& a23, double& ty, double& a31, double& a32, double& a33, double& tz) = 0;
};

class GEOMBRIDGE_API CrossSectionPlaneFinder : public CrossSectionPlaneFinder_Export {
public:
  ~CrossSectionPlaneFinder() override;
  void addObject(WObject_Export* object) override;
  bool findPlaneTransformation(double& a11, double& a12, double& a13, double& tx, double& a21, double& a22, double& a23,
                               double& ty, double& a31, double& a32, double& a33, double& tz) override;

private:
  struct Entry {
    TopoDS_Shape shape;
    double weight = 0.0;
  };
  std::vector<Entry> entries;
};

}  // namespace qvx

// A new plane finder without objects, owned by the caller.
GEOMBRIDGE_C qvx::CrossSectionPlaneFinder_Export* CreateCrossSectionPlaneFinder();
