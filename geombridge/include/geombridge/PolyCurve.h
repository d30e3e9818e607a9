#pragma once

// A chain of curves: one wire made from the edges of several curve objects, with a status code and
// a wire axis object that samples the wire and gives it local axes.

#include "geombridge/WObject.h"

#include <cstddef>
#include <memory>

namespace qvx {

// Status codes of the poly-curve (getStatus): 1 means built.
namespace poly_curve_status {
inline constexpr int NotBuilt = 0;
inline constexpr int Valid = 1;
inline constexpr int NoCurves = 2;
inline constexpr int NotAnEdge = 3;
inline constexpr int Disconnected = 4;
inline constexpr int NonManifold = 5;
inline constexpr int WireFailed = 7;
inline constexpr int TextUnreadable = 8;
}  // namespace poly_curve_status

class StringReader;
class StringWriter;
class WireAxisBase;
class WObjectContainer;

class GEOMBRIDGE_API WPolyCurve_Export : public WObject {
public:
  ~WPolyCurve_Export() override;
  virtual void define(WObjectContainer* curves) = 0;
  virtual bool readFromString(const char* text) = 0;
  virtual bool writeToString(char* buffer, int& size) const = 0;
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34) = 0;
  virtual int getStatus() const = 0;
  virtual bool isClosed() const = 0;
  virtual double getLength() const = 0;
  virtual bool getCentreOfMass(double& x, double& y, double& z) const = 0;
  virtual void getStartPoint(double& x, double& y, double& z) const = 0;
  virtual void getEndPoint(double& x, double& y, double& z) const = 0;
  virtual class WPolyCurve* clone() const = 0;
  virtual bool getBoundingBox(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                              double& zmax) const = 0;
  virtual std::size_t getDiscretePointCount() const = 0;
  virtual bool getDiscretePoint(std::size_t index, double& x, double& y, double& z) const = 0;
  virtual bool getTangent(std::size_t index, double& dx, double& dy, double& dz) const = 0;
  virtual bool getLocalAxesAtIndex(std::size_t index, double& x1, double& y1, double& z1, double& x2, double& y2,
                                   double& z2, double& x3, double& y3, double& z3) const = 0;
  virtual bool getLocalAxesAtPoint(double x, double y, double z, double& x1, double& y1, double& z1, double& x2,
                                   double& y2, double& z2, double& x3, double& y3, double& z3) const = 0;
  virtual bool getLocalAxesAtPointWithReference(double x, double y, double z, double rx, double ry, double rz,
                                                double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                                                double& x3, double& y3, double& z3) const = 0;
  virtual void flipAxes() = 0;
};

class GEOMBRIDGE_API WPolyCurve : public WPolyCurve_Export {
public:
  WPolyCurve();
  ~WPolyCurve() override;
  int getObjectType() const override;
  int getShapeKind() const override;
  void define(WObjectContainer* curves) override;
  bool readFromString(const char* text) override;
  bool writeToString(char* buffer, int& size) const override;
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  int getStatus() const override;
  bool isClosed() const override;
  double getLength() const override;
  bool getCentreOfMass(double& x, double& y, double& z) const override;
  void getStartPoint(double& x, double& y, double& z) const override;
  void getEndPoint(double& x, double& y, double& z) const override;
  WPolyCurve* clone() const override;
  bool getBoundingBox(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                      double& zmax) const override;
  std::size_t getDiscretePointCount() const override;
  bool getDiscretePoint(std::size_t index, double& x, double& y, double& z) const override;
  bool getTangent(std::size_t index, double& dx, double& dy, double& dz) const override;
  bool getLocalAxesAtIndex(std::size_t index, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                           double& x3, double& y3, double& z3) const override;
  bool getLocalAxesAtPoint(double x, double y, double z, double& x1, double& y1, double& z1, double& x2, double& y2,
                           double& z2, double& x3, double& y3, double& z3) const override;
  bool getLocalAxesAtPointWithReference(double x, double y, double z, double rx, double ry, double rz, double& x1,
                                        double& y1, double& z1, double& x2, double& y2, double& z2, double& x3,
                                        double& y3, double& z3) const override;
  void flipAxes() override;

  TopoDS_Wire buildWire(WObjectContainer* curves);
  bool setWire(const TopoDS_Wire& wire);
  bool updateWireAxis();
  void writeFields(StringWriter& writer) const;
  bool readFields(StringReader& reader);

  bool areAxesFlipped() const { return axesFlipped; }
  WireAxisBase* getWireAxis() const { return wireAxis.get(); }

  // Makes the chain run the other way (its edges in reverse order, each reversed) and toggles the
  // reversed flag; nothing happens to an empty object.
  void reverse();
  bool isReversed() const { return reversed; }
  // The point at the index of the chain's sampling (index 0 is its first point).
  bool getPoint(std::size_t index, double& x, double& y, double& z) const { return getDiscretePoint(index, x, y, z); }
  // The point of the chain nearest the given one and the unit tangent there, along the direction the
  // chain runs; false for an empty object or where no tangent is defined.
  bool evaluateNearest(double x, double y, double z, double& px, double& py, double& pz, double& tx, double& ty,
                       double& tz) const;

private:
  int status = 0;
  std::unique_ptr<WireAxisBase> wireAxis;
  bool axesFlipped = false;
  bool reversed = false;
};

// Null when the container is null or empty or a member is shorter than 1e-5; otherwise a defined
// poly-curve, or null when it holds no wire.
GEOMBRIDGE_API WPolyCurve* createWPolyCurveFromCurves(WObjectContainer* curves);

}  // namespace qvx
