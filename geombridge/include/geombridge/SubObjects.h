#pragma once

// Sub-objects of a shape: WFace (one face with its surface equation, axis definition and loops),
// WLoop (one wire of a face, edges in order) and WEdge (one edge with a view of its 3D curve).
// They have no text form; they live and die with their owner.

#include "geombridge/WObject.h"

#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qvx {

// Status codes of a face object (getStatus): 0 means bound and valid.
namespace face_status {
inline constexpr int Bound = 0;
inline constexpr int NoFace = 1;
inline constexpr int Unbound = 2;
inline constexpr int LoopsFailed = 3;
}  // namespace face_status

class LocalAxisDefinition;
class WBaseShape;
class WGenericShape;

// Equation type codes shared by curves and surfaces.
namespace equation_type {
inline constexpr int None = 0;
inline constexpr int Line = 1;
inline constexpr int Circle = 2;
inline constexpr int Ellipse = 3;
inline constexpr int Hyperbola = 4;
inline constexpr int Parabola = 5;
inline constexpr int BezierCurve = 6;
inline constexpr int BSplineCurve = 7;
inline constexpr int OtherCurve = 8;
inline constexpr int Plane = 9;
inline constexpr int CylindricalSurface = 10;
inline constexpr int ConicalSurface = 11;
inline constexpr int SphericalSurface = 12;
inline constexpr int ToroidalSurface = 13;
inline constexpr int BezierSurface = 14;
inline constexpr int BSplineSurface = 15;
inline constexpr int SurfaceOfRevolution = 16;
inline constexpr int SurfaceOfExtrusion = 17;
inline constexpr int OffsetSurface = 18;
inline constexpr int OtherSurface = 19;
}  // namespace equation_type

class GEOMBRIDGE_API WEquation {
public:
  virtual ~WEquation();
  virtual int getEquationType() const = 0;
  virtual bool isNull() const = 0;
  virtual std::string getEquationText() const = 0;
};

class WFace;

class GEOMBRIDGE_API WSurface : public WEquation {
public:
  WSurface(const TopoDS_Face& topoFace, WFace* owner);
  ~WSurface() override;
  int getEquationType() const override;
  bool isNull() const override;
  // "0, " followed by the BRep text of a copy of the face.
  std::string getEquationText() const override;

  const GeomAdaptor_Surface& getAdaptor() const { return surface; }

private:
  GeomAdaptor_Surface surface;
  WFace* face = nullptr;
};

// The text form of a face's surface: "0, " followed by the BRep text of a copy of the face; "0, "
// alone for a null face.
GEOMBRIDGE_API std::string faceSurfaceText(const TopoDS_Shape& face);

class GEOMBRIDGE_API WCurve : public WEquation {
public:
  ~WCurve() override;
  int getEquationType() const override;
  bool isNull() const override;
  // "0, " followed by the BRep text of the owner's edge; empty while the curve is not bound.
  std::string getEquationText() const override;

  GeomAdaptor_Curve adaptor;
  WObject* owner = nullptr;
};

class GEOMBRIDGE_API WEdge_Export : public WObject {
public:
  ~WEdge_Export() override;
  virtual int getEquationType() const = 0;
  virtual void getParameterRange(double& first, double& last) const = 0;
  virtual void getVertices(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                           double& tolerance) const = 0;
  virtual bool getPoint(double u, double& x, double& y, double& z) const = 0;
  virtual int getDirection() const = 0;
  virtual int isSeam() const = 0;
};

class GEOMBRIDGE_API WEdge : public WEdge_Export {
public:
  WEdge();
  ~WEdge() override;
  int getObjectType() const override;
  int getShapeKind() const override;
  int getEquationType() const override;
  void getParameterRange(double& first, double& last) const override;
  void getVertices(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                   double& tolerance) const override;
  bool getPoint(double u, double& x, double& y, double& z) const override;
  int getDirection() const override;
  int isSeam() const override;

  bool bind(const TopoDS_Edge& edge, const TopoDS_Shape& parentFace);
  void setDirection(int value) { direction = value; }
  void setSeam(int value) { seam = value; }
  const WCurve& getCurve() const { return curve; }
  // The face the edge object was taken from; a null shape for a stand-alone edge.
  const TopoDS_Shape& getSourceFace() const { return parentFace; }

private:
  TopoDS_Shape parentFace;
  int direction = 1;
  int seam = 0;
  WCurve curve;
};

class GEOMBRIDGE_API WLoop_Export : public WObject {
public:
  ~WLoop_Export() override;
  virtual int isOuter() const = 0;
  virtual std::size_t getEdgeCount() const = 0;
  virtual WEdge* getEdge(std::size_t index) const = 0;
};

class GEOMBRIDGE_API WLoop : public WLoop_Export {
public:
  WLoop();
  ~WLoop() override;
  int getObjectType() const override;
  int getShapeKind() const override;
  int isOuter() const override;
  std::size_t getEdgeCount() const override;
  WEdge* getEdge(std::size_t index) const override;

  bool bind(const TopoDS_Wire& wire, WObject* faceObject);
  bool buildEdges();
  bool collectEdges(std::vector<TopoDS_Edge>& list) const;
  void rotateToLowestVertex();
  void markSeamEdges();

private:
  WObject* face = nullptr;
  int outer = 0;
  std::vector<std::shared_ptr<WEdge>> edges;
};

class GEOMBRIDGE_API WFace_Export : public WObject {
public:
  ~WFace_Export() override;
  virtual int getStatus() const = 0;
  virtual int getSurfaceType() const = 0;
  virtual bool getPointAt(double u, double v, double& x, double& y, double& z) const = 0;
  virtual bool getParameters(double x, double y, double z, double& u, double& v, double maxDistance) const = 0;
  virtual bool getNormal(double u, double v, double& x, double& y, double& z, double tolerance) const = 0;
  virtual bool getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                            double& nx, double& ny, double& nz) = 0;
  virtual int classifyPoint(double x, double y, double z, double tolerance) const = 0;
  virtual std::size_t getLoopCount() const = 0;
  virtual WLoop* getLoop(std::size_t index) const = 0;
  virtual WGenericShape* createGenericShape() const = 0;
};

class GEOMBRIDGE_API WFace : public WFace_Export {
public:
  WFace();
  ~WFace() override;
  int getObjectType() const override;
  int getShapeKind() const override;
  int getStatus() const override;
  int getSurfaceType() const override;
  bool getPointAt(double u, double v, double& x, double& y, double& z) const override;
  bool getParameters(double x, double y, double z, double& u, double& v, double maxDistance) const override;
  bool getNormal(double u, double v, double& x, double& y, double& z, double tolerance) const override;
  bool getLocalAxes(double u, double v, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                    double& nx, double& ny, double& nz) override;
  int classifyPoint(double x, double y, double z, double tolerance) const override;
  std::size_t getLoopCount() const override;
  WLoop* getLoop(std::size_t index) const override;
  // A stand-alone shape object on a copy of this face (with its triangulation), owned by the
  // caller; its axis definition is a copy of this face's, no longer part of a volume. Null without
  // a face; otherwise the object whatever its status (callers check isValid).
  WGenericShape* createGenericShape() const override;

  // Binds the face object to a face of its owner with a copy of the owner's axis definition.
  bool init(const TopoDS_Face& topoFace, WBaseShape* ownerShape, const LocalAxisDefinition* definition);
  bool buildLoops();

  WBaseShape* getOwner() const { return owner; }
  WSurface* getSurface() const { return surface.get(); }
  LocalAxisDefinition* getAxisDefinition() const { return axisDefinition.get(); }
  // Replaces the face's own axis definition by the given one (owned from now on) and binds it.
  void replaceAxisDefinition(LocalAxisDefinition* definition);

private:
  int status = face_status::Unbound;
  WBaseShape* owner = nullptr;
  std::unique_ptr<WSurface> surface;
  std::unique_ptr<LocalAxisDefinition> axisDefinition;
  std::vector<std::unique_ptr<WLoop>> loops;
};

}  // namespace qvx
