#pragma once

// The base of the simple curves (WLine, WCircle, WGenericCurve): one held edge and its
// discretisation into a WBRepLine.

#include "geombridge/BRepMesh.h"
#include "geombridge/WObject.h"

#include <cstddef>

namespace qvx {

class WEdge;

class GEOMBRIDGE_API WCurve_Export : public WObject {
public:
  ~WCurve_Export() override;
  virtual class WBaseCurve* clone() const = 0;
  virtual bool getBoundingBox(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                              double& zmax) const = 0;
  virtual double getLength() const = 0;
  virtual void getStartPoint(double& x, double& y, double& z) const = 0;
  virtual void getEndPoint(double& x, double& y, double& z) const = 0;
  virtual bool getCentreOfMass(double& x, double& y, double& z) const = 0;
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34) = 0;
  virtual std::size_t getDiscretePointCount() const = 0;
  virtual void getDiscretePoint(std::size_t index, double& x, double& y, double& z) const = 0;
};

class GEOMBRIDGE_API WBaseCurve : public WCurve_Export {
public:
  WBaseCurve();
  ~WBaseCurve() override;

  int getShapeKind() const override;
  bool getBoundingBox(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                      double& zmax) const override;
  double getLength() const override;
  void getStartPoint(double& x, double& y, double& z) const override;
  void getEndPoint(double& x, double& y, double& z) const override;
  bool getCentreOfMass(double& x, double& y, double& z) const override;
  std::size_t getDiscretePointCount() const override;
  void getDiscretePoint(std::size_t index, double& x, double& y, double& z) const override;

  // Discretises the held edge (uniform deflection 0.01) into the WBRepLine.
  bool discretize();
  // A stand-alone edge object over a copy of the held edge; owned by the caller.
  WEdge* createEdgeObject() const;

  const WBRepLine& getDiscretization() const { return line; }

protected:
  WBRepLine line;
};

}  // namespace qvx
