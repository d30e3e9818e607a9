#pragma once

// Cuts one object of any dimension with an unbounded plane and returns what lies in the plane as
// new objects: points where curves cross it, curves that lie in it or where surfaces cross it,
// surfaces that lie in it, and the planar section faces of volumes. The plane is set once; any
// number of objects may be cut with it, each cut returning a new container that belongs to the
// caller together with the objects in it.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <memory>

namespace qvx {

class WObject_Export;
class WObjectContainer;
class WObjectContainer_Export;

class GEOMBRIDGE_API CrossSection_Export {
public:
  virtual ~CrossSection_Export();
  // The plane through the point with the normal (normalised); a zero normal raises Open CASCADE's
  // construction error. False, and the previous plane stays, when no face can be made.
  virtual bool setPlane(double x, double y, double z, double nx, double ny, double nz) = 0;
  // A new container with the section objects (possibly empty); null for a null or empty object or
  // before a plane is set. A shape whose kind contradicts its type raises Standard_TypeMismatch.
  virtual WObjectContainer_Export* cut(const WObject_Export* object) = 0;
};

class GEOMBRIDGE_API CrossSection : public CrossSection_Export {
public:
  CrossSection();
  ~CrossSection() override;
  bool setPlane(double x, double y, double z, double nx, double ny, double nz) override;
  WObjectContainer_Export* cut(const WObject_Export* object) override;

private:
  void addPointSection(const TopoDS_Shape& vertex);
  void addCurveSection(const TopoDS_Shape& curve, bool isChain);
  void addSurfaceSection(const TopoDS_Shape& surface);
  // Adds the curve's crossings with the plane (internal vertices of the fuse of plane and curve)
  // that no object of the container holds yet.
  void addCrossingPoints(const TopoDS_Shape& curve);
  // Adds the object made from the shape by its kind, unless none can be made.
  void addObjectFor(const TopoDS_Shape& shape);
  bool liesInPlane(const TopoDS_Edge& edge) const;

  TopoDS_Face planeFace;
  // The container of the cut under way; kept by the tool when a cut is interrupted by an exception.
  std::unique_ptr<WObjectContainer> container;
};

}  // namespace qvx

// A new tool without a plane, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::CrossSection_Export* CreateCrossSection();
