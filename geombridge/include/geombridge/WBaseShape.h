#pragma once

// The base of all surfaces and solids: besides the held shape, one local axis definition and one
// face sub-object per face, the triangulated view of the whole shape and caches of the centre of
// mass and the kind. Every new shape goes through rebuild, which triangulates the shape and
// rebuilds faces, mesh and caches.

#include "geombridge/BRepMesh.h"
#include "geombridge/WObject.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace qvx {

// The status codes the shape base sets itself (assignShape); each concrete class has its own
// table, which agrees with these.
namespace shape_status {
inline constexpr int NotBuilt = 0;
inline constexpr int Valid = 1;
inline constexpr int NotASurfaceOrSolid = 4;
}  // namespace shape_status

class LocalAxisDefinition;
class StringReader;
class StringWriter;
class WFace;

class GEOMBRIDGE_API WBaseShape_Export : public WObject {
public:
  using WObject::getFace;
  ~WBaseShape_Export() override;
  virtual std::size_t getFaceCount() const = 0;
  virtual WFace* getFace(std::size_t index) const = 0;
  virtual double getArea() const = 0;
  virtual double getVolume() const = 0;
  virtual bool getCentreOfMass(double& x, double& y, double& z) const = 0;
  virtual bool getLowestVertex(double& x, double& y, double& z) const = 0;
  virtual bool getBoundingBox(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                              double& zmax) const = 0;
  virtual bool getLocalAxesAtPoint(double x, double y, double z, double& a1x, double& a1y, double& a1z, double& a2x,
                                   double& a2y, double& a2z, double& a3x, double& a3y, double& a3z) = 0;
  virtual bool reverse() = 0;
  virtual class WBaseShape* clone() const = 0;
  virtual BRepShapeMesh* getMesh() = 0;
};

class GEOMBRIDGE_API WBaseShape : public WBaseShape_Export {
public:
  using WObject::getFace;
  WBaseShape();
  ~WBaseShape() override;

  int getObjectType() const override;
  int getShapeKind() const override;
  std::size_t getFaceCount() const override;
  WFace* getFace(std::size_t index) const override;
  double getArea() const override;
  double getVolume() const override;
  bool getCentreOfMass(double& x, double& y, double& z) const override;
  bool getLowestVertex(double& x, double& y, double& z) const override;
  bool getBoundingBox(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                      double& zmax) const override;
  bool getLocalAxesAtPoint(double x, double y, double z, double& a1x, double& a1y, double& a1z, double& a2x,
                           double& a2y, double& a2z, double& a3x, double& a3y, double& a3z) override;
  bool reverse() override;
  BRepShapeMesh* getMesh() override;

  // Accepts only shapes of kind 4 or 5 (status 4 and false otherwise), then rebuilds (status 1
  // when that succeeds).
  bool assignShape(const TopoDS_Shape& newShape);
  // As assignShape, with the given definitions (copied) in place of the first default ones.
  bool assignShapeAndAxes(const TopoDS_Shape& newShape, const std::vector<LocalAxisDefinition*>& definitions);
  void clearFaces();
  void createDefaultAxisDefinitions();
  void setAxisDefinition(std::size_t index, const LocalAxisDefinition& definition);
  bool buildFaces();
  bool rebuild();
  void writeShape(StringWriter& writer) const;
  bool readShape(StringReader& reader);

  std::size_t getAxisDefinitionCount() const { return axisDefinitions.size(); }
  const LocalAxisDefinition* getAxisDefinition(std::size_t index) const;

  int getStatus() const { return status; }
  void setStatus(int value) { status = value; }

protected:
  // Gives the object a new shape without rebuilding (the caller rebuilds); the caches of kind and
  // centre belong to the old shape.
  void storeShape(const TopoDS_Shape& newShape);
  // Gives the object a newly built solid (the caller rebuilds). Axis definitions that no longer
  // match the solid's faces (a pointed cone that gets a top face, say) would make every rebuild
  // fail, so they are dropped and made afresh by the rebuild.
  void storeNewSolid(const TopoDS_Shape& solid);
  // Drops the held shape with its faces and mesh. The triangulations stay on the shape: another
  // object may share its topology (copies and generic shapes made from this one do).
  void dropShape();
  // Moves the held shape by the affine map (no copy unless the map needs one) and each axis
  // definition with it; nothing for a null object.
  void transformShapeAndAxes(double a11, double a12, double a13, double a14, double a21, double a22, double a23,
                             double a24, double a31, double a32, double a33, double a34);
  void clearAxisDefinitions();

  std::vector<std::unique_ptr<LocalAxisDefinition>> axisDefinitions;
  BRepShapeMesh mesh;
  mutable double centreOfMass[3] = {0.0, 0.0, 0.0};
  mutable bool centreOfMassValid = false;
  mutable bool shapeKindValid = false;
  mutable int shapeKind = 0;
  std::vector<std::unique_ptr<WFace>> faces;
  // The status of the concrete shape classes (1 valid); kept here for assignShape.
  int status = 0;
};

}  // namespace qvx
