#pragma once

// The centre line extractor finds the centre line of a volume shaped like a cylinder segment (a
// pile or column modelled as a volume): the axis between its two planar end faces, start and end
// ordered along the cylinder's axis direction, and a reference direction perpendicular to the axis.

#include "geombridge/GeomBridgeExport.h"

namespace qvx {

class WObject_Export;

class GEOMBRIDGE_API CenterLineExtractor_Export {
public:
  virtual ~CenterLineExtractor_Export();
  // A closed object whose cylindrical faces (at least one) all lie on one cylinder, with exactly
  // two planar faces; faces of other kinds are ignored.
  virtual bool canExtract(const WObject_Export* object) = 0;
  // False, results unchanged, when the object does not qualify; false with reset results when the
  // axis misses an end face.
  virtual bool extract(const WObject_Export* object) = 0;
  virtual void getStartPoint(double& x, double& y, double& z) const = 0;
  virtual void getEndPoint(double& x, double& y, double& z) const = 0;
  virtual void getReferenceDirection(double& x, double& y, double& z) const = 0;
};

class GEOMBRIDGE_API CenterLineExtractor : public CenterLineExtractor_Export {
public:
  ~CenterLineExtractor() override;
  bool canExtract(const WObject_Export* object) override;
  bool extract(const WObject_Export* object) override;
  void getStartPoint(double& x, double& y, double& z) const override;
  void getEndPoint(double& x, double& y, double& z) const override;
  void getReferenceDirection(double& x, double& y, double& z) const override;

private:
  double start[3] = {0.0, 0.0, 0.0};
  double end[3] = {0.0, 0.0, 0.0};
  double reference[3] = {1.0, 0.0, 0.0};
};

}  // namespace qvx

// A new extractor, owned by the caller.
GEOMBRIDGE_C qvx::CenterLineExtractor_Export* CreateCenterLineExtractor();
