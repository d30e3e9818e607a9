/*
 * Declares three curve families, each an abstract interface derived from WBaseCurve plus one
 * concrete class that implements it. A curve gets its geometry from its define methods or setters,
 * from text, or from a create function at the end, which returns null instead of a curve for the
 * inputs listed there. Changes made through a method report their result through getStatus, so
 * callers check it after a change before they use the edge. The numbers 0 and 1 mean the same in
 * the three status sets, but higher numbers do not.
 */
#pragma once

// The simple curve objects: WLine (a straight segment), WCircle (a circle or arc from a placement,
// a radius and an angle range) and WGenericCurve (any single edge). Each keeps its defining values,
// rebuilds its edge after every change and records the outcome in a status code.

#include "geombridge/Points.h"
#include "geombridge/WBaseCurve.h"

namespace qvx {

// Status codes of the simple curves (getStatus): 1 means built.
namespace line_status {
inline constexpr int NotBuilt = 0;
inline constexpr int Valid = 1;
inline constexpr int StartPointUndefined = 2;
inline constexpr int EndPointUndefined = 3;
inline constexpr int NoEdge = 4;
inline constexpr int TextUnreadable = 5;
inline constexpr int NotDiscretised = 6;
}  // namespace line_status

namespace circle_status {
// Codes must be read against the family of the object they came from: 4 is NoEdge for a line,
// XDirectionMissing for a circle and NotDiscretised for a generic curve.
inline constexpr int NotBuilt = 0;
inline constexpr int Valid = 1;
inline constexpr int OriginMissing = 2;
inline constexpr int DirectionMissing = 3;
inline constexpr int XDirectionMissing = 4;
inline constexpr int RadiusTooSmall = 5;
inline constexpr int AnglesNotIncreasing = 6;
inline constexpr int NoEdge = 7;
inline constexpr int TextUnreadable = 8;
inline constexpr int NotDiscretised = 9;
}  // namespace circle_status

namespace generic_curve_status {
inline constexpr int New = 0;
inline constexpr int Valid = 1;
inline constexpr int TextUnreadable = 2;
// The value 3 is not assigned in this set, so a table indexed by the code needs a gap there.
inline constexpr int NotDiscretised = 4;
}  // namespace generic_curve_status

// References are enough for the declarations below, so these names stay incomplete here; a source
// file that uses a reader or writer must include its definition.
class StringReader;
class StringWriter;

// The order of the virtual methods fixes their slots in the virtual table. Inserting or reordering
// one means that every binary using this interface has to be rebuilt.
class GEOMBRIDGE_API WLine_Export : public WBaseCurve {
public:
  ~WLine_Export() override;
  // Sets both ends in one step. Moving a line from (0,0,0)-(1,0,0) to (1,0,0)-(2,0,0) with
  // setStartPoint first would pass through a state where both ends coincide.
  virtual void define(double x1, double y1, double z1, double x2, double y2, double z2) = 0;
  virtual bool readFromString(const char* text) = 0;
  virtual bool writeToString(char* buffer, int& size) const = 0;
  virtual void setStartPoint(double x, double y, double z) = 0;
  virtual void setEndPoint(double x, double y, double z) = 0;
  virtual int getStatus() const = 0;
};

class GEOMBRIDGE_API WLine : public WLine_Export {
public:
  WLine();
  ~WLine() override;
  int getObjectType() const override;
  int getShapeKind() const override;
  WLine* clone() const override;
  void getStartPoint(double& x, double& y, double& z) const override;
  void getEndPoint(double& x, double& y, double& z) const override;
  // The matrix comes as three rows of four numbers, row by row; the identity is 1,0,0,0, then
  // 0,1,0,0, then 0,0,1,0.
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  void define(double x1, double y1, double z1, double x2, double y2, double z2) override;
  bool readFromString(const char* text) override;
  bool writeToString(char* buffer, int& size) const override;
  void setStartPoint(double x, double y, double z) override;
  void setEndPoint(double x, double y, double z) override;
  int getStatus() const override;

  bool build();
  // Works on a writer supplied by the caller, so the fields can form part of a longer text;
  // readFields is the counterpart and must take the fields in the same order.
  void writeFields(StringWriter& writer) const;
  bool readFields(StringReader& reader);

private:
  // Both ends start at the origin, a distance of 0, which is below the 1e-5 that
  // createWLineFromPoints demands.
  double startPoint[3] = {0.0, 0.0, 0.0};
  double endPoint[3] = {0.0, 0.0, 0.0};
  int status = 0;
};

class GEOMBRIDGE_API WCircle_Export : public WBaseCurve {
public:
  ~WCircle_Export() override;
  // The radius is followed by point 1, tangent 1, point 2 and tangent 2. These are thirteen
  // doubles in a row, so a swapped group still compiles.
  virtual void defineFromPointsAndTangents(const WUnitVector* planeDirection1, const WUnitVector* planeDirection2,
                                           double radius, double x1, double y1, double z1, double tx1, double ty1,
                                           double tz1, double x2, double y2, double z2, double tx2, double ty2,
                                           double tz2) = 0;
  // The placement comes as pointers, which can be null, and the codes 2 to 4 tell which part was
  // missing; createWCircleFromParameters takes references instead.
  virtual void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double radius,
                      double startAngle, double endAngle) = 0;
  virtual bool readFromString(const char* text) = 0;
  virtual bool writeToString(char* buffer, int& size) const = 0;
  virtual void setRadius(double radius) = 0;
  // When both angles move, the order matters. To go from 0..3 to 4..5, set the end first (0..5,
  // then 4..5); setting the start first gives 4..3, which is not increasing.
  virtual void setStartAngle(double angle) = 0;
  virtual void setEndAngle(double angle) = 0;
  virtual void setOrigin(double x, double y, double z) = 0;
  virtual int getStatus() const = 0;
  virtual double getRadius() const = 0;
  virtual double getStartAngle() const = 0;
  virtual double getEndAngle() const = 0;
  virtual void getOrigin(double& x, double& y, double& z) const = 0;
  // Returns nine numbers in three groups, one per axis. The circle has fields for two directions
  // only, so the remaining axis is not stored.
  virtual void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
                       double& zz) const = 0;
  virtual void getStartDerivative(double& x, double& y, double& z, double& dx, double& dy, double& dz) const = 0;
  virtual void getEndDerivative(double& x, double& y, double& z, double& dx, double& dy, double& dz) const = 0;
  // Changing both directions one by one can make them parallel in between: from direction (0,0,1)
  // and x direction (1,0,0), setting the direction to (1,0,0) first leaves no distinct x
  // direction. The define method takes both together.
  virtual void setDirection(double x, double y, double z) = 0;
  virtual void setXDirection(double x, double y, double z) = 0;
};

class GEOMBRIDGE_API WCircle : public WCircle_Export {
public:
  WCircle();
  ~WCircle() override;
  int getObjectType() const override;
  int getShapeKind() const override;
  WCircle* clone() const override;
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  void defineFromPointsAndTangents(const WUnitVector* planeDirection1, const WUnitVector* planeDirection2,
                                   double radius, double x1, double y1, double z1, double tx1, double ty1, double tz1,
                                   double x2, double y2, double z2, double tx2, double ty2, double tz2) override;
  void define(const WPoint* origin, const WUnitVector* direction, const WUnitVector* xDirection, double radius,
              double startAngle, double endAngle) override;
  bool readFromString(const char* text) override;
  bool writeToString(char* buffer, int& size) const override;
  void setRadius(double radius) override;
  void setStartAngle(double angle) override;
  void setEndAngle(double angle) override;
  void setOrigin(double x, double y, double z) override;
  int getStatus() const override;
  double getRadius() const override;
  double getStartAngle() const override;
  double getEndAngle() const override;
  void getOrigin(double& x, double& y, double& z) const override;
  void getAxes(double& xx, double& xy, double& xz, double& yx, double& yy, double& yz, double& zx, double& zy,
               double& zz) const override;
  void getStartDerivative(double& x, double& y, double& z, double& dx, double& dy, double& dz) const override;
  void getEndDerivative(double& x, double& y, double& z, double& dx, double& dy, double& dz) const override;
  void setDirection(double x, double y, double z) override;
  void setXDirection(double x, double y, double z) override;

  bool build();
  void writeFields(StringWriter& writer) const;
  bool readFields(StringReader& reader);

private:
  // Serves either end of the arc, with atStart choosing which one; being const, it leaves the
  // status and the defining values alone.
  void derivativeAt(bool atStart, double& x, double& y, double& z, double& dx, double& dy, double& dz) const;

  // The initial values describe a full turn of radius 1, with angles in radians, and lie within
  // the limits of createWCircleFromParameters.
  double radius = 1.0;
  double startAngle = 0.0;
  double endAngle = 6.283185307179586;
  // Held as objects, not as the pointers that define receives, so these fields do not store the
  // caller's addresses.
  WPoint origin;
  WUnitVector direction;
  WUnitVector xDirection;
  int status = 0;
};

// Unlike the line and circle interfaces, this one adds no define method or setters, since an
// arbitrary edge has no short list of defining numbers.
class GEOMBRIDGE_API WGenericCurve_Export : public WBaseCurve {
public:
  ~WGenericCurve_Export() override;
  virtual bool readFromString(const char* text) = 0;
  virtual bool writeToString(char* buffer, int& size) const = 0;
  virtual int getStatus() const = 0;
};

class GEOMBRIDGE_API WGenericCurve : public WGenericCurve_Export {
public:
  WGenericCurve();
  ~WGenericCurve() override;
  int getObjectType() const override;
  int getShapeKind() const override;
  WGenericCurve* clone() const override;
  // Does not tell the geometry listeners.
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  bool readFromString(const char* text) override;
  bool writeToString(char* buffer, int& size) const override;
  int getStatus() const override;

  void writeFields(StringWriter& writer) const;
  bool readFields(StringReader& reader);

private:
  // The factory starts from a finished edge and needs access to the private status. The export
  // macro is repeated because this is the function's first declaration and its linkage must agree
  // with the one below.
  friend GEOMBRIDGE_API WGenericCurve* createWGenericCurveFromShape(const TopoDS_Shape& edge);
  // Starts as generic_curve_status::New; the class declares no defining values beside it.
  int status = 0;
};

// Null when a coordinate has magnitude >= 1e100 or the points are less than 1e-5 apart.
GEOMBRIDGE_API WLine* createWLineFromPoints(double x1, double y1, double z1, double x2, double y2, double z2);
// Null when radius < 1e-5, |endAngle - startAngle| < 1e-12 or endAngle < startAngle.
GEOMBRIDGE_API WCircle* createWCircleFromParameters(const WPoint& origin, const WUnitVector& direction,
                                                    const WUnitVector& xDirection, double radius, double startAngle,
                                                    double endAngle);
// Null for a null shape or an edge that cannot be discretised; a shape that is not an edge raises
// Standard_TypeMismatch "TopoDS::Edge".
GEOMBRIDGE_API WGenericCurve* createWGenericCurveFromShape(const TopoDS_Shape& edge);

// Whether a line, circle or generic curve object holds edges that all carry a 3D curve and its last
// build succeeded (status 1); false for any other object.
GEOMBRIDGE_API bool hasUsableCurve(const WObject_Export& object);

}  // namespace qvx
