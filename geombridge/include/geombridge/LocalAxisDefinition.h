#pragma once

// Local axis definitions: the per-face rule that attaches a right-handed local system (first axis,
// second axis, normal) to every parameter point of a face's surface.
//   LocalAxisDefinition     "LocalAxisType" 0: first axis along the surface's first parameter direction
//   PlaneAxisDefinition     1: one fixed system per face, from the normal and a global reference
//   CylinderAxisDefinition  2: first axis along a stored direction
//   SweepAxisDefinition     3: first axis along the tangent of a stored path wire
// In all four the normal is the surface normal, negated for a reversed face and negated once more
// for a face that bounds a volume.

#include "geombridge/GeomBridgeExport.h"

#include <GeomAdaptor_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>

#include <string>

namespace qvx {

class StringReader;
class StringWriter;

namespace axis_type {
inline constexpr int Local = 0;
inline constexpr int Plane = 1;
inline constexpr int Cylinder = 2;
inline constexpr int Sweep = 3;
}  // namespace axis_type

class GEOMBRIDGE_API LocalAxisDefinition {
public:
  LocalAxisDefinition();
  LocalAxisDefinition(const TopoDS_Face& face, bool partOfVolume);
  LocalAxisDefinition(const LocalAxisDefinition&) = delete;
  LocalAxisDefinition& operator=(const LocalAxisDefinition&) = delete;
  virtual ~LocalAxisDefinition();

  virtual bool isSame(const LocalAxisDefinition& other) const;
  virtual LocalAxisDefinition* clone() const;
  virtual void write(StringWriter& writer) const;
  virtual std::string describe() const;
  virtual void setFace(const TopoDS_Face& face);
  virtual void setPartOfVolume(bool partOfVolume);
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34);
  virtual bool isPartOfVolume() const;
  virtual bool getNormal(double u, double v, double& nx, double& ny, double& nz, double tolerance) const;
  virtual bool getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                            double& nx, double& ny, double& nz);
  virtual bool read(StringReader& reader);

  int getAxisType() const { return axisType; }
  const TopoDS_Face& getFace() const { return face; }

protected:
  LocalAxisDefinition(const TopoDS_Face& face, bool partOfVolume, int type);
  // The surface normal at (u, v) after orientation and volume flips, normalised; false when the
  // face is null, a parameter is undefined or no normal exists there.
  bool computeNormal(double u, double v, gp_Dir& normal, double tolerance) const;

  TopoDS_Face face;
  GeomAdaptor_Surface surface;
  bool partOfVolume = false;
  int axisType = axis_type::Local;
};

class GEOMBRIDGE_API PlaneAxisDefinition : public LocalAxisDefinition {
public:
  PlaneAxisDefinition();
  PlaneAxisDefinition(const TopoDS_Face& face, bool partOfVolume);
  ~PlaneAxisDefinition() override;
  LocalAxisDefinition* clone() const override;
  std::string describe() const override;
  void setFace(const TopoDS_Face& face) override;
  void setPartOfVolume(bool partOfVolume) override;
  bool getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                    double& nx, double& ny, double& nz) override;

private:
  bool cacheValid = false;
  double cachedNormal[3] = {1.0, 0.0, 0.0};
  double cachedAxis1[3] = {1.0, 0.0, 0.0};
  double cachedAxis2[3] = {1.0, 0.0, 0.0};
};

class GEOMBRIDGE_API CylinderAxisDefinition : public LocalAxisDefinition {
public:
  CylinderAxisDefinition();
  CylinderAxisDefinition(const TopoDS_Face& face, bool partOfVolume, const gp_Dir& axis);
  ~CylinderAxisDefinition() override;
  bool isSame(const LocalAxisDefinition& other) const override;
  LocalAxisDefinition* clone() const override;
  void write(StringWriter& writer) const override;
  std::string describe() const override;
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  bool getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                    double& nx, double& ny, double& nz) override;
  bool read(StringReader& reader) override;

  const gp_Dir& getAxis() const { return axis; }

private:
  void setAxis(const gp_Dir& direction);

  gp_Dir axis{1.0, 0.0, 0.0};
  // The axis as written to and read from text: normalising a read direction again moves its last
  // bits, so the text keeps the values it was given.
  gp_XYZ writtenAxis{1.0, 0.0, 0.0};
};

class GEOMBRIDGE_API SweepAxisDefinition : public LocalAxisDefinition {
public:
  SweepAxisDefinition();
  // Keeps a deep copy of the path; a copy that is not a wire raises Standard_TypeMismatch "TopoDS::Wire".
  SweepAxisDefinition(const TopoDS_Face& face, bool partOfVolume, const TopoDS_Shape& path);
  ~SweepAxisDefinition() override;
  bool isSame(const LocalAxisDefinition& other) const override;
  LocalAxisDefinition* clone() const override;
  void write(StringWriter& writer) const override;
  std::string describe() const override;
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  bool getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                    double& nx, double& ny, double& nz) override;
  bool read(StringReader& reader) override;

  const TopoDS_Shape& getPath() const { return path; }

private:
  bool nearestPathTangent(const gp_Pnt& point, gp_Dir& tangent) const;

  TopoDS_Shape path;
};

// Reads one axis definition ("LocalAxisType" first); null when the type cannot be read or is not
// 0 to 3. The definition is returned whatever its own read gave; the reader's failed state tells.
GEOMBRIDGE_API LocalAxisDefinition* readAxisDefinition(StringReader& reader);

// The default first and second axes of a normal: reference (0, 1, 0) when the normal lies within
// 1/64 of the global Z axis, else (0, 0, 1); X = reference x N, Y = N x X.
GEOMBRIDGE_API void defaultAxesOfNormal(const gp_Dir& normal, gp_Dir& axis1, gp_Dir& axis2);

}  // namespace qvx
